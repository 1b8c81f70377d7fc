#pragma once
#include <optional>
#include <vector>

#include "formula/enginecontext.h"
#include "formula/functionstate.h"
#include "settings/settings.h"

namespace fg {

// f^(k)(x) for k = 0..3: runs FCode[k] with X read as x; the function stays as it is. Domain
// errors are reported through engine.MathError and their substitute value is returned like any other.
double FValue(EngineContext& engine, const FunctionState& state, int k, double x);

// FValue, but a quiet NaN where the evaluation fails, for writers that mark such values.
double FValueOrNaN(EngineContext& engine, const FunctionState& state, int k, double x);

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
};

// The points of g = f^(k) between `from` and `to`: both ends are sampled, and between them the
// samples of the user's grid (SampleGrid). A sample where g cannot be evaluated gives no sign
// and no value. A change of sign is refined between its two samples (for f itself only where f
// is defined there and smaller than at both samples; otherwise it is a pole or a jump); a local
// minimum of |g| inside the scan, without a change of sign, is refined by the change of sign of
// f^(k+1) and is a point when |g| is below Epsilon there. A stretch where g is exactly 0 is one
// point at its start, unless it is a flat tail that reaches an end of the scan from values
// below Epsilon (EXP(-X*X) underflowing to 0).
GPoints FindPoints(EngineContext& engine, const FunctionState& state, const AnalysisSettings& settings, int k, double from,
                   double to);

}  // namespace fg
