// Formula texts through the formula cycle, then the five analyses of "Eingeben" and the four
// integrals on a small interval. Run with -timeout: one input must finish well within a second.
#include "analysis/analyses.h"
#include "analysis/integrals.h"
#include "fuzz_support.h"
#include "platform/fpfault.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fg::fuzz::QuietPrompter prompter;
    fg::EngineContext engine = fg::fuzz::StartInput(prompter);
    const std::string formula = fg::fuzz::FormulaText(data, size);

    fg::FunctionState state;
    fg::fuzz::KeepingDisplay display;
    if (!fg::fuzz::EnterOnce(engine, formula, state, display)) return 0;

    fg::AnalysisSettings settings;
    settings.XFrom = -3.0;
    settings.XTo = 3.0;
    settings.StepWidth = 0.5;
    settings.Epsilon = 1e-6;
    // Each is a command of its own in the program: a fault ends only that one.
    try {
        (void)fg::RunAnalyses(engine, state, settings, ',');
    } catch (const fg::FloatingPointFault&) {
    }
    for (fg::IntegralKind kind : fg::AllIntegralKinds) {
        try {
            (void)fg::ComputeIntegral(engine, state, kind, -1.0, 2.0, 1e-6, ',');
        } catch (const fg::FloatingPointFault&) {
        }
    }
    return 0;
}
