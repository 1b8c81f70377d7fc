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
    for (int i = 0; i < OptionsFieldCount; ++i) EXPECT_EQ(f.text(i), expected[i]) << i;
    for (int b = 0; b < OptionsCheckCount; ++b) EXPECT_FALSE(f.checked(b));
    EXPECT_TRUE(f.manualWindowVisible());
    EXPECT_TRUE(f.centerOriginVisible());
}

// One typed text into one field, starting from a given state of the partner.
struct TypingCase {
    const char* name;
    int partner;
    const char* partnerText;
    int field;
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
    {"xminAboveXmax", ofXMax, "10", ofXMin, "11", "9", "10"},
    {"xmaxBelowXmin", ofXMin, "-10", ofXMax, "-11", "-9", "-10"},
    {"xminEqualXmax", ofXMax, "10", ofXMin, "10", "10", "10"},
    {"yminAboveYmax", ofYMax, "3", ofYMin, "7", "2", "3"},
    {"ymaxBelowYmin", ofYMin, "3", ofYMax, "1", "4", "3"},
    {"yminDecimal", ofYMax, "10", ofYMin, "1,5", "1", "10"},
    {"xminLoneMinus", ofXMax, "10", ofXMin, "-", "0", "10"},
    {"xminHex", ofXMax, "100", ofXMin, "$1F", "31", "100"},
    {"vonAboveBis", ofBis, "5", ofVon, "7,5", "5", "5"},
    {"bisBelowVon", ofVon, "-5", ofBis, "-6", "-5", "-5"},
    {"vonEqualBis", ofBis, "5", ofVon, "5,0", "5,0", "5"},
    {"vonLetterBecomesZero", ofBis, "100", ofVon, "-1a", "0", "100"},
    {"vonLetterThenCompared", ofBis, "-5", ofVon, "x", "-5", "-5"},
    {"vonPoint", ofBis, "100", ofVon, "1.5", "0", "100"},
    {"stepLetter", ofVon, "-100", ofSchrittweite, "0,5a", "0", "-100"},
    {"stepNotTested", ofVon, "-100", ofSchrittweite, "-3", "-3", "-100"},
    {"precisionLow", ofVon, "-100", ofGenauigkeit, "-25", "-20", "-100"},
    {"precisionHigh", ofVon, "-100", ofGenauigkeit, "5", "-1", "-100"},
    {"precisionLetters", ofVon, "-100", ofGenauigkeit, "abc", "-1", "-100"},
    {"precisionLeadingZero", ofVon, "-100", ofGenauigkeit, "-08", "-8", "-100"},
};
INSTANTIATE_TEST_SUITE_P(Fields, Typing, ::testing::ValuesIn(kTypingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OptionsFields, VonThatIsNoNumberIsReportedAndStays) {
    OptionsFields f;
    std::vector<std::string> errors;
    f.onConversionError = [&](const std::string& m) { errors.push_back(m); };
    f.setText(ofVon, "-");
    EXPECT_EQ(f.text(ofVon), "-");
    f.setText(ofVon, "-5");  // typing on: now a number, the rule compares quietly
    EXPECT_EQ(f.text(ofVon), "-5");
    f.setText(ofBis, "1,,");
    EXPECT_EQ(f.text(ofBis), "1,,");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "'-' ist kein gültiger Gleitkommawert");
    EXPECT_EQ(errors[1], "'1,,' ist kein gültiger Gleitkommawert");
}

TEST(OptionsFields, SameTextRunsNothing) {
    OptionsFields f;
    std::vector<int> changes;
    f.onTextChanged = [&](int field) { changes.push_back(field); };
    f.setText(ofXMin, "-10");
    EXPECT_TRUE(changes.empty());
    f.setText(ofXMin, "15");  // typed, then rewritten to 9 by the rule
    EXPECT_EQ(changes, (std::vector<int>{ofXMin, ofXMin}));
    EXPECT_EQ(f.text(ofXMin), "9");
}

TEST(OptionsFields, AutoZoomSwitchesTheGroups) {
    OptionsFields f;
    f.setChecked(ocCenterOrigin, true);  // the other boxes leave the visibility alone
    EXPECT_TRUE(f.manualWindowVisible());
    EXPECT_TRUE(f.centerOriginVisible());
    f.setChecked(ocAutoZoom, true);
    EXPECT_FALSE(f.manualWindowVisible());
    EXPECT_TRUE(f.centerOriginVisible());
    f.setChecked(ocAutoZoom, false);
    EXPECT_TRUE(f.manualWindowVisible());
    EXPECT_FALSE(f.centerOriginVisible());
    EXPECT_TRUE(f.checked(ocCenterOrigin));
}

}  // namespace
}  // namespace fg
