#pragma once
// The five analyses of the main window. Each returns exactly what its control shows;
// numbers use the decimal separator handed in.
#include <cstddef>
#include <string>
#include <string_view>

#include "analysis/domain.h"
#include "analysis/grid.h"
#include "analysis/valuetable.h"
#include "formula/enginecontext.h"
#include "formula/functionstate.h"
#include "settings/settings.h"

namespace fg {

// The note of a table cut after `listed` points at `cutX` (as the table shows positions):
// "Liste nach 10.000 Einträgen bei x = -99,6858 abgebrochen".
std::string CutNote(std::size_t listed, std::string_view cutX, char separator);

// Zeros, monotony and curvature respect the domain of f: no zero where f is undefined, and
// the intervals end at every pole, gap and edge, which get a column of their own. Without a
// domain handed in they scan it themselves.
TextGrid Zeros(EngineContext& engine, const FunctionState& state, const AnalysisSettings& settings, char separator);       // StringGrid3
TextGrid Zeros(EngineContext& engine, const FunctionState& state, const AnalysisSettings& settings, char separator, const Domain& domain);
TextGrid Monotony(EngineContext& engine, const FunctionState& state, const AnalysisSettings& settings, char separator);    // StringGrid2
TextGrid Monotony(EngineContext& engine, const FunctionState& state, const AnalysisSettings& settings, char separator, const Domain& domain);
TextGrid Curvature(EngineContext& engine, const FunctionState& state, const AnalysisSettings& settings, char separator);   // StringGrid4
TextGrid Curvature(EngineContext& engine, const FunctionState& state, const AnalysisSettings& settings, char separator, const Domain& domain);
// Compares f(x) with f(-x) only where both are defined.
std::string Symmetry(EngineContext& engine, const FunctionState& state, const AnalysisSettings& settings);                 // Label9

// All five, and the domain of f they respect. The value table is taken first: its samples of f
// are where the domain scan starts.
// The value table (StringGrid1) is kept as numbers, see analysis/valuetable.h.
struct AnalysisResults {
    Domain domain;
    std::string symmetry;
    TextGrid zeros;
    TextGrid monotony;
    TextGrid curvature;
    ValueTable valueTable;
};
AnalysisResults RunAnalyses(EngineContext& engine, const FunctionState& state, const AnalysisSettings& settings, char separator);

}  // namespace fg
