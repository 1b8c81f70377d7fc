#pragma once
// Narrowing a change of sign that two samples have found. Every analysis that locates a point
// (a zero of f, f' or f'', and through them the extrema and inflection points) ends here, once
// a point: how fast the bracket closes is most of what locating a point costs.
#include <cmath>
#include <optional>

#include "analysis/arith.h"

namespace fg {

// What one evaluation tells the narrowing: the value, whether the function was defined there
// (a failed evaluation hands back a substitute value, whose sign is taken as it is but whose
// size says nothing), and whether the point counts as a zero.
struct BracketSample {
    double y = 0.0;
    bool defined = true;
    bool zero = false;
};

// Where the narrowing ended: at a point tried where g is a zero, or at the midpoint of the
// last bracket [low, high] (low <= high), narrower than eps or without a double inside.
struct Narrowed {
    double x = 0.0;
    double low = 0.0;
    double high = 0.0;
    bool zero = false;
};

// Narrows the change of sign of g between a and b (either may be the larger; at and bt their
// samples, of opposite signs) until g is a zero at a point tried or the bracket is narrower
// than eps (or no double lies inside it). Each new point lies strictly inside the bracket, so
// the result does too.
//
// The points are those of the false position in the form of Anderson and Bjoerck (a relative of
// the Illinois method): the secant through the bracket's ends, where the end that stayed put
// twice in a row counts with a smaller value, so that both ends close in, superlinearly where
// the function is smooth. Where the secant cannot be trusted (a substitute value at an end) or
// three steps have not halved the bracket (a pole or a jump inside), the next point is the
// midpoint: never more than about four evaluations for each halving a plain bisection makes,
// and near 5 in all for a simple zero from a bracket of 1 to 1e-8, where halving takes 27.
template <typename G>
Narrowed NarrowSignChange(G&& g, double a, BracketSample at, double b, BracketSample bt, double eps) {
    const auto ended = [&](double x, bool zero) {
        return Narrowed{x, a < b ? a : b, a < b ? b : a, zero};
    };
    long double fa = at.y;
    long double fb = bt.y;
    bool aDefined = at.defined;
    bool bDefined = bt.defined;
    int kept = 0;  // which end stayed in the last step: -1 a, +1 b
    int slow = 0;  // steps in a row that did not halve the bracket
    std::optional<double> last;  // the point tried last
    for (;;) {
        const long double width = std::fabs(static_cast<long double>(b) - static_cast<long double>(a));
        const double mid = detail::Midpoint(a, b);
        // Narrow enough, or at the doubles' resolution: as narrow as it gets.
        if (width < eps || mid == a || mid == b) return ended(mid, false);
        const auto inside = [&](double x) { return a < b ? (x > a && x < b) : (x < a && x > b); };
        double c = mid;
        if (aDefined && bDefined && fa != fb && slow < 3) {
            const long double secant = b - fb * (static_cast<long double>(b) - a) / (fb - fa);
            double candidate = static_cast<double>(secant);
            // Near the zero the secant lands next to the last point, on the same side, and the
            // far end would stay where it is: a point just under eps/2 beyond it crosses the
            // zero instead and closes the bracket.
            if (last && std::fabs(static_cast<long double>(candidate) - *last) < 0.5L * eps) {
                const double toward = candidate != *last ? candidate : mid;
                candidate = static_cast<double>(*last + std::copysign(0.49L * eps, static_cast<long double>(toward) - *last));
                if (candidate == *last) candidate = std::nextafter(*last, toward);
            }
            if (inside(candidate)) c = candidate;
        }
        last = c;
        const BracketSample s = g(c);
        if (s.zero) return ended(c, true);
        // The end that stays a second time in a row is weighed down, by the factor of
        // Anderson and Bjoerck (how much the moving end's value fell), else by half.
        const auto weight = [&](long double moved) {
            const long double m = 1.0L - s.y / moved;
            return m > 0.0L ? m : 0.5L;
        };
        if (detail::OppositeSigns(s.y, static_cast<double>(fb))) {
            if (kept == +1) fb *= weight(fa);
            a = c;
            fa = s.y;
            aDefined = s.defined;
            kept = +1;
        } else {
            if (kept == -1) fa *= weight(fb);
            b = c;
            fb = s.y;
            bDefined = s.defined;
            kept = -1;
        }
        const long double narrowed = std::fabs(static_cast<long double>(b) - static_cast<long double>(a));
        slow = c == mid || narrowed <= 0.5L * width ? 0 : slow + 1;
    }
}

}  // namespace fg
