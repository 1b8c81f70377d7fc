// The manual page funktiograph-cli(1) is written by hand beside --help; it must name the same
// options, so that an option added to one is not forgotten in the other.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "cli/cliargs.h"
#include "temp_dir.h"

namespace fg {
namespace {

std::set<std::string> Options(const std::string& text) {
    static const std::regex option(R"((^|[^-\w])(--[a-z][a-z-]*|-h)\b)");
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
        found.insert((*it)[2]);
    return found;
}

TEST(CliManualPage, NamesTheOptionsOfTheHelp) {
    std::string page = test::ReadBytes(std::string(FG_SOURCE_DIR) + "/packaging/de/funktiograph-cli.1");
    ASSERT_NE(page, "");
    // roff writes a minus sign as "\-".
    for (std::size_t at; (at = page.find("\\-")) != std::string::npos;) page.erase(at, 1);

    const std::set<std::string> help = Options(CliHelpText());
    EXPECT_EQ(Options(page), help);
    EXPECT_GE(help.size(), 15u);
    // And the parser knows each of them: neither text may promise an option that is not there.
    for (const auto& option : help) {
        try {
            ParseCliArguments({option, "1", "x"});
        } catch (const CliUsageError& e) {
            EXPECT_EQ(std::string(e.what()).find("unbekannte Option"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace fg
