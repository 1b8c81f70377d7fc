// Curve discussions as a school textbook has them: zeros, extrema with their kind and
// inflection points of the classic exam functions, against their exact values. The
// derivatives are the program's own (the formula cycle of "Eingeben"), so the grids are those
// the main window and the report show.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <numbers>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/analyses.h"
#include "analysis_support.h"
#include "derive/formulacycle.h"
#include "formula/enginecontext.h"
#include "platform/numtext.h"

namespace fg {
namespace {

using test::Defaults;
using test::Interval;
using test::Row;
using test::Texts;

// -5..5 at step 0,1 with the program's precision 10^-8.
AnalysisSettings School() { return Interval(-5, 5, 0.1, 1e-8); }
// The logarithms on their domain.
AnalysisSettings Positive() { return Interval(0.1, 10, 0.1, 1e-8); }

// The points of the monotony or curvature grid, and its row 2 left to right: the words of
// the intervals and the kinds of the points between them (not checked when left empty).
struct Points {
    std::vector<double> at;
    Texts words;
};

struct Cells {
    Texts row0;
    Texts row2;
};

struct Discussion {
    const char* f;
    AnalysisSettings settings = School();
    std::vector<double> zeros = {};  // none: "Keine Nullstelle gefunden!"
    // Off where a zero touches the axis between two samples of the search: such a zero is
    // found only on a sample.
    bool checkZeros = true;
    // Not given for functions with poles: their tables state the intervals across the pole.
    std::optional<Points> monotony = std::nullopt;
    std::optional<Points> curvature = std::nullopt;
    // Where the tables have edges or poles: rows 0 and 2 of the monotony and curvature grids
    // as they are shown, label column left out.
    std::optional<Cells> monotonyCells = std::nullopt;
    std::optional<Cells> curvatureCells = std::nullopt;
};
void PrintTo(const Discussion& d, std::ostream* os) { *os << d.f; }

// The formula in letters and digits, numbered so that equal texts stay apart.
std::string TestName(const ::testing::TestParamInfo<Discussion>& info) {
    std::string name;
    for (const char* c = info.param.f; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name + "_" + std::to_string(info.index);
}

std::string Joined(const Texts& texts) {
    std::string out;
    for (const auto& t : texts) out += "[" + t + "]";
    return out;
}

double Number(std::string text) {
    if (text.size() >= 2 && text.front() == '{' && text.back() == '}') text = text.substr(1, text.size() - 2);
    double value = 0;
    if (!TextToDouble(text, ',', value)) ADD_FAILURE() << "not a number: " << text;
    return value;
}

// A simple zero is located to within Epsilon; a zero that touches the axis is found by the
// first sample within Epsilon of it, which the search restarted 0,00001 behind the zero
// before places up to that far from it.
constexpr double kZeroTolerance = 2e-5;

void ExpectZeros(const TextGrid& grid, const std::vector<double>& zeros) {
    const Texts row = Row(grid, 0);
    if (zeros.empty()) {
        EXPECT_EQ(row, Texts{"Keine Nullstelle gefunden!"});
        return;
    }
    ASSERT_EQ(row.size(), zeros.size()) << Joined(row);
    for (std::size_t i = 0; i < zeros.size(); ++i)
        EXPECT_NEAR(Number(row[i]), zeros[i], kZeroTolerance) << "zero " << i << " of " << Joined(row);
}

// Points carry four significant digits.
void ExpectPoints(const TextGrid& grid, const Points& expected, const char* table) {
    SCOPED_TRACE(table);
    const Texts row0 = Row(grid, 0);
    const Texts row2 = Row(grid, 2);
    ASSERT_EQ(row0.size(), 2 * expected.at.size() + 2) << Joined(row0);
    for (std::size_t i = 0; i < expected.at.size(); ++i) {
        const double x = expected.at[i];
        EXPECT_NEAR(Number(row0[2 + 2 * i]), x, 6e-4 * std::fabs(x) + kZeroTolerance) << "point " << i << " of "
                                                                                     << Joined(row0);
    }
    if (!expected.words.empty()) {
        EXPECT_EQ(Texts(row2.begin() + 1, row2.end()), expected.words) << Joined(row0);
    }
}

void ExpectCells(const TextGrid& grid, const Cells& expected, const char* table) {
    SCOPED_TRACE(table);
    const Texts row0 = Row(grid, 0);
    const Texts row2 = Row(grid, 2);
    EXPECT_EQ(Texts(row0.begin() + 1, row0.end()), expected.row0);
    EXPECT_EQ(Texts(row2.begin() + 1, row2.end()), expected.row2) << Joined(row0);
}

class Textbook : public ::testing::TestWithParam<Discussion> {
protected:
    EngineContext engine;
};

TEST_P(Textbook, Discussion) {
    const Discussion& d = GetParam();
    FunctionState state = test::Entered(d.f);
    // The questions of failed evaluations would have no one to answer them.
    engine.ShowErrors = false;
    const AnalysisResults results = RunAnalyses(engine, state, d.settings, ',');
    if (d.checkZeros) ExpectZeros(results.zeros, d.zeros);
    if (d.monotony) ExpectPoints(results.monotony, *d.monotony, "monotony");
    if (d.curvature) ExpectPoints(results.curvature, *d.curvature, "curvature");
    if (d.monotonyCells) ExpectCells(results.monotony, *d.monotonyCells, "monotony");
    if (d.curvatureCells) ExpectCells(results.curvature, *d.curvatureCells, "curvature");
}

using std::numbers::e;
using std::numbers::pi;
const double r2 = std::sqrt(2.0);
const double r3 = std::sqrt(3.0);

const Texts kFallRiseLow = {"fällt", "wTTIP", "steigt"};
const Texts kRiseHighFall = {"steigt", "wTHOP", "fällt"};
const Texts kHighThenLow = {"steigt", "wTHOP", "fällt", "wTTIP", "steigt"};
const Texts kLowHighLow = {"fällt", "wTTIP", "steigt", "wTHOP", "fällt", "wTTIP", "steigt"};
const Texts kRightLeft = {"rechts", "WEP", "links"};
const Texts kLeftRight = {"links", "WEP", "rechts"};
const Texts kLeftRightLeft = {"links", "WEP", "rechts", "WEP", "links"};
const Texts kRightLeftRight = {"rechts", "WEP", "links", "WEP", "rechts"};
const Texts kRightLeftRightLeft = {"rechts", "WEP", "links", "WEP", "rechts", "WEP", "links"};

INSTANTIATE_TEST_SUITE_P(
    Polynomials, Textbook,
    ::testing::Values(
        Discussion{.f = "X^2-4", .zeros = {-2, 2}, .monotony = Points{{0}, kFallRiseLow},
                   .curvature = Points{{}, {"links"}}},
        Discussion{.f = "-X^2+4*X-3", .zeros = {1, 3}, .monotony = Points{{2}, kRiseHighFall},
                   .curvature = Points{{}, {"rechts"}}},
        // The word of the interval is read in its middle, not just left of the low point,
        // which is located only to within Epsilon / |f''|.
        Discussion{.f = "X^2/10-X/3", .zeros = {0, 10.0 / 3}, .monotony = Points{{5.0 / 3}, kFallRiseLow},
                   .curvature = Points{{}, {"links"}}},
        Discussion{.f = "X^3-3*X", .zeros = {-r3, 0, r3}, .monotony = Points{{-1, 1}, kHighThenLow},
                   .curvature = Points{{0}, kRightLeft}},
        Discussion{.f = "X^3+X", .zeros = {0}, .monotony = Points{{}, {"steigt"}},
                   .curvature = Points{{0}, kRightLeft}},
        Discussion{.f = "X^3", .zeros = {0}, .monotony = Points{{0}, {"steigt", "wTTEP", "steigt"}},
                   .curvature = Points{{0}, kRightLeft}},
        Discussion{.f = "X^4", .zeros = {0}, .monotony = Points{{0}, kFallRiseLow},
                   .curvature = Points{{}, {"links"}}},
        // f''' vanishes too, but f'' changes sign: an inflection point all the same.
        Discussion{.f = "X^5", .zeros = {0}, .monotony = Points{{0}, {"steigt", "wTTEP", "steigt"}},
                   .curvature = Points{{0}, kRightLeft}},
        // Neighbouring extrema: each is judged by its own neighbourhood.
        Discussion{.f = "(X^2-1)^2", .zeros = {-1, 1}, .monotony = Points{{-1, 0, 1}, kLowHighLow},
                   .curvature = Points{{-1 / r3, 1 / r3}, kLeftRightLeft}},
        // The double zero 0 of these two lies between the samples of the search restarted
        // behind -sqrt(2) (-sqrt(8)).
        Discussion{.f = "X^4-2*X^2", .checkZeros = false, .monotony = Points{{-1, 0, 1}, kLowHighLow},
                   .curvature = Points{{-1 / r3, 1 / r3}, kLeftRightLeft}},
        Discussion{.f = "0.25*X^4-2*X^2", .checkZeros = false, .monotony = Points{{-2, 0, 2}, kLowHighLow},
                   .curvature = Points{{-2 / r3, 2 / r3}, kLeftRightLeft}},
        // A double zero and a simple one close behind it.
        Discussion{.f = "X^3-X^2", .zeros = {0, 1}, .monotony = Points{{0, 2.0 / 3}, kHighThenLow},
                   .curvature = Points{{1.0 / 3}, kRightLeft}},
        Discussion{.f = "X^2*(X-0.5)", .zeros = {0, 0.5}, .monotony = Points{{0, 1.0 / 3}, kHighThenLow},
                   .curvature = Points{{1.0 / 6}, kRightLeft}},
        Discussion{.f = "X*(X^2-1)^2", .zeros = {-1, 0, 1},
                   .monotony = Points{{-1, -1 / std::sqrt(5.0), 1 / std::sqrt(5.0), 1},
                                      {"steigt", "wTHOP", "fällt", "wTTIP", "steigt", "wTHOP", "fällt", "wTTIP",
                                       "steigt"}},
                   .curvature = Points{{-std::sqrt(0.6), 0, std::sqrt(0.6)}, kRightLeftRightLeft}},
        // A terrace point beside a high point.
        Discussion{.f = "0.2*X^5-X^4+X^3", .zeros = {0, 2.5 - std::sqrt(1.25), 2.5 + std::sqrt(1.25)},
                   .monotony = Points{{0, 1, 3}, {"steigt", "wTTEP", "steigt", "wTHOP", "fällt", "wTTIP", "steigt"}},
                   .curvature = Points{{0, (3 - r3) / 2, (3 + r3) / 2}, kRightLeftRightLeft}},
        Discussion{.f = "X^3-6*X^2+9*X", .zeros = {0, 3}, .monotony = Points{{1, 3}, kHighThenLow},
                   .curvature = Points{{2}, kRightLeft}},
        Discussion{.f = "X^3-3*X^2+4", .zeros = {-1, 2}, .monotony = Points{{0, 2}, kHighThenLow},
                   .curvature = Points{{1}, kRightLeft}},
        // f'' touches zero at the low point: no change of curvature, no point.
        Discussion{.f = "X^4-4*X^3+6*X^2-4*X+1", .zeros = {1}, .monotony = Points{{1}, kFallRiseLow},
                   .curvature = Points{{}, {"links"}}}),
    TestName);

INSTANTIATE_TEST_SUITE_P(
    ExponentialAndLogarithm, Textbook,
    ::testing::Values(
        Discussion{.f = "EXP(X)", .zeros = {}, .monotony = Points{{}, {"steigt"}},
                   .curvature = Points{{}, {"links"}}},
        Discussion{.f = "2^X", .zeros = {}, .monotony = Points{{}, {"steigt"}}, .curvature = Points{{}, {"links"}}},
        Discussion{.f = "X*EXP(X)", .zeros = {0}, .monotony = Points{{-1}, kFallRiseLow},
                   .curvature = Points{{-2}, kRightLeft}},
        Discussion{.f = "X*EXP(-X)", .zeros = {0}, .monotony = Points{{1}, kRiseHighFall},
                   .curvature = Points{{2}, kRightLeft}},
        Discussion{.f = "X^2*EXP(-X)", .zeros = {0},
                   .monotony = Points{{0, 2}, {"fällt", "wTTIP", "steigt", "wTHOP", "fällt"}},
                   .curvature = Points{{2 - r2, 2 + r2}, kLeftRightLeft}},
        Discussion{.f = "(X-1)*EXP(X)", .zeros = {1}, .monotony = Points{{0}, kFallRiseLow},
                   .curvature = Points{{-1}, kRightLeft}},
        Discussion{.f = "EXP(X)-X", .zeros = {}, .monotony = Points{{0}, kFallRiseLow},
                   .curvature = Points{{}, {"links"}}},
        // At 10^-8 the bell's tails count as zero (e^-25 is 1,4E-11); at 10^-12 they do not.
        Discussion{.f = "EXP(-X*X)", .settings = Interval(-5, 5, 0.1, 1e-12), .zeros = {},
                   .monotony = Points{{0}, kRiseHighFall}, .curvature = Points{{-1 / r2, 1 / r2}, kLeftRightLeft}},
        Discussion{.f = "TANH(X/2)", .zeros = {0}, .monotony = Points{{}, {"steigt"}},
                   .curvature = Points{{0}, kLeftRight}},
        Discussion{.f = "10/(1+EXP(-X))", .zeros = {}, .monotony = Points{{}, {"steigt"}},
                   .curvature = Points{{0}, kLeftRight}},
        // The word before the high point is read in the middle of its interval.
        Discussion{.f = "LN(X)/X", .settings = Positive(), .zeros = {1}, .monotony = Points{{e}, kRiseHighFall},
                   .curvature = Points{{std::exp(1.5)}, kRightLeft}},
        Discussion{.f = "X*LN(X)", .settings = Positive(), .zeros = {1}, .monotony = Points{{1 / e}, kFallRiseLow},
                   .curvature = Points{{}, {"links"}}},
        Discussion{.f = "LN(X)^2", .settings = Positive(), .zeros = {1}, .monotony = Points{{1}, kFallRiseLow},
                   .curvature = Points{{e}, kLeftRight}},
        Discussion{.f = "X^2*LN(X)", .settings = Positive(), .zeros = {1},
                   .monotony = Points{{std::exp(-0.5)}, kFallRiseLow},
                   .curvature = Points{{std::exp(-1.5)}, kRightLeft}},
        Discussion{.f = "LN(X)-X", .settings = Positive(), .zeros = {}, .monotony = Points{{1}, kRiseHighFall},
                   .curvature = Points{{}, {"rechts"}}},
        Discussion{.f = "LN(X^2+1)", .zeros = {0}, .monotony = Points{{0}, kFallRiseLow},
                   .curvature = Points{{-1, 1}, kRightLeftRight}}),
    TestName);

INSTANTIATE_TEST_SUITE_P(
    Trigonometric, Textbook,
    ::testing::Values(
        Discussion{.f = "SIN(X)", .zeros = {-pi, 0, pi},
                   .monotony = Points{{-3 * pi / 2, -pi / 2, pi / 2, 3 * pi / 2},
                                      {"steigt", "wTHOP", "fällt", "wTTIP", "steigt", "wTHOP", "fällt", "wTTIP",
                                       "steigt"}},
                   .curvature = Points{{-pi, 0, pi}, kRightLeftRightLeft}},
        Discussion{.f = "COS(X)", .zeros = {-3 * pi / 2, -pi / 2, pi / 2, 3 * pi / 2},
                   .monotony = Points{{-pi, 0, pi}, kLowHighLow},
                   .curvature = Points{{-3 * pi / 2, -pi / 2, pi / 2, 3 * pi / 2},
                                       {"rechts", "WEP", "links", "WEP", "rechts", "WEP", "links", "WEP", "rechts"}}},
        Discussion{.f = "SIN(X)+COS(X)", .zeros = {-5 * pi / 4, -pi / 4, 3 * pi / 4},
                   .monotony = Points{{-3 * pi / 4, pi / 4, 5 * pi / 4}, kLowHighLow},
                   .curvature = Points{{-5 * pi / 4, -pi / 4, 3 * pi / 4}, kRightLeftRightLeft}},
        Discussion{.f = "SIN(2*X)", .zeros = {-3 * pi / 2, -pi, -pi / 2, 0, pi / 2, pi, 3 * pi / 2},
                   .monotony = Points{{-5 * pi / 4, -3 * pi / 4, -pi / 4, pi / 4, 3 * pi / 4, 5 * pi / 4},
                                      {"fällt", "wTTIP", "steigt", "wTHOP", "fällt", "wTTIP", "steigt", "wTHOP",
                                       "fällt", "wTTIP", "steigt", "wTHOP", "fällt"}},
                   .curvature = Points{{-3 * pi / 2, -pi, -pi / 2, 0, pi / 2, pi, 3 * pi / 2},
                                       {"rechts", "WEP", "links", "WEP", "rechts", "WEP", "links", "WEP", "rechts",
                                        "WEP", "links", "WEP", "rechts", "WEP", "links"}}},
        // The poles at odd multiples of pi/2 are no zeros.
        Discussion{.f = "TAN(X)", .zeros = {-pi, 0, pi}}),
    TestName);

INSTANTIATE_TEST_SUITE_P(
    RationalAndRoots, Textbook,
    ::testing::Values(
        Discussion{.f = "1/(X^2+1)", .zeros = {}, .monotony = Points{{0}, kRiseHighFall},
                   .curvature = Points{{-1 / r3, 1 / r3}, kLeftRightLeft}},
        Discussion{.f = "X/(X^2+1)", .zeros = {0},
                   .monotony = Points{{-1, 1}, {"fällt", "wTTIP", "steigt", "wTHOP", "fällt"}},
                   .curvature = Points{{-r3, 0, r3}, kRightLeftRightLeft}},
        Discussion{.f = "(X^2-1)/(X^2+1)", .zeros = {-1, 1}, .monotony = Points{{0}, kFallRiseLow},
                   .curvature = Points{{-1 / r3, 1 / r3}, kRightLeftRight}},
        Discussion{.f = "SQRT(X^2+1)", .zeros = {}, .monotony = Points{{0}, kFallRiseLow},
                   .curvature = Points{{}, {"links"}}},
        // Poles are no zeros; the edges of the domain are.
        Discussion{.f = "1/X", .zeros = {}},
        Discussion{.f = "1/X^2", .zeros = {}},
        Discussion{.f = "(X+1)/(X-2)", .zeros = {-1}},
        Discussion{.f = "(X^2-4)/(X-1)", .zeros = {-2, 2}},
        Discussion{.f = "X^2/(X-1)", .zeros = {0}},
        Discussion{.f = "(X^2-1)/X", .zeros = {-1, 1}},
        Discussion{.f = "SQRT(4-X^2)", .zeros = {-2, 2}},
        Discussion{.f = "SQRT(X)", .zeros = {0}}),
    TestName);

// -pi/4 + k pi, the zeros of sin(x) + cos(x), from `from` to `to`.
std::vector<double> QuarterPiZeros(double from, double to) {
    std::vector<double> zeros;
    for (int k = -40; k <= 40; ++k) {
        const double x = -pi / 4 + k * pi;
        if (x >= from && x <= to) zeros.push_back(x);
    }
    return zeros;
}

// The program's start-up interval, -100..100 at step 1. Points closer together than the step
// width are not all found there (each search restarts one step behind the last point), so
// only what that rule lets the search see is checked.
INSTANTIATE_TEST_SUITE_P(
    AtTheDefaultSettings, Textbook,
    ::testing::Values(
        Discussion{.f = "X^3-X^2", .settings = Defaults(), .zeros = {0, 1},
                   .curvature = Points{{1.0 / 3}, kRightLeft}},
        Discussion{.f = "X^2*(X-0.5)", .settings = Defaults(), .zeros = {0, 0.5},
                   .curvature = Points{{1.0 / 6}, kRightLeft}},
        Discussion{.f = "X*(X^2-1)^2", .settings = Defaults(), .zeros = {-1, 0, 1}},
        Discussion{.f = "X^4-2*X^2", .settings = Defaults(), .checkZeros = false,
                   .monotony = Points{{-1, 0, 1}, kLowHighLow},
                   .curvature = Points{{-1 / r3, 1 / r3}, kLeftRightLeft}},
        Discussion{.f = "(X^2-1)^2", .settings = Defaults(), .zeros = {-1, 1},
                   .monotony = Points{{-1, 0, 1}, kLowHighLow},
                   .curvature = Points{{-1 / r3, 1 / r3}, kLeftRightLeft}},
        Discussion{.f = "0.2*X^5-X^4+X^3", .settings = Defaults(),
                   .zeros = {0, 2.5 - std::sqrt(1.25), 2.5 + std::sqrt(1.25)},
                   .monotony = Points{{0, 1, 3}, {"steigt", "wTTEP", "steigt", "wTHOP", "fällt", "wTTIP", "steigt"}}},
        // Undefined beyond -1 and 1: the words there are not the textbook's.
        Discussion{.f = "X*SQRT(1-X^2)", .settings = Defaults(), .zeros = {-1, 0, 1},
                   .curvature = Points{{-1, 0, 1}, {}}},
        // The last zero lies 0,25 before the end, behind a restarted search.
        Discussion{.f = "SIN(X)+COS(X)", .settings = Defaults(), .zeros = QuarterPiZeros(-100, 100)},
        Discussion{.f = "1/X", .settings = Defaults(), .zeros = {}},
        Discussion{.f = "X^2-4", .settings = Interval(-2, 2, 0.1, 1e-8), .zeros = {-2, 2},
                   .monotony = Points{{0}, kFallRiseLow}, .curvature = Points{{}, {"links"}}}),
    TestName);

// The teacher's examples on their school intervals at step 0,1: double zeros between samples
// and on them, flat tails, edges of roots and logarithms, poles at both ends.
AnalysisSettings On(double from, double to) { return Interval(from, to, 0.1, 1e-8); }

INSTANTIATE_TEST_SUITE_P(
    TouchingZerosTailsAndEdges, Textbook,
    ::testing::Values(
        // The double zero 0 lies on a sample, ±sqrt(2) between samples.
        Discussion{.f = "X^4-2*X^2", .settings = On(-3, 3), .zeros = {-r2, 0, r2},
                   .monotony = Points{{-1, 0, 1}, kLowHighLow},
                   .curvature = Points{{-1 / r3, 1 / r3}, kLeftRightLeft}},
        // Touching zeros are the low points.
        Discussion{.f = "(X^2-2)^2", .settings = On(-3, 3), .zeros = {-r2, r2},
                   .monotony = Points{{-r2, 0, r2}, kLowHighLow},
                   .curvature = Points{{-std::sqrt(2.0 / 3), std::sqrt(2.0 / 3)}, kLeftRightLeft}},
        Discussion{.f = "SQR(SIN(X))", .settings = On(-1, 7), .zeros = {0, pi, 2 * pi},
                   .monotony = Points{{0, pi / 2, pi, 3 * pi / 2, 2 * pi},
                                      {"fällt", "wTTIP", "steigt", "wTHOP", "fällt", "wTTIP", "steigt", "wTHOP",
                                       "fällt", "wTTIP", "steigt"}},
                   .curvature = Points{{-pi / 4, pi / 4, 3 * pi / 4, 5 * pi / 4, 7 * pi / 4},
                                       {"rechts", "WEP", "links", "WEP", "rechts", "WEP", "links", "WEP", "rechts",
                                        "WEP", "links"}}},
        // Zeros of order 3 and 4 on a sample and between samples.
        Discussion{.f = "(X-1)^3*(X+1)", .settings = On(-3, 3), .zeros = {-1, 1}},
        Discussion{.f = "(X-0.05)^4-1", .settings = On(-3, 3), .zeros = {0.05 - 1, 1.05},
                   .monotony = Points{{0.05}, kFallRiseLow}, .curvature = Points{{}, {"links"}}},
        Discussion{.f = "(X-0.05)^2*(X+2)", .settings = On(-3, 3), .zeros = {-2, 0.05}},
        Discussion{.f = "(X-0.05)^4", .settings = On(-3, 3), .zeros = {0.05}, .monotony = Points{{0.05}, kFallRiseLow}},
        // The triple zero is where f changes sign, not the first sample within Epsilon of 0.
        Discussion{.f = "X^5-5*X^3", .settings = On(-3, 3), .zeros = {-std::sqrt(5.0), 0, std::sqrt(5.0)}},
        // Terrace points: f' touches 0, on a sample and between samples.
        Discussion{.f = "X^3", .settings = On(-2, 2), .zeros = {0},
                   .monotony = Points{{0}, {"steigt", "wTTEP", "steigt"}}, .curvature = Points{{0}, kRightLeft}},
        Discussion{.f = "(X-0.05)^3", .settings = On(-2, 2), .zeros = {0.05},
                   .monotony = Points{{0.05}, {"steigt", "wTTEP", "steigt"}},
                   .curvature = Points{{0.05}, kRightLeft}},
        // f''' vanishes at the inflection point: it is one all the same.
        Discussion{.f = "X^5", .settings = On(-2, 2), .zeros = {0},
                   .monotony = Points{{0}, {"steigt", "wTTEP", "steigt"}}, .curvature = Points{{0}, kRightLeft}},
        // f'' touches 0 without a change of curvature: no point.
        Discussion{.f = "X^4", .settings = On(-2, 2), .zeros = {0}, .monotony = Points{{0}, kFallRiseLow},
                   .curvature = Points{{}, {"links"}}},
        // Flat tails are no zeros and hold no points.
        Discussion{.f = "EXP(-X*X)", .settings = On(-5, 5), .zeros = {}, .monotony = Points{{0}, kRiseHighFall},
                   .curvature = Points{{-1 / r2, 1 / r2}, kLeftRightLeft}},
        Discussion{.f = "EXP(-X*X)", .settings = Defaults(), .zeros = {}, .monotony = Points{{0}, kRiseHighFall},
                   .curvature = Points{{-1 / r2, 1 / r2}, kLeftRightLeft}},
        Discussion{.f = "X*EXP(-X)", .settings = On(-1, 25), .zeros = {0}, .monotony = Points{{1}, kRiseHighFall},
                   .curvature = Points{{2}, kRightLeft}},
        Discussion{.f = "EXP(X)", .settings = On(-30, 5), .zeros = {}, .monotony = Points{{}, {"steigt"}},
                   .curvature = Points{{}, {"links"}}},
        // f' does not exist at the ends of the domain: edges, not points.
        Discussion{.f = "SQRT(4-X^2)", .settings = On(-2, 2), .zeros = {-2, 2},
                   .monotonyCells = Cells{{"{-2}", "]-2;0[", "{0}", "]0;2[", "{2}"},
                                          {"Rand", "steigt", "wTHOP", "fällt", "Rand"}},
                   .curvatureCells = Cells{{"{-2}", "]-2;2[", "{2}"}, {"Rand", "rechts", "Rand"}}},
        Discussion{.f = "SQRT(4-X^2)", .settings = Defaults(), .zeros = {-2, 2},
                   .monotonyCells = Cells{{"]-100;-2[", "{-2}", "]-2;0[", "{0}", "]0;2[", "{2}", "]2;100["},
                                          {"", "Rand", "steigt", "wTHOP", "fällt", "Rand", ""}}},
        Discussion{.f = "ARCSIN(X)", .settings = Defaults(), .zeros = {0},
                   .monotonyCells = Cells{{"]-100;-1[", "{-1}", "]-1;1[", "{1}", "]1;100["},
                                          {"", "Rand", "steigt", "Rand", ""}}},
        // Poles at both ends, the one at XTo too.
        Discussion{.f = "LN(4-X^2)", .settings = On(-2, 2), .zeros = {-r3, r3},
                   .monotonyCells = Cells{{"{-2}", "]-2;0[", "{0}", "]0;2[", "{2}"},
                                          {"Pol", "steigt", "wTHOP", "fällt", "Pol"}}},
        Discussion{.f = "SQRT(X)*(X-3)", .settings = On(0, 5), .zeros = {0, 3},
                   .monotonyCells = Cells{{"{0}", "]0;1[", "{1}", "]1;5["}, {"Rand", "fällt", "wTTIP", "steigt"}}},
        // Undefined left of 0: an edge, not a gap; and 0 is no zero.
        Discussion{.f = "X^2*LN(X)", .settings = On(0, 3), .zeros = {1},
                   .monotonyCells = Cells{{"{0}", "]0;0,6065[", "{0,6065}", "]0,6065;3["},
                                          {"Rand", "fällt", "wTTIP", "steigt"}}},
        Discussion{.f = "X*LN(X)", .settings = Defaults(), .zeros = {1}},
        Discussion{.f = "X*LN(X)", .settings = On(0, 3), .zeros = {1}}),
    TestName);

}  // namespace
}  // namespace fg
