// FValue and FindRoot: sampling one order of the function and the scan-and-refine zero finder.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "analysis/sampling.h"
#include "formula/vartable.h"
#include "analysis_support.h"
#include "fake_prompter.h"
#include "formula/enginecontext.h"
#include "function_fixture.h"

namespace fg {
namespace {

using test::Interval;
using test::MakeFunction;

class SamplingTest : public ::testing::Test {
protected:
    EngineContext engine;
};

TEST_F(SamplingTest, FValueEvaluatesTheRequestedOrderAndLeavesTheFunctionAsItIs) {
    auto fn = MakeFunction("X*X-4", "2*X", "2", "0");
    const FunctionState& reading = fn;
    const double storedX = (*fn.Vars)[static_cast<std::size_t>(fn.XIndex)].Value;
    EXPECT_EQ(FValue(engine, reading, 0, 3), 5.0);
    EXPECT_EQ(FValue(engine, reading, 1, 3), 6.0);
    EXPECT_EQ(FValue(engine, reading, 2, -7.5), 2.0);
    EXPECT_EQ(FValue(engine, reading, 3, 1.25), 0.0);
    // x is an argument: the variable table keeps what it held.
    EXPECT_EQ((*fn.Vars)[static_cast<std::size_t>(fn.XIndex)].Value, storedX);
    // Other variables are still read from the table.
    auto withA = MakeFunction("X+A", "1", "0", "0");
    const int a = FindVar(withA.Vars, "A");
    ASSERT_GT(a, 0);
    SetVar(engine, withA.Vars, a, 10.0);
    EXPECT_EQ(FValue(engine, withA, 0, 2), 12.0);
}

TEST_F(SamplingTest, FValueReturnsTheSubstituteOfAFailedEvaluation) {
    test::FakePrompter prompter;
    engine.setPrompter(&prompter);
    auto fn = MakeFunction("LN(X)", "1/X", "0", "0");
    EXPECT_EQ(FValue(engine, fn, 0, -3), -3.0);  // LN's substitute is its argument
    EXPECT_FALSE(engine.ValidResult);
    EXPECT_EQ(FValue(engine, fn, 1, 0), 0.0);  // the division's substitute
    EXPECT_EQ(prompter.texts(test::FakePrompter::Kind::Question).size(), 2u);
}

TEST_F(SamplingTest, FValueOfAMissingDerivativeIsTheInvalidExpressionValue) {
    FunctionState fn;  // all four lists nil
    EXPECT_EQ(FValue(engine, fn, 2, 1), 1000000.0);
    EXPECT_FALSE(engine.ValidResult);
}

struct RootCase {
    const char* name;
    const char* f;
    double a, b, h, eps;
    bool found;
    double root;
    double tolerance;  // 0: the root must be exactly `root`
};
void PrintTo(const RootCase& c, std::ostream* os) { *os << c.name; }

class FindRootTest : public SamplingTest, public ::testing::WithParamInterface<RootCase> {};

TEST_P(FindRootTest, FindsOrMisses) {
    const RootCase& c = GetParam();
    auto fn = MakeFunction(c.f, "0", "0", "0");
    const auto settings = Interval(-100, 100, 1, c.eps);
    const std::optional<double> r = FindRoot(engine, fn, settings, 0, c.a, c.b, c.h);
    ASSERT_EQ(r.has_value(), c.found);
    if (!r) return;
    if (c.tolerance == 0)
        EXPECT_EQ(*r, c.root);
    else
        EXPECT_NEAR(*r, c.root, c.tolerance);
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Cases, FindRootTest,
    ::testing::Values(
        // A stretch shorter than Epsilon is a zero, whatever the function.
        RootCase{"EqualEnds", "1", 3, 3, 1, 1e-8, true, 3, 0},
        RootCase{"EndsCloserThanEpsilon", "1", 1, 1 + 5e-9, 1, 1e-8, true, 1 + 2.5e-9, 1e-15},
        RootCase{"StartWithinEpsilon", "X+3", -3, 10, 1, 1e-8, true, -3, 0},
        RootCase{"SampleOnTheZero", "X*X-4", -10, 10, 1, 1e-7, true, -2, 0},
        RootCase{"RefinementLandsOnHalf", "X-0.5", 0, 3, 1, 1e-7, true, 0.5, 0},
        RootCase{"RefinedSquareRootOfTwo", "X*X-2", 0, 3, 1, 1e-7, true, std::sqrt(2.0), 1e-7},
        RootCase{"TouchingZeroBetweenSamples", "(X-0.5)*(X-0.5)", -5, 5, 1, 1e-7, false, 0, 0},
        RootCase{"DownwardFindsTheZeroNearestTheStart", "X*X-4", 5, -5, -1, 1e-7, true, 2, 0},
        // f changes sign through a pole or a jump, or its evaluation fails on a sample: no
        // zero there, and the scan goes on to the zeros behind it.
        RootCase{"PoleBetweenSamples", "1/X", -0.5, 100, 1, 1e-8, false, 0, 0},
        RootCase{"PoleThenZero", "1/X-1", -0.5, 100, 1, 1e-8, true, 1, 1e-8},
        RootCase{"SampleOnThePole", "1/X", -1, 1, 1, 1e-8, false, 0, 0},
        RootCase{"JumpBetweenSamples", "INT(X)-0.5", 0.2, 2, 1, 1e-8, false, 0, 0},
        RootCase{"TangentPole", "TAN(X)", 1, 3.5, 1, 1e-8, true, 3.14159265358979, 1e-8},
        // Next to a sample where f is undefined the change of sign is the edge of the domain.
        RootCase{"DomainEdge", "SQRT(2-X*X)", -3, 0, 1, 1e-8, true, -std::sqrt(2.0), 1e-8},
        // The samples pass the end without landing on it: the end is the last sample.
        RootCase{"ZeroAtTheEnd", "X-2.5", 0, 2.5, 1, 1e-8, true, 2.5, 0},
        RootCase{"SignChangeBeforeTheEnd", "X-2.25", 0, 2.5, 1, 1e-8, true, 2.25, 1e-8},
        RootCase{"DownwardZeroAtTheEnd", "X+2.5", 0, -2.5, -1, 1e-8, true, -2.5, 0},
        // The refinement's additions overshoot 2.0001: its end point still decides.
        RootCase{"RefinementOvershootsItsEnd", "X*X-4", -1.9999, 100, 1, 1e-7, true, 2, 1e-7},
        // At 10^-20 the refinement runs into the resolution of the doubles and still ends.
        RootCase{"FinestPrecision", "X*X-2", 0, 3, 1, 1e-20, true, std::sqrt(2.0), 1e-15},
        RootCase{"JumpAtFinestPrecision", "SIGN(X-0.3)", 0, 1, 1, 1e-20, true, 0.3, 1e-15},
        // Calls that could never end are ended as not found.
        RootCase{"ZeroStep", "X*X-4", -10, 10, 0, 1e-8, false, 0, 0},
        RootCase{"StepAwayFromTheEnd", "X*X-4", -10, 10, -1, 1e-8, false, 0, 0},
        RootCase{"StartBeyondTheEnd", "0", 101, 100, 1, 1e-8, false, 0, 0},
        RootCase{"StepTooSmallToMoveX", "X*X-4", -100, 100, 1e-300, 1e-8, false, 0, 0},
        RootCase{"StepNotANumber", "X*X-4", -10, 10, kNaN, 1e-8, false, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SamplingTest, FindRootSearchesTheRequestedOrder) {
    auto fn = MakeFunction("X*X*X-3*X", "3*X*X-3", "6*X", "6");
    const auto settings = Interval(-100, 100, 1, 1e-8);
    EXPECT_EQ(FindRoot(engine, fn, settings, 1, -10, 10, 1), -1.0);
    EXPECT_EQ(FindRoot(engine, fn, settings, 2, -10, 10, 1), 0.0);
    EXPECT_EQ(FindRoot(engine, fn, settings, 3, -10, 10, 1), std::nullopt);
}

struct PointsCase {
    const char* name;
    int k;
    const char* g;  // f^(k)
    AnalysisSettings settings;
    std::vector<double> at;
    std::vector<PointKind> kinds;
    std::vector<GUndefined> undefined = {};
    const char* next = "0";  // f^(k+1), which locates a touching point
};
void PrintTo(const PointsCase& c, std::ostream* os) { *os << c.name; }

class FindPointsTest : public SamplingTest, public ::testing::WithParamInterface<PointsCase> {};

TEST_P(FindPointsTest, FindsWhatTheTextbookFinds) {
    const PointsCase& c = GetParam();
    const char* texts[4] = {"0", "0", "0", "0"};
    texts[c.k] = c.g;
    if (c.k < 3) texts[c.k + 1] = c.next;
    auto fn = MakeFunction(texts[0], texts[1], texts[2], texts[3]);
    const GPoints found = FindPoints(engine, fn, c.settings, c.k, c.settings.XFrom, c.settings.XTo);
    ASSERT_EQ(found.points.size(), c.at.size());
    for (std::size_t i = 0; i < c.at.size(); ++i) {
        EXPECT_NEAR(found.points[i].x, c.at[i], 1e-8) << i;
        EXPECT_EQ(found.points[i].kind, c.kinds[i]) << i;
    }
    ASSERT_EQ(found.undefined.size(), c.undefined.size());
    for (std::size_t i = 0; i < c.undefined.size(); ++i) {
        EXPECT_EQ(found.undefined[i].from, c.undefined[i].from);
        EXPECT_EQ(found.undefined[i].to, c.undefined[i].to);
    }
}

using enum PointKind;

INSTANTIATE_TEST_SUITE_P(
    Cases, FindPointsTest,
    ::testing::Values(
        PointsCase{"ZerosOnSamples", 0, "X*X-4", Interval(-10, 10, 1, 1e-8), {-2, 2}, {Zero, Zero}},
        PointsCase{"SignChangeBetweenSamples", 0, "X*X-2", Interval(-10, 10, 1, 1e-8), {-std::sqrt(2.0), std::sqrt(2.0)},
                   {SignChange, SignChange}},
        // Between samples the double zeros show only as minima of |f|.
        PointsCase{"TouchingZeros", 0, "(X^2-2)^2", Interval(-3, 3, 0.1, 1e-8), {-std::sqrt(2.0), std::sqrt(2.0)},
                   {Touching, Touching}, {}, "4*X*(X^2-2)"},
        // Two exact zeros one step apart with f non-zero between: two zeros, not one stretch.
        PointsCase{"NeighbouringExactZeros", 0, "X^3-X^2", Interval(-100, 100, 1, 1e-8), {0, 1}, {Zero, Zero}},
        PointsCase{"FlatTailsUnderflowing", 0, "EXP(-X*X)", Interval(-100, 100, 1, 1e-8), {}, {}},
        PointsCase{"ZeroEverywhere", 0, "0", Interval(-100, 100, 1, 1e-8), {-100}, {Zero}},
        // The sample 0 fails: no sign, and no point across it.
        PointsCase{"PoleIsNoPoint", 0, "1/X", Interval(-5, 5, 0.1, 1e-8), {}, {}, {{0, 0}}},
        PointsCase{"TripleZeroAtItsSignChange", 0, "X^5-5*X^3", Interval(-3, 3, 0.1, 1e-8),
                   {-std::sqrt(5.0), 0, std::sqrt(5.0)}, {SignChange, Zero, SignChange}},
        // A derivative undefined at some samples: no sign there, and where it is undefined.
        PointsCase{"UndefinedSamples", 1, "LN(X)", Interval(-1, 2, 0.5, 1e-8), {1}, {Zero}, {{-1, 0}}},
        PointsCase{"NoStepNoScan", 0, "X", Interval(-5, 5, 0, 1e-8), {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SamplingTest, FindRootOfADerivativeKeepsFailedSamplesAndPoles) {
    // Only f itself tells poles from zeros; the derivatives divide their intervals there.
    auto fn = MakeFunction("LN(ABS(X))", "1/X", "0", "0");
    const auto settings = Interval(-100, 100, 1, 1e-8);
    EXPECT_EQ(FindRoot(engine, fn, settings, 1, -1, 1, 1), 0.0);  // the failed sample 0
    const std::optional<double> pole = FindRoot(engine, fn, settings, 1, -0.5, 1, 1);
    ASSERT_TRUE(pole);
    EXPECT_NEAR(*pole, 0.0, 1e-8);  // the pole between
}

TEST_F(SamplingTest, FindRootEndsWithANonPositiveEpsilon) {
    // The options never hand over such a precision; the search must end all the same.
    auto fn = MakeFunction("X*X-2", "0", "0", "0");
    for (double eps : {0.0, -1.0}) {
        const std::optional<double> r = FindRoot(engine, fn, Interval(-100, 100, 1, eps), 0, 0, 3, 1);
        ASSERT_TRUE(r) << eps;
        EXPECT_NEAR(*r, std::sqrt(2.0), 1e-15) << eps;
    }
}

}  // namespace
}  // namespace fg
