#include "analysis/sampling.h"

#include <cmath>

#include "analysis/arith.h"
#include "analysis/bracket.h"
#include "analysis/domain.h"
#include "formula/evaluator.h"
#include "formula/vartable.h"

namespace fg {

double FValue(EngineContext& engine, const FunctionState& state, int k, double x) {
    return EvalCodeAt(engine, state.FCode[static_cast<std::size_t>(k)], state.Vars, state.XIndex, x);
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

    // The sign changed between the samples at `xPrev` and `hi`; the bracket between them is
    // narrowed down to Epsilon from the two samples themselves (the step's start `lo`, which
    // differs from `xPrev` only by rounding, and the width `h` are not needed for that; a
    // scan with `refinement` set is no longer started). Where f itself is defined at both samples the
    // change may also come from a pole (1/x, TAN) or a jump: the located point is a zero only
    // if f is defined there and smaller than at both samples. A refinement leaves that
    // judgement to the scan that saw the change first.
    bool signChange(double xPrev, const Sample& prev, double lo, double hi, const Sample& atHi, double h,
                    bool refinement, double& root) {
        (void)lo;
        (void)h;
        const double located = locate(xPrev, prev, hi, atHi);
        if (k_ == 0 && !refinement && prev.defined && atHi.defined) {
            const Sample at = sample(located);
            const double size = std::fabs(at.y);
            if (!at.defined || !(size < std::fabs(prev.y)) || !(size < std::fabs(atHi.y))) return false;
        }
        root = located;
        return true;
    }

private:
    // One point of every zero, extremum and inflection point is located here. The step is
    // first sampled in tenths, as it always was: where it holds several changes of sign
    // (SIN(10*X) at step 1 has three in some steps) the first is the one the scan goes on
    // from, and a tenth sample within Epsilon of zero is the point. The tenth that holds the
    // change is then narrowed by the false position (NarrowSignChange), which needs a handful
    // of evaluations where the tenths of tenths needed ten for each digit. The point is known
    // to within Epsilon and is given on Epsilon's grid, as far as it is known: the zero of
    // X*X-2 reads 1,41421356 at precision 8, not 1,41421356482308, and that of X*X-4 reads 2.
    double locate(double lo, Sample atLo, double hi, Sample atHi) {
        const long double tenth = (static_cast<long double>(hi) - lo) / 10.0L;
        for (int i = 1; i < 10; ++i) {
            const double x = static_cast<double>(lo + tenth * i);
            if (lo < hi ? !(x > lo && x < hi) : !(x < lo && x > hi)) continue;
            const Sample s = sample(x);
            if (nearZero(s)) return x;
            if (OppositeSigns(atLo.y, s.y)) {
                hi = x;
                atHi = s;
                break;
            }
            lo = x;
            atLo = s;
        }
        // Only an exact zero ends the narrowing early: a value below Epsilon may lie further
        // than Epsilon from the change of sign where f is flat (X^2*(X-0,5) is below 10^-8 from
        // 0,49999996 on).
        auto g = [this](double x) {
            const Sample s = sample(x);
            return BracketSample{s.y, s.defined, s.y == 0.0 && (s.defined || k_ != 0)};
        };
        const Narrowed n = NarrowSignChange(g, lo, BracketSample{atLo.y, atLo.defined, false}, hi,
                                            BracketSample{atHi.y, atHi.defined, false}, eps_);
        return n.zero ? n.x : OnEpsilonGrid(n.x, eps_);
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
