#pragma once
#include <string>

#include "formula/enginecontext.h"
#include "formula/functionstate.h"

namespace fg {

enum IntegralKind { ikArea = 0, ikVolume = 1, ikSurface = 2, ikArcLength = 3 };

double Integrand(EngineContext& engine, const FunctionState& state, int kind, double x);
double SimpsonEstimate(EngineContext& engine, const FunctionState& state, int n, int kind, double a, double b);

// What "Berechnen" shows: an information box on success, the error box when the last
// estimate still misses the tolerance. The line break inside `text` is a single "\r".
struct IntegralResult {
    enum class Box { Information, Error } box;
    std::string text;
};
// a <= b is the caller's business (the dialog orders the bounds first).
IntegralResult ComputeIntegral(EngineContext& engine, const FunctionState& state, int kind, double a, double b, double tolerance,
                               char separator);

}  // namespace fg
