// Numbers in a cell text rounded to what fits the cell, for the grids' narrow columns.
#include "case_name.h"
#include "platform/numbershortening.h"

#include <gtest/gtest.h>

#include <string>

namespace fg {
namespace {

// A cell too narrow for its number: the number is rounded to as many significant digits as
// fit (here: as many characters as fit), keeping its exponent; words stay as they are.
struct ShortenCase {
    const char* text;
    std::size_t room;   // characters that fit
    const char* shown;  // nullptr: no rounding fits, or there is no number
};

class NumbersShortenedTable : public ::testing::TestWithParam<ShortenCase> {};

TEST_P(NumbersShortenedTable, RoundsToWhatFits) {
    const ShortenCase& c = GetParam();
    const auto shown = NumbersShortened(c.text, ',', 15, [&](const std::string& t) { return t.size() <= c.room; });
    if (c.shown) {
        ASSERT_TRUE(shown.has_value()) << c.text;
        EXPECT_EQ(*shown, c.shown) << c.text << " in " << c.room;
    } else {
        EXPECT_FALSE(shown.has_value()) << c.text << " gave " << shown.value_or("");
    }
}

const ShortenCase kShortenCases[] = {
    {"-3,0000001974E-9", 8, "-3E-9"},
    {"-3,0000001974E-9", 13, "-3,0000002E-9"},
    {"-3,0000001974E-9", 12, "-3E-9"},  // seven digits round to 3: trailing zeros are dropped
    {"1,52655665885959E-15", 7, "1,5E-15"},
    {"1,0000000001E-10", 9, "1E-10"},
    {"0,970299999999", 6, "0,9703"},
    {"-0,899999999999998", 4, "-0,9"},
    {"123456789012,5", 8, "1,235E11"},
    {"{1,7320508}", 7, "{1,732}"},
    {"]-1,7320508;1,7320508[", 14, "]-1,732;1,732["},
    {"]-100;1,7320508[", 11, "]-100;1,73["},  // -100 keeps its text: rounded it is no shorter
    {"-100", 4, "-100"},
    {"-3,0000001974E-9", 3, nullptr},  // not even one digit fits
    {"Keine Nullstelle gefunden!", 10, nullptr},
    {"f'''(x)=", 3, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Cells, NumbersShortenedTable, ::testing::ValuesIn(kShortenCases),
                         test::NameBy<&ShortenCase::text>());

TEST(NumbersShortened, ReadsNumbersWithTheSeparatorGiven) {
    const auto fits6 = [](const std::string& t) { return t.size() <= 6; };
    EXPECT_EQ(NumbersShortened("0.970299999", '.', 15, fits6).value_or("none"), "0.9703");
    EXPECT_EQ(NumbersShortened("1,52655665885959E-15", ',', 3, [](const std::string&) { return true; }).value_or("none"),
              "1,53E-15");
}

TEST(HoldsNumber, TellsNumbersFromWords) {
    for (const char* text : {"0", "-3E-9", "{1,732}", "]-100;1[", ">0", "x1"}) EXPECT_TRUE(HoldsNumber(text, ',')) << text;
    for (const char* text : {"", "Keine Nullstelle gefunden!", "f'''(x)=", "wTHOP", "n.d.", "-", "E"})
        EXPECT_FALSE(HoldsNumber(text, ',')) << text;
}

}  // namespace
}  // namespace fg
