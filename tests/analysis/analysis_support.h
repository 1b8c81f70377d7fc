#pragma once
// Shared bits of the analysis tests: settings in one line, grid rows as vectors, and the
// function as "Eingeben" makes it from a typed formula (entered_formula.h).
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "entered_formula.h"
#include "formula/functionstate.h"

#include "analysis/grid.h"
#include "settings/settings.h"

namespace fg::test {

inline AnalysisSettings Interval(double from, double to, double step, double epsilon) {
    AnalysisSettings s;
    s.XFrom = from;
    s.XTo = to;
    s.StepWidth = step;
    s.Epsilon = epsilon;
    return s;
}

// The interval the program starts with: -100..100, step 1, precision 10^-8.
inline AnalysisSettings Defaults() { return Interval(-100, 100, 1, 1e-8); }

inline std::vector<std::string> Row(const TextGrid& grid, int row) {
    std::vector<std::string> out;
    for (const auto& column : grid.columns) out.push_back(column.at(static_cast<std::size_t>(row)));
    return out;
}

using Texts = std::vector<std::string>;

}  // namespace fg::test
