#pragma once
// The five analyses of the main window. Each returns exactly what its control shows;
// numbers use the decimal separator handed in.
#include <array>
#include <functional>
#include <string>

#include "analysis/domain.h"
#include "analysis/grid.h"
#include "formula/functionstate.h"
#include "settings/settings.h"

namespace fg {

TextGrid ValueTable(FunctionState& state, const AnalysisSettings& settings, char separator);  // StringGrid1
// The value table's columns one at a time, in order, without the label column: x, f(x), f'(x),
// f''(x), f'''(x). ValueTable keeps them in its grid; a caller that only prints them needs none.
using ValueColumn = std::array<std::string, 5>;
void ForEachValueColumn(FunctionState& state, const AnalysisSettings& settings, char separator,
                        const std::function<void(ValueColumn&)>& take);
// Zeros, monotony and curvature respect the domain of f: no zero where f is undefined, and
// the intervals end at every pole, gap and edge, which get a column of their own. Without a
// domain handed in they scan it themselves.
TextGrid Zeros(FunctionState& state, const AnalysisSettings& settings, char separator);       // StringGrid3
TextGrid Zeros(FunctionState& state, const AnalysisSettings& settings, char separator, const Domain& domain);
TextGrid Monotony(FunctionState& state, const AnalysisSettings& settings, char separator);    // StringGrid2
TextGrid Monotony(FunctionState& state, const AnalysisSettings& settings, char separator, const Domain& domain);
TextGrid Curvature(FunctionState& state, const AnalysisSettings& settings, char separator);   // StringGrid4
TextGrid Curvature(FunctionState& state, const AnalysisSettings& settings, char separator, const Domain& domain);
// Compares f(x) with f(-x) only where both are defined.
std::string Symmetry(FunctionState& state, const AnalysisSettings& settings);                 // Label9

// All five, in the order the program runs them (symmetry, zeros, monotony, curvature, table).
struct AnalysisResults {
    Domain domain;
    std::string symmetry;
    TextGrid zeros;
    TextGrid monotony;
    TextGrid curvature;
    TextGrid valueTable;
};
AnalysisResults RunAnalyses(FunctionState& state, const AnalysisSettings& settings, char separator);

}  // namespace fg
