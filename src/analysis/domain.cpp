#include "analysis/domain.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "analysis/arith.h"
#include "analysis/sampling.h"
#include "formula/evaluator.h"
#include "formula/matherror.h"
#include "formula/vartable.h"
#include "platform/fpfault.h"
#include "platform/numtext.h"

namespace fg {

using detail::Midpoint;

namespace {

// Places are located far below the distances of the pole test (10^-6), and as finely as the
// user's precision asks for.
double Fine(double x, double eps) { return std::min(eps, 1e-9) * std::max(1.0, std::fabs(x)); }

struct Value {
    double y;
    bool defined;
};

// f at one point. The caller keeps the errors quiet.
class Probe {
public:
    explicit Probe(const FunctionState& state) : state_(state) {}
    // A value beyond the double range counts as undefined here: the scan's looks between the
    // samples must not end the user's command.
    Value operator()(double x) {
        ++evaluations_;
        try {
            const double y = FValue(state_, 0, x);
            return {y, ValidResult};
        } catch (const FloatingPointFault&) {
            return {0.0, false};
        }
    }
    const FunctionState& state() { return state_; }
    long long evaluations() const { return evaluations_; }
    void count() { ++evaluations_; }

private:
    const FunctionState& state_;
    long long evaluations_ = 0;
};

// |f| at 10^-2, 10^-4 and 10^-6 from p, on a side where f is defined there, grows by more than
// 1 from each distance to the next. Where f cannot be evaluated at those distances on either
// side, p counts as a pole too.
bool Unbounded(Probe& f, double p) {
    constexpr double kDistances[] = {1e-2, 1e-4, 1e-6};
    for (const double side : {1.0, -1.0}) {
        double previous = 0.0;
        bool defined = true;
        bool grows = true;
        for (int i = 0; i < 3; ++i) {
            const Value v = f(p + side * kDistances[i]);
            if (!v.defined) {
                defined = false;
                break;
            }
            const double size = std::fabs(v.y);
            if (i > 0 && !(size > previous + 1.0)) grows = false;
            previous = size;
        }
        if (defined) return grows;
    }
    return true;
}

// Whether f tends to 0 at the edge e of a stretch that lies on `side` of it (+1: right of e).
// f itself at the last defined point is as close to the edge as the refinement got; a root
// function is still far from 0 there (2 * SQRT(10^-9)), so its limit is extrapolated from the
// values at 10^-2, 10^-4 and 10^-6 with Aitken's rule, which is exact for c * d^p.
bool TendsToZero(Probe& f, double lastDefined, double e, double side, double eps) {
    const Value at = f(lastDefined);
    if (at.defined && std::fabs(at.y) < eps) return true;
    constexpr double kDistances[] = {1e-2, 1e-4, 1e-6};
    long double y[3];
    for (int i = 0; i < 3; ++i) {
        const Value v = f(e + side * kDistances[i]);
        if (!v.defined) return false;
        y[i] = v.y;
    }
    if (!(std::fabs(y[2]) < std::fabs(y[1]) && std::fabs(y[1]) < std::fabs(y[0]))) return false;
    const long double d1 = y[1] - y[0];
    const long double d2 = y[2] - y[1];
    const long double bend = d2 - d1;
    const long double limit = bend == 0.0L ? y[2] : y[2] - d2 * d2 / bend;
    return std::fabs(limit) <= std::max<long double>(eps, 1e-3L * std::fabs(y[0]));
}

// Narrows [defined, undefined] (either order) to the edge between them.
void NarrowEdge(Probe& f, double& defined, double& undefined, double eps) {
    for (int i = 0; i < 200 && std::fabs(undefined - defined) > Fine(defined, eps); ++i) {
        const double m = Midpoint(defined, undefined);
        if (m == defined || m == undefined) break;
        (f(m).defined ? defined : undefined) = m;
    }
}

struct Found {
    double x;
    double low;
    double high;
    PlaceKind kind;
};

// f changes sign between the defined samples a and b. A zero has |f| smaller than at both
// samples where it is located (the rule of the zero finder); anything else is a pole or a jump.
// Most changes are zeros, and the secant's point shows that at the cost of one evaluation.
std::optional<Found> PoleInSignChange(Probe& f, double a, double ya, double b, double yb, double eps) {
    const double smaller = std::min(std::fabs(ya), std::fabs(yb));
    if (smaller < eps) return std::nullopt;  // a sample on the zero (X^3 at -1E-15)
    const long double t = static_cast<long double>(ya) / (static_cast<long double>(ya) - yb);
    const double secant = static_cast<double>(a + (static_cast<long double>(b) - a) * t);
    if (secant > a && secant < b) {
        const Value v = f(secant);
        if (v.defined && std::fabs(v.y) < smaller) return std::nullopt;
    }
    double lo = a, hi = b, ylo = ya;
    for (int i = 0; i < 200 && hi - lo > Fine(lo, eps); ++i) {
        const double m = Midpoint(lo, hi);
        if (m == lo || m == hi) break;
        const Value v = f(m);
        if (!v.defined) return Found{m, lo, hi, PlaceKind::Pole};
        if (v.y == 0.0) return std::nullopt;
        if (detail::OppositeSigns(ylo, v.y)) {
            hi = m;
        } else {
            lo = m;
            ylo = v.y;
        }
    }
    const double m = Midpoint(lo, hi);
    const Value v = f(m);
    if (v.defined && std::fabs(v.y) < smaller) return std::nullopt;
    return Found{m, lo, hi, PlaceKind::Pole};
}

// |f| is largest at a sample between its neighbours a and b without a change of sign: an
// extremum, or a pole of even order (1/X^2). A golden-section search for the largest |f|
// tells them apart; an extremum shows itself after a few steps, when |f| has grown by no more
// than 1 while the search closed in a hundredfold.
std::optional<Found> PoleAtPeak(Probe& f, double a, double b, double eps) {
    constexpr double kRatio = 0.6180339887498949;
    const double width = b - a;
    double c = b - kRatio * (b - a);
    double d = a + kRatio * (b - a);
    Value fc = f(c);
    Value fd = f(d);
    const double start = std::max(std::fabs(fc.y), std::fabs(fd.y));
    bool checked = false;
    for (int i = 0; i < 200 && fc.defined && fd.defined && b - a > Fine(a, eps); ++i) {
        if (!checked && b - a < 1e-2 * width) {
            checked = true;
            if (std::max(std::fabs(fc.y), std::fabs(fd.y)) <= start + 1.0) return std::nullopt;
        }
        if (std::fabs(fc.y) > std::fabs(fd.y)) {
            b = d;
            d = c;
            fd = fc;
            c = b - kRatio * (b - a);
            fc = f(c);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + kRatio * (b - a);
            fd = f(d);
        }
    }
    const double p = !fc.defined ? c : !fd.defined ? d : std::fabs(fc.y) > std::fabs(fd.y) ? c : d;
    if (!Unbounded(f, p)) return std::nullopt;
    return Found{p, a, b, PlaceKind::Pole};
}

bool IsOperand(TSymbol s) { return s == symConst || s == symVar || s == symPi || s == symE; }
bool IsBinary(TSymbol s) {
    return s == symPlus || s == symMinus || s == symTimes || s == symSlash || s == symDiv || s == symMod ||
           s == symGgt || s == symKgv || s == symPower;
}

// The divisors of f's code that depend on X: the right operand of every "/" and the operand
// of every REZ, each as code of its own. A removable gap lies where one of them is 0; between
// two samples it is seen only through them ((X^2-1)/(X-1) is 2 at 0.999999999999999).
std::vector<TCode> Divisors(const TCode& code) {
    std::vector<const TCodeCell*> cells;
    for (const TCodeCell* c = code.first(); c; c = c->Next) cells.push_back(c);
    std::vector<std::size_t> starts;
    std::vector<TCode> divisors;
    auto take = [&](std::size_t from, std::size_t to) {
        bool variable = false;
        for (std::size_t i = from; i < to; ++i) variable = variable || cells[i]->Symbol == symVar;
        if (!variable) return;
        CodeBuilder divisor;
        for (std::size_t i = from; i < to; ++i) divisor.appendCopy(*cells[i]);
        divisors.push_back(divisor.finish());
    };
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const TSymbol s = cells[i]->Symbol;
        if (IsOperand(s)) {
            starts.push_back(i);
        } else if (IsBinary(s)) {
            if (starts.size() < 2) return {};
            const std::size_t right = starts.back();
            starts.pop_back();
            if (s == symSlash) take(right, i);
        } else {
            if (starts.empty()) return {};
            if (s == symRez) take(starts.back(), i);
        }
    }
    return divisors;
}

// A divisor changes sign between a and b: narrowed to the doubles' resolution, the place where
// it is 0 (or undefined) is where f is undefined, whatever the rounding makes of f there.
Found DivisorZero(Probe& f, const TCode& divisor, double a, double b) {
    const FunctionState& state = f.state();
    auto g = [&](double x) {
        f.count();
        try {
            const double y = EvalCodeAt(divisor, state.Vars, state.XIndex, x);
            return Value{y, ValidResult};
        } catch (const FloatingPointFault&) {
            return Value{0.0, false};
        }
    };
    double lo = a, hi = b;
    Value glo = g(a), ghi = g(b);
    for (int i = 0; i < 200; ++i) {
        const double m = Midpoint(lo, hi);
        if (m == lo || m == hi) break;
        const Value v = g(m);
        if (!v.defined || v.y == 0.0) {
            lo = hi = m;
            glo = ghi = v;
            break;
        }
        if (detail::OppositeSigns(glo.y, v.y)) {
            hi = m;
            ghi = v;
        } else {
            lo = m;
            glo = v;
        }
    }
    const double p = std::fabs(glo.y) <= std::fabs(ghi.y) ? lo : hi;
    return Found{p, lo, hi, Unbounded(f, p) ? PlaceKind::Pole : PlaceKind::Gap};
}

class Scanner {
public:
    Scanner(const FunctionState& state, FSamples samples, double eps, double step)
        : f_(state), s_(samples), eps_(eps), step_(step) {}

