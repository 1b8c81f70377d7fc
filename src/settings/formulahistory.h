#pragma once
// The formulas accepted last, newest first, kept in fgraph.ini in a section of their own
// ("[Formelverlauf]", keys "1" .. "20"), so the settings' own keys and lines never change.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fg {

inline constexpr std::string_view FormulaHistorySection = "Formelverlauf";
inline constexpr std::size_t FormulaHistoryLength = 20;

// The stored formulas, newest first; an unreadable file or section gives none.
std::vector<std::string> LoadFormulaHistory(const std::filesystem::path& file);

// Puts `formula` first, dropping an older copy of it and whatever falls beyond the length.
// A formula holding a line break is not kept (it could not be stored).
void AddToFormulaHistory(std::vector<std::string>& history, const std::string& formula);

// Stores the list. The history is a convenience: a file that cannot be written leaves it
// unsaved and returns false instead of ending the command that accepted the formula.
bool SaveFormulaHistory(const std::filesystem::path& file, const std::vector<std::string>& history);

}  // namespace fg
