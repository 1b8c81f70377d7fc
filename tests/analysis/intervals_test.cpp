// Monotony with extrema and curvature with inflection points: intervals between the zeros of
// f' (or f'') alternate with the points themselves.
#include <gtest/gtest.h>

#include <ostream>

#include "analysis/analyses.h"
#include "analysis_support.h"
#include "formula/enginecontext.h"
#include "function_fixture.h"

namespace fg {
namespace {

using test::Defaults;
using test::Interval;
using test::MakeFunction;
using test::Row;
using test::Texts;

// The interval of the examples: -100..100, step 1, precision 10^-7.
AnalysisSettings Classic() { return Interval(-100, 100, 1, 1e-7); }

struct GridCase {
    const char* name;
    const char* f[4];  // f, f', f'', f'''
    AnalysisSettings settings;
    Texts row0, row1, row2;
};
void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }

class IntervalsTest : public ::testing::Test {
protected:
    EngineContext engine;
};

void ExpectRows(const TextGrid& grid, const GridCase& c) {
    EXPECT_EQ(grid.rows, 3);
    EXPECT_EQ(Row(grid, 0), c.row0);
    EXPECT_EQ(Row(grid, 1), c.row1);
    EXPECT_EQ(Row(grid, 2), c.row2);
}

class MonotonyTable : public IntervalsTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(MonotonyTable, Grid) {
    const GridCase& c = GetParam();
    auto fn = MakeFunction(c.f[0], c.f[1], c.f[2], c.f[3]);
    ExpectRows(Monotony(engine, fn, c.settings, ','), c);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MonotonyTable,
    ::testing::Values(
        GridCase{"Parabola", {"X*X", "2*X", "2", "0"}, Classic(),
                 {"", "]-100;0[", "{0}", "]0;100["},
                 {"f'(x)=", "<0", "=0", ">0"},
                 {"Graph  f", "fällt", "wTTIP", "steigt"}},
        GridCase{"Cubic", {"X*X*X", "3*X*X", "6*X", "6"}, Classic(),
                 {"", "]-100;0[", "{0}", "]0;100["},
                 {"f'(x)=", ">0", "=0", ">0"},
                 {"Graph  f", "steigt", "wTTEP", "steigt"}},
        GridCase{"NegativeParabola", {"-X*X", "-2*X", "-2", "0"}, Classic(),
                 {"", "]-100;0[", "{0}", "]0;100["},
                 {"f'(x)=", ">0", "=0", "<0"},
                 {"Graph  f", "steigt", "wTHOP", "fällt"}},
        GridCase{"Line", {"2*X+1", "2", "0", "0"}, Classic(),
                 {"", "]-100;100["},
                 {"f'(x)=", ">0"},
                 {"Graph  f", "steigt"}},
        GridCase{"Quartic", {"X^4", "4*X*X*X", "12*X*X", "24*X"}, Classic(),
                 {"", "]-100;0[", "{0}", "]0;100["},
                 {"f'(x)=", "<0", "=0", ">0"},
                 {"Graph  f", "fällt", "wTTIP", "steigt"}},
        GridCase{"Quintic", {"X^5", "5*X*X*X*X", "20*X*X*X", "60*X*X"}, Classic(),
                 {"", "]-100;0[", "{0}", "]0;100["},
                 {"f'(x)=", ">0", "=0", ">0"},
                 {"Graph  f", "steigt", "wTTEP", "steigt"}},
        GridCase{"HighAndLowPoint", {"X*X*X-3*X", "3*X*X-3", "6*X", "6"}, Classic(),
                 {"", "]-100;-1[", "{-1}", "]-1;1[", "{1}", "]1;100["},
                 {"f'(x)=", ">0", "=0", "<0", "=0", ">0"},
                 {"Graph  f", "steigt", "wTHOP", "fällt", "wTTIP", "steigt"}},
        // At 10^-20, R - Epsilon is R itself; the sign must still be taken left of the point.
        GridCase{"SignsAtFinestPrecision", {"X*X*X-6*X", "3*X*X-6", "6*X", "6"}, Interval(-10, 10, 1, 1e-20),
                 {"", "]-10;-1,414[", "{-1,414}", "]-1,414;1,414[", "{1,414}", "]1,414;10["},
                 {"f'(x)=", ">0", "=0", "<0", "=0", ">0"},
                 {"Graph  f", "steigt", "wTHOP", "fällt", "wTTIP", "steigt"}},
        // The whole flat stretches to either side of the bell are one point each.
        GridCase{"BellCurve", {"EXP(-X*X)", "-2*X*EXP(-X*X)", "(4*X*X-2)*EXP(-X*X)", "(12*X-8*X*X*X)*EXP(-X*X)"},
                 Defaults(),
                 {"", "]-100;0[", "{0}", "]0;100["},
                 {"f'(x)=", ">0", "=0", "<0"},
                 {"Graph  f", "steigt", "wTHOP", "fällt"}},
        // f' is exactly 0 on the whole interval: one point at its start, and no interval
        // with equal ends before it.
        GridCase{"Constant", {"3", "0", "0", "0"}, Defaults(),
                 {"", "{-100}", "]-100;100["},
                 {"f'(x)=", "=0", "=0"},
                 {"Graph  f", "wTTEP", ""}},
        // A flat tail below Epsilon holds no point.
        GridCase{"Exponential", {"EXP(X)", "EXP(X)", "EXP(X)", "EXP(X)"}, Defaults(),
                 {"", "]-100;100["},
                 {"f'(x)=", ">0"},
                 {"Graph  f", "steigt"}},
        // Points one step width apart: each is judged by its own neighbourhood.
        GridCase{"NeighbouringPoints", {"X^4-2*X^2", "4*X^3-4*X", "12*X^2-4", "24*X"}, Defaults(),
                 {"", "]-100;-1[", "{-1}", "]-1;0[", "{0}", "]0;1[", "{1}", "]1;100["},
                 {"f'(x)=", "<0", "=0", ">0", "=0", "<0", "=0", ">0"},
                 {"Graph  f", "fällt", "wTTIP", "steigt", "wTHOP", "fällt", "wTTIP", "steigt"}},
        GridCase{"NeighbouringPointsOfASquare", {"(X^2-1)^2", "4*X*(X^2-1)", "12*X^2-4", "24*X"}, Defaults(),
                 {"", "]-100;-1[", "{-1}", "]-1;0[", "{0}", "]0;1[", "{1}", "]1;100["},
                 {"f'(x)=", "<0", "=0", ">0", "=0", "<0", "=0", ">0"},
                 {"Graph  f", "fällt", "wTTIP", "steigt", "wTHOP", "fällt", "wTTIP", "steigt"}},
        GridCase{"TerraceBesideHighPoint",
                 {"0.2*X^5-X^4+X^3", "X^4-4*X^3+3*X^2", "4*X^3-12*X^2+6*X", "12*X^2-24*X+6"}, Defaults(),
                 {"", "]-100;0[", "{0}", "]0;1[", "{1}", "]1;3[", "{3}", "]3;100["},
                 {"f'(x)=", ">0", "=0", ">0", "=0", "<0", "=0", ">0"},
                 {"Graph  f", "steigt", "wTTEP", "steigt", "wTHOP", "fällt", "wTTIP", "steigt"}},
        // The low point is located to within Epsilon / |f''| = 5E-8: the word of each interval
        // is read in its middle, where the sign is certain.
        GridCase{"WordInTheMiddle", {"X^2/10-X/3", "X/5-1/3", "0.2", "0"}, Interval(-5, 5, 0.1, 1e-8),
                 {"", "]-5;1,667[", "{1,667}", "]1,667;5["},
                 {"f'(x)=", "<0", "=0", ">0"},
                 {"Graph  f", "fällt", "wTTIP", "steigt"}},
        // f' is undefined in the middle of the interval: the word is read just left of its end.
        GridCase{"UndefinedInTheMiddle", {"X*LN(X)-X", "LN(X)", "1/X", "0"}, Interval(-4, 2, 0, 1e-8),
                 {"", "]-4;2["},
                 {"f'(x)=", ">0"},
                 {"Graph  f", "steigt"}},
        // Interval ends and points carry four significant digits.
        GridCase{"FourDigits", {"X*X/2-0.123456*X", "X-0.123456", "1", "0"}, Interval(-12346, 100, 1, 1e-8),
                 {"", "]-1,235E4;0,1235[", "{0,1235}", "]0,1235;100["},
                 {"f'(x)=", "<0", "=0", ">0"},
                 {"Graph  f", "fällt", "wTTIP", "steigt"}}),
    [](const auto& info) { return std::string(info.param.name); });

class CurvatureTable : public IntervalsTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(CurvatureTable, Grid) {
    const GridCase& c = GetParam();
    auto fn = MakeFunction(c.f[0], c.f[1], c.f[2], c.f[3]);
    ExpectRows(Curvature(engine, fn, c.settings, ','), c);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CurvatureTable,
    ::testing::Values(
        GridCase{"Cubic", {"X*X*X", "3*X*X", "6*X", "6"}, Classic(),
                 {"", "]-100;0[", "{0}", "]0;100["},
                 {"f''(x)=", "<0", "=0", ">0"},
                 {"Graph  f", "rechts", "WEP", "links"}},
        GridCase{"Quintic", {"X^5", "5*X*X*X*X", "20*X*X*X", "60*X*X"}, Classic(),
                 {"", "]-100;0[", "{0}", "]0;100["},
                 {"f''(x)=", "<0", "=0", ">0"},
                 {"Graph  f", "rechts", "WEP", "links"}},
        // f'' touches 0 without a change of sign: no inflection point, no column.
        GridCase{"Quartic", {"X^4", "4*X*X*X", "12*X*X", "24*X"}, Classic(),
                 {"", "]-100;100["},
                 {"f''(x)=", ">0"},
                 {"Graph  f", "links"}},
        GridCase{"Parabola", {"X*X", "2*X", "2", "0"}, Classic(),
                 {"", "]-100;100["},
                 {"f''(x)=", ">0"},
                 {"Graph  f", "links"}},
        GridCase{"SignsAtPrecisionSixteen", {"X*X*X*X/4-X*X*X/3-X*X", "X*X*X-X*X-2*X", "3*X*X-2*X-2", "6*X-2"},
                 Interval(-10, 10, 1, 1e-16),
                 {"", "]-10;-0,5486[", "{-0,5486}", "]-0,5486;1,215[", "{1,215}", "]1,215;10["},
                 {"f''(x)=", ">0", "=0", "<0", "=0", ">0"},
                 {"Graph  f", "links", "WEP", "rechts", "WEP", "links"}},
        GridCase{"NegativeCubic", {"-X*X*X+X", "-3*X*X+1", "-6*X", "-6"}, Classic(),
                 {"", "]-100;0[", "{0}", "]0;100["},
                 {"f''(x)=", ">0", "=0", "<0"},
                 {"Graph  f", "links", "WEP", "rechts"}},
        // f'' is zero everywhere: no change of curvature, no point.
        GridCase{"Line", {"2*X+1", "2", "0", "0"}, Defaults(),
                 {"", "]-100;100["},
                 {"f''(x)=", "=0"},
                 {"Graph  f", ""}},
        GridCase{"BellCurve", {"EXP(-X*X)", "-2*X*EXP(-X*X)", "(4*X*X-2)*EXP(-X*X)", "(12*X-8*X*X*X)*EXP(-X*X)"},
                 Defaults(),
                 {"", "]-100;-0,7071[", "{-0,7071}", "]-0,7071;0,7071[", "{0,7071}", "]0,7071;100["},
                 {"f''(x)=", ">0", "=0", "<0", "=0", ">0"},
                 {"Graph  f", "links", "WEP", "rechts", "WEP", "links"}},
        // Inflection points one step width apart, each judged by its own neighbourhood.
        GridCase{"NeighbouringInflections", {"X^5/20-X^3/6", "X^4/4-X^2/2", "X^3-X", "3*X^2-1"}, Defaults(),
                 {"", "]-100;-1[", "{-1}", "]-1;0[", "{0}", "]0;1[", "{1}", "]1;100["},
                 {"f''(x)=", "<0", "=0", ">0", "=0", "<0", "=0", ">0"},
                 {"Graph  f", "rechts", "WEP", "links", "WEP", "rechts", "WEP", "links"}}),
    [](const auto& info) { return std::string(info.param.name); });

// f' is zero at every sample: the whole flat stretch is the one point at its start, at every
// precision and step width; f'' zero everywhere changes no sign and gives no point.
TEST_F(IntervalsTest, ConstantDerivativeZeroGivesOnePoint) {
    struct Flat {
        AnalysisSettings settings;
        Texts row0;
    };
    const Flat cases[] = {
        {Classic(), {"", "{-100}", "]-100;100["}},
        {Interval(-100, 100, 0.001, 1e-8), {"", "{-100}", "]-100;100["}},
        {Interval(-100, 100, 1, 1e-20), {"", "{-100}", "]-100;100["}},
        {Interval(-1, 1, 0.3, 1e-1), {"", "{-1}", "]-1;1["}},
    };
    auto constant = MakeFunction("3", "0", "0", "0");
    auto line = MakeFunction("2*X+1", "2", "0", "0");
    for (const Flat& c : cases) {
        SCOPED_TRACE(c.row0[2]);
        const TextGrid monotony = Monotony(engine, constant, c.settings, ',');
        EXPECT_EQ(Row(monotony, 0), c.row0);
        EXPECT_EQ(Row(monotony, 1), (Texts{"f'(x)=", "=0", "=0"}));
        EXPECT_EQ(Row(monotony, 2), (Texts{"Graph  f", "wTTEP", ""}));
        const TextGrid curvature = Curvature(engine, line, c.settings, ',');
        EXPECT_EQ(Row(curvature, 0), (Texts{"", c.row0[2]}));
        EXPECT_EQ(Row(curvature, 1), (Texts{"f''(x)=", "=0"}));
        EXPECT_EQ(Row(curvature, 2), (Texts{"Graph  f", ""}));
    }
}

TEST_F(IntervalsTest, FlatStretchesAtTheSmallStepEndQuickly) {
    // The bell at step 0,001 has 200.001 samples, nearly all of them in its flat tails; a point
    // per flat sample would be hundreds of thousands of columns.
    auto bell = MakeFunction("EXP(-X*X)", "-2*X*EXP(-X*X)", "(4*X*X-2)*EXP(-X*X)", "(12*X-8*X*X*X)*EXP(-X*X)");
    const auto settings = Interval(-100, 100, 0.001, 1e-8);
    EXPECT_EQ(Row(Monotony(engine, bell, settings, ','), 2), (Texts{"Graph  f", "steigt", "wTHOP", "fällt"}));
    EXPECT_EQ(Row(Curvature(engine, bell, settings, ','), 2),
              (Texts{"Graph  f", "links", "WEP", "rechts", "WEP", "links"}));
}

TEST_F(IntervalsTest, EmptyIntervalAndZeroStepGiveOneInterval) {
    auto fn = MakeFunction("X*X", "2*X", "2", "0");
    // With the ends crossed no search runs; with a zero step the search could never move.
    EXPECT_EQ(Row(Monotony(engine, fn, Interval(5, -5, 1, 1e-8), ','), 0), (Texts{"", "]5;-5["}));
    EXPECT_EQ(Row(Monotony(engine, fn, Interval(-5, 5, 0, 1e-8), ','), 0), (Texts{"", "]-5;5["}));
    EXPECT_EQ(Row(Curvature(engine, fn, Interval(-5, 5, -1, 1e-8), ','), 0), (Texts{"", "]-5;5["}));
}

}  // namespace
}  // namespace fg
