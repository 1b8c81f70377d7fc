/*
 * Tests the lenient whole-number reader and the OptionsFields model: its designed texts, the rules
 * that rewrite a field in view of its partner bound, conversion reports, change notices and the
 * group visibility tied to AutoZoom. setText runs a field's rule at once. enterText keeps the text
 * as typed, so TypedTextProblem and IsCompleteNumber can judge it before a later applyRule
 * rewrites it. Every test builds its own OptionsFields, so no state passes from one test to the
 * next.
 */
#include "settings/optionsfields.h"

#include <gtest/gtest.h>

#include <vector>

namespace fg {
namespace {

// The table pins down the reader's quirks: a minus survives only when the rest reads fully ("-8"
// gives -8, "-$10" gives -16, but "-5x" and "-1,5" lose it), reading stops at the first foreign
// character, "$" switches to hex up to the first non-hex letter ("$fg" gives 15), and a digit that
// would overflow int32 ends the number ("2147483648" keeps 214748364).
TEST(LenientWholeNumber, Readings) {
    struct Case {
        const char* text;
        std::int32_t expected;
    } cases[] = {
        {"", 0},          {"-", 0},         {"+", 0},          {"1,5", 1},       {"-1,5", 1},
        {"-5x", 5},       {"  12", 12},     {"12 ", 12},       {"+7", 7},        {"-8", -8},
        {"$ff", 255},     {"-$10", -16},    {"$", 0},          {"$fg", 15},      {"abc", 0},
        {"x5", 0},        {"-2147483648", -2147483647 - 1},    {"2147483647", 2147483647},
        {"2147483648", 214748364},          {"99999999999", 999999999},
    };
    // Streaming the quoted text makes a failing case name its input.
    for (const auto& c : cases) EXPECT_EQ(LenientWholeNumber(c.text), c.expected) << '"' << c.text << '"';
}

TEST(OptionsFields, DesignedState) {
    OptionsFields f;
    // Index order is Von, Bis, Genauigkeit, XMin, XMax, YMin, YMax, Schrittweite.
    const char* expected[] = {"-100", "100", "-8", "-10", "10", "-10", "10", "1"};
    for (OptionsField i : AllOptionsFields) EXPECT_EQ(f.text(i), expected[IndexOf(i)]) << IndexOf(i);
    for (OptionsCheck b : AllOptionsChecks) EXPECT_FALSE(f.checked(b));
    EXPECT_TRUE(f.manualWindowVisible());
    EXPECT_FALSE(f.centerOriginVisible());  // the manual window takes its room
}

// One typed text into one field, starting from a given state of the partner.
struct TypingCase {
    const char* name;
    // The partner goes in first through setText, so its own rule compares it with the designed
    // state before the typed text arrives.
    OptionsField partner;
    const char* partnerText;
    OptionsField field;
    const char* typed;
    const char* expected;        // the field afterwards
    const char* partnerAfter;    // the partner afterwards
};

class Typing : public ::testing::TestWithParam<TypingCase> {};

// Each case expects the partner unchanged, so the rule only ever rewrites the field that was
// typed.
TEST_P(Typing, RuleResult) {
    const auto& c = GetParam();
    OptionsFields f;
    f.setText(c.partner, c.partnerText);
    f.setText(c.field, c.typed);
    EXPECT_EQ(f.text(c.field), c.expected);
    EXPECT_EQ(f.text(c.partner), c.partnerAfter);
}

// Integer bounds give way by one ("11" against xmax 10 becomes 9, "1" against ymin 3 becomes 4)
// and are read leniently. Von and Bis take the partner's text itself ("7,5" becomes "5") and keep
// an equal text as typed ("5,0"). Any foreign character, a point included, turns them into 0,
// which is then compared ("x" against bis -5 gives -5). A letter in Schrittweite gives 0 and a
// negative step is left alone. Genauigkeit is clamped into -20..-1 and loses a leading zero.
const TypingCase kTypingCases[] = {
    {"xminAboveXmax", OptionsField::XMax, "10", OptionsField::XMin, "11", "9", "10"},
    {"xmaxBelowXmin", OptionsField::XMin, "-10", OptionsField::XMax, "-11", "-9", "-10"},
    {"xminEqualXmax", OptionsField::XMax, "10", OptionsField::XMin, "10", "10", "10"},
    {"yminAboveYmax", OptionsField::YMax, "3", OptionsField::YMin, "7", "2", "3"},
    {"ymaxBelowYmin", OptionsField::YMin, "3", OptionsField::YMax, "1", "4", "3"},
    {"yminDecimal", OptionsField::YMax, "10", OptionsField::YMin, "1,5", "1", "10"},
    {"xminLoneMinus", OptionsField::XMax, "10", OptionsField::XMin, "-", "0", "10"},
    {"xminHex", OptionsField::XMax, "100", OptionsField::XMin, "$1F", "31", "100"},
    {"vonAboveBis", OptionsField::Bis, "5", OptionsField::Von, "7,5", "5", "5"},
    {"bisBelowVon", OptionsField::Von, "-5", OptionsField::Bis, "-6", "-5", "-5"},
    {"vonEqualBis", OptionsField::Bis, "5", OptionsField::Von, "5,0", "5,0", "5"},
    {"vonLetterBecomesZero", OptionsField::Bis, "100", OptionsField::Von, "-1a", "0", "100"},
    {"vonLetterThenCompared", OptionsField::Bis, "-5", OptionsField::Von, "x", "-5", "-5"},
    {"vonPoint", OptionsField::Bis, "100", OptionsField::Von, "1.5", "0", "100"},
    {"stepLetter", OptionsField::Von, "-100", OptionsField::Schrittweite, "0,5a", "0", "-100"},
    {"stepNotTested", OptionsField::Von, "-100", OptionsField::Schrittweite, "-3", "-3", "-100"},
    {"precisionLow", OptionsField::Von, "-100", OptionsField::Genauigkeit, "-25", "-20", "-100"},
    {"precisionHigh", OptionsField::Von, "-100", OptionsField::Genauigkeit, "5", "-1", "-100"},
    {"precisionLetters", OptionsField::Von, "-100", OptionsField::Genauigkeit, "abc", "-1", "-100"},
    {"precisionLeadingZero", OptionsField::Von, "-100", OptionsField::Genauigkeit, "-08", "-8", "-100"},
};
// Test names come from each case's name, so the names must be unique and valid gtest identifiers.
INSTANTIATE_TEST_SUITE_P(Fields, Typing, ::testing::ValuesIn(kTypingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A text that is no number is kept and reported through onConversionError. Typing on to "-5"
// reports nothing, so exactly the two bad texts are counted.
TEST(OptionsFields, VonThatIsNoNumberIsReportedAndStays) {
    OptionsFields f;
    std::vector<std::string> errors;
    f.onConversionError = [&](const std::string& m) { errors.push_back(m); };
    f.setText(OptionsField::Von, "-");
    EXPECT_EQ(f.text(OptionsField::Von), "-");
    f.setText(OptionsField::Von, "-5");  // typing on: now a number, the rule compares quietly
    EXPECT_EQ(f.text(OptionsField::Von), "-5");
    f.setText(OptionsField::Bis, "1,,");
    EXPECT_EQ(f.text(OptionsField::Bis), "1,,");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "'-' ist kein gültiger Gleitkommawert");
    EXPECT_EQ(errors[1], "'1,,' ist kein gültiger Gleitkommawert");
}

// Setting the text a field already holds notifies nobody. A rule rewrite notifies a second time
// for the same field: once for "15", once for "9".
TEST(OptionsFields, SameTextRunsNothing) {
    OptionsFields f;
    std::vector<OptionsField> changes;
    f.onTextChanged = [&](OptionsField field) { changes.push_back(field); };
    f.setText(OptionsField::XMin, "-10");
    EXPECT_TRUE(changes.empty());
    f.setText(OptionsField::XMin, "15");  // typed, then rewritten to 9 by the rule
    EXPECT_EQ(changes, (std::vector<OptionsField>{OptionsField::XMin, OptionsField::XMin}));
    EXPECT_EQ(f.text(OptionsField::XMin), "9");
}

// CenterOrigin alone leaves both groups as designed. AutoZoom swaps them both ways, and turning it
// off keeps CenterOrigin checked.
TEST(OptionsFields, AutoZoomSwitchesTheGroups) {
    OptionsFields f;
    f.setChecked(OptionsCheck::CenterOrigin, true);  // the other boxes leave the visibility alone
    EXPECT_TRUE(f.manualWindowVisible());
    EXPECT_FALSE(f.centerOriginVisible());
    f.setChecked(OptionsCheck::AutoZoom, true);
    EXPECT_FALSE(f.manualWindowVisible());
    EXPECT_TRUE(f.centerOriginVisible());
    f.setChecked(OptionsCheck::AutoZoom, false);
    EXPECT_TRUE(f.manualWindowVisible());
    EXPECT_FALSE(f.centerOriginVisible());
    EXPECT_TRUE(f.checked(OptionsCheck::CenterOrigin));
}

}  // namespace
}  // namespace fg

namespace fg {
namespace {

// Whole-number fields accept a sign, leading zeros and hex within int32 range but refuse "-0".
// Decimal fields need a digit after the comma and refuse exponents and points. "-0" and "-0," are
// refused, while "-0,5" is complete.
TEST(OptionsFields, CompleteNumbersOfEachKind) {
    struct Case {
        OptionsField field;
        const char* text;
        bool complete;
    } cases[] = {
        {OptionsField::XMin, "-5", true},     {OptionsField::XMin, "-", false},     {OptionsField::XMin, "", false},
        {OptionsField::XMin, "-0", false},    {OptionsField::XMin, "0", true},      {OptionsField::XMin, "+05", true},
        {OptionsField::XMin, "$1F", true},    {OptionsField::XMin, "$", false},     {OptionsField::XMin, "1,5", false},
        {OptionsField::XMin, "2147483647", true}, {OptionsField::XMin, "2147483648", false},
        {OptionsField::XMin, "-2147483648", true}, {OptionsField::Genauigkeit, "-12", true},
        {OptionsField::Von, "-2,5", true},    {OptionsField::Von, "1,", false},     {OptionsField::Von, "-0", false},
        {OptionsField::Von, "-0,", false},    {OptionsField::Von, "-0,5", true},    {OptionsField::Von, ",", false},
        {OptionsField::Von, "1E5", false},    {OptionsField::Von, "1.5", false},    {OptionsField::Von, "abc", false},
        {OptionsField::Schrittweite, "0,001", true}, {OptionsField::Schrittweite, "0,", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsCompleteNumber(c.field, c.text), c.complete) << IndexOf(c.field) << " " << c.text;
}

// Text entered by the user is kept as it is; what is wrong with it is said, not repaired.
TEST(OptionsFields, EnteredTextIsKeptAndJudged) {
    // A problem is matched as a substring, so each entry is only a telling fragment of the
    // message. A crossed pair is named lower bound first, whichever side was typed. Genauigkeit
    // "-" gets the range message, not "keine ganze Zahl".
    struct Case {
        OptionsField field;
        const char* text;
        const char* problem;  // nullptr: none
    } cases[] = {
        {OptionsField::XMin, "-5", nullptr},
        {OptionsField::XMin, "-", "keine ganze Zahl"},
        {OptionsField::XMin, "11", "xmin (11) darf nicht größer als xmax (10) sein"},
        {OptionsField::XMax, "-11", "xmin (-10) darf nicht größer als xmax (-11) sein"},
        {OptionsField::XMin, "10", nullptr},  // equal bounds: the manual window's check says more
        {OptionsField::YMax, "-12", "ymin (-10) darf nicht größer als ymax (-12) sein"},
        {OptionsField::Genauigkeit, "-12", nullptr},
        {OptionsField::Genauigkeit, "-25", "von -20 bis -1"},
        {OptionsField::Genauigkeit, "0", "von -20 bis -1"},
        {OptionsField::Genauigkeit, "-", "von -20 bis -1"},
        {OptionsField::Von, "150", "von (150) darf nicht größer als bis (100) sein"},
        {OptionsField::Bis, "-150", "von (-100) darf nicht größer als bis (-150) sein"},
        {OptionsField::Von, "1,", "kein Dezimalwert"},
        {OptionsField::Schrittweite, "abc", "kein Dezimalwert"},
        {OptionsField::Schrittweite, "-1", nullptr},  // the step's own check says more
    };
    // enterText must notify exactly once and leave the text as typed even where setText's rule
    // would rewrite it.
    for (const auto& c : cases) {
        OptionsFields f;
        std::vector<OptionsField> changes;
        f.onTextChanged = [&](OptionsField field) { changes.push_back(field); };
        f.enterText(c.field, c.text);
        EXPECT_EQ(f.text(c.field), c.text);
        EXPECT_EQ(changes, std::vector<OptionsField>{c.field}) << c.text;
        const auto problem = TypedTextProblem(f, c.field);
        if (!c.problem) {
            // gtest evaluates the streamed text only when the expectation fails, that is when
            // problem holds a value, so the dereference happens only then.
            EXPECT_FALSE(problem) << c.text << ": " << *problem;
            continue;
        }
        ASSERT_TRUE(problem) << c.text;
        EXPECT_NE(problem->find(c.problem), std::string::npos) << *problem;
    }
}

// The rule runs once the user is done with a text: on a number it keeps, it only rewrites it.
TEST(OptionsFields, ApplyRuleOnEnteredText) {
    // enterText keeps "+05" and "-25" as typed. applyRule then rewrites them to their normal
    // forms, the second clamped to -20.
    OptionsFields f;
    f.enterText(OptionsField::XMin, "+05");
    f.applyRule(OptionsField::XMin);
    EXPECT_EQ(f.text(OptionsField::XMin), "5");
    f.enterText(OptionsField::Genauigkeit, "-25");
    f.applyRule(OptionsField::Genauigkeit);
    EXPECT_EQ(f.text(OptionsField::Genauigkeit), "-20");
}

}  // namespace
}  // namespace fg
