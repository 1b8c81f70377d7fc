#include "derive/formulacycle.h"

#include <utility>

#include "derive/derive.h"
#include "derive/printer.h"
#include "derive/simplify.h"
#include "formula/compiler.h"
#include "platform/fpfault.h"
#include "platform/prompter.h"

namespace fg {

namespace {

// A fault of the number unit while a formula is folded: shown like every such fault, in the
// general error box, and the list concerned is refused like one whose fold was rejected.
void RefuseAfterFault(EngineContext& engine, TCode& code, const FloatingPointFault& fault) {
    FreeCode(code);
    engine.ValidResult = false;
    if (Prompter* p = engine.prompter()) p->showError(fault.what());
}

// The printed formula; of a list that is not defined the box tells, and its field stays empty.
std::string ShownText(const EngineContext& engine, const TCode& code, const TVarTable& vars) {
    if (auto text = CodeToText(code, vars)) return *std::move(text);
    if (Prompter* p = engine.prompter()) p->showMessage("Funktiograph", UndefinedFunctionText);
    return {};
}

}  // namespace

void EnterFormula(EngineContext& engine, FunctionState& state, FormulaSource& source, FormulaDisplay& display) {
    for (TCode& code : state.FCode) FreeCode(code);

    do {
        state.FormulaText = source.askFormula() + ";";
        try {
            if (const auto diagnostic = CompileFormula(engine, state.FormulaText, state.Vars, state.FCode[0])) {
                ShowCompileDiagnostic(engine, state.FormulaText, *diagnostic);
                source.formulaRefused(*diagnostic);
            }
            SimplifyCode(engine, state.FCode[0]);
        } catch (const FloatingPointFault& fault) {
            RefuseAfterFault(engine, state.FCode[0], fault);
        }
    } while (!engine.ValidResult);

    for (std::size_t k = 1; k < state.FCode.size(); ++k) {
        try {
            state.FCode[k] = Derive(engine, state.FCode[k - 1], state.Vars, "X");
            // The rules run once per pass; a second pass shortens many derivatives further.
            SimplifyCode(engine, state.FCode[k]);
        } catch (const FloatingPointFault& fault) {
            RefuseAfterFault(engine, state.FCode[k], fault);
        }
    }

    ShowFormulas(engine, state, display);
}

void ShowFormulas(const EngineContext& engine, const FunctionState& state, FormulaDisplay& display) {
    display.setCaption("Funktiograph von: f(x)=" + ShownText(engine, state.FCode[0], state.Vars));
    for (std::size_t k = 0; k < state.FCode.size(); ++k)
        display.setFormulaField(static_cast<int>(k), ShownText(engine, state.FCode[k], state.Vars));
}

}  // namespace fg
