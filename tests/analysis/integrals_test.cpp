// The four integrals: integrands, Simpson's estimate and the box that "Berechnen" shows.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "analysis/integrals.h"
#include "formula/enginecontext.h"
#include "function_fixture.h"
#include "platform/fpfault.h"
#include "platform/numtext.h"

namespace fg {
namespace {

using test::MakeFunction;

// Each box text is one of these prefixes followed by numbers. "\r" starts the next line in the
// box, so the estimate is followed by the relative error, or the error prefix is followed by the
// last estimate.
const std::string kIntegral = "Integral:              I = ";
const std::string kError = "\rRelativer Fehler:     dI = ";
const std::string kTooMany = "Maximale Anzahl von Iterationen ueberschritten!\rIntegral ungefaehr:     I = ";

class IntegralsTest : public ::testing::Test {
protected:
    // Every call under test is handed this engine to evaluate the function's expressions.
    EngineContext engine;
};

// With f = X+1 and f' = 1 at x = 2: the area integrand is f = 3, volume is pi*f^2 = 9*pi, surface
// is 2*pi*f*sqrt(1+f'^2) = 6*pi*sqrt(2), and arc length is sqrt(1+1). Pi enters at ten digits.
TEST_F(IntegralsTest, IntegrandOfEachKind) {
    auto fn = MakeFunction("X+1", "1", "0", "0");
    // The root is taken in long double and then rounded, so the expected value is the correctly
    // rounded sqrt(2).
    const double root2 = static_cast<double>(std::sqrt(2.0L));
    EXPECT_EQ(Integrand(engine, fn, IntegralKind::Area, 2), 3.0);
    EXPECT_DOUBLE_EQ(Integrand(engine, fn, IntegralKind::Volume, 2), 9 * 3.141592654);
    EXPECT_DOUBLE_EQ(Integrand(engine, fn, IntegralKind::Surface, 2), 3 * 6.283185308 * root2);
    EXPECT_DOUBLE_EQ(Integrand(engine, fn, IntegralKind::ArcLength, 2), root2);
}

TEST_F(IntegralsTest, SurfaceTakesTheSignOfF) {
    auto fn = MakeFunction("-2", "0", "0", "0");
    // The surface integrand is not made absolute: f = -2 gives -2 * 2*pi, whatever x is.
    EXPECT_DOUBLE_EQ(Integrand(engine, fn, IntegralKind::Surface, 7), -2 * 6.283185308);
}

TEST_F(IntegralsTest, SimpsonIsExactForCubics) {
    auto fn = MakeFunction("X*X*X-X*X", "0", "0", "0");
    // The integral of x^3 - x^2 from -1 to 2 is 15/4 - 3 = 0.75.
    for (int n : {1, 2, 8, 512}) EXPECT_NEAR(SimpsonEstimate(engine, fn, n, IntegralKind::Area, -1, 2), 0.75, 1e-13) << n;
}

// One information-box case: the name labels the test, f and f1 are the function and its
// derivative, and text is the whole expected box.
struct InformationCase {
    const char* name;
    const char* f;
    const char* f1;
    IntegralKind kind;
    double a, b;
    std::string text;
};
// Makes failure output name the case instead of dumping its bytes.
void PrintTo(const InformationCase& c, std::ostream* os) { *os << c.name; }

class ComputeIntegralTable : public IntegralsTest, public ::testing::WithParamInterface<InformationCase> {};

TEST_P(ComputeIntegralTable, InformationBox) {
    const InformationCase& c = GetParam();
    auto fn = MakeFunction(c.f, c.f1, "0", "0");
    // The tolerance is 0.001 and numbers are written with a decimal comma.
    const IntegralResult result = ComputeIntegral(engine, fn, c.kind, c.a, c.b, 0.001, ',');
    EXPECT_EQ(result.box, IntegralResult::Box::Information);
    EXPECT_EQ(result.text, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComputeIntegralTable,
    ::testing::Values(
        InformationCase{"AreaUnderParabola", "X*X", "2*X", IntegralKind::Area, -5, 5, kIntegral + "83,3333333333333" + kError + "0"},
        InformationCase{"VolumeOfTheUnitCylinder", "1", "0", IntegralKind::Volume, 0, 1, kIntegral + "3,141592654" + kError + "0"},
        InformationCase{"SurfaceOfTheUnitCylinder", "1", "0", IntegralKind::Surface, 0, 1, kIntegral + "6,283185308" + kError + "0"},
        InformationCase{"ArcOfTheDiagonal", "X", "1", IntegralKind::ArcLength, 0, 3, kIntegral + "4,24264068711929" + kError + "0"},
        // Estimates of exactly zero: the absolute difference is the error.
        InformationCase{"OddFunctionOverSymmetricBounds", "X", "1", IntegralKind::Area, -5, 5, kIntegral + "0" + kError + "0"},
        InformationCase{"EqualBounds", "X*X", "2*X", IntegralKind::Area, 2, 2, kIntegral + "0" + kError + "0"}),
    [](const auto& info) { return std::string(info.param.name); });

// A tolerance of 0 cannot be met by the slowly converging square root. The box reports the
// estimate from 512 double intervals, written to 15 significant digits, and it lies near the exact
// 2/3.
TEST_F(IntegralsTest, ErrorBoxWhenTheLastEstimateMissesTheTolerance) {
    auto fn = MakeFunction("SQRT(X)", "0.5/SQRT(X)", "0", "0");
    const IntegralResult result = ComputeIntegral(engine, fn, IntegralKind::Area, 0, 1, 0, ',');
    EXPECT_EQ(result.box, IntegralResult::Box::Error);
    ASSERT_EQ(result.text.substr(0, kTooMany.size()), kTooMany);
    double value = 0;
    ASSERT_TRUE(TextToDouble(result.text.substr(kTooMany.size()), ',', value)) << result.text;
    EXPECT_EQ(result.text.substr(kTooMany.size()), FormatGeneral(SimpsonEstimate(engine, fn, 512, IntegralKind::Area, 0, 1), 15, ','));
    EXPECT_NEAR(value, 2.0 / 3.0, 1e-4);
}

TEST_F(IntegralsTest, ToleranceMetAtTheLastDoublingCountsAsConverged) {
    // The square root converges slowly, so only the comparison of 512 with 256 double
    // intervals meets a tolerance chosen between the last two errors.
    auto fn = MakeFunction("SQRT(X)", "0.5/SQRT(X)", "0", "0");
    // Relative change between n and n/2 double intervals: |(now - before) / now|. It is worked in
    // long double and then rounded, so it matches the error the box reports.
    auto relative = [&](int n) {
        const double now = SimpsonEstimate(engine, fn, n, IntegralKind::Area, 0, 1);
        const double before = SimpsonEstimate(engine, fn, n / 2, IntegralKind::Area, 0, 1);
        return static_cast<double>(std::fabs((static_cast<long double>(now) - before) / now));
    };
    const double d256 = relative(256);
    const double d512 = relative(512);
    // Without a strict drop, the midpoint tolerance would not lie between the two errors.
    ASSERT_GT(d256, d512);
    // A tolerance equal to d512 still passes, so the comparison includes equality. In both cases
    // dI is the last error d512, not the tolerance.
    for (double tolerance : {d512, (d256 + d512) / 2}) {
        const IntegralResult result = ComputeIntegral(engine, fn, IntegralKind::Area, 0, 1, tolerance, ',');
        EXPECT_EQ(result.box, IntegralResult::Box::Information) << tolerance;
        EXPECT_EQ(result.text, kIntegral + FormatGeneral(SimpsonEstimate(engine, fn, 512, IntegralKind::Area, 0, 1), 15, ',') +
                                   kError + FormatGeneral(d512, 15, ','));
    }
    // Just below it the error box comes.
    const IntegralResult missed = ComputeIntegral(engine, fn, IntegralKind::Area, 0, 1, std::nextafter(d512, 0.0), ',');
    // One representable step below d512, the last error no longer meets the tolerance.
    EXPECT_EQ(missed.box, IntegralResult::Box::Error);
}

// 1E200 squared by the volume integrand overflows a double. ComputeIntegral throws a
// FloatingPointFault of kind Overflow instead of returning a box.
TEST_F(IntegralsTest, OverflowInTheIntegrandIsAFault) {
    auto fn = MakeFunction("1E200", "0", "0", "0");
    try {
        ComputeIntegral(engine, fn, IntegralKind::Volume, 0, 1, 0.001, ',');
        FAIL() << "no fault";
    } catch (const FloatingPointFault& fault) {
        EXPECT_EQ(fault.kind(), FloatingPointFault::Kind::Overflow);
    }
}

TEST_F(IntegralsTest, UsesTheSeparatorHandedIn) {
    auto fn = MakeFunction("1", "0", "0", "0");
    // The integral of 1 over 0..2.5 is exact, so the only difference is the '.' separator.
    EXPECT_EQ(ComputeIntegral(engine, fn, IntegralKind::Area, 0, 2.5, 0.001, '.').text, kIntegral + "2.5" + kError + "0");
}

}  // namespace
}  // namespace fg
