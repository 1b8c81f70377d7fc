#pragma once
// What a grid control of the main window shows: columns of cell texts. The desktop program,
// the command-line tool and the report files all read the same grids.
#include <string>
#include <vector>

namespace fg {

struct TextGrid {
    int rows = 0;
    std::vector<std::vector<std::string>> columns;  // columns[c][r], each of size rows

    int columnCount() const { return static_cast<int>(columns.size()); }
    const std::string& cell(int column, int row) const { return columns[column][row]; }
    // Appends an empty column of `rows` cells and returns it.
    std::vector<std::string>& addColumn() { return columns.emplace_back(rows); }
};

}  // namespace fg
