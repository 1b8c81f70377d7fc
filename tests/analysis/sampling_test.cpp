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

struct NextRootCase {
    const char* name;
    int k;
    const char* g;  // f^(k)
    double r, restart, b, h, eps;
    bool found;
    double root;
    double tolerance;  // 0: the root must be exactly `root`
};
void PrintTo(const NextRootCase& c, std::ostream* os) { *os << c.name; }

class FindNextRootTest : public SamplingTest, public ::testing::WithParamInterface<NextRootCase> {};

TEST_P(FindNextRootTest, FindsTheNextZeroBehindAFlatStretch) {
    const NextRootCase& c = GetParam();
    const char* texts[4] = {"0", "0", "0", "0"};
    texts[c.k] = c.g;
    auto fn = MakeFunction(texts[0], texts[1], texts[2], texts[3]);
    const std::optional<double> r = FindNextRoot(engine, fn, Interval(-100, 100, c.h, c.eps), c.k, c.r, c.restart, c.b, c.h);
    ASSERT_EQ(r.has_value(), c.found);
    if (!r) return;
    if (c.tolerance == 0)
        EXPECT_EQ(*r, c.root);
    else
        EXPECT_NEAR(*r, c.root, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FindNextRootTest,
    ::testing::Values(
        // Clear of zero at the restart: the plain search from r + restart.
        NextRootCase{"PlainRestart", 0, "X*X-4", -2, 1e-5, 100, 1, 1e-8, true, 2, 1e-8},
        // The double zero's flat stretch ends within the step; the simple zero 1 follows.
        NextRootCase{"ShortStretchThenZero", 0, "X^3-X^2", 0, 1e-5, 100, 1, 1e-8, true, 1, 1e-8},
        NextRootCase{"ShortStretchThenNothing", 0, "X*X*X", 0, 1e-4, 100, 1, 1e-7, false, 0, 0},
        // The search goes on on the grid r + restart + i * h, which meets the next double zero.
        NextRootCase{"DoubleZeroOnTheGrid", 0, "(X^2-1)^2", -1, 1e-5, 2, 0.1, 1e-8, true, 1.00001, 1e-9},
        // Flat for whole steps: the grid is walked to where f leaves Epsilon.
        NextRootCase{"FlatWholeSteps", 0, "EXP(-X*X)", -100, 1e-5, 100, 1, 1e-8, true, 5.00001, 1e-9},
        NextRootCase{"FlatToTheEnd", 0, "0", -100, 1e-5, 100, 1, 1e-8, false, 0, 0},
        NextRootCase{"FlatDerivativeToTheEnd", 1, "0", -100, 1, 100, 1, 1e-8, false, 0, 0},
        // A neighbouring zero one step on is found at once.
        NextRootCase{"NeighbourOneStepOn", 1, "4*X^3-4*X", -1, 1, 100, 1, 1e-8, true, 0, 0},
        // The flat stretch ends within the step just before the end: the end is looked at.
        NextRootCase{"ZeroAtTheEndAfterAShortStretch", 0, "X^2*(X-0.5)", 0, 1e-5, 0.5, 1, 1e-8, true, 0.5, 0},
        NextRootCase{"RestartBeyondTheEnd", 0, "X-5", 4.99999, 1e-4, 5, 1, 1e-8, false, 0, 0}),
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
