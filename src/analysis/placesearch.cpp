#include "analysis/placesearch.h"

#include <algorithm>
#include <cmath>

#include "analysis/arith.h"
#include "formula/evaluator.h"

namespace fg::detail {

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

namespace {

bool IsOperand(TSymbol s) { return s == symConst || s == symVar || s == symPi || s == symE; }
bool IsBinary(TSymbol s) {
    return s == symPlus || s == symMinus || s == symTimes || s == symSlash || s == symDiv || s == symMod ||
           s == symGgt || s == symKgv || s == symPower;
}

}  // namespace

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
            const double y = EvalCodeAt(f.engine(), divisor, state.Vars, state.XIndex, x);
            return Value{y, f.engine().ValidResult};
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

}  // namespace fg::detail
