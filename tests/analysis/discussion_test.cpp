// The curve discussion of the school functions, section by section, as a textbook writes it,
// and the estimates of the limits at the ends that it rests on.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "analysis/analyses.h"
#include "analysis/discussion.h"
#include "analysis_support.h"
#include "fake_prompter.h"
#include "formula/enginecontext.h"

namespace fg {
namespace {

using test::Defaults;
using test::Entered;
using test::Interval;
using test::Texts;

// One expected section of a discussion: the test finds it in the result by its heading and
// compares its lines as a whole, so any missing or extra line fails.
struct Section {
    const char* heading;
    Texts lines;
};

// A case names the formula, its settings (the start-up ones unless an Interval is given) and only
// the sections worth checking; headings left out of the list are not looked at.
struct Case {
    const char* f;
    AnalysisSettings settings = Defaults();
    std::vector<Section> sections;  // only these are compared, each whole
};
// gtest prints a parameter through this overload; printing only the formula keeps failure messages
// readable instead of dumping the struct's bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.f; }

// Builds the test's name from the formula: each character that is not a letter or digit becomes
// '_', and the index is appended so two formulas that map to the same letters stay apart, e.g.
// "X^3-3*X" at index 0 gives "X_3_3_X_0". The cast to unsigned char keeps isalnum defined for any
// char value.
std::string TestName(const ::testing::TestParamInfo<Case>& info) {
    std::string name;
    for (const char* c = info.param.f; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name + "_" + std::to_string(info.index);
}

// The analyses must run before Discuss, which reads their results; both use one fresh context with
// no prompter, so any failed evaluation shows nothing.
Discussion DiscussionOf(const std::string& formula, const AnalysisSettings& settings) {
    const FunctionState state = Entered(formula);
    EngineContext engine;
    const AnalysisResults results = RunAnalyses(engine, state, settings, ',');
    return Discuss(engine, state, settings, results, ',');
}

// Lines shared by several cases. kPolynomialEnds fits an odd degree with a positive leading
// coefficient, so X^3-3*X and X^3 both use it.
const Texts kNoAsymptote = {"keine Asymptoten"};
const Texts kNoExtremum = {"keine Extrempunkte"};
const Texts kNoInflection = {"keine Wendepunkte"};
const Texts kPolynomialEnds = {"f(x) → -∞ für x → -∞", "f(x) → ∞ für x → ∞"};

// Numbers use ',' as the decimal separator and are printed to as many decimals as Epsilon has: at
// 1e-8, √3 = 1.7320508075688772 shows as "1,73205081". Where a case gives an Interval, the domain
// line shows that interval instead of [-100; 100].
const Case kCases[] = {
    {"X^3-3*X",
     Defaults(),
     {{"Definitionsbereich", {"D = [-100; 100]"}},
      {"Symmetrie", {"Die Funktion ist punktsymmetrisch zum Ursprung"}},
      {"Verhalten an den Rändern", kPolynomialEnds},
      {"Asymptoten", kNoAsymptote},
      {"Schnittpunkte mit den Achsen",
       {"N₁(-1,73205081 | 0) einfach", "N₂(0 | 0) einfach", "N₃(1,73205081 | 0) einfach", "S_y(0 | 0)"}},
      {"Extrempunkte", {"Hochpunkt H(-1 | 2)", "Tiefpunkt T(1 | -2)"}},
      {"Wendepunkte", {"Wendepunkt W(0 | 0), Wendetangente: y = -3·x"}}}},
    {"(X+1)/(X-2)",
     Defaults(),
     {{"Definitionsbereich", {"D = [-100; 100] \\ {2}"}},
      {"Verhalten an den Rändern",
       {"f(x) → 1 für x → ±∞", "f(x) → -∞ für x → 2⁻, f(x) → ∞ für x → 2⁺: Pol mit Vorzeichenwechsel"}},
      {"Asymptoten", {"senkrecht: x = 2", "waagerecht: y = 1"}},
      {"Schnittpunkte mit den Achsen", {"N(-1 | 0) einfach", "S_y(0 | -0,5)"}},
      {"Extrempunkte", kNoExtremum},
      {"Wendepunkte", kNoInflection}}},
    {"X^2/(X-1)",
     Defaults(),
     {{"Definitionsbereich", {"D = [-100; 100] \\ {1}"}},
      {"Verhalten an den Rändern",
       {"f(x) → -∞ für x → -∞", "f(x) → ∞ für x → ∞",
        "f(x) → -∞ für x → 1⁻, f(x) → ∞ für x → 1⁺: Pol mit Vorzeichenwechsel"}},
      {"Asymptoten", {"senkrecht: x = 1", "schief: y = x + 1"}},
      {"Schnittpunkte mit den Achsen", {"N(0 | 0) doppelt", "S_y(0 | 0)"}},
      {"Extrempunkte", {"Hochpunkt H(0 | 0)", "Tiefpunkt T(2 | 4)"}},
      {"Wendepunkte", kNoInflection}}},
    {"(X^2-4)/(X^2-1)",
     Defaults(),
     {{"Definitionsbereich", {"D = [-100; 100] \\ {-1; 1}"}},
      {"Symmetrie", {"Die Funktion ist achsensymmetrisch zur y-Achse"}},
      {"Verhalten an den Rändern",
       {"f(x) → 1 für x → ±∞", "f(x) → -∞ für x → -1⁻, f(x) → ∞ für x → -1⁺: Pol mit Vorzeichenwechsel",
        "f(x) → ∞ für x → 1⁻, f(x) → -∞ für x → 1⁺: Pol mit Vorzeichenwechsel"}},
      {"Asymptoten", {"senkrecht: x = -1", "senkrecht: x = 1", "waagerecht: y = 1"}},
      {"Schnittpunkte mit den Achsen", {"N₁(-2 | 0) einfach", "N₂(2 | 0) einfach", "S_y(0 | 4)"}},
      {"Extrempunkte", {"Tiefpunkt T(0 | 4)"}},
      {"Wendepunkte", kNoInflection}}},
    {"X*EXP(-X)",
     Interval(-1, 25, 0.1, 1e-8),
     {{"Definitionsbereich", {"D = [-1; 25]"}},
      {"Verhalten an den Rändern", {"f(x) → -∞ für x → -∞", "f(x) → 0 für x → ∞"}},
      {"Asymptoten", {"waagerecht: y = 0 für x → ∞"}},
      {"Schnittpunkte mit den Achsen", {"N(0 | 0) einfach", "S_y(0 | 0)"}},
      {"Extrempunkte", {"Hochpunkt H(1 | 0,36787944)"}},
      {"Wendepunkte", {"Wendepunkt W(2 | 0,27067057), Wendetangente: y = -0,13533528·x + 0,54134113"}}}},
    {"(X^2-1)*EXP(X)",
     Interval(-6, 3, 0.1, 1e-8),
     {{"Verhalten an den Rändern", {"f(x) → 0 für x → -∞", "f(x) → ∞ für x → ∞"}},
      {"Asymptoten", {"waagerecht: y = 0 für x → -∞"}},
      {"Schnittpunkte mit den Achsen", {"N₁(-1 | 0) einfach", "N₂(1 | 0) einfach", "S_y(0 | -1)"}},
      {"Extrempunkte", {"Hochpunkt H(-2,41421356 | 0,43184317)", "Tiefpunkt T(0,41421356 | -1,25355956)"}},
      {"Wendepunkte",
       {"Wendepunkt W₁(-3,73205081 | 0,30954878), Wendetangente: y = 0,13083071·x + 0,79781564",
        "Wendepunkt W₂(-0,26794919 | -0,71002595), Wendetangente: y = -1,11995962·x - 1,01011822"}}}},
    {"LN(X)",
     Defaults(),
     {{"Definitionsbereich", {"D = ]0; 100]", "f ist für x ≤ 0 nicht definiert"}},
      {"Verhalten an den Rändern",
       {"für x → -∞: f ist dort nicht definiert", "f(x) → ∞ für x → ∞",
        "f(x) → -∞ für x → 0⁺: Rand des Definitionsbereichs"}},
      {"Asymptoten", {"senkrecht: x = 0"}},
      {"Schnittpunkte mit den Achsen",
       {"N(1 | 0) einfach", "kein Schnittpunkt mit der y-Achse: f ist bei 0 nicht definiert"}},
      {"Extrempunkte", kNoExtremum},
      {"Wendepunkte", kNoInflection}}},
    {"X*LN(X)",
     Interval(-1, 3, 0.1, 1e-8),
     {{"Definitionsbereich", {"D = ]0; 3]", "f ist für x ≤ 0 nicht definiert"}},
      {"Verhalten an den Rändern", {"für x → -∞: f ist dort nicht definiert", "f(x) → ∞ für x → ∞"}},
      {"Asymptoten", kNoAsymptote},
      {"Schnittpunkte mit den Achsen",
       {"N(1 | 0) einfach", "kein Schnittpunkt mit der y-Achse: f ist bei 0 nicht definiert"}},
      {"Extrempunkte", {"Tiefpunkt T(0,36787944 | -0,36787944)"}},
      {"Wendepunkte", kNoInflection}}},
    {"SQRT(4-X^2)",
     Defaults(),
     {{"Definitionsbereich",
       {"D = [-2; 2]", "f ist für x < -2 nicht definiert", "f ist für x > 2 nicht definiert"}},
      {"Verhalten an den Rändern", {"für x → ±∞: f ist dort nicht definiert"}},
      {"Asymptoten", kNoAsymptote},
      {"Schnittpunkte mit den Achsen",
       {"N₁(-2 | 0) am Rand des Definitionsbereichs", "N₂(2 | 0) am Rand des Definitionsbereichs", "S_y(0 | 2)"}},
      {"Extrempunkte", {"Hochpunkt H(0 | 2)"}},
      {"Wendepunkte", kNoInflection}}},
    {"SIN(X)+COS(X)",
     Interval(0, 7, 0.1, 1e-8),
     {{"Definitionsbereich", {"D = [0; 7]"}},
      {"Verhalten an den Rändern", {"für x → ±∞: kein Grenzwert"}},
      {"Asymptoten", kNoAsymptote},
      {"Schnittpunkte mit den Achsen", {"N₁(2,35619449 | 0) einfach", "N₂(5,49778714 | 0) einfach", "S_y(0 | 1)"}},
      {"Extrempunkte", {"Hochpunkt H(0,78539816 | 1,41421356)", "Tiefpunkt T(3,92699082 | -1,41421356)"}},
      {"Wendepunkte",
       {"Wendepunkt W₁(2,35619449 | 0), Wendetangente: y = -1,41421356·x + 3,3321622",
        "Wendepunkt W₂(5,49778714 | 0), Wendetangente: y = 1,41421356·x - 7,77504514"}}}},
    {"EXP(-X*X)",
     Interval(-5, 5, 0.1, 1e-8),
     {{"Symmetrie", {"Die Funktion ist achsensymmetrisch zur y-Achse"}},
      {"Verhalten an den Rändern", {"f(x) → 0 für x → ±∞"}},
      {"Asymptoten", {"waagerecht: y = 0"}},
      {"Schnittpunkte mit den Achsen", {"keine Nullstellen", "S_y(0 | 1)"}},
      {"Extrempunkte", {"Hochpunkt H(0 | 1)"}},
      {"Wendepunkte",
       {"Wendepunkt W₁(-0,70710678 | 0,60653066), Wendetangente: y = 0,85776388·x + 1,21306132",
        "Wendepunkt W₂(0,70710678 | 0,60653066), Wendetangente: y = -0,85776388·x + 1,21306132"}}}},
    {"3",
     Defaults(),
     {{"Verhalten an den Rändern", {"f(x) → 3 für x → ±∞"}},
      {"Asymptoten", {"waagerecht: y = 3"}},
      {"Schnittpunkte mit den Achsen", {"keine Nullstellen", "S_y(0 | 3)"}},
      {"Extrempunkte", kNoExtremum},
      {"Wendepunkte", kNoInflection}}},
    {"X^4-2*X^2",
     Defaults(),
     {{"Schnittpunkte mit den Achsen",
       {"N₁(-1,41421356 | 0) einfach", "N₂(0 | 0) doppelt", "N₃(1,41421356 | 0) einfach", "S_y(0 | 0)"}},
      {"Extrempunkte", {"Tiefpunkt T₁(-1 | -1)", "Hochpunkt H(0 | 0)", "Tiefpunkt T₂(1 | -1)"}},
      {"Wendepunkte",
       {"Wendepunkt W₁(-0,57735027 | -0,55555556), Wendetangente: y = 1,53960072·x + 0,33333333",
        "Wendepunkt W₂(0,57735027 | -0,55555556), Wendetangente: y = -1,53960072·x + 0,33333333"}}}},
    {"X^3",
     Defaults(),
     {{"Verhalten an den Rändern", kPolynomialEnds},
      {"Schnittpunkte mit den Achsen", {"N(0 | 0) dreifach", "S_y(0 | 0)"}},
      {"Extrempunkte", kNoExtremum},
      {"Wendepunkte", {"Sattelpunkt S(0 | 0), Wendetangente: y = 0"}}}},
    {"(X-1)^2*(X+2)",
     Defaults(),
     {{"Schnittpunkte mit den Achsen", {"N₁(-2 | 0) einfach", "N₂(1 | 0) doppelt", "S_y(0 | 2)"}},
      {"Extrempunkte", {"Hochpunkt H(-1 | 4)", "Tiefpunkt T(1 | 0)"}},
      {"Wendepunkte", {"Wendepunkt W(0 | 2), Wendetangente: y = -3·x + 2"}}}},
    {"0*X",
     Interval(-5, 5, 0.5, 1e-8),
     {{"Verhalten an den Rändern", {"f(x) → 0 für x → ±∞"}},
      {"Asymptoten", {"waagerecht: y = 0"}},
      {"Schnittpunkte mit den Achsen", {"N(-5 | 0) (f ist dort konstant 0)", "S_y(0 | 0)"}},
      {"Extrempunkte", kNoExtremum},
      {"Wendepunkte", kNoInflection}}},
    {"X^4",
     Defaults(),
     {{"Schnittpunkte mit den Achsen", {"N(0 | 0) mindestens vierfach", "S_y(0 | 0)"}},
      {"Extrempunkte", {"Tiefpunkt T(0 | 0)"}},
      {"Wendepunkte", kNoInflection}}},
};

// An empty fixture: it only gives the parametrised test its Case parameter.
class SchoolFunction : public ::testing::TestWithParam<Case> {};

// ASSERT_NE stops the case on a missing heading, because the next line dereferences s.
TEST_P(SchoolFunction, ReadsLikeTheTextbook) {
    const Case& c = GetParam();
    const Discussion d = DiscussionOf(c.f, c.settings);
    for (const Section& expected : c.sections) {
        const DiscussionSection* s = d.section(expected.heading);
        ASSERT_NE(s, nullptr) << expected.heading;
        EXPECT_EQ(s->lines, expected.lines) << expected.heading;
    }
}

// Each instance is named by TestName, so a failure points at its formula.
INSTANTIATE_TEST_SUITE_P(Discussion, SchoolFunction, ::testing::ValuesIn(kCases), TestName);

// For three formulas, the discussion has exactly as many sections as DiscussionHeadings, in that
// order, and none is empty; a section with nothing to find still says so, e.g. "keine Asymptoten".
TEST(Discussion, HasEverySectionInTheTextbooksOrder) {
    for (const char* f : {"X^3-3*X", "LN(X)", "1/X"}) {
        const Discussion d = DiscussionOf(f, Defaults());
        ASSERT_EQ(d.sections.size(), std::size(DiscussionHeadings)) << f;
        for (std::size_t i = 0; i < d.sections.size(); ++i) {
            EXPECT_EQ(d.sections[i].heading, DiscussionHeadings[i]) << f;
            EXPECT_FALSE(d.sections[i].lines.empty()) << f << ": " << DiscussionHeadings[i];
        }
    }
}

// The analyses run in a separate quiet context. Discuss then gets a context with a prompter and
// ValidResult set to true, and must show no box and leave ValidResult true.
TEST(Discussion, AsksNoQuestionAndLeavesTheResultValid) {
    // LN(X) at -10^18 and beyond its edge: the user asked for none of these evaluations.
    const FunctionState state = Entered("LN(X)");
    EngineContext quiet;
    const AnalysisResults results = RunAnalyses(quiet, state, Defaults(), ',');
    test::FakePrompter prompter;
    EngineContext engine(&prompter);
    engine.ValidResult = true;
    Discuss(engine, state, Defaults(), results, ',');
    EXPECT_TRUE(prompter.boxes.empty());
    EXPECT_TRUE(engine.ValidResult);
}

// Epsilon 1e-3 means three decimals, so the first zero, -√3, is printed as "-1,732".
TEST(Discussion, PositionsFollowThePrecision) {
    AnalysisSettings coarse = Defaults();
    coarse.Epsilon = 1e-3;
    const Discussion d = DiscussionOf("X^3-3*X", coarse);
    EXPECT_EQ(d.section("Schnittpunkte mit den Achsen")->lines.front(), "N₁(-1,732 | 0) einfach");
}

// The sections are built by hand, with the third member left empty. The plain text puts each
// heading on its own line, indents every line by two spaces and puts a blank line between
// sections. The code-page form turns arrows, ∞, superscripts, subscripts, ≤ and ∪ into ASCII but
// keeps the umlauts of "für" and "Rändern".
TEST(Discussion, PlainTextAndItsCodePageLetters) {
    Discussion d;
    d.sections.push_back({"Asymptoten", {"senkrecht: x = 2"}, {}});
    d.sections.push_back({"Verhalten an den Rändern", {"f(x) → -∞ für x → 2⁻, N₁ ≤ ∪"}, {}});
    const std::string text = DiscussionText(d);
    EXPECT_EQ(text, "Asymptoten\n  senkrecht: x = 2\n\nVerhalten an den Rändern\n  f(x) → -∞ für x → 2⁻, N₁ ≤ ∪\n");
    EXPECT_EQ(DiscussionTextForCodePage(text),
              "Asymptoten\n  senkrecht: x = 2\n\nVerhalten an den Rändern\n  f(x) -> -unendlich für x -> 2-, N1 <= u\n");
}

// Values that round to zero print as "0" with no minus sign (-3e-9 at 8 decimals), and trailing
// zeros are dropped ("-0,5", "100"). The exact halves 0.125 at 2 decimals and 2.5 at 0 decimals
// both go to the even digit, giving "0,12" and "2". PrecisionDecimals gives n for 10^-n.
TEST(Discussion, RoundedNumbers) {
    struct Row {
        double value;
        int decimals;
        const char* text;
    };
    const Row rows[] = {{-3.00000286195479e-9, 8, "0"},   {-1e-20, 8, "0"},        {1.7320508075688772, 8, "1,73205081"},
                        {1.7320508075688772, 3, "1,732"}, {-0.5, 8, "-0,5"},       {100, 8, "100"},
                        {0.125, 2, "0,12"},               {2.5, 0, "2"},           {123456.789, 1, "123456,8"}};
    for (const Row& r : rows) EXPECT_EQ(RoundedNumber(r.value, r.decimals, ','), r.text) << r.value;
    EXPECT_EQ(PrecisionDecimals(1e-8), 8);
    EXPECT_EQ(PrecisionDecimals(1e-1), 1);
    EXPECT_EQ(PrecisionDecimals(1e-20), 20);
}

// The limit at the ends: overflow, oscillation, slow convergence, f undefined far out.
struct LimitCase {
    // The formula, whose limit is taken at the end chosen by direction.
    const char* f;
    // +1 estimates the limit for x → ∞ and -1 for x → -∞, as PrintTo shows.
    int direction;
    // The kind of limit the estimate must report.
    EndLimit::Kind kind;
    // Only compared when kind is Value; 0 by default.
    double value = 0.0;  // for Kind::Value, to the precision 10^-8
};
// Names both the formula and the direction, since a formula can appear once per end.
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.f << (c.direction > 0 ? " to +inf" : " to -inf"); }

// An empty fixture that only carries the LimitCase parameter.
class EndLimits : public ::testing::TestWithParam<LimitCase> {};

// The kinds are compared as ints, so a failure prints their numbers. The value is checked within
// 1e-8, the precision passed to EstimateEndLimit, and only for Kind::Value.
TEST_P(EndLimits, AreEstimatedAtGrowingScales) {
    // Each case is entered into a fresh state and estimated in a fresh context with no prompter.
    const LimitCase& c = GetParam();
    const FunctionState state = Entered(c.f);
    EngineContext engine;
    const EndLimit l = EstimateEndLimit(engine, state, c.direction, 1e-8);
    EXPECT_EQ(static_cast<int>(l.kind), static_cast<int>(c.kind));
    if (c.kind == EndLimit::Kind::Value) {
        EXPECT_NEAR(l.value, c.value, 1e-8);
    }
}

using K = EndLimit::Kind;
// The comments name what each case exercises. ARCTAN(X) tends to -π/2 ≈ -1.5707963268 for x → -∞,
// and (X+1)/(X-2) tends to 1 at either end.
INSTANTIATE_TEST_SUITE_P(Discussion, EndLimits,
                         ::testing::Values(LimitCase{"EXP(X)", 1, K::PlusInfinity},            // overflow
                                           LimitCase{"-EXP(X)", 1, K::MinusInfinity},          // overflow, negative
                                           LimitCase{"X*EXP(-X)", -1, K::MinusInfinity},       // overflow after growth
                                           LimitCase{"EXP(X)", -1, K::Value, 0.0},             // underflow
                                           LimitCase{"SIN(X)", 1, K::None},                    // oscillates
                                           LimitCase{"X*SIN(X)", -1, K::None},                 // oscillates, grows
                                           LimitCase{"LN(X)/X", 1, K::Value, 0.0},             // slow convergence
                                           LimitCase{"LN(X)", 1, K::PlusInfinity},             // slow growth
                                           LimitCase{"ARCTAN(X)", -1, K::Value, -1.5707963268},
                                           LimitCase{"(X+1)/(X-2)", -1, K::Value, 1.0},
                                           LimitCase{"SQRT(4-X^2)", 1, K::Undefined},          // undefined far out
                                           LimitCase{"LN(X)", -1, K::Undefined},
                                           LimitCase{"X^3", -1, K::MinusInfinity}));

// mb holds the slope m and offset b of the expected asymptote y = m·x + b, or nullopt where none
// should be found.
struct ObliqueCase {
    const char* f;
    int direction;
    std::optional<std::pair<double, double>> mb;
};
void PrintTo(const ObliqueCase& c, std::ostream* os) { *os << c.f; }

// An empty fixture that only carries the ObliqueCase parameter.
class Oblique : public ::testing::TestWithParam<ObliqueCase> {};

// The slope is compared exactly, so it must come out as a whole number. The offset only has to
// match within 10^-decimals, and the estimate must claim at least 4 decimals. For example,
// X^2/(X-1) = x + 1 + 1/(x-1) gives m = 1 and b = 1 at both ends.
TEST_P(Oblique, AsymptoteOnlyWhereSlopeAndOffsetSettle) {
    const ObliqueCase& c = GetParam();
    const FunctionState state = Entered(c.f);
    EngineContext engine;
    // The end is picked by direction, and 1e-8 is the precision.
    const std::optional<ObliqueAsymptote> a = EstimateObliqueAsymptote(engine, state, c.direction, 1e-8);
    ASSERT_EQ(a.has_value(), c.mb.has_value());
    if (!a) return;
    EXPECT_EQ(a->m, c.mb->first);
    EXPECT_NEAR(a->b, c.mb->second, std::pow(10.0, -a->decimals));
    EXPECT_GE(a->decimals, 4);
}

// (2X^2+3X)/(X+1) = 2x + 1 - 1/(x+1) gives (2, 1), and X^3/(X^2+1) = x - x/(x^2+1) gives (1, 0).
// In the other four cases something fails to settle: for X^2 the slope grows, for SQRT(X) the
// slope tends to 0 but the offset √x grows, for X+SIN(X) the offset oscillates, and EXP(X) grows
// too fast for any line.
INSTANTIATE_TEST_SUITE_P(Discussion, Oblique,
                         ::testing::Values(ObliqueCase{"X^2/(X-1)", 1, std::pair{1.0, 1.0}},
                                           ObliqueCase{"X^2/(X-1)", -1, std::pair{1.0, 1.0}},
                                           ObliqueCase{"(2*X^2+3*X)/(X+1)", 1, std::pair{2.0, 1.0}},
                                           ObliqueCase{"X^3/(X^2+1)", -1, std::pair{1.0, 0.0}},
                                           ObliqueCase{"X^2", 1, std::nullopt},
                                           ObliqueCase{"SQRT(X)", 1, std::nullopt},
                                           ObliqueCase{"X+SIN(X)", 1, std::nullopt},
                                           ObliqueCase{"EXP(X)", 1, std::nullopt}));

}  // namespace
}  // namespace fg
