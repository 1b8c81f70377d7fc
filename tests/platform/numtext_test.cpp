// Number texts: general format with p significant digits, fixed format with d decimals, and
// reading decimal text with a given separator.
#include "case_name.h"
#include "ci.h"
#include "platform/numtext.h"

#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cstdint>
#include <cmath>
#include <limits>
#include <string>

namespace fg {
namespace {

struct GeneralCase {
    double value;
    int digits;
    char separator;
    const char* text;
};

class FormatGeneralTable : public ::testing::TestWithParam<GeneralCase> {};

TEST_P(FormatGeneralTable, WritesTheText) {
    const GeneralCase& c = GetParam();
    EXPECT_EQ(FormatGeneral(c.value, c.digits, c.separator), c.text)
        << c.value << " with " << c.digits << " digits";
}

const GeneralCase kGeneralCases[] = {
    // The examples for four digits.
    {1.23456, 4, ',', "1,235"},
    {0.0001, 4, ',', "0,0001"},
    {0.00005, 4, ',', "5E-5"},
    {12346, 4, ',', "1,235E4"},
    {10000, 4, ',', "1E4"},
    {-2.5, 4, ',', "-2,5"},
    // Zero, signs, the edges of plain notation (decimal exponent -3 .. p).
    {0, 4, ',', "0"},
    {-0.0, 15, ',', "0"},
    {1, 4, ',', "1"},
    {1234, 4, ',', "1234"},
    {100, 3, ',', "100"},
    {100, 2, ',', "1E2"},  // tick labels: decimal exponent 3 is beyond two digits
    {0.001, 4, ',', "0,001"},
    {0.00012345678, 4, ',', "0,0001235"},
    {-0.000099, 2, ',', "-9,9E-5"},
    {-123456, 2, ',', "-1,2E5"},
    {1.5, 2, '.', "1.5"},
    {0.5, 2, ',', "0,5"},
    // Rounding: ties go to the even neighbour, on the exact binary value.
    {0.125, 2, ',', "0,12"},
    {0.375, 2, ',', "0,38"},
    {2.5, 1, ',', "2"},
    {3.5, 1, ',', "4"},
    {0.15, 1, ',', "0,1"},  // 0.1499999999999999944…
    {9999.5, 4, ',', "1E4"},
    {9998.5, 4, ',', "9998"},
    {99.96, 3, ',', "100"},
    // Fifteen digits, as in the value table, zeros and integrals.
    {1.0 / 3, 15, ',', "0,333333333333333"},
    {-1.3877787807814457e-16, 15, ',', "-1,38777878078145E-16"},
    {0.9999999999999999, 15, ',', "1"},
    {123456789012345.6, 15, ',', "123456789012346"},
    {1234567890123456.0, 15, ',', "1,23456789012346E15"},
    {1e300, 15, ',', "1E300"},
    {5e-324, 15, ',', "4,94065645841247E-324"},
    // More than 18 digits are not written.
    {0.1, 30, ',', "0,100000000000000006"},
    {2.0 / 3, 30, ',', "0,66666666666666663"},
};

INSTANTIATE_TEST_SUITE_P(Cases, FormatGeneralTable, ::testing::ValuesIn(kGeneralCases),
                         test::NameBy<&GeneralCase::value>());

// The value table adds the step in plain double; its texts show 15 digits.
TEST(FormatGeneral, ValueTableSamples) {
    double x = -1;
    for (int i = 0; i < 10; ++i) x += 0.1;
    EXPECT_NE(x, 0.0);
    EXPECT_EQ(FormatGeneral(x, 15, ','), "-1,38777878078145E-16");

    double y = 0;
    for (int i = 0; i < 10; ++i) y += 0.1;
    EXPECT_NE(y, 1.0);
    EXPECT_EQ(FormatGeneral(y, 15, ','), "1");
}

struct FixedCase {
    double value;
    int decimals;
    char separator;
    const char* text;
};

class FormatFixedTable : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FormatFixedTable, WritesTheText) {
    const FixedCase& c = GetParam();
    EXPECT_EQ(FormatFixed(c.value, c.decimals, c.separator), c.text)
        << c.value << " with " << c.decimals << " decimals";
}

const FixedCase kFixedCases[] = {
    {0, 1, ',', "0,0"},
    {0, 0, ',', "0"},
    {-0.0, 2, ',', "0,00"},
    {1.26, 1, ',', "1,3"},
    {-5, 2, ',', "-5,00"},
    {-0.001, 2, ',', "-0,00"},  // a negative value keeps its minus
    {99999999.9, 1, ',', "99999999,9"},
    {200, 1, ',', "200,0"},
    {1.5, 3, '.', "1.500"},
    {1e-5, 18, ',', "0,000010000000000000"},
    // Ties to even on the exact binary value.
    {1.25, 1, ',', "1,2"},
    {1.35, 1, ',', "1,4"},  // 1.350000000000000088…
    {0.125, 2, ',', "0,12"},
    {2.5, 0, ',', "2"},
    {3.5, 0, ',', "4"},
    {-2.5, 0, ',', "-2"},
    // Integer parts of up to 18 digits are written whole; more fall back to 18 digits general.
    {999999999999999872.0, 0, ',', "999999999999999872"},
    {123456789012345678.0, 2, ',', "123456789012345680,00"},
    {1e18, 2, ',', "1E18"},
    {-1.5e20, 1, ',', "-1,5E20"},
    {1234567890123456789012.0, 3, ',', "1,23456789012345677E21"},
};

INSTANTIATE_TEST_SUITE_P(Cases, FormatFixedTable, ::testing::ValuesIn(kFixedCases),
                         test::NameBy<&FixedCase::value>());

TEST(NumberTexts, NonFiniteValues) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(FormatGeneral(inf, 15, ','), "INF");
    EXPECT_EQ(FormatGeneral(-inf, 15, ','), "-INF");
    EXPECT_EQ(FormatFixed(std::nan(""), 2, ','), "NAN");
}