    Domain run() {
        const std::size_t n = s_.size();
        if (n == 0) return domain_;
        if (n == 1) {
            // One sample (a step of 0) tells nothing about the rest of the interval.
            domain_.stretches.push_back({s_.x.front(), s_.x.front(), true});
            return std::move(domain_);
        }
        from_ = s_.x.front();
        defined_ = s_.defined.front();
        const std::vector<TCode> divisors = Divisors(f_.state().FCode[0]);
        std::size_t i = 0;
        while (i < n) {
            std::size_t j = i;
            while (j + 1 < n && s_.defined[j + 1] == s_.defined[i]) ++j;
            if (s_.defined[i])
                definedRun(i, j, divisors);
            else
                undefinedRun(i, j);
            i = j + 1;
        }
        domain_.stretches.push_back({from_, s_.x.back(), defined_});
        domain_.evaluations = f_.evaluations();
        return std::move(domain_);
    }

private:
    DomainPlace shown(const Found& found) const {
        DomainPlace p;
        p.x = OnEpsilonGrid(found.x, eps_);
        p.low = std::min(found.low, found.high);
        p.high = std::max(found.low, found.high);
        p.kind = found.kind;
        return p;
    }

    void place(DomainPlace p, bool definedAfter) {
        p.x = std::max(p.x, from_);
        domain_.stretches.push_back({from_, p.x, defined_});
        domain_.places.push_back(p);
        from_ = p.x;
        defined_ = definedAfter;
    }

