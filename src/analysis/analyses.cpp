#include "analysis/analyses.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "analysis/arith.h"
#include "analysis/sampling.h"
#include "formula/matherror.h"
#include "platform/numtext.h"

namespace fg {

using detail::Difference;
using detail::Midpoint;
using detail::OppositeSigns;
using detail::StepForward;
using detail::StoreDouble;
using detail::Sum;

namespace {

constexpr int kValueDigits = 15;  // value table and zeros
constexpr int kPointDigits = 4;   // interval ends and points of monotony and curvature

}  // namespace

TextGrid Zeros(FunctionState& state, const AnalysisSettings& settings, char separator) {
    const double eps = settings.Epsilon;
    const double xTo = settings.XTo;
    const double step = settings.StepWidth;
    double skip = 1000.0 * eps;
    if (skip > step) skip = step;

    TextGrid grid;
    grid.rows = 1;
    bool found = false;
    double r = FindRoot(state, settings, 0, found, settings.XFrom, xTo, step);
    while (found && r <= xTo) {
        grid.addColumn()[0] = FormatGeneral(r, kValueDigits, separator);

        // The zero is located only as finely as the doubles near it allow. At the finest
        // precisions 1000 * Epsilon is below that and would leave the restart on the zero
        // just listed, so the restart keeps 1000 steps of the doubles' spacing at r.
        const double spacing = std::nextafter(r, std::numeric_limits<double>::infinity()) - r;
        const double restartDistance = skip < 1000.0 * spacing ? std::min(1000.0 * spacing, step) : skip;
        const double last = r;
        r = FindNextRoot(state, settings, 0, found, r, restartDistance, xTo, step);
        if (found && !(r > last)) break;
    }
    if (grid.columns.empty()) grid.addColumn()[0] = "Keine Nullstelle gefunden!";
    return grid;
}

namespace {

// Monotony and curvature are twins: the zeros of f^(k) divide the interval, the sign of
// f^(k) inside each interval names it, and each zero gets a class.
struct IntervalWords {
    int k;
    std::string_view valueLabel;  // row 1 of the label column
    std::string_view falling;     // sign test negative
    std::string_view rising;      // sign test positive
};

template <typename Classify>
TextGrid IntervalGrid(FunctionState& state, const AnalysisSettings& settings, char separator,
                      const IntervalWords& words, Classify classify) {
    const double eps = settings.Epsilon;
    const double xTo = settings.XTo;
    const double step = settings.StepWidth;

    TextGrid grid;
    grid.rows = 3;
    {
        auto& labels = grid.addColumn();
        labels[1] = words.valueLabel;
        labels[2] = "Graph  f";
    }
    auto point = [separator](double x) { return FormatGeneral(x, kPointDigits, separator); };
    auto addInterval = [&](double left, double right) {
        // The word is read in the middle of the interval: a point is located only to within
        // Epsilon / |g'| of the true zero, so just left of the right end can already lie
        // beyond it, on the side the next interval belongs to.
        double v = FValue(state, words.k, Midpoint(left, right));
        if (!ValidResult || v == 0) {
            // Undefined in the middle, or underflowed to zero in a flat stretch: just left of
            // the right end then. Where Epsilon is finer than the doubles near the end can
            // resolve, R - Epsilon would be R itself, or lie on the wrong side of a zero
            // located only to that resolution: keep 1000 of their spacings away.
            const double spacing = right - std::nextafter(right, -std::numeric_limits<double>::infinity());
            v = FValue(state, words.k, Difference(right, std::max(eps, 1000.0 * spacing)));
        }
        auto& column = grid.addColumn();
        column[0] = "]" + point(left) + ";" + point(right) + "[";
        if (v < 0) {
            column[1] = "<0";
            column[2] = words.falling;
        } else if (v > 0) {
            column[1] = ">0";
            column[2] = words.rising;
        } else {
            column[1] = "=0";
        }
    };

    double left = settings.XFrom;
    bool found = false;
    double r = FindRoot(state, settings, words.k, found, settings.XFrom, xTo, step);
    while (found && r <= xTo) {
        std::string cls = classify(r);
        addInterval(left, r);
        auto& column = grid.addColumn();
        column[0] = "{" + point(r) + "}";
        column[1] = "=0";
        column[2] = std::move(cls);
        left = r;
        r = FindNextRoot(state, settings, words.k, found, r, step, xTo, step);
        if (found && !(r > left)) break;
    }
    addInterval(left, xTo);
    return grid;
}

// f^(k) one step width to either side of the point r. Where a neighbouring point lies just
// there (the points -1, 0 and 1 of x^4 - 2x^2 at step 1), those values are zero and would
// make every point a terrace point; the distance is halved until both are clear of zero.
struct Neighbours {
    double left;
    double right;
};
Neighbours Around(FunctionState& state, int k, double r, double h, double eps) {
    constexpr int kMaxHalvings = 20;
    Neighbours n{FValue(state, k, Difference(r, h)), FValue(state, k, Sum(r, h))};
    for (int i = 0; i < kMaxHalvings && (std::fabs(n.left) < eps || std::fabs(n.right) < eps); ++i) {
        h *= 0.5;
        n = {FValue(state, k, Difference(r, h)), FValue(state, k, Sum(r, h))};
    }
    return n;
}

}  // namespace

TextGrid Monotony(FunctionState& state, const AnalysisSettings& settings, char separator) {
    const double h = settings.StepWidth;
    const double eps = settings.Epsilon;
    return IntervalGrid(state, settings, separator, {1, "f'(x)=", "fällt", "steigt"},
                        [&](double r) -> std::string {
                            const Neighbours y = Around(state, 1, r, h, eps);
                            if (y.left > 0 && y.right < 0) return "wTHOP";
                            if (y.left < 0 && y.right > 0) return "wTTIP";
                            return "wTTEP";
                        });
}

TextGrid Curvature(FunctionState& state, const AnalysisSettings& settings, char separator) {
    const double h = settings.StepWidth;
    const double eps = settings.Epsilon;
    return IntervalGrid(state, settings, separator, {2, "f''(x)=", "rechts", "links"},
                        [&](double r) -> std::string {
                            const Neighbours y = Around(state, 2, r, h, eps);
                            if (!OppositeSigns(y.left, y.right)) return "";
                            return std::fabs(FValue(state, 3, r)) > eps ? "WEP" : "S??";
                        });
}

std::string Symmetry(FunctionState& state, const AnalysisSettings& settings) {
    const long double eps = settings.Epsilon;
    bool point = true;
    bool axial = true;
    for (int i = 1; i <= 20; ++i) {
        const double x = i;
        if (point) {
            const long double a = FValue(state, 0, x);
            const long double b = FValue(state, 0, -x);
            point = std::fabs(a + b) < eps;
        }
        if (axial) {
            const long double a = FValue(state, 0, x);
            const long double b = FValue(state, 0, -x);
            axial = std::fabs(a - b) < eps;
        }
    }
    if (axial) return "Die Funktion ist achsensymmetrisch zur y-Achse";
    if (point) return "Die Funktion ist punktsymmetrisch zum Ursprung";
    return "Die Funktion ist nicht symmetrisch";
}

AnalysisResults RunAnalyses(FunctionState& state, const AnalysisSettings& settings, char separator) {
    AnalysisResults results;
    results.symmetry = Symmetry(state, settings);
    results.zeros = Zeros(state, settings, separator);
    results.monotony = Monotony(state, settings, separator);
    results.curvature = Curvature(state, settings, separator);
    results.valueTable = ComputeValueTable(state, settings);
    return results;
}

}  // namespace fg
