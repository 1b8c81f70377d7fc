#include "analysis/sampling.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "analysis/arith.h"
#include "analysis/bracket.h"
#include "analysis/domain.h"
#include "analysis/samplegrid.h"
#include "formula/evaluator.h"
#include "platform/fpfault.h"
#include "formula/vartable.h"

namespace fg {

double FValue(EngineContext& engine, const FunctionState& state, int k, double x) {
    return EvalCodeAt(engine, state.FCode[static_cast<std::size_t>(k)], state.Vars, state.XIndex, x);
}

bool DerivativeFormed(const FunctionState& state, int k) { return !state.FCode[static_cast<std::size_t>(k)].isNil(); }

double FValueOrNaN(EngineContext& engine, const FunctionState& state, int k, double x) {
    if (!DerivativeFormed(state, k)) return std::numeric_limits<double>::quiet_NaN();
    const double y = FValue(engine, state, k, x);
    bool defined = engine.ValidResult;
    if (defined && k > 0) {
        // A derivative exists only where f does; f's own failure is reported where f is asked.
        EngineContext quiet = engine.quiet();
        FValue(quiet, state, 0, x);
        defined = quiet.ValidResult;
    }
    return defined ? y : std::numeric_limits<double>::quiet_NaN();
}

std::optional<double> QuietFValue(const EngineContext& engine, const FunctionState& state, double x) {
    EngineContext quiet = engine.quiet();
    try {
        const double v = FValue(quiet, state, 0, x);
        if (quiet.ValidResult && std::isfinite(v)) return v;
    } catch (const FloatingPointFault&) {
        // Only a look: a fault shows nothing and ends no command.
    }
    return std::nullopt;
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

std::string MissingDerivativeNotice(const FunctionState& state) {
    const std::string missing = MissingDerivativeNames(state);
    if (missing.empty()) return missing;
    return (missing.find(',') == std::string::npos ? "Die Ableitung " + missing + " konnte"
                                                    : "Die Ableitungen " + missing + " konnten") +
           " nicht gebildet werden; ihre Werte stehen als \"" + std::string(NotDefinedText) + "\" da";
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

int SignOf(double y) { return y > 0 ? 1 : y < 0 ? -1 : 0; }

// The refinement of a bracket [lo, hi] in which g changes sign (ylo = g(lo) and yhi = g(hi),
// non-zero, of opposite signs): narrowed until it is well below Epsilon wide, so that the point
// shown on Epsilon's grid is the one nearest the zero, or until a point tried hits the zero
// exactly. Every located point ends here, so the narrowing is the false position of
// NarrowSignChange, a handful of evaluations where halving needs over thirty. Nothing where g
// cannot be evaluated inside the bracket: the change of sign then is no zero of g.
template <typename G>
std::optional<double> RefineBracket(G&& g, double lo, double ylo, double hi, double yhi, double eps) {
    bool undefined = false;
    auto probe = [&](double x) {
        const Sample v = g(x);
        if (!v.defined) undefined = true;
        // An undefined point ends the narrowing as a zero would; the flag then discards it.
        return BracketSample{v.y, v.defined, v.y == 0 || !v.defined};
    };
    const Narrowed n = NarrowSignChange(probe, lo, BracketSample{ylo, true, false}, hi, BracketSample{yhi, true, false},
                                        eps * (1.0 / 64));
    if (undefined) return std::nullopt;
    return n.x;
}

// Where |g| is smallest in [a, b], by golden sections down to Epsilon; for a touching point
// whose neighbourhood f^(k+1) cannot say it for.
template <typename G>
double SmallestSize(G&& g, double a, double b, double eps) {
    constexpr double kRatio = 0.6180339887498949;
    auto size = [&](double x) {
        const Sample s = g(x);
        return s.defined ? std::fabs(s.y) : HUGE_VAL;
    };
    double c = b - kRatio * (b - a);
    double d = a + kRatio * (b - a);
    double fc = size(c);
    double fd = size(d);
    for (int i = 0; i < 200 && b - a > eps; ++i) {
        if (fc < fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - kRatio * (b - a);
            fc = size(c);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + kRatio * (b - a);
            fd = size(d);
        }
    }
    return fc < fd ? c : d;
}

// The samples of one scan, handed in ascending order; the points are judged as they pass, so
// a scan of ten million samples keeps only the last few.
class PointScan {
public:
    PointScan(EngineContext& engine, const FunctionState& state, int k, double eps, double step)
        : engine_(engine), state_(state), k_(k), eps_(eps), step_(step) {}

    Sample at(int order, double x) {
        const double y = FValue(engine_, state_, order, x);
        return {y, engine_.ValidResult};
    }

    void take(double x) {
        const Sample s = at(k_, x);
        const bool tinyHere = s.defined && std::fabs(s.y) < eps_;
        const bool tinyBefore = havePrev_ && std::fabs(prevY_) < eps_;
        tiny_ = tinyHere && tinyBefore;
        if (tinyHere && !tinyBefore) tinyFromStart_ = !havePrev_;
        takeSample(x, s);
        if (!tinyHere) {
            // A stretch within Epsilon of 0 ends where g leaves it or cannot be evaluated. Its
            // smallest |g| is a touching point only where the stretch lies inside the scan
            // between values of g outside Epsilon; a tail reaching an end is none, whatever
            // the rounding of its tiny values makes of their minima.
            if (deferred_ && s.defined && !tinyFromStart_ && !tinyHasPoint_) locateTouching(deferredLo_, deferredHi_, deferredSign_);
            deferred_ = false;
            tinyHasPoint_ = false;
        }
    }

    void takeSample(double x, const Sample& s) {
        if (!s.defined) {
            // No sign and no value: the piece of defined samples ends here.
            if (zeros_) endZeros(0.0, 0.0, true);
            if (undefined_) {
                undefinedTo_ = x;
            } else {
                undefined_ = true;
                undefinedFrom_ = undefinedTo_ = x;
            }
            havePrev_ = false;
            descending_ = false;
            return;
        }
        if (undefined_) {
            out_.undefined.push_back({undefinedFrom_, undefinedTo_});
            undefined_ = false;
        }
        if (s.y == 0) {
            if (!zeros_) {
                startZeros(x);
            } else if (zerosCount_ == 1) {
                // Two exact zeros in a row are one flat stretch only where g is 0 between them
                // too; else they are two zeros (X^3-X^2 at 0 and 1 at step 1).
                const Sample mid = at(k_, Midpoint(prevX_, x));
                if (mid.defined && mid.y != 0) {
                    if (!(std::fabs(mid.y) < eps_)) {
                        // g leaves Epsilon between the two: they lie in no common flat stretch.
                        tiny_ = false;
                        tinyHasPoint_ = false;
                    }
                    endZeros(Midpoint(prevX_, x), mid.y, false);
                    setPrev(Midpoint(prevX_, x), mid.y);
                    startZeros(x);
                }
            }
            ++zerosCount_;
            zerosTo_ = x;
            descending_ = false;
            setPrev(x, 0.0);
            return;
        }
        if (zeros_) {
            endZeros(x, s.y, false);
        } else if (havePrev_) {
            if (OppositeSigns(prevY_, s.y)) {
                signChange(prevX_, prevY_, x, s.y);
                descending_ = false;
            } else {
                const double before = std::fabs(prevY_);
                const double size = std::fabs(s.y);
                if (size < before) {
                    descending_ = true;
                    minLeft_ = prevX_;
                    minLeftSize_ = before;
                } else if (size > before && descending_) {
                    touching(minLeft_, minLeftSize_, before, x, size, SignOf(s.y));
                    descending_ = false;
                }
            }
        }
        setPrev(x, s.y);
    }

    // Whether more than `limit` points that `counts` accepts have been found.
    bool beyond(std::size_t limit, const PointFilter& counts) {
        for (; checked_ < out_.points.size(); ++checked_)
            if (!counts || counts(out_.points[checked_])) ++counted_;
        return counted_ > limit;
    }

    GPoints stop() { return std::move(out_); }

    GPoints finish() {
        if (zeros_) endZeros(0.0, 0.0, true);
        if (undefined_) out_.undefined.push_back({undefinedFrom_, undefinedTo_});
        undefined_ = false;
        return std::move(out_);
    }

private:
    void setPrev(double x, double y) {
        havePrev_ = true;
        prevX_ = x;
        prevY_ = y;
    }

    // A stretch where g stays within Epsilon of 0 gives one point however often the rounding
    // makes g change sign or hit 0 in it (SQR(SIN(X))+SQR(COS(X))-1).
    void add(double x, PointKind kind, int left, int right) {
        if (tiny_) {
            if (tinyHasPoint_) return;
            tinyHasPoint_ = true;
        }
        out_.points.push_back({x, kind, left, right});
    }

    // A located point is known to within Epsilon: it is shown on Epsilon's grid.
    double located(double x) const { return OnEpsilonGrid(x, eps_); }

    void signChange(double lo, double ylo, double hi, double yhi) {
        const auto r = RefineBracket([this](double x) { return at(k_, x); }, lo, ylo, hi, yhi, eps_);
        if (!r) return;
        if (k_ == 0) {
            // Through a pole or a jump f changes sign too, but is large at the change.
            const Sample at0 = at(0, *r);
            if (!at0.defined || !(std::fabs(at0.y) < std::min(std::fabs(ylo), std::fabs(yhi)))) return;
        }
        add(located(*r), PointKind::SignChange, SignOf(ylo), SignOf(yhi));
    }

    // |g| was `smallest` at the sample between lo and hi and larger at both; g keeps its sign.
    void touching(double lo, double sizeLo, double smallest, double hi, double sizeHi, int sign) {
        // Near a touching point |g| falls toward the minimum at least as fast as it did from the
        // farther neighbour; a minimum that is small against the differences is worth a look,
        // rounding noise on a flat crest (SIN(X) near its high points) is not.
        if (!(smallest < eps_ + (std::max(sizeLo, sizeHi) - smallest))) return;
        if (sizeLo < eps_ && sizeHi < eps_) {
            // Inside a stretch within Epsilon of 0: judged once the stretch has ended.
            if (!deferred_ || smallest < deferredSmallest_) {
                deferred_ = true;
                deferredLo_ = lo;
                deferredHi_ = hi;
                deferredSmallest_ = smallest;
                deferredSign_ = sign;
            }
            return;
        }
        locateTouching(lo, hi, sign);
    }

    void locateTouching(double lo, double hi, int sign) {
        auto g = [this](double x) { return at(k_, x); };
        std::optional<double> x;
        if (k_ < 3) {
            const Sample dLo = at(k_ + 1, lo);
            const Sample dHi = at(k_ + 1, hi);
            if (dLo.defined && dHi.defined && dLo.y != 0 && dHi.y != 0 && OppositeSigns(dLo.y, dHi.y))
                x = RefineBracket([this](double t) { return at(k_ + 1, t); }, lo, dLo.y, hi, dHi.y, eps_);
        }
        if (!x) x = SmallestSize(g, lo, hi, eps_);
        const Sample v = g(*x);
        if (v.defined && std::fabs(v.y) < eps_) add(located(*x), PointKind::Touching, sign, sign);
    }

    // g is exactly 0 at the sample x, and was not at the one before. Just left of x g may have
    // the other sign than at that sample: a change of sign hides in the step before x (3X^2-2X
    // at step 1: 5 at -1, 0 at 0, but negative from 0 to 2/3).
    void startZeros(double x) {
        zeros_ = true;
        zerosFrom_ = zerosTo_ = x;
        zerosCount_ = 0;
        zerosLeft_ = 0;
        zerosLeftTiny_ = false;
        zerosAtStart_ = !havePrev_;
        if (!havePrev_) {
            // The first sample of the scan: the sign before it is read just beside it (the
            // inflection point 0 of X*SQRT(1-X^2) between its edges at step 1).
            zerosLeft_ = SignBeside(Difference(x, besideZero(x)));
            return;
        }
        double left = prevY_;
        const double beside = Difference(x, besideZero(x));
        if (beside > prevX_) {
            const Sample b = at(k_, beside);
            if (b.defined && b.y != 0) {
                if (OppositeSigns(prevY_, b.y)) signChange(prevX_, prevY_, beside, b.y);
                left = b.y;
            }
        }
        zerosLeft_ = SignOf(left);
        zerosLeftTiny_ = std::fabs(prevY_) < eps_;
    }

    int SignBeside(double x) {
        const Sample b = at(k_, x);
        return b.defined ? SignOf(b.y) : 0;
    }

    // How far beside an exact zero the sign of g is read: far enough to be clear of the zero's
    // rounding, close enough that no other point of g lies between.
    double besideZero(double x) const { return std::max(step_ / 1024.0, 1000.0 * Fine(x)); }
    static double Fine(double x) { return std::nextafter(std::fabs(x), HUGE_VAL) - std::fabs(x); }

    // A stretch of samples where g is exactly 0 has ended: at nextX, where g is `next` (`atEnd`
    // false), or with the scan or its piece of defined samples.
    void endZeros(double nextX, double next, bool atEnd) {
        zeros_ = false;
        double right = next;
        bool hidden = false;  // a change of sign between the stretch and the next sample
        double beside = 0.0;
        double besideY = 0.0;
        if (atEnd) {
            right = SignBeside(Sum(zerosTo_, besideZero(zerosTo_)));
        } else {
            beside = Sum(zerosTo_, besideZero(zerosTo_));
            if (beside < nextX) {
                const Sample b = at(k_, beside);
                if (b.defined && b.y != 0) {
                    hidden = OppositeSigns(b.y, next);
                    right = b.y;
                    besideY = b.y;
                }
            }
        }
        const bool rightTiny = !atEnd && std::fabs(next) < eps_;
        bool point = true;
        if (zerosCount_ >= 2 && !(zerosAtStart_ && atEnd)) {
            // A tail that has underflowed to 0 is no zero: it reaches an end of the scan and
            // comes from values already below Epsilon.
            if ((zerosAtStart_ && rightTiny) || (atEnd && zerosLeftTiny_)) point = false;
        }
        if (point) add(zerosFrom_, PointKind::Zero, zerosLeft_, SignOf(right));
        if (hidden) signChange(beside, besideY, nextX, next);
    }

    EngineContext& engine_;
    const FunctionState& state_;
    int k_;
    double eps_;
    GPoints out_;
    std::size_t checked_ = 0;  // points looked at by beyond()
    std::size_t counted_ = 0;  // of those, the ones it counted

    bool tiny_ = false;           // the sample taken and the one before are within Epsilon of 0
    bool tinyHasPoint_ = false;   // a point was added in that stretch
    bool tinyFromStart_ = false;  // the stretch began with the scan or its piece of defined samples
    bool deferred_ = false;       // the smallest minimum of |g| inside that stretch
    double deferredLo_ = 0.0;
    double deferredHi_ = 0.0;
    double deferredSmallest_ = 0.0;
    int deferredSign_ = 0;

    bool havePrev_ = false;
    double prevX_ = 0.0;
    double prevY_ = 0.0;

    double step_;

    bool zeros_ = false;
    double zerosFrom_ = 0.0;
    double zerosTo_ = 0.0;
    long long zerosCount_ = 0;
    int zerosLeft_ = 0;
    bool zerosLeftTiny_ = false;
    bool zerosAtStart_ = false;

    bool descending_ = false;
    double minLeft_ = 0.0;
    double minLeftSize_ = 0.0;

    bool undefined_ = false;
    double undefinedFrom_ = 0.0;
    double undefinedTo_ = 0.0;
};

}  // namespace

GPoints FindPoints(EngineContext& engine, const FunctionState& state, const AnalysisSettings& settings, int k, double from,
                   double to, std::size_t limit, const PointFilter& counts) {
    // Without a step that moves forward there is no grid to scan.
    if (!(from <= to) || !(settings.StepWidth > 0)) return {};
    PointScan scan(engine, state, k, settings.Epsilon, settings.StepWidth > 0 ? settings.StepWidth : 1.0);
    const auto full = [&] { return scan.beyond(limit, counts); };
    const auto cutShort = [&] {
        // What is still open (a stretch of exact zeros, of undefined samples) lies beyond the
        // last point found: it is not needed.
        GPoints out = scan.stop();
        out.cut = true;
        return out;
    };
    scan.take(from);
    if (full()) return cutShort();
    const SampleGrid grid(settings);
    for (std::int64_t i = grid.firstAtOrAbove(from); i < grid.count(); ++i) {
        const double x = grid.at(i);
        if (!(x < to)) break;
        if (x > from) {
            scan.take(x);
            if (full()) return cutShort();
        }
    }
    if (to > from) scan.take(to);
    GPoints out = scan.finish();
    out.cut = scan.beyond(limit, counts);
    return out;
}

std::optional<double> FindRoot(EngineContext& engine, const FunctionState& state, const AnalysisSettings& settings, int k, double a,
                               double b, double h) {
    double root = 0.0;
    if (RootSearch(engine, state, k, settings.Epsilon).scan(a, b, h, false, root)) return root;
    return std::nullopt;
}

}  // namespace fg
