#pragma once
// A function as "Eingeben" makes it from a typed formula: compiled, simplified and derived by
// the program's own formula cycle, for tests that start from the formula a user types.
#include <stdexcept>
#include <string>
#include <utility>

#include "derive/formulacycle.h"
#include "formula/enginecontext.h"
#include "formula/functionstate.h"

namespace fg::test {

// Answers the formula dialog once with the text; a second question means it was refused.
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
