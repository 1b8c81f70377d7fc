#include "analysis/integrals.h"

#include <cmath>

#include "analysis/arith.h"
#include "analysis/sampling.h"
#include "platform/numtext.h"

namespace fg {

using detail::StoreDouble;

namespace {

// The constants the integrands have always used, ten digits of pi and of 2 pi.
constexpr double kPi = 3.141592654;
constexpr double kTwoPi = 6.283185308;

constexpr int kResultDigits = 15;
constexpr int kMaxDoubleIntervals = 1000;

// sqrt(f'(x)^2 + 1), the stretch factor of the arc.
// The square of a double cannot overflow in extended precision, so a steep slope is fine.
long double ArcFactor(double slope) {
    const long double s = slope;
    return std::sqrt(s * s + 1.0L);
}

}  // namespace

double Integrand(EngineContext& engine, const FunctionState& state, IntegralKind kind, double x) {
    switch (kind) {
    case IntegralKind::Area:
        return FValue(engine, state, 0, x);
    case IntegralKind::Volume: {
        const long double f = FValue(engine, state, 0, x);
        return StoreDouble(f * f * static_cast<long double>(kPi));
    }
    case IntegralKind::Surface: {
        const long double f = FValue(engine, state, 0, x);
        const double slope = FValue(engine, state, 1, x);
        return StoreDouble(f * static_cast<long double>(kTwoPi) * ArcFactor(slope));
    }
    case IntegralKind::ArcLength:
        return StoreDouble(ArcFactor(FValue(engine, state, 1, x)));
    }
    return 0.0;
}

double SimpsonEstimate(EngineContext& engine, const FunctionState& state, int n, IntegralKind kind, double a,
                       double b) {
    const long double la = a;
    const double h = StoreDouble((static_cast<long double>(b) - la) / (2.0L * n));
    auto g = [&](long double multiple) {
        return Integrand(engine, state, kind, StoreDouble(la + multiple * static_cast<long double>(h)));
    };
    const double ga = Integrand(engine, state, kind, a);
    double s = StoreDouble(static_cast<long double>(ga) + Integrand(engine, state, kind, b));
    for (int i = 0; i <= n - 1; ++i)
        s = StoreDouble(s + 4.0L * g(2.0L * i + 1.0L));
    for (int i = 1; i <= n - 1; ++i)
        s = StoreDouble(s + 2.0L * g(2.0L * i));
    return StoreDouble(static_cast<long double>(s) * h * (1.0L / 3));
}

IntegralResult ComputeIntegral(EngineContext& engine, const FunctionState& state, IntegralKind kind, double a,
                               double b, double tolerance, char separator) {
    double previous = SimpsonEstimate(engine, state, 2, kind, a, b);
    int n = 4;
    double estimate = 0.0;
    double error = 0.0;
    do {
        estimate = SimpsonEstimate(engine, state, n, kind, a, b);
        // Relative to the estimate; an estimate of exactly zero (equal bounds, an odd function
        // over a symmetric interval) takes the absolute difference instead of dividing by it.
        const long double difference = std::fabs(static_cast<long double>(estimate) - previous);
        error = estimate != 0.0 ? StoreDouble(difference / std::fabs(static_cast<long double>(estimate)))
                                : StoreDouble(difference);
        previous = estimate;
        n *= 2;
    } while (error > tolerance && n <= kMaxDoubleIntervals);

    // Judged by the error, not by the counter: the last doubling may meet the tolerance too.
    if (!(error > tolerance)) {
        return {IntegralResult::Box::Information,
                "Integral:              I = " + FormatGeneral(estimate, kResultDigits, separator) +
                    "\rRelativer Fehler:     dI = " + FormatGeneral(error, kResultDigits, separator)};
    }
    return {IntegralResult::Box::Error,
            "Maximale Anzahl von Iterationen ueberschritten!\rIntegral ungefaehr:     I = " +
                FormatGeneral(estimate, kResultDigits, separator)};
}

}  // namespace fg
