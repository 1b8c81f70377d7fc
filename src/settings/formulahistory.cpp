/*
 * Keeps a list of recently accepted formulas, newest first, in its own section of a profile file
 * under the keys "1" to FormulaHistoryLength. AddToFormulaHistory edits the list in memory, and
 * SaveFormulaHistory writes it back. LoadFormulaHistory reads the keys in order and treats the
 * first empty one as the end, so saving must blank any stored keys beyond a shorter list.
 */
#include "settings/formulahistory.h"

#include <algorithm>
#include <exception>

#include "platform/profile.h"

namespace fg {

namespace {

// Keys are one-based, so index 0 is stored under "1".
std::string Key(std::size_t index) { return std::to_string(index + 1); }

}  // namespace

std::vector<std::string> LoadFormulaHistory(const std::filesystem::path& file) {
    std::vector<std::string> history;
    try {
        const ProfileContents contents = ProfileContents::Read(file);
        for (std::size_t i = 0; i < FormulaHistoryLength; ++i) {
            std::string formula = contents.readString(FormulaHistorySection, Key(i), "");
            // An empty entry ends the list; later keys are not read even if they hold text.
            if (formula.empty()) break;
            history.push_back(std::move(formula));
        }
    } catch (const std::exception&) {
        // An unreadable settings file is reported where the settings are loaded.
    }
    return history;
}

void AddToFormulaHistory(std::vector<std::string>& history, const std::string& formula) {
    // An empty formula would end the list when it is loaded again, and a line break could not be
    // stored in one profile line, so neither is kept.
    if (formula.empty() || formula.find_first_of("\r\n") != std::string::npos) return;
    // Dropping the older copy first keeps each formula at most once, and a repeated formula moves
    // to the front.
    history.erase(std::remove(history.begin(), history.end(), formula), history.end());
    history.insert(history.begin(), formula);
    if (history.size() > FormulaHistoryLength) history.resize(FormulaHistoryLength);
}

bool SaveFormulaHistory(const std::filesystem::path& file, const std::vector<std::string>& history) {
    try {
        for (std::size_t i = 0; i < FormulaHistoryLength; ++i) {
            if (i < history.size())
                WriteProfileString(file, FormulaHistorySection, Key(i), history[i]);
            else if (!ReadProfileString(file, FormulaHistorySection, Key(i), "").empty())
                WriteProfileString(file, FormulaHistorySection, Key(i), "");
            else
                break;  // the stored list was no longer than this one
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace fg
