// The zeros grid: one column per zero, or the one sentence when there is none.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "analysis/analyses.h"
#include "analysis_support.h"
#include "fake_prompter.h"
#include "formula/enginecontext.h"
#include "function_fixture.h"
#include "platform/numtext.h"

namespace fg {
namespace {

using test::Defaults;
using test::Interval;
using test::MakeFunction;
using test::Row;
using test::Texts;

class ZerosTest : public ::testing::Test {
protected:
    EngineContext engine;
};

struct ZerosCase {
    const char* name;
    const char* f;
    AnalysisSettings settings;
    Texts zeros;
};
void PrintTo(const ZerosCase& c, std::ostream* os) { *os << c.name; }

class ZerosTable : public ZerosTest, public ::testing::WithParamInterface<ZerosCase> {};

TEST_P(ZerosTable, ListsTheZeros) {
    const ZerosCase& c = GetParam();
    auto fn = MakeFunction(c.f, "0", "0", "0");
    const TextGrid grid = Zeros(engine, fn, c.settings, ',');
    EXPECT_EQ(grid.rows, 1);
    EXPECT_EQ(Row(grid, 0), c.zeros);
}

const char* const kNone = "Keine Nullstelle gefunden!";

INSTANTIATE_TEST_SUITE_P(
    Cases, ZerosTable,
    ::testing::Values(
        ZerosCase{"ParabolaSmallInterval", "X*X-4", Interval(-10, 10, 1, 1e-8), {"-2", "2"}},
        ZerosCase{"ParabolaDefaults", "X*X-4", Defaults(), {"-2", "2"}},
        // The restart at -1,9999 makes the refinement of the second zero overshoot its end.
        ZerosCase{"ParabolaAtSevenDigits", "X*X-4", Interval(-100, 100, 1, 1e-7), {"-2", "2"}},
        ZerosCase{"NoZero", "X*X+1", Defaults(), {kNone}},
        ZerosCase{"ZeroBetweenSamples", "X-0.5", Defaults(), {"0,5"}},
        ZerosCase{"DoubleZero", "X*X", Defaults(), {"0"}},
        // A stretch where f stays within Epsilon of zero is one zero where f changes sign in it,
        // and none where it is a flat tail.
        ZerosCase{"FlatTripleZero", "X*X*X", Interval(-100, 100, 1, 1e-7), {"0"}},
        ZerosCase{"TripleZeroBetweenSamples", "X^3-0.001", Interval(-100, 100, 1, 1e-7), {"0,1"}},
        ZerosCase{"ExponentialFlatToTheLeft", "EXP(X)", Defaults(), {kNone}},
        ZerosCase{"ConstantZero", "0", Defaults(), {"-100"}},
        ZerosCase{"BellCurveFlatOnBothSides", "EXP(-X*X)", Defaults(), {kNone}},
        // A double zero's flat stretch ends within the step; the zero behind it is listed.
        ZerosCase{"DoubleThenSimpleZero", "X^3-X^2", Defaults(), {"0", "1"}},
        ZerosCase{"DoubleThenSimpleZeroWithinAStep", "X^2*(X-0.5)", Defaults(), {"0", "0,5"}},
        // Both double zeros of the school interval, on samples of the user's grid, and between them.
        ZerosCase{"TwoDoubleZeros", "(X^2-1)^2", Interval(-2, 2, 0.1, 1e-8), {"-1", "1"}},
        ZerosCase{"TwoDoubleZerosBetweenSamples", "(X^2-2)^2", Interval(-2, 2, 0.1, 1e-8),
                  {"-1,41421356", "1,41421356"}},
        // At precision 10^-3 the skip is the whole step: zeros one step apart are all listed.
        ZerosCase{"NeighbouringZerosWhenTheSkipIsTheStep", "X^3-X", Interval(-2, 2.5, 1, 1e-3), {"-1", "0", "1"}},
        // The end of the interval is the last sample of a restarted search.
        ZerosCase{"ZeroAtTheEndAfterARestart", "X^2-4", Interval(-2, 2, 0.1, 1e-8), {"-2", "2"}},
        // A pole is no zero.
        ZerosCase{"PoleOnTheSchoolInterval", "1/X", Interval(-5, 5, 0.1, 1e-8), {kNone}},
        // Where f has poles, zeros are shown on the grid of Epsilon: 0, not -1,9E-15.
        ZerosCase{"TangentWithoutItsPoles", "TAN(X)", Interval(-5, 5, 0.1, 1e-8),
                  {"-3,14159265", "0", "3,14159265"}},
        ZerosCase{"PoleAndZero", "(X+1)/(X-2)", Interval(-5, 5, 0.1, 1e-8), {"-1"}},
        // The edges of the domain are zeros, at the edge's position.
        ZerosCase{"DomainEdges", "SQRT(4-X^2)", Interval(-5, 5, 0.1, 1e-8), {"-2", "2"}},
        ZerosCase{"EdgeZeroAndZeroInside", "X*SQRT(4-X^2)", Interval(-5, 5, 0.1, 1e-8), {"-2", "0", "2"}},
        // No zero inside a gap: the root's substitute values are no zeros, nor is a removable gap.
        ZerosCase{"LogarithmOnlyWhereDefined", "LN(X)", Interval(-100, 100, 0.1, 1e-8), {"1"}},
        ZerosCase{"RemovableGapIsNoZero", "(X^2-1)/(X-1)", Interval(-5, 5, 0.1, 1e-8), {"-1"}},
        // 1/TAN(X) is 0 where TAN has its poles, but is undefined there as TAN is.
        ZerosCase{"QuotientOfTheTangent", "1/TAN(X)", Interval(0.5, 5, 0.1, 1e-8), {kNone}},
        ZerosCase{"ZeroAtTheEnd", "X-3", Interval(-10, 3, 1, 1e-8), {"3"}},
        ZerosCase{"ThreeZeros", "(X+1)*(X-1)*(X-2)", Interval(-3, 3, 1, 1e-8), {"-1", "1", "2"}},
        // Below about 10^-18 the restart 1000 * Epsilon behind a zero is lost in the rounding
        // of the zero itself; the zeros after it must still be found.
        ZerosCase{"ParabolaAtFinestPrecision", "X*X-4", Interval(-100, 100, 1, 1e-20), {"-2", "2"}},
        ZerosCase{"ZerosBetweenSamplesAtFinestPrecision", "X*X-2.25", Interval(-100, 100, 1, 1e-20), {"-1,5", "1,5"}},
        ZerosCase{"FarZerosAtPrecisionEighteen", "X*X-2000", Interval(-100, 100, 1, 1e-18),
                  {"-44,7213595499958", "44,7213595499958"}},
        ZerosCase{"NeighbouringZerosAtFinestPrecision", "(X+1)*(X-1)*(X-2)", Interval(-3, 3, 1, 1e-20),
                  {"-1", "1", "2"}},
        ZerosCase{"EmptyInterval", "X", Interval(5, -5, 1, 1e-8), {kNone}},
        ZerosCase{"ZeroStep", "X", Interval(-5, 5, 0, 1e-8), {kNone}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZerosTest, FlatFunctionsAtTheFinestPrecisionGiveOneColumn) {
    const auto settings = Interval(-100, 100, 1, 1e-20);
    auto zero = MakeFunction("0", "0", "0", "0");
    EXPECT_EQ(Row(Zeros(engine, zero, settings, ','), 0), Texts{"-100"});
    // A flat tail is no zero at any precision.
    auto exponential = MakeFunction("EXP(X)", "0", "0", "0");
    EXPECT_EQ(Row(Zeros(engine, exponential, settings, ','), 0), Texts{kNone});
}

TEST_F(ZerosTest, AStretchWithinEpsilonOfZeroGivesOneZero) {
    // 0 but for the rounding, which changes its sign and hits 0 many times: one zero, as for a
    // stretch of exact zeros, not one per change of sign.
    auto fn = MakeFunction("SQR(SIN(X))+SQR(COS(X))-1", "0", "0", "0");
    EXPECT_EQ(Zeros(engine, fn, Interval(-5, 5, 0.1, 1e-8), ',').columnCount(), 1);
}

TEST_F(ZerosTest, PoleHitBySampleIsNoZeroButIsReported) {
    test::FakePrompter prompter;
    engine.setPrompter(&prompter);
    auto fn = MakeFunction("1/X", "0", "0", "0");
    // The sample 0 divides by zero; its substitute 0 says nothing about f.
    EXPECT_EQ(Row(Zeros(engine, fn, Defaults(), ','), 0), Texts{kNone});
    const auto questions = prompter.texts(test::FakePrompter::Kind::Question);
    ASSERT_FALSE(questions.empty());
    EXPECT_NE(questions.front().find("Division durch Null"), std::string::npos);
}

TEST_F(ZerosTest, ZerosBesideAPoleAreKept) {
    // The sign changes at the pole 0 as well; the search goes on behind it.
    struct Case {
        const char* f;
        std::vector<double> zeros;
    };
    for (const Case& c : {Case{"1/X-1", {1.0}}, Case{"X-1/X", {-1.0, 1.0}}}) {
        auto fn = MakeFunction(c.f, "0", "0", "0");
        const TextGrid grid = Zeros(engine, fn, Interval(-100.5, 100, 1, 1e-8), ',');
        ASSERT_EQ(grid.columnCount(), static_cast<int>(c.zeros.size())) << c.f;
        for (std::size_t i = 0; i < c.zeros.size(); ++i) {
            double r = 0;
            ASSERT_TRUE(TextToDouble(grid.cell(static_cast<int>(i), 0), ',', r)) << c.f;
            EXPECT_NEAR(r, c.zeros[i], 1e-8) << c.f;
        }
    }
}

TEST_F(ZerosTest, TheZeroAtTheEndOfTheDefaultIntervalIsListed) {
    // sin(x) + cos(x) has its last zero at 31.75 pi - 0.0004: the search restarted behind the
    // zero before it passes 100 and must look at the end.
    auto fn = MakeFunction("SIN(X)+COS(X)", "0", "0", "0");
    const TextGrid grid = Zeros(engine, fn, Defaults(), ',');
    ASSERT_EQ(grid.columnCount(), 64);
    double r = 0;
    ASSERT_TRUE(TextToDouble(grid.cell(63, 0), ',', r)) << grid.cell(63, 0);
    EXPECT_NEAR(r, 32 * 3.14159265358979 - 3.14159265358979 / 4, 1e-7);
}

TEST_F(ZerosTest, UsesTheSeparatorHandedIn) {
    auto fn = MakeFunction("X-0.25", "0", "0", "0");
    EXPECT_EQ(Row(Zeros(engine, fn, Defaults(), '.'), 0), Texts{"0.25"});
}

}  // namespace
}  // namespace fg
