#pragma once
// Shared bits of the analysis tests: settings in one line and grid rows as vectors.
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "derive/formulacycle.h"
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

// The function as "Eingeben" makes it from the typed formula: compiled, simplified and derived
// by the program's own formula cycle.
class OneFormula : public FormulaSource {
public:
    explicit OneFormula(std::string text) : text_(std::move(text)) {}
    std::string askFormula() override {
        if (asked_) throw std::invalid_argument("the formula was refused: " + text_);
        asked_ = true;
        return text_;
    }

private:
    std::string text_;
    bool asked_ = false;
};

class NoDisplay : public FormulaDisplay {
public:
    void setCaption(const std::string&) override {}
    void setFormulaField(int, const std::string&) override {}
};

inline FunctionState Entered(const std::string& formula) {
    FunctionState state;
    EngineContext engine;  // no boxes: a formula these tests use is expected to go through
    OneFormula source(formula);
    NoDisplay display;
    EnterFormula(engine, state, source, display);
    return state;
}

}  // namespace fg::test
