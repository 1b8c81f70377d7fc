// Formula texts through everything "Eingeben" does before the analyses: compile, simplify,
// three derivatives, print all four, read each printed formula back, and evaluate; then print
// what was read back and read that again, which must give the same text.
// A printed formula that does not compile again is a fault of the printer and stops the run
// (unless it only nests deeper than the compiler allows).
#include <cstdio>
#include <cstdlib>

#include "derive/printer.h"
#include "formula/evaluator.h"
#include "fuzz_support.h"
#include "platform/fpfault.h"

namespace {

constexpr double kPoints[] = {-2.5, -1.0, -0.0, 0.5, 1.0, 3.0, 1e6};

void Evaluate(fg::EngineContext& engine, const fg::TCode& code, fg::FunctionState& state) {
    if (!code) return;
    for (double x : kPoints) {
        try {
            fg::SetVar(engine, state.Vars, state.XIndex, x);
            (void)fg::EvalCode(engine, code, state.Vars);
        } catch (const fg::FloatingPointFault&) {
            // Ends the command in the program; the next point is a new command.
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fg::fuzz::QuietPrompter prompter;
    fg::EngineContext engine = fg::fuzz::StartInput(prompter);
    const std::string formula = fg::fuzz::FormulaText(data, size);

    fg::FunctionState state;
    fg::fuzz::KeepingDisplay display;
    if (!fg::fuzz::EnterOnce(engine, formula, state, display)) return 0;

    for (std::size_t k = 0; k < state.FCode.size(); ++k) {
        Evaluate(engine, state.FCode[k], state);
        if (!state.FCode[k]) continue;
        const std::string& printed = display.fields[k];
        fg::TCode again;
        engine.ValidResult = true;
        fg::CompileExpression(engine, printed + ";", state.Vars, again);
        if (!engine.ValidResult || !again) {
            // Each derivative may nest deeper and print longer than the input, and the printed
            // text then meets the compiler's depth or size limit; every other refusal is the
            // printer's fault.
            if (prompter.lastMessage.find("zu tief verschachtelt") != std::string::npos ||
                prompter.lastMessage.find("Ausdruck zu lang") != std::string::npos)
                continue;
            std::fprintf(stderr, "f%zu of \"%s\" printed as \"%s\" does not compile again: %s\n", k,
                         fg::fuzz::Head(formula).c_str(), fg::fuzz::Head(printed).c_str(),
                         fg::fuzz::Head(prompter.lastMessage).c_str());
            std::abort();
        }
        Evaluate(engine, again, state);

        // Read back, a printed formula prints as the same text: the numbers already have their
        // printed digits, and the brackets the printer sets read back as the tree it printed.
        const std::string reprinted = *fg::CodeToText(again, state.Vars);  // again is not nil
        fg::TCode third;
        fg::CompileExpression(engine, reprinted + ";", state.Vars, third);
        if (!third) continue;  // too deep or too long, as above
        const std::string thirdText = *fg::CodeToText(third, state.Vars);
        if (thirdText != reprinted) {
            std::fprintf(stderr, "f%zu of \"%s\" prints as \"%s\", read back as \"%s\"\n", k,
                         fg::fuzz::Head(formula).c_str(), fg::fuzz::Head(reprinted).c_str(),
                         fg::fuzz::Head(thirdText).c_str());
            std::abort();
        }
    }
    return 0;
}