    DomainPlace edge(double lastDefined, double firstUndefined) {
        DomainPlace p = shown({Midpoint(lastDefined, firstUndefined), lastDefined, firstUndefined, PlaceKind::Edge});
        const double side = lastDefined < firstUndefined ? -1.0 : 1.0;
        p.zero = TendsToZero(f_, lastDefined, p.x, side, eps_);
        return p;
    }

    void undefinedRun(std::size_t first, std::size_t last) {
        const std::size_t n = s_.size();
        const bool atStart = first == 0;
        const bool atEnd = last + 1 == n;
        if (atStart && atEnd) return;  // undefined everywhere: one stretch
        double leftDefined = 0.0, leftUndefined = s_.x[first];
        double rightDefined = 0.0, rightUndefined = s_.x[last];
        if (!atStart) {
            leftDefined = s_.x[first - 1];
            NarrowEdge(f_, leftDefined, leftUndefined, eps_);
        }
        if (!atEnd) {
            rightDefined = s_.x[last + 1];
            NarrowEdge(f_, rightDefined, rightUndefined, eps_);
        }
        const double tiny = std::max(eps_, Fine(s_.x[first], eps_));
        if (atStart) {
            // Undefined only at the interval's first point (1/X from 0): a place on the end.
            if (rightUndefined - s_.x.front() <= tiny) {
                const double p = s_.x.front();
                place(shownAt(p, p, rightDefined), true);
            } else {
                place(edge(rightDefined, rightUndefined), true);
            }
            return;
        }
        if (atEnd) {
            if (s_.x.back() - leftUndefined <= tiny) {
                const double p = s_.x.back();
                place(shownAt(p, leftDefined, p), false);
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

    DomainPlace shownAt(double p, double low, double high) {
        return shown({p, low, high, Unbounded(f_, p) ? PlaceKind::Pole : PlaceKind::Gap});
    }

    void definedRun(std::size_t first, std::size_t last, const std::vector<TCode>& divisors) {
        std::vector<Found> found;
        for (std::size_t i = first; i < last; ++i) {
            if (detail::OppositeSigns(s_.y[i], s_.y[i + 1])) {
                if (auto pole = PoleInSignChange(f_, s_.x[i], s_.y[i], s_.x[i + 1], s_.y[i + 1], eps_))
                    found.push_back(*pole);
            }
        }
        for (std::size_t i = first + 1; i < last; ++i) {
            const double l = s_.y[i - 1], m = s_.y[i], r = s_.y[i + 1];
            if (m == 0.0 || detail::OppositeSigns(l, m) || detail::OppositeSigns(m, r)) continue;
            const double size = std::fabs(m);
            if (size >= std::fabs(l) && size > std::fabs(r) && size > std::min(std::fabs(l), std::fabs(r))) {
                if (auto pole = PoleAtPeak(f_, s_.x[i - 1], s_.x[i + 1], eps_)) found.push_back(*pole);
            }
        }
        for (const TCode& divisor : divisors) {
            const FunctionState& state = f_.state();
            double previous = 0.0;
            bool previousDefined = false;
            for (std::size_t i = first; i <= last; ++i) {
                f_.count();
                double g = 0.0;
                bool defined = false;
                try {
                    g = EvalCodeAt(divisor, state.Vars, state.XIndex, s_.x[i]);
                    defined = ValidResult;
                } catch (const FloatingPointFault&) {
                }
                if (defined && previousDefined && detail::OppositeSigns(previous, g))
                    found.push_back(DivisorZero(f_, divisor, s_.x[i - 1], s_.x[i]));
                previous = g;
                previousDefined = defined;
            }
        }
        std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.x < b.x; });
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

OwnedFSamples SampleF(const FunctionState& state, const AnalysisSettings& settings) {
    const QuietErrors quiet;
    OwnedFSamples samples;
    double x = settings.XFrom;
    do {
        const double y = FValue(state, 0, x);
        samples.x.push_back(x);
        samples.y.push_back(y);
        samples.defined.push_back(ValidResult);
    } while (detail::StepForward(x, settings.StepWidth) && x <= settings.XTo);
    return samples;
}

Domain ScanDomain(const FunctionState& state, FSamples samples, double epsilon, double step) {
    const QuietErrors quiet;
    return Scanner(state, samples, epsilon, step).run();
}

namespace {

Domain OnInterval(Domain domain, const AnalysisSettings& settings) {
    // The samples stop short of XTo unless one lands on it; the last stretch reaches it.
    if (!domain.stretches.empty() && domain.stretches.back().to < settings.XTo)
        domain.stretches.back().to = settings.XTo;
    return domain;
}

}  // namespace

Domain ScanDomain(const FunctionState& state, const AnalysisSettings& settings) {
    const OwnedFSamples samples = SampleF(state, settings);
    return OnInterval(ScanDomain(state, samples.view(), settings.Epsilon, settings.StepWidth), settings);
}

Domain ScanDomain(const FunctionState& state, const AnalysisSettings& settings, const ValueTable& table) {
    if (table.empty()) return ScanDomain(state, settings);
    const FSamples samples{table.x, table.f[0], table.fDefined};
    return OnInterval(ScanDomain(state, samples, settings.Epsilon, settings.StepWidth), settings);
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
