#include "analysis/domain.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "analysis/arith.h"
#include "analysis/placesearch.h"
#include "analysis/sampling.h"
#include "formula/evaluator.h"
#include "formula/vartable.h"
#include "platform/fpfault.h"
#include "platform/numtext.h"

namespace fg {

using detail::Midpoint;
using detail::DivisorZero;
using detail::Divisors;
using detail::Fine;
using detail::Found;
using detail::NarrowEdge;
using detail::PoleAtPeak;
using detail::PoleInSignChange;
using detail::Probe;
using detail::TendsToZero;
using detail::Unbounded;

namespace {

class Scanner {
public:
    Scanner(EngineContext& engine, const FunctionState& state, FSamples samples, double eps, double step)
        : f_(engine, state), s_(samples), eps_(eps), step_(step) {}

    Domain run() {
        const std::size_t n = s_.size();
        if (n == 0) return domain_;
        if (n == 1) {
            // One sample (a step of 0) tells nothing about the rest of the interval.
            domain_.stretches.push_back({s_.xAt(0), s_.xAt(0), true});
            return std::move(domain_);
        }
        from_ = s_.xAt(0);
        defined_ = s_.definedAt(0);
        const std::vector<TCode> divisors = Divisors(f_.state().FCode[0]);
        std::size_t i = 0;
        while (i < n && !domain_.cut) {
            std::size_t j = i;
            while (j + 1 < n && s_.definedAt(j + 1) == s_.definedAt(i)) ++j;
            if (s_.definedAt(i))
                definedRun(i, j, divisors);
            else
                undefinedRun(i, j);
            i = j + 1;
        }
        domain_.stretches.push_back({from_, s_.xAt(s_.size() - 1), defined_});
        domain_.evaluations = f_.evaluations();
        return std::move(domain_);
    }

private:
    // The place on Epsilon's grid where a point of that grid lies in the bracket of the true
    // place; else as located. A coarse Epsilon must not move a place out of its bracket, or
    // out of an interval narrower than Epsilon.
    DomainPlace shown(const Found& found) const {
        DomainPlace p;
        p.low = std::min(found.low, found.high);
        p.high = std::max(found.low, found.high);
        const double snapped = OnEpsilonGrid(found.x, eps_);
        p.x = snapped >= p.low && snapped <= p.high ? snapped : found.x;
        p.kind = found.kind;
        return p;
    }

    void place(DomainPlace p, bool definedAfter) {
        if (domain_.cut) return;
        p.x = std::max(p.x, from_);
        domain_.stretches.push_back({from_, p.x, defined_});
        domain_.places.push_back(p);
        from_ = p.x;
        defined_ = definedAfter;
        domain_.cut = domain_.places.size() >= MaxTablePoints;
    }

    DomainPlace edge(double lastDefined, double firstUndefined) {
        DomainPlace p = shown({Midpoint(lastDefined, firstUndefined), lastDefined, firstUndefined, PlaceKind::Edge});
        const double side = lastDefined < firstUndefined ? -1.0 : 1.0;
        // A place outside the domain is no zero: X*LN(X) tends to 0 at 0 but is undefined
        // there, the edge of SQRT(4-X^2) at 2 belongs to it. Where the edge is shown on the
        // undefined end of its bracket, that end is where f fails.
        const bool shownOnUndefinedEnd = p.x == firstUndefined;
        p.zero = TendsToZero(f_, lastDefined, p.x, side, eps_) && (f_(p.x).defined || !shownOnUndefinedEnd);
        return p;
    }

