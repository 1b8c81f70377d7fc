#pragma once
// The formula cycle behind "Eingeben", shared by the desktop program, the command-line tool and
// the browser page.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "formula/compiler.h"
#include "formula/functionstate.h"

namespace fg {

// Where the formula text comes from: the formula dialog, or a command-line argument.
class FormulaSource {
public:
    virtual ~FormulaSource() = default;
    // Shows the dialog modally and returns the text confirmed last (without ";").
    virtual std::string askFormula() = 0;
    // Told when the compiler refused the text just returned (the box is shown already), so
    // that the next question can point where it went wrong.
    virtual void formulaRefused(const CompileDiagnostic& diagnostic) { (void)diagnostic; }
};

// Where the printed formulas go: the main window's caption and its four fields.
class FormulaDisplay {
public:
    virtual ~FormulaDisplay() = default;
    virtual void setCaption(const std::string& caption) = 0;
    // field 0..3: Edit1..Edit4 (f, f', f'', f''')
    virtual void setFormulaField(int field, const std::string& text) = 0;
};

// The one formula of a command-line argument or of the page's field: a refused one is not
// asked again (the tool ends, the page shows why); askFormula throws FormulaRefused instead,
// and the compiler's diagnostic of the refusal is kept.
struct FormulaRefused {};

class OneTimeFormula : public FormulaSource {
public:
    explicit OneTimeFormula(std::string formula) : formula_(std::move(formula)) {}
    std::string askFormula() override {
        if (asked_) throw FormulaRefused{};
        asked_ = true;
        return formula_;
    }
    void formulaRefused(const CompileDiagnostic& diagnostic) override { diagnostic_ = diagnostic; }
    const std::optional<CompileDiagnostic>& diagnostic() const { return diagnostic_; }

private:
    std::string formula_;
    bool asked_ = false;
    std::optional<CompileDiagnostic> diagnostic_;
};

// The four formula fields without a window; the caption is not needed.
class FormulaFields : public FormulaDisplay {
public:
    std::array<std::string, 4> fields;
    void setCaption(const std::string&) override {}
    void setFormulaField(int field, const std::string& text) override { fields[static_cast<std::size_t>(field)] = text; }
};

// Frees FCode[0..3], asks until a formula compiles and simplifies, builds the three
// derivatives and shows all four formulas. Boxes go through the context's prompter.
void EnterFormula(EngineContext& engine, FunctionState& state, FormulaSource& source, FormulaDisplay& display);

// Prints FCode[0..3] into the caption ("Funktiograph von: f(x)=...") and the four fields.
void ShowFormulas(const EngineContext& engine, const FunctionState& state, FormulaDisplay& display);

}  // namespace fg