struct ReadCase {
    const char* text;
    char separator;
    bool ok;
    double value;  // when ok
};

class TextToDoubleTable : public ::testing::TestWithParam<ReadCase> {};

TEST_P(TextToDoubleTable, ReadsOrRefuses) {
    const ReadCase& c = GetParam();
    double v = 12345.678;  // must stay untouched on refusal
    EXPECT_EQ(TextToDouble(c.text, c.separator, v), c.ok) << "'" << c.text << "'";
    if (c.ok) {
        EXPECT_EQ(v, c.value) << "'" << c.text << "'";
        EXPECT_EQ(std::signbit(v), std::signbit(c.value)) << "'" << c.text << "'";
    } else {
        EXPECT_EQ(v, 12345.678) << "'" << c.text << "'";
    }
    const auto read = ReadDecimal(c.text, c.separator);
    ASSERT_EQ(read.has_value(), c.ok) << "'" << c.text << "'";
    if (read) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(*read), std::bit_cast<std::uint64_t>(c.value)) << "'" << c.text << "'";
    }
    // The long double reader accepts and refuses exactly the same texts.
    EXPECT_EQ(TextToLongDouble(c.text, c.separator).has_value(), c.ok) << "'" << c.text << "'";
}

const ReadCase kReadCases[] = {
    {"1,5", ',', true, 1.5},
    {"-100", ',', true, -100},
    {"+2", ',', true, 2},
    {"0,1", ',', true, 0.1},
    {"  3,25 ", ',', true, 3.25},
    {"\t7\t", ',', true, 7},
    {"5,", ',', true, 5},
    {",5", ',', true, 0.5},
    {"-,5", ',', true, -0.5},
    {"1E3", ',', true, 1000},
    {"1,5e-3", ',', true, 0.0015},
    {"1,5E+2", ',', true, 150},
    {"1.5", '.', true, 1.5},
    {"-0", ',', true, -0.0},
    {"007", ',', true, 7},
    {"0,30000000000000004", ',', true, 0.30000000000000004},
    {"1,7976931348623157E308", ',', true, 1.7976931348623157e308},
    {"1E-400", ',', true, 0.0},  // too small: becomes 0
    {"-1E-400", ',', true, -0.0},
    {"0E999999999999999999999", ',', true, 0.0},
    {"1E-99999999999999999999", ',', true, 0.0},
    {"4,9E-324", ',', true, 4.9e-324},
    // Refused.
    {"", ',', false, 0},
    {"   ", ',', false, 0},
    {"-", ',', false, 0},
    {",", ',', false, 0},
    {"-,", ',', false, 0},
    {"1.5", ',', false, 0},
    {"1,5", '.', false, 0},
    {"1,2,3", ',', false, 0},
    {"1 000", ',', false, 0},
    {"1E", ',', false, 0},
    {"1E+", ',', false, 0},
    {"E5", ',', false, 0},
    {"12a", ',', false, 0},
    {"--1", ',', false, 0},
    {"+-1", ',', false, 0},
    {"0x10", ',', false, 0},
    {"INF", ',', false, 0},
    {"nan", ',', false, 0},
    {"1E400", ',', false, 0},
    {"-1E309", ',', false, 0},
    {"1E99999999999999999999", ',', false, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, TextToDoubleTable, ::testing::ValuesIn(kReadCases),
                         test::NameBy<&ReadCase::text>());

struct LongReadCase {
    const char* text;
    long double value;
};

// Digits the double cannot hold survive in long double; what long double cannot hold either
// is the double reading.
TEST(TextToLongDouble, KeepsTheExtendedDigits) {
    const LongReadCase cases[] = {
        {"99999999,9", 99999999.9L}, {" +0,1 ", 0.1L},       {"-2,5E-3", -2.5e-3L},
        {"1E-400", 1e-400L},         {"1E-5000", 0.0L},      {"1,7976931348623157E308", 1.7976931348623157e308L},
        {"0E999999999999", 0.0L},    {"1E-99999999999", 0.0L},
    };
    for (const auto& c : cases) {
        const auto v = TextToLongDouble(c.text, ',');
        ASSERT_TRUE(v.has_value()) << c.text;
        EXPECT_EQ(*v, c.value) << c.text;
    }
    EXPECT_NE(*TextToLongDouble("99999999,9", ','), static_cast<long double>(99999999.9));
    EXPECT_TRUE(std::signbit(*TextToLongDouble("-1E-5000", ',')));
}

// What the general format writes with 17 digits reads back to the same double.
TEST(NumberTexts, GeneralTextReadsBack) {
    const double values[] = {0.1,     1.0 / 3,  -2.0 / 7, 1e-300,   6.02214076e23, 123456.789,
                             5e-324,  1e308,    -0.5,     1e-5,     98765432109876543.0};
    for (double v : values) {
        for (char sep : {',', '.'}) {
            const std::string text = FormatGeneral(v, 17, sep);
            double back = 0;
            ASSERT_TRUE(TextToDouble(text, sep, back)) << text;
            EXPECT_EQ(back, v) << text;
        }
    }
}

// A German C locale must not change anything (scripts/install-deps generates it).
TEST(NumberTexts, IgnoreTheCLocale) {
    const char* old = std::setlocale(LC_ALL, nullptr);
    const std::string saved = old ? old : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) FG_SKIP_UNLESS_CI("no German locale de_DE.UTF-8 installed");
    EXPECT_EQ(FormatGeneral(1.5, 4, '.'), "1.5");
    EXPECT_EQ(FormatFixed(1.5, 2, '.'), "1.50");
    double v = 0;
    EXPECT_TRUE(TextToDouble("2.25", '.', v));
    EXPECT_EQ(v, 2.25);
    std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
}  // namespace fg
