#pragma once
// The formula cycle behind "Eingeben", shared by the desktop program and the command-line tool.
#include <array>
#include <string>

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

// Frees FCode[0..3], asks until a formula compiles and simplifies, builds the three
// derivatives and shows all four formulas. Boxes go through the context's prompter.
void EnterFormula(EngineContext& engine, FunctionState& state, FormulaSource& source, FormulaDisplay& display);

// Prints FCode[0..3] into the caption ("Funktiograph von: f(x)=...") and the four fields.
void ShowFormulas(const EngineContext& engine, const FunctionState& state, FormulaDisplay& display);

}  // namespace fg
