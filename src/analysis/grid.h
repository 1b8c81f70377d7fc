#pragma once
// What a grid control of the main window shows: columns of cell texts. The desktop program,
// the command-line tool and the report files all read the same grids.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fg {

// The most points a table lists: zeros, and the point columns of monotony and curvature
// (extrema, inflection points, poles, gaps, edges); the domain scan keeps as many places.
// SIN(100000*X) has six million zeros on -100..100; nobody reads them, and as texts they would
// not fit in memory. A table that has more ends with a column CutColumnText after the last
// one listed, and its note says so.
inline constexpr std::size_t MaxTablePoints = 10000;
inline constexpr std::string_view CutColumnText = "…";

struct TextGrid {
    int rows = 0;
    std::vector<std::vector<std::string>> columns;  // columns[c][r], each of size rows
    // Said beneath the table where it does not list everything (CutNote); empty as a rule.
    std::string note;

    int columnCount() const { return static_cast<int>(columns.size()); }
    const std::string& cell(int column, int row) const { return columns[column][row]; }
    // Appends an empty column of `rows` cells and returns it.
    std::vector<std::string>& addColumn() { return columns.emplace_back(rows); }
};

}  // namespace fg
