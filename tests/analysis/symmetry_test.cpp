// The symmetry sentence, judged at the twenty pairs of points ±1 .. ±20.
#include <gtest/gtest.h>

#include <ostream>

#include "analysis/analyses.h"
#include "analysis_support.h"
#include "fake_prompter.h"
#include "formula/enginecontext.h"
#include "function_fixture.h"

namespace fg {
namespace {

using test::Interval;
using test::MakeFunction;

const char* const kAxial = "Die Funktion ist achsensymmetrisch zur y-Achse";
const char* const kPoint = "Die Funktion ist punktsymmetrisch zum Ursprung";
const char* const kNone = "Die Funktion ist nicht symmetrisch";

struct SymmetryCase {
    const char* name;
    const char* f;
    double eps;
    const char* sentence;
};
void PrintTo(const SymmetryCase& c, std::ostream* os) { *os << c.name; }

class SymmetryTable : public ::testing::TestWithParam<SymmetryCase> {
protected:
    EngineContext engine;
};

TEST_P(SymmetryTable, Sentence) {
    const SymmetryCase& c = GetParam();
    auto fn = MakeFunction(c.f, "0", "0", "0");
    EXPECT_EQ(Symmetry(engine, fn, Interval(-100, 100, 1, c.eps)), c.sentence);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SymmetryTable,
    ::testing::Values(
        SymmetryCase{"EvenParabola", "X*X", 1e-8, kAxial},
        SymmetryCase{"OddCubic", "X*X*X-X", 1e-8, kPoint},
        SymmetryCase{"ShiftedLine", "X+1", 1e-8, kNone},
        // Both tests hold for the zero function; the axial sentence wins.
        SymmetryCase{"ZeroFunction", "0", 1e-8, kAxial},
        // Only the integers are compared, where this sine stays below 10^-8.
        SymmetryCase{"SineOfPiXAtSevenDigits", "SIN(PI*X)", 1e-7, kAxial},
        // Odd at every integer but differs in between: still called symmetric.
        SymmetryCase{"OddOnlyAtIntegers", "X+SIN(PI*X)*SIN(PI*X)*0.5", 1e-7, kPoint},
        // Even up to 20, then not: only ±1 .. ±20 are looked at.
        SymmetryCase{"EvenOnlyUpToTwenty", "ABS(X)+ABS(X-20.5)+X-20.5", 1e-8, kAxial},
        // A fractional power has no real value at negative x; no mirrored branch is invented.
        SymmetryCase{"PowerPi", "X^PI", 1e-8, kNone},
        SymmetryCase{"PowerOneHalf", "X^0.5", 1e-8, kNone},
        SymmetryCase{"ExpOfRoot", "(0.5^0.5)*EXP(X^0.5)", 1e-8, kNone},
        SymmetryCase{"WholeNegativePower", "X^(-2)", 1e-8, kAxial},
        // Compared only where f is defined at x and at -x: X*SQRT(4-X^2) at 1 and 2.
        SymmetryCase{"OddWhereDefined", "X*SQRT(4-X^2)", 1e-8, kPoint},
        SymmetryCase{"EvenWhereDefined", "SQRT(4-X^2)", 1e-8, kAxial},
        SymmetryCase{"NoPairDefined", "SQRT(-X^2)", 1e-8, kNone},
        SymmetryCase{"PoleAtTheOrigin", "1/X", 1e-8, kPoint}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SymmetryErrors, FailedEvaluationsAreReportedOnceAndNeverCompared) {
    EngineContext engine;
    test::FakePrompter prompter;
    engine.setPrompter(&prompter);
    // LN(-x) fails at every test point: no pair to compare, so no symmetry, and each failed
    // point is reported once.
    auto fn = MakeFunction("LN(X)", "1/X", "0", "0");
    EXPECT_EQ(Symmetry(engine, fn, Interval(-100, 100, 1, 1e-8)), kNone);
    EXPECT_EQ(prompter.texts(test::FakePrompter::Kind::Question).size(), 20u);
}

}  // namespace
}  // namespace fg
