#pragma once
// The five analyses of the main window. Each returns exactly what its control shows;
// numbers use the decimal separator handed in.
#include <string>

#include "analysis/grid.h"
#include "analysis/valuetable.h"
#include "formula/functionstate.h"
#include "settings/settings.h"

namespace fg {

TextGrid Zeros(FunctionState& state, const AnalysisSettings& settings, char separator);       // StringGrid3
TextGrid Monotony(FunctionState& state, const AnalysisSettings& settings, char separator);    // StringGrid2
TextGrid Curvature(FunctionState& state, const AnalysisSettings& settings, char separator);   // StringGrid4
std::string Symmetry(FunctionState& state, const AnalysisSettings& settings);                 // Label9

// All five, in the order the program runs them (symmetry, zeros, monotony, curvature, table).
// The value table (StringGrid1) is kept as numbers, see analysis/valuetable.h.
struct AnalysisResults {
    std::string symmetry;
    TextGrid zeros;
    TextGrid monotony;
    TextGrid curvature;
    ValueTable valueTable;
};
AnalysisResults RunAnalyses(FunctionState& state, const AnalysisSettings& settings, char separator);

}  // namespace fg
