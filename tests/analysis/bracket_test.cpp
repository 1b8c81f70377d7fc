// The narrowing of a change of sign against plain halving of the same bracket: the same point
// within Epsilon, in fewer evaluations where the function is smooth, and never many more where
// it is not (poles, jumps, substitute values).
#include "analysis/bracket.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace fg {
namespace {

using Fn = std::function<BracketSample(double)>;

// f as a bracket sample: a zero where |f| < eps and f is defined.
Fn Plain(std::function<double(double)> f, double eps) {
    return [f, eps](double x) {
        const double y = f(x);
        return BracketSample{y, true, std::fabs(y) < eps};
    };
}

// Halving, as the refinement did before: the midpoint until the bracket is narrower than eps.
double Bisect(const Fn& g, double a, double ya, double b, double eps) {
    for (;;) {
        const double mid = (a + b) / 2;
        if (std::fabs(b - a) < eps || mid == a || mid == b) return mid;
        const BracketSample s = g(mid);
        if (s.zero) return mid;
        if ((s.y < 0) != (ya < 0) && s.y != 0) {
            b = mid;
        } else {
            a = mid;
            ya = s.y;
        }
    }
}

struct Case {
    const char* name;
    std::function<double(double)> f;
    double a, b, eps;
    bool smooth;  // a simple zero inside: the narrowing must take fewer evaluations
};

const double kPi = std::acos(-1.0);

const Case kCases[] = {
    {"x^2-2", [](double x) { return x * x - 2; }, 1, 2, 1e-8, true},
    {"x^2-2 at precision -20", [](double x) { return x * x - 2; }, 1, 2, 1e-20, true},
    {"sin(x)*x near 1e6 (f' about 1e6)", [](double x) { return std::sin(x) * x; }, 1000000, 1000001, 1e-8, true},
    {"sin(x)*x near 1e6, downward", [](double x) { return std::sin(x) * x; }, 1000001, 1000000, 1e-8, true},
    {"tan(x) at its zero pi", [](double x) { return std::tan(x); }, 3, 3.5, 1e-8, true},
    {"exp(10x)-1, steep on one side", [](double x) { return std::exp(10 * x) - 1; }, -1, 2, 1e-8, true},
    {"x^7 - 1e-3, flat then steep", [](double x) { return std::pow(x, 7) - 1e-3; }, 0, 1, 1e-12, true},
    {"tan(x) at its pole pi/2", [](double x) { return std::tan(x); }, 1.5, 1.6, 1e-8, false},
    {"1/(x-0.7), a pole", [](double x) { return 1 / (x - 0.7); }, 0, 1, 1e-8, false},
    {"a jump at 0.3", [](double x) { return x < 0.3 ? -1.0 : 2.0; }, 0, 1, 1e-8, false},
    {"sin(1/x), many changes near 0", [](double x) { return std::sin(1 / x); }, 0.2, 0.4, 1e-8, false},
};

TEST(NarrowSignChange, AgreesWithHalvingInFewerEvaluations) {
    int narrowingTotal = 0, halvingTotal = 0, smoothCases = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const Fn g = Plain(c.f, c.eps);
        int narrowing = 0, halving = 0;
        const Fn countNarrowing = [&](double x) { ++narrowing; return g(x); };
        const Fn countHalving = [&](double x) { ++halving; return g(x); };
        const BracketSample ga = g(c.a), gb = g(c.b);
        ASSERT_TRUE((ga.y < 0) != (gb.y < 0));

        const Narrowed n = NarrowSignChange(countNarrowing, c.a, ga, c.b, gb, c.eps);
        const double x = n.x;
        const double reference = Bisect(countHalving, c.a, ga.y, c.b, c.eps);
        // Ended at a zero tried, or in a bracket narrower than eps (or without a double inside)
        // whose ends still differ in sign.
        EXPECT_EQ(n.zero, g(x).zero);
        if (!n.zero) {
            EXPECT_TRUE(n.high - n.low < c.eps || std::nextafter(n.low, INFINITY) >= n.high) << n.low << " " << n.high;
            EXPECT_TRUE((c.f(n.low) < 0) != (c.f(n.high) < 0)) << n.low << " " << n.high;
            EXPECT_TRUE(x >= n.low && x <= n.high);
        }
        // Inside the bracket, and at a change of sign, as halving finds it: within eps (or
        // within a few doubles where eps is finer than their spacing).
        EXPECT_GE(x, std::min(c.a, c.b));
        EXPECT_LE(x, std::max(c.a, c.b));
        const double tolerance = std::max(c.eps, 4 * (std::nextafter(std::fabs(x), INFINITY) - std::fabs(x)));
        if (!g(x).zero || !g(reference).zero) {
            if (c.name == std::string("sin(1/x), many changes near 0")) {
                // Either method may settle on another of the changes; each is one.
                const double left = c.f(x - tolerance), right = c.f(x + tolerance);
                EXPECT_TRUE((left < 0) != (right < 0)) << x;
            } else {
                EXPECT_LE(std::fabs(x - reference), tolerance) << x << " against " << reference;
            }
        }
        if (c.smooth) {
            EXPECT_LE(3 * narrowing, 2 * halving) << narrowing << " evaluations against " << halving;
            narrowingTotal += narrowing;
            halvingTotal += halving;
            ++smoothCases;
        } else {
            EXPECT_LE(narrowing, 2 * halving) << narrowing << " evaluations against " << halving;
        }
    }
    // Over the smooth ones, a third of halving's evaluations or fewer.
    EXPECT_LE(3 * narrowingTotal, halvingTotal);
    EXPECT_GT(smoothCases, 0);
}

// A substitute value (f undefined) gives its sign but no size: the next point is the midpoint.
TEST(NarrowSignChange, TakesOnlyTheSignOfASubstituteValue) {
    // Undefined left of 0.25 with the substitute -1e300, which a secant would take as a weight
    // and creep from the right end; defined and positive from there on: the change is the edge.
    int evaluations = 0;
    auto g = [&](double x) {
        ++evaluations;
        if (x < 0.25) return BracketSample{-1e300, false, false};
        return BracketSample{x + 0.1, true, false};
    };
    const double x = NarrowSignChange(g, 0.0, g(0.0), 1.0, g(1.0), 1e-9).x;
    EXPECT_NEAR(x, 0.25, 1e-9);
    EXPECT_LE(evaluations, 2 + 3 * 31);
}

}  // namespace
}  // namespace fg
