#pragma once
#include <array>
#include <string>

#include "formula/enginecontext.h"
#include "formula/functionstate.h"

namespace fg {

// The four kinds of the integral dialog, in its order.
enum class IntegralKind { Area, Volume, Surface, ArcLength };
inline constexpr std::array<IntegralKind, 4> AllIntegralKinds = {
    IntegralKind::Area, IntegralKind::Volume, IntegralKind::Surface, IntegralKind::ArcLength};

double Integrand(EngineContext& engine, const FunctionState& state, IntegralKind kind, double x);
double SimpsonEstimate(EngineContext& engine, const FunctionState& state, int n, IntegralKind kind, double a,
                       double b);

// What "Berechnen" shows: an information box on success, the error box when the last
// estimate still misses the tolerance. The line break inside `text` is a single "\r".
struct IntegralResult {
    enum class Box { Information, Error } box;
    std::string text;
};
// a <= b is the caller's business (the dialog orders the bounds first).
IntegralResult ComputeIntegral(EngineContext& engine, const FunctionState& state, IntegralKind kind, double a,
                               double b, double tolerance, char separator);

}  // namespace fg
