// Every function forms its result in long double (the 80-bit extended format) and rounds it to
// double once, when it leaves; where an intermediate is stored as a double (TAN's reciprocal,
// the E of SINH and COSH, FAK's products) it is rounded there as well.
#include "formula/functionlibrary.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "formula/evalnumbers.h"
#include "platform/bitcast.h"
#include "platform/extmath.h"

namespace fg {

namespace {

using Ext = long double;

// Constants of the library, as double values.
constexpr double kHalfPi = 1.570796327;
constexpr double kRecHalfPi = 0.63661977228445607;
constexpr double kLgFactor = 0.434294481;
constexpr double kLdFactor = 1.442695041;
constexpr double kDegFactor = 57.29577951;
constexpr double kRadFactor = 0.017453292;
constexpr double kTrigLimit = 9223372036854775808.0;  // 2^63: SIN and COS give 0 from here on

// FAK's start values for 0, 8, 16, 24, 32: ten significant digits each.
constexpr double kFactorialStart[5] = {1.0, 40320.0, 20922789890000.0, 6.204484016E23,
                                       2.631308368E35};

// What a refused argument evaluates to: a fixed substitute value, or the argument itself.
struct Substitute {
    bool isArgument;
    double value;
    constexpr double of(double arg) const { return isArgument ? arg : value; }
};
constexpr Substitute kTheArgument{true, 0};
constexpr Substitute Fixed(double value) { return {false, value}; }

// Natural logarithm inside the inverse hyperbolic functions, whose arguments the guards do not
// keep away from 0 (ARSINH of a large negative number cancels to 0).
Ext LnUnguarded(Ext x) {
    if (x == 0) RaiseFault(Fault::DivisionByZero);
    if (x < 0) RaiseFault(Fault::InvalidOperation);
    return ExtLog(x);
}

// The sine and cosine of one argument are asked for together again and again: TAN takes both
// (and its guard the cosine once more), and the value table evaluates f and its three
// derivatives at the same x one after the other, whose terms are sines and cosines of the same
// X. The argument reduction is most of their cost, and sincosl reduces once for both and gives
// the very bits sinl and cosl give; so the last argument's pair is kept. Keyed by the argument's
// bits: -0 and 0 have different sines. It starts as the pair of +0, sin 0 = 0 and cos 0 = 1.
struct TrigPair {
    std::uint64_t key = 0;
    Ext sine = 0;
    Ext cosine = 1;
};

const TrigPair& TrigOf(double a) {
    thread_local TrigPair last;
    const auto key = BitCast<std::uint64_t>(a);
    if (last.key != key) {
        Ext s = 0, c = 0;
        ::sincosl(Ext(a), &s, &c);
        last = {key, s, c};
    }
    return last;
}

Ext SinExt(double a) { return std::fabs(a) >= kTrigLimit ? 0.0L : TrigOf(a).sine; }
Ext CosExt(double a) { return std::fabs(a) >= kTrigLimit ? 0.0L : TrigOf(a).cosine; }

Ext TanhExt(double a) {
    const Ext e2 = ExtExp(2.0L * a);
    if (std::isinf(e2) && std::isfinite(a)) RaiseFault(Fault::Overflow);
    return 1.0L - 2.0L / (e2 + 1.0L);
}

// E = e^a stored as a double; 1/E in extended.
double ExpStored(double a) {
    const double e = static_cast<double>(ExtExp(Ext(a)));
    if (e == 0) RaiseFault(Fault::DivisionByZero);
    return e;
}

// TAN with the cosine known not to be 0: the reciprocal is stored as a double.
Ext TanOf(double a, Ext cosine) { return SinExt(a) * static_cast<double>(1.0L / cosine); }

Ext Factorial(std::int32_t n) {
    const std::int32_t k = n >= 32 ? 32 : n - n % 8;
    double p = kFactorialStart[k / 8];
    // Once the product has left the double range it stays infinite; stop there.
    for (std::int32_t i = k + 1; i <= n && !std::isinf(p); ++i) p = static_cast<double>(Ext(p) * i);
    return p;
}

// One row of the library: the guard (nullptr: every argument is in the domain), the message it
// reports, the substitute value and the function itself.
struct LibraryRow {
    bool (*accepts)(double) = nullptr;
    const char* message = nullptr;
    Substitute substitute = kTheArgument;
    Ext (*kernel)(double) = nullptr;
};

constexpr LibraryRow Plain(Ext (*kernel)(double)) {
    return {nullptr, nullptr, kTheArgument, kernel};
}
constexpr LibraryRow Guarded(bool (*accepts)(double), const char* message, Substitute substitute,
                             Ext (*kernel)(double)) {
    return {accepts, message, substitute, kernel};
}

constexpr LibraryRow kNegRow = Plain([](double b) -> Ext { return -b; });
constexpr LibraryRow kSqrRow = Plain([](double b) { return Ext(b) * b; });
constexpr LibraryRow kSqrtRow = Guarded([](double b) { return b >= 0; }, "Sqrt(x): x <= 0",
                                        kTheArgument, [](double b) { return std::sqrt(Ext(b)); });
constexpr LibraryRow kExpRow = Plain([](double b) { return ExtExp(Ext(b)); });
constexpr LibraryRow kLnRow = Guarded([](double b) { return b > 0; }, "ln(x): x <= 0", kTheArgument,
                                      [](double b) { return ExtLog(Ext(b)); });
constexpr LibraryRow kLgRow =
    Guarded([](double b) { return b > 0; }, "lg(x): x <= 0", Fixed(kSubstLg),
            [](double b) { return ExtLog(Ext(b)) * kLgFactor; });
constexpr LibraryRow kLdRow =
    Guarded([](double b) { return b > 0; }, "ld(x): x <= 0", Fixed(kSubstLd),
            [](double b) { return ExtLog(Ext(b)) * kLdFactor; });
constexpr LibraryRow kSinRow = Plain(SinExt);
constexpr LibraryRow kCosRow = Plain(CosExt);
constexpr LibraryRow kTanRow =
    Guarded([](double b) { return CosExt(b) != 0; }, kTanMessage, Fixed(kSubstTan),
            [](double b) { return TanOf(b, CosExt(b)); });
constexpr LibraryRow kArcsinRow = Guarded(
    [](double b) { return std::fabs(b) <= 1; }, "arcsin(x): x < -1 oder x > 1", Fixed(kSubstArcsin),
    [](double b) {
        if (std::fabs(b) == 1) return Ext(b) * kHalfPi;
        return std::atan(Ext(b) / std::sqrt(1.0L - Ext(b) * b));
    });
constexpr LibraryRow kArccosRow =
    Guarded([](double b) { return std::fabs(b) <= 1; }, "arccos(x): x < -1 oder x > 1",
            Fixed(kSubstInvalid),
            [](double b) {
                if (std::fabs(b) == 1) return kHalfPi - Ext(b) * kHalfPi;
                return kHalfPi - std::atan(Ext(b) / std::sqrt(1.0L - Ext(b) * b));
            });
constexpr LibraryRow kArctanRow = Plain([](double b) { return std::atan(Ext(b)); });
constexpr LibraryRow kArccotRow = Plain([](double b) { return kHalfPi - std::atan(Ext(b)); });
constexpr LibraryRow kSinhRow = Plain([](double b) {
    const double e = ExpStored(b);
    return (Ext(e) - 1.0L / e) * 0.5L;
});
constexpr LibraryRow kCoshRow = Plain([](double b) {
    const double e = ExpStored(b);
    return (Ext(e) + 1.0L / e) * 0.5L;
});
constexpr LibraryRow kTanhRow = Plain(TanhExt);
constexpr LibraryRow kCothRow = Plain([](double b) {
    const Ext th = TanhExt(b);
    if (th == 0) RaiseFault(Fault::DivisionByZero);
    return 1.0L / th;
});
constexpr LibraryRow kArsinhRow =
    Plain([](double b) { return LnUnguarded(b + std::sqrt(Ext(b) * b + 1.0L)); });
constexpr LibraryRow kArcoshRow =
    Guarded([](double b) { return b >= 1; }, "arcosh(x): x < 1", Fixed(kSubstInvalid),
            [](double b) { return LnUnguarded(b + std::sqrt(Ext(b) * b - 1.0L)); });
constexpr LibraryRow kArtanhRow = Guarded(
    [](double b) { return std::fabs(b) < 1; }, "artanh(x): x <= -1 oder x >= 1",
    Fixed(kSubstArtanh), [](double b) { return 0.5L * LnUnguarded((1.0L + b) / (1.0L - b)); });
constexpr LibraryRow kArcothRow = Guarded(
    [](double b) { return std::fabs(b) > 1; }, "arcoth(x): -1 <= x <= 1", Fixed(kSubstArcoth),
    [](double b) { return 0.5L * LnUnguarded((Ext(b) + 1.0L) / (Ext(b) - 1.0L)); });
constexpr LibraryRow kIntRow = Plain([](double b) -> Ext { return std::trunc(b); });
constexpr LibraryRow kSignRow =
    Plain([](double b) -> Ext { return b > 0 ? 1.0 : (b < 0 ? -1.0 : 0.0); });
constexpr LibraryRow kAbsRow = Plain([](double b) -> Ext { return std::fabs(b); });
constexpr LibraryRow kDegRow = Plain([](double b) { return Ext(b) * kDegFactor; });
constexpr LibraryRow kRadRow = Plain([](double b) { return Ext(b) * kRadFactor; });
constexpr LibraryRow kRezRow = Guarded([](double b) { return b != 0; }, kRezMessage,
                                       Fixed(kSubstRez), [](double b) { return 1.0L / b; });
// Rounding to a whole number may fault; it does so in the guard, before anything is reported.
constexpr LibraryRow kFakRow =
    Guarded([](double b) { return Round32(b) >= 0; }, "Fakultaet(x) für x < 0", Fixed(kSubstFak),
            [](double b) { return Factorial(Round32(b)); });

// COT of a multiple of pi/2 is refused outright; otherwise it is 1/TAN, and the inner TAN and
// REZ keep their own guards: after one of them has reported, COT still finishes with the
// substitute and the evaluation then stops.
FunctionStep Cot(EngineContext& engine, double b) {
    const double k = static_cast<double>(std::trunc(Ext(b) * kRecHalfPi));
    if (Ext(k) * kHalfPi == b) {
        engine.MathError(MathErrorKind::Argument, "cot(x): x = Vielfaches von Pi/2");
        return {kSubstCot, true};
    }
    bool innerFailed = false;
    Ext t = kSubstTan;
    const Ext c = CosExt(b);
    if (c == 0) {
        engine.MathError(MathErrorKind::Argument, kTanMessage);
        innerFailed = true;
    } else {
        t = TanOf(b, c);
    }
    Ext r = kSubstRez;
    if (t == 0) {
        engine.MathError(MathErrorKind::Argument, kRezMessage);
        innerFailed = true;
    } else {
        r = 1.0L / t;
    }
    return {static_cast<double>(r), innerFailed};
}

// The library's entry for one row: the guard and the function inlined, one call per function.
template <const LibraryRow& Row>
FunctionStep Step(EngineContext& engine, double arg) {
    if constexpr (Row.accepts != nullptr) {
        if (!Row.accepts(arg)) {
            engine.MathError(MathErrorKind::Argument, Row.message);
            return {Row.substitute.of(arg), true};
        }
    }
    return {static_cast<double>(Row.kernel(arg)), false};
}

[[gnu::cold]] FunctionStep NotAvailable(EngineContext& engine, double arg) {
    engine.MathError(MathErrorKind::None, "Funktion nicht verfuegbar");
    return {arg, true};
}

using StepFunction = FunctionStep (*)(EngineContext&, double);

constexpr std::array<StepFunction, SymbolCount> MakeLibrary() {
    std::array<StepFunction, SymbolCount> t{};
    t.fill(NotAvailable);
    t[symNeg] = Step<kNegRow>;
    t[symSqr] = Step<kSqrRow>;
    t[symSqrt] = Step<kSqrtRow>;
    t[symExp] = Step<kExpRow>;
    t[symLn] = Step<kLnRow>;
    t[symLg] = Step<kLgRow>;
    t[symLd] = Step<kLdRow>;
    t[symSin] = Step<kSinRow>;
    t[symCos] = Step<kCosRow>;
    t[symTan] = Step<kTanRow>;
    t[symCot] = Cot;
    t[symArcsin] = Step<kArcsinRow>;
    t[symArccos] = Step<kArccosRow>;
    t[symArctan] = Step<kArctanRow>;
    t[symArccot] = Step<kArccotRow>;
    t[symSinh] = Step<kSinhRow>;
    t[symCosh] = Step<kCoshRow>;
    t[symTanh] = Step<kTanhRow>;
    t[symCoth] = Step<kCothRow>;
    t[symArsinh] = Step<kArsinhRow>;
    t[symArcosh] = Step<kArcoshRow>;
    t[symArtanh] = Step<kArtanhRow>;
    t[symArcoth] = Step<kArcothRow>;
    t[symInt] = Step<kIntRow>;
    t[symSign] = Step<kSignRow>;
    t[symAbs] = Step<kAbsRow>;
    t[symDeg] = Step<kDegRow>;
    t[symRad] = Step<kRadRow>;
    t[symRez] = Step<kRezRow>;
    t[symFak] = Step<kFakRow>;
    return t;
}

constexpr std::array<StepFunction, SymbolCount> kLibrary = MakeLibrary();

}  // namespace

FunctionStep ApplyFunction(EngineContext& engine, TSymbol symbol, double arg) {
    return symbol < SymbolCount ? kLibrary[symbol](engine, arg) : NotAvailable(engine, arg);
}

}  // namespace fg
