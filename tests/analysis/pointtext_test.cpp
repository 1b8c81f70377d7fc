// Positions as exact as the precision asked for, and points as a textbook writes them: the
// zeros and the three rows of the monotony and curvature tables that name the points, and the
// worksheet's lines "Hochpunkt H(-1 | 2)", for school functions at two precisions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/analyses.h"
#include "analysis/pointtext.h"
#include "analysis_support.h"
#include "case_name.h"
#include "formula/enginecontext.h"

namespace fg {
namespace {

using test::Interval;
using test::Row;
using test::Texts;

struct RoundCase {
    double x;
    int decimals;
    double rounded;
};

TEST(RoundToDecimals, RoundsToTheNearestDecimalAndDropsTheSignOfZero) {
    const RoundCase cases[] = {
        {-1.7320508075688772, 8, -1.73205081},
        {1.7320508075688772, 8, 1.73205081},
        {1.7320508075688772, 3, 1.732},
        {-3.00000286195479e-9, 8, 0.0},
        {1.02695629777827e-15, 8, 0.0},
        {-0.899999999999998, 1, -0.9},
        {0.1, 8, 0.1},   // a sample of the grid stays as it is
        {-100, 8, -100},
        {1e300, 8, 1e300},  // beyond what 8 decimals can change
        {2.5e-21, 22, 2.5e-21},
    };
    for (const RoundCase& c : cases) {
        const double r = RoundToDecimals(c.x, c.decimals);
        EXPECT_EQ(r, c.rounded) << c.x << " to " << c.decimals;
        EXPECT_FALSE(std::signbit(r) && r == 0) << c.x << " gave -0";
    }
    EXPECT_FALSE(std::signbit(RoundToDecimals(-0.0, 3)));
    EXPECT_TRUE(std::isnan(RoundToDecimals(std::numeric_limits<double>::quiet_NaN(), 8)));
}

TEST(PositionDecimals, AreThoseOfThePrecisionButNeverFewerThanTheUsersGrid) {
    EXPECT_EQ(PositionDecimals(Interval(-100, 100, 1, 1e-8)), 8);
    EXPECT_EQ(PositionDecimals(Interval(-100, 100, 1, 1e-3)), 3);
    EXPECT_EQ(PositionDecimals(Interval(-100, 100, 1, 1e-1)), 1);
    EXPECT_EQ(PositionDecimals(Interval(-100, 100, 1, 1e-20)), 20);
    // A grid finer than the precision keeps its samples and ends.
    EXPECT_EQ(PositionDecimals(Interval(-5, 5, 0.001, 1e-2)), 3);
    EXPECT_EQ(PositionDecimals(Interval(-0.05, 5, 0.1, 1e-1)), 2);
    EXPECT_EQ(PositionDecimals(Interval(0, 7, 0.1, 1e-3)), 3);
}

TEST(TextbookPoint, WritesLetterPositionAndValue) {
    EXPECT_EQ(TextbookPoint("H", 0, "-1", "2"), "H(-1 | 2)");
    EXPECT_EQ(TextbookPoint("W", 2, "1,571", "1"), "W₂(1,571 | 1)");
    EXPECT_EQ(TextbookPoint("T", 12, "0", "n.d."), "T₁₂(0 | n.d.)");
}

// The zeros, the point columns of the monotony and curvature tables (their rows 0, 2 and 3:
// position, kind and f there), and the point lines.
struct Discussion {
    const char* f;
    AnalysisSettings settings;
    Texts zeros;
    Texts monotonyPositions;
    Texts monotonyKinds;
    Texts monotonyValues;
    Texts curvaturePositions;
    Texts curvatureKinds;
    Texts curvatureValues;
    Texts pointLines;  // monotony's, then curvature's
};

// A row's cells in the point columns (those whose position is "{...}").
Texts PointCells(const TextGrid& grid, int row) {
    Texts cells;
    for (int c = 1; c < grid.columnCount(); ++c)
        if (grid.cell(c, 0).rfind('{', 0) == 0) cells.push_back(grid.cell(c, row));
    return cells;
}
void PrintTo(const Discussion& d, std::ostream* os) { *os << d.f; }

class TextbookTexts : public ::testing::TestWithParam<Discussion> {};

TEST_P(TextbookTexts, ReadAsTheTextbookWritesThem) {
    const Discussion& d = GetParam();
    EngineContext engine;
    engine.ShowErrors = false;
    const FunctionState state = test::Entered(d.f);
    const AnalysisResults results = RunAnalyses(engine, state, d.settings, ',');
    EXPECT_EQ(Row(results.zeros, 0), d.zeros);
    ASSERT_EQ(results.monotony.rows, 4);
    ASSERT_EQ(results.curvature.rows, 4);
    EXPECT_EQ(PointCells(results.monotony, 0), d.monotonyPositions);
    EXPECT_EQ(PointCells(results.monotony, 2), d.monotonyKinds);
    EXPECT_EQ(PointCells(results.monotony, 3), d.monotonyValues);
    EXPECT_EQ(PointCells(results.curvature, 0), d.curvaturePositions);
    EXPECT_EQ(PointCells(results.curvature, 2), d.curvatureKinds);
    EXPECT_EQ(PointCells(results.curvature, 3), d.curvatureValues);
    // Under the intervals the row of f stays empty.
    for (const TextGrid* grid : {&results.monotony, &results.curvature}) {
        EXPECT_EQ(grid->cell(0, 3), "f(x)=");
        for (int c = 1; c < grid->columnCount(); ++c) {
            if (grid->cell(c, 0).rfind('{', 0) != 0) {
                EXPECT_EQ(grid->cell(c, 3), "") << grid->cell(c, 0);
            }
        }
    }
    Texts lines = TextbookPointLines(results.monotony);
    for (const std::string& line : TextbookPointLines(results.curvature)) lines.push_back(line);
    EXPECT_EQ(lines, d.pointLines);
}

AnalysisSettings Defaults(double epsilon) { return Interval(-100, 100, 1, epsilon); }
AnalysisSettings SineSettings(double epsilon) { return Interval(0, 7, 0.1, epsilon); }

const Discussion kDiscussions[] = {
    {"X^3-3*X", Defaults(1e-8),
     {"-1,73205081", "0", "1,73205081"},
     {"{-1}", "{1}"}, {"wTHOP", "wTTIP"}, {"2", "-2"},
     {"{0}"}, {"WEP"}, {"0"},
     {"Hochpunkt H(-1 | 2)", "Tiefpunkt T(1 | -2)", "Wendepunkt W(0 | 0)"}},
    {"X^3-3*X", Defaults(1e-3),
     {"-1,732", "0", "1,732"},
     {"{-1}", "{1}"}, {"wTHOP", "wTTIP"}, {"2", "-2"},
     {"{0}"}, {"WEP"}, {"0"},
     {"Hochpunkt H(-1 | 2)", "Tiefpunkt T(1 | -2)", "Wendepunkt W(0 | 0)"}},
    {"X^2", Defaults(1e-8),
     {"0"},
     {"{0}"}, {"wTTIP"}, {"0"},
     {}, {}, {},
     {"Tiefpunkt T(0 | 0)"}},
    {"X^2", Defaults(1e-3),
     {"0"},
     {"{0}"}, {"wTTIP"}, {"0"},
     {}, {}, {},
     {"Tiefpunkt T(0 | 0)"}},
    {"X^4-2*X^2", Defaults(1e-8),
     {"-1,41421356", "0", "1,41421356"},
     {"{-1}", "{0}", "{1}"}, {"wTTIP", "wTHOP", "wTTIP"}, {"-1", "0", "-1"},
     {"{-0,5774}", "{0,5774}"}, {"WEP", "WEP"}, {"-0,5556", "-0,5556"},
     {"Hochpunkt H(0 | 0)", "Tiefpunkte T₁(-1 | -1); T₂(1 | -1)", "Wendepunkte W₁(-0,5774 | -0,5556); W₂(0,5774 | -0,5556)"}},
    {"X^4-2*X^2", Defaults(1e-3),
     {"-1,414", "0", "1,414"},
     {"{-1}", "{0}", "{1}"}, {"wTTIP", "wTHOP", "wTTIP"}, {"-1", "0", "-1"},
     {"{-0,577}", "{0,577}"}, {"WEP", "WEP"}, {"-0,555", "-0,555"},
     {"Hochpunkt H(0 | 0)", "Tiefpunkte T₁(-1 | -1); T₂(1 | -1)", "Wendepunkte W₁(-0,577 | -0,555); W₂(0,577 | -0,555)"}},
    {"X^3+1", Defaults(1e-8),
     {"-1"},
     {"{0}"}, {"wTTEP"}, {"1"},
     {"{0}"}, {"WEP"}, {"1"},
     {"Sattelpunkt S(0 | 1)", "Wendepunkt W(0 | 1)"}},
    {"(X+1)/(X-2)", Defaults(1e-8),
     {"-1"},
     {"{2}"}, {"Pol"}, {"n.d."},
     {"{2}"}, {"Pol"}, {"n.d."},
     {}},
    // f is defined at 0 but f' and f'' are not: an edge of their domain, with no value of f shown.
    {"SQRT(X^2)", Defaults(1e-8),
     {"0"},
     {"{0}"}, {"Rand"}, {"n.d."},
     {"{0}"}, {"Rand"}, {"n.d."},
     {}},
    {"SIN(X)", SineSettings(1e-8),
     {"0", "3,14159265", "6,28318531"},
     {"{1,571}", "{4,712}"}, {"wTHOP", "wTTIP"}, {"1", "-1"},
     {"{0}", "{3,142}", "{6,283}"}, {"WEP", "WEP", "WEP"}, {"0", "0", "0"},
     {"Hochpunkt H(1,571 | 1)", "Tiefpunkt T(4,712 | -1)", "Wendepunkte W₁(0 | 0); W₂(3,142 | 0); W₃(6,283 | 0)"}},
    {"SIN(X)", SineSettings(1e-3),
     {"0", "3,142", "6,283"},
     {"{1,571}", "{4,712}"}, {"wTHOP", "wTTIP"}, {"1", "-1"},
     {"{0}", "{3,142}", "{6,283}"}, {"WEP", "WEP", "WEP"}, {"0", "0", "0"},
     {"Hochpunkt H(1,571 | 1)", "Tiefpunkt T(4,712 | -1)", "Wendepunkte W₁(0 | 0); W₂(3,142 | 0); W₃(6,283 | 0)"}},
};


INSTANTIATE_TEST_SUITE_P(School, TextbookTexts, ::testing::ValuesIn(kDiscussions), test::NameBy<&Discussion::f>());

}  // namespace
}  // namespace fg
