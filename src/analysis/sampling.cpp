#include "analysis/sampling.h"

#include <cmath>
#include <limits>

#include "analysis/arith.h"
#include "formula/evaluator.h"
#include "formula/vartable.h"

namespace fg {

double FValue(EngineContext& engine, const FunctionState& state, int k, double x) {
    return EvalCodeAt(engine, state.FCode[static_cast<std::size_t>(k)], state.Vars, state.XIndex, x);
}

bool DerivativeFormed(const FunctionState& state, int k) { return !state.FCode[static_cast<std::size_t>(k)].isNil(); }

double FormedValue(EngineContext& engine, const FunctionState& state, int k, double x) {
    if (!DerivativeFormed(state, k)) return std::numeric_limits<double>::quiet_NaN();
    return FValue(engine, state, k, x);
}

std::string MissingDerivativeNames(const FunctionState& state) {
    static constexpr std::string_view names[] = {"f(x)", "f'(x)", "f''(x)", "f'''(x)"};
    std::string missing;
    for (int k = 1; k < 4; ++k) {
        if (DerivativeFormed(state, k)) continue;
        if (!missing.empty()) missing += ", ";
        missing += names[k];
    }
    return missing;
}

namespace {

using detail::Difference;
using detail::Midpoint;
using detail::OppositeSigns;
using detail::StoreDouble;
using detail::Sum;

// One evaluation of f^(k), and whether it went through without a MathError.
struct Sample {
    double y;
    bool defined;
};

class RootSearch {
public:
    RootSearch(EngineContext& engine, const FunctionState& state, int k, double epsilon)
        : engine_(engine), state_(state), k_(k), eps_(epsilon) {}

    Sample sample(double x) {
        const double y = FValue(engine_, state_, k_, x);
        return {y, engine_.ValidResult};
    }

    // Where f itself cannot be evaluated, the substitute value says nothing about f, so it is
    // no zero. The derivatives keep counting it: a gap of f' or f'' still divides their
    // intervals.
    bool nearZero(const Sample& s) const { return std::fabs(s.y) < eps_ && (s.defined || k_ != 0); }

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
        Sample prev = sample(a);
        if (nearZero(prev)) {
            root = a;
            return true;
        }
        double xPrev = a;
        for (;;) {
            const Sample y = sample(x);
            if (nearZero(y)) {
                root = x;
                return true;
            }
            if (OppositeSigns(prev.y, y.y) && signChange(xPrev, prev, Difference(x, h), x, y, h, refinement, root))
                return true;
            xPrev = x;
            prev = y;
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

        // The additions step over b unless they happen to land on it, so b is looked at as
        // the last sample: a zero at the end of the interval, or the sign change a refinement's
        // parent saw, lies there. That last stretch is refined from the last sample; b - h
        // could reach behind the start of a restarted scan and find the zero before it again.
        if (xPrev != b) {
            const Sample y = sample(b);
            if (nearZero(y)) {
                root = b;
                return true;
            }
            if (OppositeSigns(prev.y, y.y) && signChange(xPrev, prev, xPrev, b, y, h, refinement, root)) return true;
        }
        return false;
    }

    // The sign changed between the samples at `xPrev` and `hi`; the step [lo, hi] that ends
    // there is refined with a tenth of the step. Where f itself is defined at both samples the
    // change may also come from a pole (1/x, TAN) or a jump: the located point is a zero only
    // if f is defined there and smaller than at both samples. A refinement leaves that
    // judgement to the scan that saw the change first.
    bool signChange(double xPrev, const Sample& prev, double lo, double hi, const Sample& atHi, double h,
                    bool refinement, double& root) {
        const double located = locate(xPrev, lo, hi, h);
        if (k_ == 0 && !refinement && prev.defined && atHi.defined) {
            const Sample at = sample(located);
            const double size = std::fabs(at.y);
            if (!at.defined || !(size < std::fabs(prev.y)) || !(size < std::fabs(atHi.y))) return false;
        }
        root = located;
        return true;
    }

private:
    double locate(double prev, double lo, double hi, double h) {
        double root = 0.0;
        if (scan(lo, hi, static_cast<double>(h * 0.1L), true, root)) return root;
        // The refinement saw no change of sign between lo and hi, so it lies between the
        // parent's sample and lo, which differ only by the rounding of hi - h.
        return prev != lo ? Midpoint(prev, lo) : Midpoint(lo, hi);
    }

    EngineContext& engine_;
    const FunctionState& state_;
    int k_;
    double eps_;
};

}  // namespace

std::optional<double> FindRoot(EngineContext& engine, const FunctionState& state, const AnalysisSettings& settings, int k, double a,
                               double b, double h) {
    double root = 0.0;
    if (RootSearch(engine, state, k, settings.Epsilon).scan(a, b, h, false, root)) return root;
    return std::nullopt;
}

std::optional<double> FindNextRoot(EngineContext& engine, const FunctionState& state, const AnalysisSettings& settings, int k, double r,
                                   double restart, double b, double h) {
    const double s = Sum(r, restart);
    if (!(h > 0) || !(s > r) || s > b) return std::nullopt;

    RootSearch search(engine, state, k, settings.Epsilon);
    double root = 0.0;
    auto scanFrom = [&](double start) -> std::optional<double> {
        if (search.scan(start, b, h, false, root)) return root;
        return std::nullopt;
    };

    const Sample atS = search.sample(s);
    if (!search.nearZero(atS)) return scanFrom(s);

    // f^(k) is still within Epsilon of zero at the restart. Look behind r at doubling
    // distances first: a stretch shorter than the step (x^3 - x^2 at its double zero 0) may
    // end before the grid's next sample, and the zero after it (1) must not be taken for part
    // of it.
    const double next = Sum(s, h);
    for (double d = 2.0 * restart; d < h; d *= 2.0) {
        const double x = Sum(r, d);
        if (x > b) break;
        const Sample y = search.sample(x);
        if (search.nearZero(y)) continue;
        // The stretch has ended at x: the way from there to the grid's next sample is one
        // step of the scan, and the grid goes on as the plain restart would have sampled it.
        const double hi = next > b ? b : next;
        const Sample atHi = search.sample(hi);
        if (OppositeSigns(y.y, atHi.y) && search.signChange(x, y, x, hi, atHi, h, false, root)) return root;
        if (next > b) {
            if (search.nearZero(atHi)) return hi;
            return std::nullopt;
        }
        return scanFrom(next);
    }

    // Flat for a whole step: walk the grid while f^(k) stays within Epsilon of zero at each
    // sample and halfway back to the one before. A restart less than a step behind r (the
    // zeros' skip) would look halfway back to before r, so the walk starts one step on; a
    // restart a whole step behind (monotony, curvature, and zeros whose skip is the step
    // width) is walked from itself, so that a point one step on is found there at once.
    bool first = !(restart < h);
    double x = first ? s : next;
    for (;;) {
        if (x > b) return std::nullopt;
        if (!search.nearZero(first ? atS : search.sample(x))) break;
        first = false;
        if (!search.nearZero(search.sample(Difference(x, h * 0.5)))) break;
        const double after = Sum(x, h);
        if (!(after > x)) return std::nullopt;
        x = after;
    }
    return scanFrom(x);
}

}  // namespace fg
