#include "settings/optionsfields.h"

#include <gtest/gtest.h>

#include <vector>

namespace fg {
namespace {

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
    for (const auto& c : cases) EXPECT_EQ(LenientWholeNumber(c.text), c.expected) << '"' << c.text << '"';
}

TEST(OptionsFields, DesignedState) {
    OptionsFields f;
    const char* expected[] = {"-100", "100", "-8", "-10", "10", "-10", "10", "1"};
    for (OptionsField i : AllOptionsFields) EXPECT_EQ(f.text(i), expected[IndexOf(i)]) << IndexOf(i);
    for (OptionsCheck b : AllOptionsChecks) EXPECT_FALSE(f.checked(b));
    EXPECT_TRUE(f.manualWindowVisible());
    EXPECT_FALSE(f.centerOriginVisible());  // the manual window takes its room
}

// One typed text into one field, starting from a given state of the partner.
struct TypingCase {
    const char* name;
    OptionsField partner;
    const char* partnerText;
    OptionsField field;
    const char* typed;
    const char* expected;        // the field afterwards
    const char* partnerAfter;    // the partner afterwards
};

class Typing : public ::testing::TestWithParam<TypingCase> {};

TEST_P(Typing, RuleResult) {
    const auto& c = GetParam();
    OptionsFields f;
    f.setText(c.partner, c.partnerText);
    f.setText(c.field, c.typed);
    EXPECT_EQ(f.text(c.field), c.expected);
    EXPECT_EQ(f.text(c.partner), c.partnerAfter);
}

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
INSTANTIATE_TEST_SUITE_P(Fields, Typing, ::testing::ValuesIn(kTypingCases),
                         [](const auto& info) { return std::string(info.param.name); });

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
