// The stack machine and its guarded function library.
//
// Every operation forms its result in long double (the 80-bit extended format) and rounds it
// to double once, when it enters the accumulator; where an intermediate is stored as a double
// (TAN's reciprocal, the E of SINH and COSH, FAK's products) it is rounded there as well.
//
// Faults of the number unit are detected by testing results rather than by hardware traps:
// a result that is not finite although its operands were is an overflow (±inf) or an invalid
// operation (NaN); the few unguarded divisions by zero (COTH(0), the logarithms inside the
// inverse hyperbolic functions, 1/E in SINH and COSH) are tested where they happen; and a
// conversion to a 32-bit integer checks its range. All of them throw FloatingPointFault and
// leave ValidResult as it is.
#include "formula/evaluator.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "formula/matherror.h"
#include "platform/fpfault.h"

namespace fg {

namespace {

using Ext = long double;
using Fault = FloatingPointFault::Kind;

constexpr int kStackSlots = 50;

// Constants of the library, as double values.
constexpr double kHalfPi = 1.570796327;
constexpr double kRecHalfPi = 0.63661977228445607;
constexpr double kLgFactor = 0.434294481;
constexpr double kLdFactor = 1.442695041;
constexpr double kDegFactor = 57.29577951;
constexpr double kRadFactor = 0.017453292;
constexpr double kPowerLimit = 712;
constexpr double kTrigLimit = 9223372036854775808.0;  // 2^63: SIN and COS give 0 from here on

// FAK's start values for 0, 8, 16, 24, 32: ten significant digits each.
constexpr double kFactorialStart[5] = {1.0, 40320.0, 20922789890000.0, 6.204484016E23,
                                       2.631308368E35};

// Substitute values of the failing guards.
constexpr double kSubstInvalid = 1000000;
constexpr double kSubstPower = 10000000;

[[noreturn, gnu::noinline, gnu::cold]] void RaiseFault(Fault kind) {
    throw FloatingPointFault(kind);
}

// A result that is not finite: a fault unless an operand was already inf or NaN, in which case
// the number unit passes it on quietly (a quiet NaN stays NaN, inf + 1 is inf).
[[gnu::noinline, gnu::cold]] void CheckNonFinite(double result, double a, double b) {
    if (std::isnan(result)) {
        if (std::isnan(a) || std::isnan(b)) return;
        RaiseFault(Fault::InvalidOperation);
    }
    if (std::isinf(a) || std::isinf(b) || std::isnan(a) || std::isnan(b)) return;
    RaiseFault(Fault::Overflow);
}

// Cutting toward zero into a signed 32-bit integer; outside that range it is a fault.
inline std::int32_t Cut32(double v) {
    const double t = std::trunc(v);
    if (!(t >= -2147483648.0 && t <= 2147483647.0)) [[unlikely]]
        RaiseFault(Fault::InvalidOperation);
    return static_cast<std::int32_t>(t);
}

// Rounding to the nearest signed 32-bit integer, halves to the even neighbour.
inline std::int32_t Round32(double v) {
    double f = std::floor(v);
    const double frac = v - f;  // exact for every double
    if (frac > 0.5 || (frac == 0.5 && std::fmod(f, 2.0) != 0.0)) f += 1.0;
    if (!(f >= -2147483648.0 && f <= 2147483647.0)) [[unlikely]]
        RaiseFault(Fault::InvalidOperation);
    return static_cast<std::int32_t>(f);
}

// Two's-complement wrap of an exact 64-bit integer result into 32 bits.
inline double Wrap32(std::int64_t v) {
    return static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
}

inline std::int64_t Ggt(std::int32_t a, std::int32_t b) {
    std::int64_t x = a < 0 ? -static_cast<std::int64_t>(a) : a;
    std::int64_t y = b < 0 ? -static_cast<std::int64_t>(b) : b;
    while (x != 0 && y != 0) {
        x %= y;
        if (x > 0) y %= x;
    }
    return x + y;
}

// Natural logarithm inside the inverse hyperbolic functions, whose arguments the guards do not
// keep away from 0 (ARSINH of a large negative number cancels to 0).
inline Ext LnUnguarded(Ext x) {
    if (x == 0) RaiseFault(Fault::DivisionByZero);
    if (x < 0) RaiseFault(Fault::InvalidOperation);
    return std::log(x);
}

inline Ext SinExt(double a) { return std::fabs(a) >= kTrigLimit ? 0.0L : std::sin(Ext(a)); }
inline Ext CosExt(double a) { return std::fabs(a) >= kTrigLimit ? 0.0L : std::cos(Ext(a)); }

inline Ext TanhExt(double a) {
    const Ext e2 = std::exp(2.0L * a);
    if (std::isinf(e2) && std::isfinite(a)) RaiseFault(Fault::Overflow);
    return 1.0L - 2.0L / (e2 + 1.0L);
}

// E = e^a stored as a double; 1/E in extended.
inline double ExpStored(double a) {
    const double e = static_cast<double>(std::exp(Ext(a)));
    if (e == 0) RaiseFault(Fault::DivisionByZero);
    return e;
}

// Fast path of a^n for a whole n from 2 to kProductMaxExponent: the result of e^(n ln|a|)
// rounded to double, without calling exp and log, wherever that can be proved.
//
// The exact |a|^n and the extended e^(n ln|a|) differ by less than the errors of the extended
// logarithm (carried into the exponent, so growing with |t| = |n ln|a||) and of the extended
// exponential; measured over millions of bases, below 2.2 * (|t| + 1) units of 2^-64 of the value.
// The product |a|^n in extended precision is within n - 1 such units of the exact power. So when
// the product lies farther than the sum of both (taken as 8 * |t| + 16 + n units, about four
// times the measured error) from each rounding boundary of double next to it, the extended
// e^(n ln|a|) lies strictly between the same boundaries and rounds to the same double as the
// product. Near a boundary, and outside 2^-1000..2^1000 (where subnormal results, the overflow
// fault and the 712 limit live), the answer is false and the caller takes e^(n ln|a|) itself.
// The results are therefore bit for bit those of the exponential path; the differential test
// of the evaluator checks that over millions of bases. Returns false for 0, inf and NaN as well.
constexpr int kProductMaxExponent = 8;

inline bool WholePowerByProduct(double a, int n, double& result) {
    const Ext base = std::fabs(Ext(a));
    Ext p = base;
    for (int i = 1; i < n; ++i) p *= base;
    if (!(p >= 0x1p-1000L && p <= 0x1p1000L)) return false;

    const double d = static_cast<double>(p);
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(d);
    // Halfway to the neighbours of d (positive, normal): exact in extended.
    const Ext below = (Ext(d) + std::bit_cast<double>(bits - 1)) * 0.5L;
    const Ext above = (Ext(d) + std::bit_cast<double>(bits + 1)) * 0.5L;
    // |t| = |ln p| <= (|binary exponent of d| + 1) * ln 2.
    const int exponent = static_cast<int>((bits >> 52) & 0x7ff) - 1023;
    const Ext t = Ext(std::abs(exponent) + 1) * 0.6931471805599453L;
    const Ext margin = p * ((8 * t + 16 + n) * 0x1p-64L);
    if (!(p - margin > below && p + margin < above)) return false;

    result = (a < 0 && (n & 1)) ? -d : d;
    return true;
}

// How a^b went: a value, or the error the caller reports.
enum class PowerOutcome {
    Value,
    BeyondLimit,       // |b ln|a|| > 712
    NegativeBase,      // a < 0 with a fractional b: no real power
    ZeroToNegative,    // 0 to a negative power: a division by zero
};

// Power a^b. A negative base takes the sign of the whole exponent's parity; with a fractional
// exponent there is no real power, as SQRT already says for X^0.5 at negative x.
inline PowerOutcome Power(double a, double b, double& result) {
    if (b >= 2 && b <= kProductMaxExponent) {
        const int n = static_cast<int>(b);
        if (n == b && WholePowerByProduct(a, n, result)) return PowerOutcome::Value;
    }
    if (a == 0 && b == 0) {
        result = 1;
        return PowerOutcome::Value;
    }
    if (a > 0) {
        const Ext t = Ext(b) * std::log(Ext(a));
        if (std::fabs(t) > kPowerLimit) return PowerOutcome::BeyondLimit;
        result = static_cast<double>(std::exp(t));
        return PowerOutcome::Value;
    }
    // The exponent is cut to 32 bits before anything else: one that does not fit is a fault.
    const std::int32_t n = Cut32(b);
    if (a == 0) {
        if (b < 0) return PowerOutcome::ZeroToNegative;
        result = 0;
        return PowerOutcome::Value;
    }
    if (a < 0 && n != b) return PowerOutcome::NegativeBase;
    const Ext t = Ext(b) * std::log(-Ext(a));
    if (std::fabs(t) > kPowerLimit) return PowerOutcome::BeyondLimit;
    const Ext m = std::exp(t);
    result = static_cast<double>((n & 1) ? -m : m);
    return PowerOutcome::Value;
}

double Factorial(std::int32_t n) {
    const std::int32_t k = n >= 32 ? 32 : n - n % 8;
    double p = kFactorialStart[k / 8];
    // Once the product has left the double range it stays infinite; stop there.
    for (std::int32_t i = k + 1; i <= n && !std::isinf(p); ++i)
        p = static_cast<double>(Ext(p) * i);
    return p;
}

}  // namespace

double EvalCode(const TCodeCell* head, const TVarTableData* vars) {
    ValidResult = true;
    if (!head || !vars) {
        MathError(meNone, "ungueltiger Ausdruck");
        return kSubstInvalid;
    }

    double acc = 0;
    double stack[kStackSlots];
    int sp = 0;

    for (const TCodeCell* cell = head->Next; cell; cell = cell->Next) {
        const double b = acc;  // the accumulator before the operation
        double a = 0;          // the popped left operand of a two-operand operation

        switch (cell->Symbol) {
        case symConst:
        case symVar: {
            double v;
            if (cell->Symbol == symConst) {
                v = cell->Value;
            } else {
                // Compiled code never holds an index outside the table; a hand-made list might.
                if (static_cast<std::uint32_t>(cell->VarIndex) > static_cast<std::uint32_t>(MaxVars))
                    [[unlikely]] {
                    MathError(meNone, "ungueltiger Ausdruck");
                    return acc;
                }
                v = (*vars)[static_cast<std::size_t>(cell->VarIndex)].Value;
            }
            stack[sp++] = acc;
            acc = v;
            if (sp == kStackSlots) [[unlikely]] {
                MathError(meNone, "Stackueberlauf");
                return acc;
            }
            continue;  // loading is no operation: nothing to test
        }

        case symNeg: acc = -acc; break;

        case symPlus:
        case symMinus:
        case symTimes:
        case symPower:
            if (sp == 0) [[unlikely]] {
                MathError(meNone, "ungueltiger Ausdruck");
                return acc;
            }
            a = stack[--sp];
            switch (cell->Symbol) {
            case symPlus: acc = static_cast<double>(Ext(a) + b); break;
            case symMinus: acc = static_cast<double>(Ext(a) - b); break;
            case symTimes: acc = static_cast<double>(Ext(a) * b); break;
            default:
                switch (Power(a, b, acc)) {
                case PowerOutcome::Value: break;
                case PowerOutcome::BeyondLimit:
                    MathError(meArgument, "x_hoch_y(x,y): ABS(y*ln(X)) > 712.0");
                    return kSubstPower;
                case PowerOutcome::NegativeBase:
                    MathError(meArgument, "x_hoch_y(x,y): x < 0 und y nicht ganzzahlig");
                    return kSubstPower;
                case PowerOutcome::ZeroToNegative:
                    // Reported and valued exactly like the division 1/0 it is.
                    MathError(meDivisionByZero, "");
                    return 0;
                }
                break;
            }
            break;

        case symSlash:
            if (b == 0) {
                MathError(meDivisionByZero, "");
                return acc;
            }
            if (sp == 0) [[unlikely]] {
                MathError(meNone, "ungueltiger Ausdruck");
                return acc;
            }
            a = stack[--sp];
            acc = static_cast<double>(Ext(a) / b);
            break;

        case symDiv:
        case symMod:
        case symGgt:
        case symKgv: {
            const std::int32_t ib = Cut32(b);
            const bool divides = cell->Symbol == symDiv || cell->Symbol == symMod;
            if (divides && ib == 0) {
                MathError(meDivisionByZero, "");
                return acc;
            }
            if (sp == 0) [[unlikely]] {
                MathError(meNone, "ungueltiger Ausdruck");
                return acc;
            }
            a = stack[--sp];
            const std::int32_t ia = Cut32(a);
            switch (cell->Symbol) {
            case symDiv: acc = Wrap32(std::int64_t(ia) / ib); break;
            case symMod: acc = Wrap32(std::int64_t(ia) % ib); break;
            case symGgt: acc = static_cast<double>(Ggt(ia, ib)); break;
            default: {
                const std::int64_t g = Ggt(ia, ib);
                acc = g == 0 ? 0.0 : Wrap32((ia / g) * ib);
                break;
            }
            }
            break;
        }

        case symSqr: acc = static_cast<double>(Ext(b) * b); break;

        case symSqrt:
            if (!(b >= 0)) {
                MathError(meArgument, "Sqrt(x): x <= 0");
                return acc;
            }
            acc = static_cast<double>(std::sqrt(Ext(b)));
            break;

        case symExp: acc = static_cast<double>(std::exp(Ext(b))); break;

        case symLn:
            if (!(b > 0)) {
                MathError(meArgument, "ln(x): x <= 0");
                return acc;
            }
            acc = static_cast<double>(std::log(Ext(b)));
            break;

        case symLg:
            if (!(b > 0)) {
                MathError(meArgument, "lg(x): x <= 0");
                return 100000;
            }
            acc = static_cast<double>(std::log(Ext(b)) * kLgFactor);
            break;

        case symLd:
            if (!(b > 0)) {
                MathError(meArgument, "ld(x): x <= 0");
                return 10000;
            }
            acc = static_cast<double>(std::log(Ext(b)) * kLdFactor);
            break;

        case symSin: acc = static_cast<double>(SinExt(b)); break;
        case symCos: acc = static_cast<double>(CosExt(b)); break;

        case symTan: {
            const Ext c = CosExt(b);
            if (c == 0) {
                MathError(meArgument, "tan(x): x = (Pi/2)");
                return 10000;
            }
            const double rez = static_cast<double>(1.0L / c);
            acc = static_cast<double>(SinExt(b) * rez);
            break;
        }

        case symCot: {
            const double k = static_cast<double>(std::trunc(Ext(b) * kRecHalfPi));
            if (Ext(k) * kHalfPi == b) {
                MathError(meArgument, "cot(x): x = Vielfaches von Pi/2");
                return kSubstPower;
            }
            // The inner TAN and REZ keep their own guards; after one of them has reported,
            // COT still finishes with the substitute and the evaluation then stops.
            bool innerFailed = false;
            Ext t;
            const Ext c = CosExt(b);
            if (c == 0) {
                MathError(meArgument, "tan(x): x = (Pi/2)");
                innerFailed = true;
                t = 10000;
            } else {
                t = SinExt(b) * static_cast<double>(1.0L / c);
            }
            Ext r;
            if (t == 0) {
                MathError(meArgument, "in Kehrwert(x): x = 0");
                innerFailed = true;
                r = 10000;
            } else {
                r = 1.0L / t;
            }
            acc = static_cast<double>(r);
            if (innerFailed) return acc;
            break;
        }

        case symArcsin:
            if (!(std::fabs(b) <= 1)) {
                MathError(meArgument, "arcsin(x): x < -1 oder x > 1");
                return 0;
            }
            if (std::fabs(b) == 1)
                acc = static_cast<double>(Ext(b) * kHalfPi);
            else
                acc = static_cast<double>(std::atan(Ext(b) / std::sqrt(1.0L - Ext(b) * b)));
            break;

        case symArccos:
            if (!(std::fabs(b) <= 1)) {
                MathError(meArgument, "arccos(x): x < -1 oder x > 1");
                return kSubstInvalid;
            }
            if (std::fabs(b) == 1)
                acc = static_cast<double>(kHalfPi - Ext(b) * kHalfPi);
            else
                acc = static_cast<double>(kHalfPi - std::atan(Ext(b) / std::sqrt(1.0L - Ext(b) * b)));
            break;

        case symArctan: acc = static_cast<double>(std::atan(Ext(b))); break;
        case symArccot: acc = static_cast<double>(kHalfPi - std::atan(Ext(b))); break;

        case symSinh: {
            const double e = ExpStored(b);
            acc = static_cast<double>((Ext(e) - 1.0L / e) * 0.5L);
            break;
        }
        case symCosh: {
            const double e = ExpStored(b);
            acc = static_cast<double>((Ext(e) + 1.0L / e) * 0.5L);
            break;
        }

        case symTanh: acc = static_cast<double>(TanhExt(b)); break;

        case symCoth: {
            const Ext t = TanhExt(b);
            if (t == 0) RaiseFault(Fault::DivisionByZero);
            acc = static_cast<double>(1.0L / t);
            break;
        }

        case symArsinh:
            acc = static_cast<double>(LnUnguarded(b + std::sqrt(Ext(b) * b + 1.0L)));
            break;

        case symArcosh:
            if (!(b >= 1)) {
                MathError(meArgument, "arcosh(x): x < 1");
                return kSubstInvalid;
            }
            acc = static_cast<double>(LnUnguarded(b + std::sqrt(Ext(b) * b - 1.0L)));
            break;

        case symArtanh:
            if (!(std::fabs(b) < 1)) {
                MathError(meArgument, "artanh(x): x <= -1 oder x >= 1");
                return 10000;
            }
            acc = static_cast<double>(0.5L * LnUnguarded((1.0L + b) / (1.0L - b)));
            break;

        case symArcoth:
            if (!(std::fabs(b) > 1)) {
                MathError(meArgument, "arcoth(x): -1 <= x <= 1");
                return 10000;
            }
            acc = static_cast<double>(0.5L * LnUnguarded((Ext(b) + 1.0L) / (Ext(b) - 1.0L)));
            break;

        case symInt: acc = std::trunc(b); break;
        case symSign: acc = b > 0 ? 1.0 : (b < 0 ? -1.0 : 0.0); break;
        case symAbs: acc = std::fabs(b); break;
        case symDeg: acc = static_cast<double>(Ext(b) * kDegFactor); break;
        case symRad: acc = static_cast<double>(Ext(b) * kRadFactor); break;

        case symRez:
            if (b == 0) {
                MathError(meArgument, "in Kehrwert(x): x = 0");
                return 10000;
            }
            acc = static_cast<double>(1.0L / b);
            break;

        case symFak: {
            const std::int32_t n = Round32(b);
            if (n < 0) {
                MathError(meArgument, "Fakultaet(x) für x < 0");
                return 1;
            }
            acc = Factorial(n);
            break;
        }

        default:
            MathError(meNone, "Funktion nicht verfuegbar");
            return acc;
        }

        if (!std::isfinite(acc)) [[unlikely]]
            CheckNonFinite(acc, a, b);
    }
    return acc;
}

}  // namespace fg
