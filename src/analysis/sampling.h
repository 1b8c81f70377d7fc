#pragma once
#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// What every output writes where a value is not there: f^(k) cannot be evaluated at x, or the
// derivative could not be formed at all.
inline constexpr std::string_view NotDefinedText = "n.d.";

// f^(k)(x) as FValue gives it, or a quiet NaN where it is not there: where f^(k) could not be
// formed (nothing is evaluated then and nothing reported), or where the evaluation fails (for a
// derivative also where f itself fails). The evaluator never returns NaN (an invalid operation
// is a fault), so writers take NaN for "not there" and write NotDefinedText.
double FValueOrNaN(EngineContext& engine, const FunctionState& state, int k, double x);

// f(x) looked at quietly, as the readout under the pointer does: no question, and nothing where
// f has no finite value there or a fault ends the evaluation.
std::optional<double> QuietFValue(const EngineContext& engine, const FunctionState& state, double x);

// The names of the derivatives that could not be formed, "f'(x)", "f''(x)", "f'''(x)", for the
// command line's one remark about them.
std::string MissingDerivativeNames(const FunctionState& state);
// That remark, "Die Ableitung f''(x) konnte nicht gebildet werden; ihre Werte stehen als "n.d."
// da"; empty where every derivative was formed.
std::string MissingDerivativeNotice(const FunctionState& state);

// Scan-and-refine zero finder on f^(k) from a toward b with step h. Always ends: a step of
// zero, one pointing away from b, or one too small to move x ends the scan as not found.
// The scan examines b itself when its samples step over it. For f itself (k = 0) a failed
// evaluation is never a zero by its substitute value, and a change of sign between two
// defined samples is a zero only where f is defined and smaller than at both samples;
// otherwise it is a pole or a jump and the scan goes on.
// The zero, or nothing when the scan ends without one.
std::optional<double> FindRoot(EngineContext& engine, const FunctionState& state, const AnalysisSettings& settings, int k, double a,
                               double b, double h);

// What makes a point of g = f^(k) on a scan of the user's grid.
enum class PointKind {
    SignChange,  // g changes sign between two neighbouring samples where it is defined
    Zero,        // g is exactly 0 at a sample (a stretch of such samples is one point, at its start)
    Touching,    // |g| has a local minimum below Epsilon between samples, without a change of sign
};

struct GPoint {
    double x;
    PointKind kind;
    int left;   // the sign of g at the defined sample before the point; 0 where there is none
    int right;  // the same after the point
};

// Samples from..to at which g could not be evaluated: an edge of g's domain (f' of SQRT(4-X^2)
// at -2 and 2, where f itself is defined).
struct GUndefined {
    double from;
    double to;
};

struct GPoints {
    std::vector<GPoint> points;         // ascending
    std::vector<GUndefined> undefined;  // ascending
    // More points than the limit the scan was given: it stopped at the first counted point
    // beyond the limit, or found more than that many by its end.
    bool cut = false;
};

// Which points a scan counts toward its limit (a table that leaves some of them out). An empty
// filter counts every point.
using PointFilter = std::function<bool(const GPoint&)>;

// The points of g = f^(k) between `from` and `to`: both ends are sampled, and between them the
// samples of the user's grid (SampleGrid). A sample where g cannot be evaluated gives no sign
// and no value. A change of sign is refined between its two samples (for f itself only where f
// is defined there and smaller than at both samples; otherwise it is a pole or a jump); a local
// minimum of |g| inside the scan, without a change of sign, is refined by the change of sign of
// f^(k+1) and is a point when |g| is below Epsilon there. A stretch where g is exactly 0 is one
// point at its start, unless it is a flat tail that reaches an end of the scan from values
// below Epsilon (EXP(-X*X) underflowing to 0).
// With a limit the scan ends as soon as it has found more than `limit` points that `counts`
// accepts: a table that lists at most so many needs nothing beyond them, and ten million
// samples of SIN(100000*X) would otherwise collect millions of points.
GPoints FindPoints(EngineContext& engine, const FunctionState& state, const AnalysisSettings& settings, int k, double from,
                   double to, std::size_t limit = std::numeric_limits<std::size_t>::max(), const PointFilter& counts = {});

}  // namespace fg
