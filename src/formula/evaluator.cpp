// The stack machine: loads and the arithmetic operators here, the functions of one argument in
// the function library (functionlibrary.cpp).
//
// Every operation forms its result in long double (the 80-bit extended format) and rounds it
// to double once, when it enters the accumulator.
//
// Faults of the number unit are detected by testing results rather than by hardware traps:
// a result that is not finite although its operands were is an overflow (±inf) or an invalid
// operation (NaN); the few unguarded divisions by zero (COTH(0), the logarithms inside the
// inverse hyperbolic functions, 1/E in SINH and COSH) are tested where they happen; and a
// conversion to a 32-bit integer checks its range. All of them throw FloatingPointFault and
// leave the context's ValidResult as it is.
#include "formula/evaluator.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "formula/evalnumbers.h"
#include "formula/functionlibrary.h"
#include "platform/bitcast.h"
#include "platform/extmath.h"

namespace fg {

namespace {

using Ext = long double;

constexpr int kStackSlots = 50;
constexpr double kPowerLimit = 712;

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

// + - * / in extended precision, rounded once.
inline double Arithmetic(TSymbol symbol, double a, double b) {
    switch (symbol) {
    case symPlus: return static_cast<double>(Ext(a) + b);
    case symMinus: return static_cast<double>(Ext(a) - b);
    case symTimes: return static_cast<double>(Ext(a) * b);
    default: return static_cast<double>(Ext(a) / b);
    }
}

// DIV, MOD, GGT and KGV of two whole numbers (the divisor of DIV and MOD is not 0).
double IntegerOperation(TSymbol symbol, std::int32_t a, std::int32_t b) {
    switch (symbol) {
    case symDiv: return Wrap32(std::int64_t(a) / b);
    case symMod: return Wrap32(std::int64_t(a) % b);
    case symGgt: return static_cast<double>(Ggt(a, b));
    default: {
        const std::int64_t g = Ggt(a, b);
        return g == 0 ? 0.0 : Wrap32((a / g) * b);
    }
    }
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
// fault and the 712 limit live), there is no answer and the caller takes e^(n ln|a|) itself.
// The results are therefore bit for bit those of the exponential path; the differential test
// of the evaluator checks that over millions of bases. No answer for 0, inf and NaN either.
constexpr int kProductMaxExponent = 8;

inline std::optional<double> WholePowerByProduct(double a, int n) {
    const Ext base = std::fabs(Ext(a));
    Ext p = base;
    for (int i = 1; i < n; ++i) p *= base;
    if (!(p >= 0x1p-1000L && p <= 0x1p1000L)) return std::nullopt;

    const double d = static_cast<double>(p);
    const std::uint64_t bits = BitCast<std::uint64_t>(d);
    // Halfway to the neighbours of d (positive, normal): exact in extended.
    const Ext below = (Ext(d) + BitCast<double>(bits - 1)) * 0.5L;
    const Ext above = (Ext(d) + BitCast<double>(bits + 1)) * 0.5L;
    // |t| = |ln p| <= (|binary exponent of d| + 1) * ln 2.
    const int exponent = static_cast<int>((bits >> 52) & 0x7ff) - 1023;
    const Ext t = Ext(std::abs(exponent) + 1) * 0.6931471805599453L;
    const Ext margin = p * ((8 * t + 16 + n) * 0x1p-64L);
    if (!(p - margin > below && p + margin < above)) return std::nullopt;
    return (a < 0 && (n & 1)) ? -d : d;
}

// How a^b went: a value, or the error the caller reports.
enum class PowerOutcome : std::uint8_t {
    Value,
    BeyondLimit,       // |b ln|a|| > 712
    NegativeBase,      // a < 0 with a fractional b: no real power
    ZeroToNegative,    // 0 to a negative power: a division by zero
};

// Power a^b. A negative base takes the sign of the whole exponent's parity; with a fractional
// exponent there is no real power, as SQRT already says for X^0.5 at negative x.
struct PowerResult {
    PowerOutcome outcome;
    double value;  // with PowerOutcome::Value
};
constexpr PowerResult PowerValue(double v) { return {PowerOutcome::Value, v}; }
constexpr PowerResult PowerFailure(PowerOutcome o) { return {o, 0}; }

inline PowerResult Power(double a, double b) {
    if (b >= 2 && b <= kProductMaxExponent) {
        const int n = static_cast<int>(b);
        if (n == b)
            if (const auto product = WholePowerByProduct(a, n)) return PowerValue(*product);
    }
    if (a == 0 && b == 0) return PowerValue(1);
    if (a > 0) {
        const Ext t = Ext(b) * ExtLog(Ext(a));
        if (std::fabs(t) > kPowerLimit) return PowerFailure(PowerOutcome::BeyondLimit);
        return PowerValue(static_cast<double>(ExtExp(t)));
    }
    // The exponent is cut to 32 bits before anything else: one that does not fit is a fault.
    const std::int32_t n = Cut32(b);
    if (a == 0) return b < 0 ? PowerFailure(PowerOutcome::ZeroToNegative) : PowerValue(0);
    if (a < 0 && n != b) return PowerFailure(PowerOutcome::NegativeBase);
    const Ext t = Ext(b) * ExtLog(-Ext(a));
    if (std::fabs(t) > kPowerLimit) return PowerFailure(PowerOutcome::BeyondLimit);
    const Ext m = ExtExp(t);
    return PowerValue(static_cast<double>((n & 1) ? -m : m));
}

// Reports a failed power and gives the value the evaluation stops with.
[[gnu::cold]] double PowerRefused(EngineContext& engine, PowerOutcome outcome) {
    switch (outcome) {
    case PowerOutcome::BeyondLimit:
        engine.MathError(MathErrorKind::Argument, "x_hoch_y(x,y): ABS(y*ln(X)) > 712.0");
        return kSubstPower;
    case PowerOutcome::NegativeBase:
        engine.MathError(MathErrorKind::Argument, "x_hoch_y(x,y): x < 0 und y nicht ganzzahlig");
        return kSubstPower;
    case PowerOutcome::ZeroToNegative:
    case PowerOutcome::Value:
        break;
    }
    // Reported exactly like the division 1/0 it is.
    engine.MathError(MathErrorKind::DivisionByZero, "");
    return kSubstZeroToNegative;
}

// Code that compiled code never is (an operand missing, an index outside the variable table):
// reported, and the evaluation stops with the accumulator as it stands.
[[gnu::cold, gnu::noinline]] double Malformed(EngineContext& engine, double acc) {
    engine.MathError(MathErrorKind::None, "ungueltiger Ausdruck");
    return acc;
}

[[gnu::cold, gnu::noinline]] double StackOverflow(EngineContext& engine, double acc) {
    engine.MathError(MathErrorKind::None, "Stackueberlauf");
    return acc;
}

// A zero divisor: reported, and the evaluation stops with the divisor.
[[gnu::cold, gnu::noinline]] double DivisionByZero(EngineContext& engine, double divisor) {
    engine.MathError(MathErrorKind::DivisionByZero, "");
    return divisor;
}

}  // namespace

namespace {

// The one evaluation loop. The variable `xIndex` (none when it is outside 1..MaxVars) is read
// as x instead of from the table, so that evaluating f at a point writes nothing anywhere.
inline double Run(EngineContext& engine, const TCodeCell* head, const TVarTableData* vars, std::int32_t xIndex,
                  double x) {
    engine.checkpoint();
    engine.ValidResult = true;
    if (!head || !vars) return Malformed(engine, kSubstInvalid);

    double acc = 0;
    double stack[kStackSlots];
    int sp = 0;

    for (const TCodeCell* cell = head->Next; cell; cell = cell->Next) {
        const double b = acc;  // the accumulator before the operation
        double a = 0;          // the popped left operand of a two-operand operation
        const TSymbol symbol = cell->Symbol;

        switch (symbol) {
        case symConst:
        case symVar: {
            // Compiled code never holds an index outside the table; a hand-made list might.
            if (symbol == symVar && static_cast<std::uint32_t>(cell->VarIndex) >
                                        static_cast<std::uint32_t>(MaxVars)) [[unlikely]]
                return Malformed(engine, acc);
            stack[sp++] = acc;
            acc = symbol == symConst      ? cell->Value
                  : cell->VarIndex == xIndex ? x
                                             : (*vars)[static_cast<std::size_t>(cell->VarIndex)].Value;
            if (sp == kStackSlots) [[unlikely]]
                return StackOverflow(engine, acc);
            continue;  // loading is no operation: nothing to test
        }

        case symPlus:
        case symMinus:
        case symTimes:
        case symSlash:
            if (symbol == symSlash && b == 0) return DivisionByZero(engine, b);
            if (sp == 0) [[unlikely]]
                return Malformed(engine, acc);
            a = stack[--sp];
            acc = Arithmetic(symbol, a, b);
            break;

        case symPower: {
            if (sp == 0) [[unlikely]]
                return Malformed(engine, acc);
            a = stack[--sp];
            const PowerResult p = Power(a, b);
            if (p.outcome != PowerOutcome::Value) return PowerRefused(engine, p.outcome);
            acc = p.value;
            break;
        }

        case symDiv:
        case symMod:
        case symGgt:
        case symKgv: {
            const std::int32_t ib = Cut32(b);
            if ((symbol == symDiv || symbol == symMod) && ib == 0) return DivisionByZero(engine, b);
            if (sp == 0) [[unlikely]]
                return Malformed(engine, acc);
            a = stack[--sp];
            acc = IntegerOperation(symbol, Cut32(a), ib);
            break;
        }

        default: {
            const FunctionStep step = ApplyFunction(engine, symbol, b);
            if (step.stops) return step.value;
            acc = step.value;
            break;
        }
        }

        if (!std::isfinite(acc)) [[unlikely]]
            CheckNonFinite(acc, a, b);
    }
    return acc;
}

}  // namespace

double EvalCode(EngineContext& engine, const TCodeCell* head, const TVarTableData* vars) {
    return Run(engine, head, vars, -1, 0.0);
}

double EvalCodeAt(EngineContext& engine, const TCodeCell* head, const TVarTableData* vars, int xIndex, double x) {
    return Run(engine, head, vars, xIndex, x);
}

}  // namespace fg
