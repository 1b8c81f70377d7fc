// The formula history in fgraph.ini: newest first, no copies, at most twenty, in a section of
// its own that leaves the settings' keys and lines as they are.
#include "settings/formulahistory.h"

#include <gtest/gtest.h>

#include "platform/profile.h"
#include "temp_dir.h"

namespace fg {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;
using Texts = std::vector<std::string>;

TEST(FormulaHistory, NewestFirstWithoutCopiesAndAtMostTwenty) {
    Texts history;
    for (const char* f : {"x^2", "sin(x)", "x^3", "sin(x)", "", "a\nb"}) AddToFormulaHistory(history, f);
    EXPECT_EQ(history, (Texts{"sin(x)", "x^3", "x^2"}));
    for (int i = 0; i < 30; ++i) AddToFormulaHistory(history, "x+" + std::to_string(i));
    ASSERT_EQ(history.size(), FormulaHistoryLength);
    EXPECT_EQ(history.front(), "x+29");
    EXPECT_EQ(history.back(), "x+10");
}

TEST(FormulaHistory, StoredBesideTheSettingsWhichStayAsTheyAre) {
    TempDir dir;
    const auto file = dir / "fgraph.ini";
    const std::string settings = "[]\r\nvon=-5\r\nbis=5\r\nschrittweite=0,1\r\n";
    WriteBytes(file, settings);
    Texts history{"x^3-3*x", "1/x", "sin(x)"};
    ASSERT_TRUE(SaveFormulaHistory(file, history));
    EXPECT_EQ(LoadFormulaHistory(file), history);
    const std::string bytes = ReadBytes(file);
    EXPECT_EQ(bytes.substr(0, settings.size()), settings);
    EXPECT_EQ(ReadProfileString(file, "", "von", ""), "-5");

    // A shorter list does not leave the older entries behind it.
    history = {"x^2"};
    ASSERT_TRUE(SaveFormulaHistory(file, history));
    EXPECT_EQ(LoadFormulaHistory(file), history);
}

TEST(FormulaHistory, MissingOrUnwritableFileIsNoError) {
    TempDir dir;
    EXPECT_TRUE(LoadFormulaHistory(dir / "fehlt.ini").empty());
    WriteBytes(dir / "datei", "");  // a file where the folder would have to be
    EXPECT_FALSE(SaveFormulaHistory(dir / "datei" / "fgraph.ini", {"x"}));
}

}  // namespace
}  // namespace fg