    void undefinedRun(std::size_t first, std::size_t last) {
        const std::size_t n = s_.size();
        const bool atStart = first == 0;
        const bool atEnd = last + 1 == n;
        if (atStart && atEnd) return;  // undefined everywhere: one stretch
        double leftDefined = 0.0, leftUndefined = s_.xAt(first);
        double rightDefined = 0.0, rightUndefined = s_.xAt(last);
        if (!atStart) {
            leftDefined = s_.xAt(first - 1);
            NarrowEdge(f_, leftDefined, leftUndefined, eps_);
        }
        if (!atEnd) {
            rightDefined = s_.xAt(last + 1);
            NarrowEdge(f_, rightDefined, rightUndefined, eps_);
        }
        const double tiny = std::max(eps_, Fine(s_.xAt(first), eps_));
        if (atStart) {
            // Undefined only at the interval's first point (1/X from 0): a place on the end.
            if (rightUndefined - s_.xAt(0) <= tiny) {
                const double p = s_.xAt(0);
                place(shownAtEnd(p, p, rightDefined, -1.0), true);
            } else {
                place(edge(rightDefined, rightUndefined), true);
            }
            return;
        }
        if (atEnd) {
            if (s_.xAt(s_.size() - 1) - leftUndefined <= tiny) {
                const double p = s_.xAt(s_.size() - 1);
                place(shownAtEnd(p, leftDefined, p, 1.0), false);
            } else {
                place(edge(leftDefined, leftUndefined), false);
            }
            return;
        }
        if (rightDefined - leftDefined < step_) {
            // A gap of one point, or shorter than the step: a pole or a removable gap.
            place(shownAt(Midpoint(leftUndefined, rightUndefined), leftDefined, rightDefined), true);
            return;
        }
        place(edge(leftDefined, leftUndefined), false);
        place(edge(rightDefined, rightUndefined), true);
    }

    // Undefined at the interval's end p only: a pole, or a gap where f is defined just beyond
    // the end (`outside`: -1 beyond the left end); else f ends there (X^2*LN(X) at 0): an edge.
    DomainPlace shownAtEnd(double p, double low, double high, double outside) {
        if (Unbounded(f_, p)) return shown({p, low, high, PlaceKind::Pole});
        const double beyond = p + outside * 1e-6 * std::max(1.0, std::fabs(p));
        return shown({p, low, high, f_(beyond).defined ? PlaceKind::Gap : PlaceKind::Edge});
    }

    DomainPlace shownAt(double p, double low, double high) {
        return shown({p, low, high, Unbounded(f_, p) ? PlaceKind::Pole : PlaceKind::Gap});
    }

    void definedRun(std::size_t first, std::size_t last, const std::vector<TCode>& divisors) {
        // Each of the three searches below finds a place at most once, so each needs to find
        // no more than the places still to be kept, and one to know there are more. Where one
        // of them stopped early, the others' finds beyond its last are dropped: the places are
        // complete only up to there.
        const std::size_t wanted = MaxTablePoints - domain_.places.size() + 1;
        double complete = HUGE_VAL;
        std::vector<Found> found;
        std::size_t before = 0;
        const auto enough = [&] {
            if (found.size() - before < wanted) return false;
            complete = std::min(complete, found.back().x);
            return true;
        };
        for (std::size_t i = first; i < last && !enough(); ++i) {
            if (detail::OppositeSigns(s_.yAt(i), s_.yAt(i + 1))) {
                if (auto pole = PoleInSignChange(f_, s_.xAt(i), s_.yAt(i), s_.xAt(i + 1), s_.yAt(i + 1), eps_))
                    found.push_back(*pole);
            }
        }
        before = found.size();
        for (std::size_t i = first + 1; i < last && !enough(); ++i) {
            const double l = s_.yAt(i - 1), m = s_.yAt(i), r = s_.yAt(i + 1);
            if (m == 0.0 || detail::OppositeSigns(l, m) || detail::OppositeSigns(m, r)) continue;
            const double size = std::fabs(m);
            if (size >= std::fabs(l) && size > std::fabs(r) && size > std::min(std::fabs(l), std::fabs(r))) {
                if (auto pole = PoleAtPeak(f_, s_.xAt(i - 1), s_.xAt(i + 1), eps_)) found.push_back(*pole);
            }
        }
        for (const TCode& divisor : divisors) {
            before = found.size();
            const FunctionState& state = f_.state();
            double previous = 0.0;
            bool previousDefined = false;
            for (std::size_t i = first; i <= last && !enough(); ++i) {
                f_.count();
                double g = 0.0;
                bool defined = false;
                try {
                    g = EvalCodeAt(f_.engine(), divisor, state.Vars, state.XIndex, s_.xAt(i));
                    defined = f_.engine().ValidResult;
                } catch (const FloatingPointFault&) {
                }
                if (defined && previousDefined && detail::OppositeSigns(previous, g))
                    found.push_back(DivisorZero(f_, divisor, s_.xAt(i - 1), s_.xAt(i)));
                previous = g;
                previousDefined = defined;
            }
        }
        std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.x < b.x; });
        std::erase_if(found, [&](const Found& f) { return f.x > complete; });
        double lastShown = -HUGE_VAL;
        for (const Found& candidate : found) {
            const DomainPlace p = shown(candidate);
            if (!domain_.places.empty() && p.x - lastShown <= std::max(2.0 * eps_, Fine(p.x, eps_))) {
                // The same place seen twice (a divisor's zero and the change of sign it makes):
                // a pole wins over a gap.
                if (p.kind == PlaceKind::Pole) domain_.places.back().kind = PlaceKind::Pole;
                continue;
            }
            place(p, true);
            lastShown = p.x;
        }
        // What lies beyond the last place kept was not searched to the end.
        if (complete < HUGE_VAL && !domain_.places.empty()) domain_.cut = true;
    }

