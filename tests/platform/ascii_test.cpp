// Case folding of A to Z only: umlauts, digits and every other byte keep their value.
#include "platform/ascii.h"

#include <gtest/gtest.h>

namespace fg {
namespace {

// The loop covers all 256 byte values, including those above 127, which become negative where char
// is signed. The expected value moves only 'a' to 'z' and 'A' to 'Z' by 32: 'q' (113) becomes 'Q'
// (81), and '@' (64) stays as it is.
TEST(Ascii, FoldsOnlyTheLettersAToZ) {
    for (int i = 0; i < 256; ++i) {
        const char c = static_cast<char>(i);
        const bool lower = c >= 'a' && c <= 'z';
        const bool upper = c >= 'A' && c <= 'Z';
        EXPECT_EQ(AsciiUpper(c), lower ? static_cast<char>(i - 32) : c) << i;
        EXPECT_EQ(AsciiLower(c), upper ? static_cast<char>(i + 32) : c) << i;
    }
}

TEST(Ascii, FoldsWholeTextsAndLeavesUtf8Alone) {
    // The two bytes of the UTF-8 'ä' are both above 127, so they pass through unchanged and the
    // non-ASCII letter keeps its case.
    EXPECT_EQ(AsciiUpper("arcTan(x) + ä1"), "ARCTAN(X) + ä1");
    EXPECT_EQ(AsciiLower("Bild.PNG Ärger"), "bild.png Ärger");
    EXPECT_EQ(AsciiUpper(""), "");
}

TEST(Ascii, ComparesIgnoringCase) {
    EXPECT_TRUE(AsciiEqualIgnoringCase("Analyse", "aNALYSE"));
    EXPECT_TRUE(AsciiEqualIgnoringCase("", ""));
    EXPECT_FALSE(AsciiEqualIgnoringCase("Analyse", "Analyse "));
    EXPECT_FALSE(AsciiEqualIgnoringCase("Größe", "GRÖSSE"));
    EXPECT_FALSE(AsciiEqualIgnoringCase("ä", "Ä")) << "only A to Z fold";
    // '[' is 91 and '{' is 123, the same distance of 32 that lies between 'A' and 'a'.
    EXPECT_FALSE(AsciiEqualIgnoringCase("[", "{")) << "a bit flip is no case fold";
}

}  // namespace
}  // namespace fg
