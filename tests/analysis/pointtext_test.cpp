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

// The zeros, rows 0, 2 and 3 of the monotony and curvature tables, and the point lines.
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
    EXPECT_EQ(Row(results.monotony, 0), d.monotonyPositions);
    EXPECT_EQ(Row(results.monotony, 2), d.monotonyKinds);
    EXPECT_EQ(Row(results.monotony, 3), d.monotonyValues);
    EXPECT_EQ(Row(results.curvature, 0), d.curvaturePositions);
    EXPECT_EQ(Row(results.curvature, 2), d.curvatureKinds);
    EXPECT_EQ(Row(results.curvature, 3), d.curvatureValues);
    Texts lines = TextbookPointLines(results.monotony);
    for (const std::string& line : TextbookPointLines(results.curvature)) lines.push_back(line);
    EXPECT_EQ(lines, d.pointLines);
}

AnalysisSettings Defaults(double epsilon) { return Interval(-100, 100, 1, epsilon); }
AnalysisSettings SineSettings(double epsilon) { return Interval(0, 7, 0.1, epsilon); }

const Discussion kDiscussions[] = {
    {"X^3-3*X", Defaults(1e-8),
     {"-1,73205081", "0", "1,73205081"},
     {"", "]-100;-1[", "{-1}", "]-1;1[", "{1}", "]1;100["},
     {"Graph  f", "steigt", "wTHOP", "fällt", "wTTIP", "steigt"},
     {"f(x)=", "", "2", "", "-2", ""},
     {"", "]-100;0[", "{0}", "]0;100["},
     {"Graph  f", "rechts", "WEP", "links"},
     {"f(x)=", "", "0", ""},
     {"Hochpunkt H(-1 | 2)", "Tiefpunkt T(1 | -2)", "Wendepunkt W(0 | 0)"}},
    {"X^3-3*X", Defaults(1e-3),
     {"-1,732", "0", "1,732"},
     {"", "]-100;-1[", "{-1}", "]-1;1[", "{1}", "]1;100["},
     {"Graph  f", "steigt", "wTHOP", "fällt", "wTTIP", "steigt"},
     {"f(x)=", "", "2", "", "-2", ""},
     {"", "]-100;0[", "{0}", "]0;100["},
     {"Graph  f", "rechts", "WEP", "links"},
     {"f(x)=", "", "0", ""},
     {"Hochpunkt H(-1 | 2)", "Tiefpunkt T(1 | -2)", "Wendepunkt W(0 | 0)"}},
    {"X^2", Defaults(1e-8),
     {"0"},
     {"", "]-100;0[", "{0}", "]0;100["},
     {"Graph  f", "fällt", "wTTIP", "steigt"},
     {"f(x)=", "", "0", ""},
     {"", "]-100;100["},
     {"Graph  f", "links"},
     {"f(x)=", ""},
     {"Tiefpunkt T(0 | 0)"}},
    {"X^2", Defaults(1e-3),
     {"0"},
     {"", "]-100;0[", "{0}", "]0;100["},
     {"Graph  f", "fällt", "wTTIP", "steigt"},
     {"f(x)=", "", "0", ""},
     {"", "]-100;100["},
     {"Graph  f", "links"},
     {"f(x)=", ""},
     {"Tiefpunkt T(0 | 0)"}},
    {"X^4-2*X^2", Defaults(1e-8),
     {"-1,41421356", "1,41421356"},
     {"", "]-100;-1[", "{-1}", "]-1;0[", "{0}", "]0;1[", "{1}", "]1;100["},
     {"Graph  f", "fällt", "wTTIP", "steigt", "wTHOP", "fällt", "wTTIP", "steigt"},
     {"f(x)=", "", "-1", "", "0", "", "-1", ""},
     {"", "]-100;-0,5774[", "{-0,5774}", "]-0,5774;0,5774[", "{0,5774}", "]0,5774;100["},
     {"Graph  f", "links", "WEP", "rechts", "WEP", "links"},
     {"f(x)=", "", "-0,5556", "", "-0,5556", ""},
     {"Hochpunkt H(0 | 0)", "Tiefpunkte T₁(-1 | -1); T₂(1 | -1)", "Wendepunkte W₁(-0,5774 | -0,5556); W₂(0,5774 | -0,5556)"}},
    {"X^4-2*X^2", Defaults(1e-3),
     {"-1,414", "1,414"},
     {"", "]-100;-1[", "{-1}", "]-1;0[", "{0}", "]0;1[", "{1}", "]1;100["},
     {"Graph  f", "fällt", "wTTIP", "steigt", "wTHOP", "fällt", "wTTIP", "steigt"},
     {"f(x)=", "", "-1", "", "0", "", "-1", ""},
     {"", "]-100;-0,577[", "{-0,577}", "]-0,577;0,577[", "{0,577}", "]0,577;100["},
     {"Graph  f", "links", "WEP", "rechts", "WEP", "links"},
     {"f(x)=", "", "-0,555", "", "-0,555", ""},
     {"Hochpunkt H(0 | 0)", "Tiefpunkte T₁(-1 | -1); T₂(1 | -1)", "Wendepunkte W₁(-0,577 | -0,555); W₂(0,577 | -0,555)"}},
    {"(X+1)/(X-2)", Defaults(1e-8),
     {"-1"},
     {"", "]-100;2[", "{2}", "]2;100["},
     {"Graph  f", "fällt", "Pol", "fällt"},
     {"f(x)=", "", "n.d.", ""},
     {"", "]-100;2[", "{2}", "]2;100["},
     {"Graph  f", "rechts", "Pol", "links"},
     {"f(x)=", "", "n.d.", ""},
     {}},
    {"(X+1)/(X-2)", Defaults(1e-3),
     {"-1"},
     {"", "]-100;-100[", "{-100}", "]-100;2[", "{2}", "]2;57[", "{57}", "]57;100["},
     {"Graph  f", "fällt", "wTTEP", "fällt", "Pol", "fällt", "wTTEP", "fällt"},
     {"f(x)=", "", "0,971", "", "n.d.", "", "1,055", ""},
     {"", "]-100;-100[", "{-100}", "]-100;2[", "{2}", "]2;21[", "{21}", "]21;100["},
     {"Graph  f", "rechts", "", "rechts", "Pol", "links", "", "links"},
     {"f(x)=", "", "0,971", "", "n.d.", "", "1,158", ""},
     {"Sattelpunkte S₁(-100 | 0,971); S₂(57 | 1,055)"}},
    {"SIN(X)", SineSettings(1e-8),
     {"0", "3,14159265", "6,2831853"},
     {"", "]0;1,571[", "{1,571}", "]1,571;4,712[", "{4,712}", "]4,712;7["},
     {"Graph  f", "steigt", "wTHOP", "fällt", "wTTIP", "steigt"},
     {"f(x)=", "", "1", "", "-1", ""},
     {"", "]0;0[", "{0}", "]0;3,142[", "{3,142}", "]3,142;6,283[", "{6,283}", "]6,283;7["},
     {"Graph  f", "links", "WEP", "rechts", "WEP", "links", "WEP", "rechts"},
     {"f(x)=", "", "0", "", "0", "", "0", ""},
     {"Hochpunkt H(1,571 | 1)", "Tiefpunkt T(4,712 | -1)", "Wendepunkte W₁(0 | 0); W₂(3,142 | 0); W₃(6,283 | 0)"}},
    {"SIN(X)", SineSettings(1e-3),
     {"0", "3,141", "6,283"},
     {"", "]0;1,57[", "{1,57}", "]1,57;4,712[", "{4,712}", "]4,712;7["},
     {"Graph  f", "steigt", "wTHOP", "fällt", "wTTIP", "steigt"},
     {"f(x)=", "", "1", "", "-1", ""},
     {"", "]0;0[", "{0}", "]0;3,141[", "{3,141}", "]3,141;6,283[", "{6,283}", "]6,283;7["},
     {"Graph  f", "links", "WEP", "rechts", "WEP", "links", "WEP", "rechts"},
     {"f(x)=", "", "0", "", "0", "", "0", ""},
     {"Hochpunkt H(1,57 | 1)", "Tiefpunkt T(4,712 | -1)", "Wendepunkte W₁(0 | 0); W₂(3,141 | 0); W₃(6,283 | 0)"}},
};

INSTANTIATE_TEST_SUITE_P(School, TextbookTexts, ::testing::ValuesIn(kDiscussions), test::NameBy<&Discussion::f>());

}  // namespace
}  // namespace fg
