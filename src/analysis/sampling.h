#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "formula/enginecontext.h"
#include "formula/functionstate.h"
#include "settings/settings.h"

namespace fg {

// f^(k)(x) for k = 0..3: runs FCode[k] with X read as x; the function stays as it is. Domain
// errors are reported through engine.MathError and their substitute value is returned like any other.
double FValue(EngineContext& engine, const FunctionState& state, int k, double x);

// Whether f^(k) could be formed: a derivative too large to build (a function nested very
// deep) is nil, and its values are not there.
bool DerivativeFormed(const FunctionState& state, int k);

// What every output writes where a value is not there.
inline constexpr std::string_view NotDefinedText = "n.d.";

// f^(k)(x) as FValue gives it, or NaN where f^(k) could not be formed: nothing is evaluated
// then and nothing reported. The evaluator never returns NaN (an invalid operation is a
// fault), so the outputs take NaN for "not there" and write NotDefinedText.
double FormedValue(EngineContext& engine, const FunctionState& state, int k, double x);

// The names of the derivatives that could not be formed, "f'(x)", "f''(x)", "f'''(x)", for the
// command line's one remark about them.
std::string MissingDerivativeNames(const FunctionState& state);

// Scan-and-refine zero finder on f^(k) from a toward b with step h. Always ends: a step of
// zero, one pointing away from b, or one too small to move x ends the scan as not found.
// The scan examines b itself when its samples step over it. For f itself (k = 0) a failed
// evaluation is never a zero by its substitute value, and a change of sign between two
// defined samples is a zero only where f is defined and smaller than at both samples;
// otherwise it is a pole or a jump and the scan goes on.
// The zero, or nothing when the scan ends without one.
std::optional<double> FindRoot(EngineContext& engine, const FunctionState& state, const AnalysisSettings& settings, int k, double a,
                               double b, double h);

// The search that follows the zero r of f^(k) in an upward scan toward b with step h > 0,
// restarted at r + restart (0 < restart <= h). Where f^(k) stays within Epsilon of zero
// behind r, that whole flat stretch belongs to r: the next zero is searched where it ends,
// on the grid r + restart + i * h that the plain restart would have sampled.
std::optional<double> FindNextRoot(EngineContext& engine, const FunctionState& state, const AnalysisSettings& settings, int k, double r,
                                   double restart, double b, double h);

}  // namespace fg
