#pragma once
// A grid whose cell texts name their place ("r1c2"), so that a test sees at once which cell a
// view shows where.
#include <memory>
#include <string>

#include "analysis/grid.h"

namespace fg::test {

inline std::shared_ptr<TextGrid> NumberedGrid(int rows, int columns) {
    auto grid = std::make_shared<TextGrid>();
    grid->rows = rows;
    for (int c = 0; c < columns; ++c) {
        auto& column = grid->addColumn();
        for (int r = 0; r < rows; ++r)
            column[static_cast<std::size_t>(r)] = "r" + std::to_string(r) + "c" + std::to_string(c);
    }
    return grid;
}

}  // namespace fg::test
