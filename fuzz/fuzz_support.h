#pragma once
// What the fuzz targets share: the engine's boxes answered without a user, and the formula
// cycle fed from the fuzzer's bytes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "derive/formulacycle.h"
#include "formula/compiler.h"
#include "formula/functionstate.h"
#include "formula/enginecontext.h"
#include "platform/prompter.h"

namespace fg::fuzz {

// Answers every error question with "Nein", as a user who has seen enough would.
class QuietPrompter : public Prompter {
public:
    int boxes = 0;
    std::string lastMessage;  // the text of the last plain box (the compiler's errors)
    void showMessage(const std::string&, const std::string& text) override {
        ++boxes;
        lastMessage = text;
    }
    bool askErrorQuestion(const std::string&) override {
        ++boxes;
        return false;
    }
    void showInformation(const std::string&, const std::string&) override { ++boxes; }
    void showError(const std::string&) override { ++boxes; }
};

// Hands the formula dialog's text to the cycle once; should the cycle refuse it (a fold the
// evaluator rejects) and ask again, the second answer is a formula that always compiles.
class OneShotSource : public FormulaSource {
public:
    explicit OneShotSource(std::string text) : text_(std::move(text)) {}
    int asked = 0;
    std::string askFormula() override { return ++asked == 1 ? text_ : std::string("X"); }

private:
    std::string text_;
};

// Keeps the four printed formulas.
class KeepingDisplay : public FormulaDisplay {
public:
    std::array<std::string, 4> fields;
    void setCaption(const std::string&) override {}
    void setFormulaField(int field, const std::string& text) override {
        fields[static_cast<std::size_t>(field)] = text;
    }
};

// The bytes as the formula dialog's text (the cycle appends the ";").
inline std::string FormulaText(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// The start of a long text, for a report that has to stay readable.
inline std::string Head(const std::string& text) {
    return text.size() <= 200 ? text : text.substr(0, 200) + "...";
}

// A new engine context for every input, with the quiet prompter installed; only names
// already in the table (X) are accepted, as in the formula dialog.
inline EngineContext StartInput(QuietPrompter& prompter) {
    EngineContext engine(&prompter);
    engine.OnlyKnownVars = true;
    return engine;
}

// Whether the text compiles on its own (the cycle would otherwise ask forever).
inline bool Compiles(EngineContext& engine, const std::string& formula, FunctionState& state) {
    TCode code;
    CompileExpression(engine, formula + ";", state.Vars, code);
    return engine.ValidResult && code;
}

// Runs the formula cycle once on a text that compiles; false when it would not be accepted.
inline bool EnterOnce(EngineContext& engine, const std::string& formula, FunctionState& state, KeepingDisplay& display) {
    if (!Compiles(engine, formula, state)) return false;
    OneShotSource source(formula);
    EnterFormula(engine, state, source, display);
    return true;
}

}  // namespace fg::fuzz
