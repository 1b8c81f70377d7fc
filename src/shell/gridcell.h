#pragma once
// A cell and a rectangular range of a result grid, by the grid's own row and column (the
// columns of the TextGridModel, not those of the window a large grid is shown through).
#include <algorithm>

namespace fg {

struct GridCell {
    int row = -1;
    int column = -1;

    bool isValid() const { return row >= 0 && column >= 0; }
    bool operator==(const GridCell&) const = default;
};

// All cells from (top, left) to (bottom, right), both included; empty when bottom < top.
struct GridRange {
    int top = 0;
    int left = 0;
    int bottom = -1;
    int right = -1;

    bool isEmpty() const { return bottom < top || right < left; }
    bool contains(GridCell cell) const {
        return cell.row >= top && cell.row <= bottom && cell.column >= left && cell.column <= right;
    }
    bool isSingle(GridCell cell) const { return top == bottom && left == right && contains(cell); }
    // The range with the two cells at opposite corners.
    static GridRange Spanning(GridCell a, GridCell b) {
        return {std::min(a.row, b.row), std::min(a.column, b.column), std::max(a.row, b.row),
                std::max(a.column, b.column)};
    }
    bool operator==(const GridRange&) const = default;
};

}  // namespace fg
