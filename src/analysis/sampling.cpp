#include "analysis/sampling.h"

#include <cmath>

#include "analysis/arith.h"
#include "formula/evaluator.h"
#include "formula/vartable.h"

namespace fg {

double FValue(FunctionState& state, int k, double x) {
    SetVar(state.Vars, state.XIndex, x);
    return EvalCode(state.FCode[static_cast<std::size_t>(k)], state.Vars);
}

namespace {

using detail::Difference;
using detail::Midpoint;
using detail::OppositeSigns;
using detail::StoreDouble;
using detail::Sum;

class RootSearch {
public:
    RootSearch(FunctionState& state, int k, double epsilon) : state_(state), k_(k), eps_(epsilon) {}

    // One scan from a toward b with step h. A refinement scans the last step of its parent,
    // in whose stretch a sign change is known to lie; it must locate it whatever the rounding
    // of its own samples does.
    bool scan(double a, double b, double h, bool refinement, double& root) {
        if (std::fabs(static_cast<long double>(a) - static_cast<long double>(b)) < eps_) {
            root = Midpoint(a, b);
            return true;
        }
        const bool upward = a < b;
        const bool pointsToEnd = upward ? h > 0 : h < 0;
        if (!pointsToEnd || Sum(a, h) == a) {
            // A refinement whose tenth step no longer moves x has reached the resolution of
            // the doubles: its stretch is as small as it gets.
            if (refinement) {
                root = Midpoint(a, b);
                return true;
            }
            return false;
        }

        double x = a;
        double yPrev = value(a);
        if (std::fabs(yPrev) < eps_) {
            root = a;
            return true;
        }
        double xPrev = a;
        for (;;) {
            const double y = value(x);
            if (std::fabs(y) < eps_) {
                root = x;
                return true;
            }
            if (OppositeSigns(yPrev, y)) {
                root = locate(xPrev, Difference(x, h), x, h);
                return true;
            }
            xPrev = x;
            yPrev = y;
            const double next = Sum(x, h);
            if (next == x) {
                if (refinement) {
                    root = Midpoint(a, b);
                    return true;
                }
                return false;
            }
            x = next;
            if (upward ? x > b : x < b) break;
        }

        // The additions of a refinement can step over its end by a rounding; the sign change
        // its parent saw then lies between the last sample and the end, so look there too.
        if (refinement && xPrev != b) {
            const double y = value(b);
            if (std::fabs(y) < eps_) {
                root = b;
                return true;
            }
            if (OppositeSigns(yPrev, y)) {
                root = locate(xPrev, xPrev, b, h);
                return true;
            }
        }
        return false;
    }

private:
    // The sign changed between the samples `prev` and `hi`; refine the step [lo, hi] that
    // ends there with a tenth of the step.
    double locate(double prev, double lo, double hi, double h) {
        double root = 0.0;
        if (scan(lo, hi, static_cast<double>(h * 0.1L), true, root)) return root;
        // The refinement saw no change of sign between lo and hi, so it lies between the
        // parent's sample and lo, which differ only by the rounding of hi - h.
        return prev != lo ? Midpoint(prev, lo) : Midpoint(lo, hi);
    }

    double value(double x) { return FValue(state_, k_, x); }

    FunctionState& state_;
    int k_;
    double eps_;
};

}  // namespace

double FindRoot(FunctionState& state, const AnalysisSettings& settings, int k, bool& found, double a,
                double b, double h) {
    double root = 0.0;
    found = RootSearch(state, k, settings.Epsilon).scan(a, b, h, false, root);
    return found ? root : 0.0;
}

}  // namespace fg