    Probe f_;
    FSamples s_;
    double eps_;
    double step_;
    Domain domain_;
    double from_ = 0.0;
    bool defined_ = true;
};

}  // namespace

double OnEpsilonGrid(double x, double eps) {
    if (!(eps > 0.0) || eps > 1.0) return x;
    const double inverse = std::round(1.0 / eps);  // a power of ten, exact up to 10^22
    const double scaled = x * inverse;
    if (!(std::fabs(scaled) < 9e15)) return x;
    const double snapped = std::nearbyint(scaled) / inverse;
    return std::fabs(snapped - x) <= eps ? snapped : x;
}

namespace {

std::string Position(double x, char separator) { return FormatGeneral(x, 4, separator); }

}  // namespace

Domain ScanDomain(EngineContext& engine, const FunctionState& state, FSamples samples, double epsilon, double step) {
    EngineContext quiet = engine.quiet();
    return Scanner(quiet, state, samples, epsilon, step).run();
}

namespace {

Domain OnInterval(Domain domain, const AnalysisSettings& settings) {
    // The samples stop short of XTo unless one lands on it; the last stretch reaches it.
    if (!domain.stretches.empty() && domain.stretches.back().to < settings.XTo)
        domain.stretches.back().to = settings.XTo;
    return domain;
}

}  // namespace

Domain ScanDomain(EngineContext& engine, const FunctionState& state, const AnalysisSettings& settings) {
    // The value table's walk, quietly: its own run reports the failures.
    EngineContext quiet = engine.quiet();
    return ScanDomain(quiet, state, settings, ComputeValueTable(quiet, state, settings));
}

Domain ScanDomain(EngineContext& engine, const FunctionState& state, const AnalysisSettings& settings, const ValueTable& table) {
    if (table.empty()) return {};  // nothing sampled: nothing to say
    FSamples samples{table.x, table.f[0], table.fDefined};
    if (table.x.back() < settings.XTo && settings.StepWidth > 0) {
        // XTo is looked at also where the grid does not land on it: a pole or an edge there
        // belongs to the interval.
        EngineContext quiet = engine.quiet();
        samples.hasTail = true;
        samples.tailX = settings.XTo;
        try {
            samples.tailY = FValue(quiet, state, 0, settings.XTo);
            samples.tailDefined = quiet.ValidResult;
        } catch (const FloatingPointFault&) {
            samples.tailDefined = false;
        }
    }
    return OnInterval(ScanDomain(engine, state, samples, settings.Epsilon, settings.StepWidth), settings);
}

const char* PlaceWord(PlaceKind kind) {
    switch (kind) {
        case PlaceKind::Pole: return "Pol";
        case PlaceKind::Gap: return "Lücke";
        case PlaceKind::Edge: return "Rand";
    }
    return "";
}

std::string DomainText(const Domain& domain, char separator) {
    std::string text;
    for (const DomainPlace& p : domain.places) {
        if (!text.empty()) text += ", ";
        text += std::string(PlaceWord(p.kind)) + " bei " + Position(p.x, separator);
    }
    std::string undefined;
    for (const DomainStretch& s : domain.stretches) {
        if (s.defined || !(s.from < s.to)) continue;
        if (!undefined.empty()) undefined += " und ";
        undefined += "]" + Position(s.from, separator) + ";" + Position(s.to, separator) + "[";
    }
    if (!undefined.empty()) text += (text.empty() ? "" : "; ") + std::string("nicht definiert auf ") + undefined;
    return text;
}

}  // namespace fg
