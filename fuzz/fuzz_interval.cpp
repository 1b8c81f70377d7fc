// Formula texts through the formula cycle and the analyses as fuzz_analysis does, but over an
// interval, step width and precision taken from the input as well: ends far from 0, steps
// near the spacing of the doubles there, all twenty precisions. The interval holds at most a
// few hundred steps, so that any input running longer than a second is a hang, not a big job.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>

#include "analysis/analyses.h"
#include "analysis/integrals.h"
#include "fuzz_support.h"
#include "platform/fpfault.h"
#include "settings/settingsfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    // The numbers come from the end of the input, the formula is what remains at its front.
    fg::AnalysisSettings settings;
    settings.XFrom = input.ConsumeBool() ? input.ConsumeFloatingPoint<double>()
                                         : input.ConsumeFloatingPointInRange(-1000.0, 1000.0);
    settings.StepWidth = std::ldexp(1.0 + input.ConsumeProbability<double>(), input.ConsumeIntegralInRange(-70, 12));
    const int steps = input.ConsumeIntegralInRange(0, 400);
    settings.XTo = settings.XFrom + steps * settings.StepWidth + input.ConsumeProbability<double>() * settings.StepWidth;
    settings.Epsilon = fg::EpsilonFor(-input.ConsumeIntegralInRange(1, 20));
    const double tolerance = std::ldexp(1.0, -input.ConsumeIntegralInRange(1, 60));
    // What the options dialog lets through (see CheckAnalysisFields).
    const double widest = std::max(std::fabs(settings.XFrom), std::fabs(settings.XTo));
    if (!std::isfinite(settings.XFrom) || !std::isfinite(settings.XTo) || widest + settings.StepWidth == widest)
        return 0;

    fg::fuzz::QuietPrompter prompter;
    fg::EngineContext engine = fg::fuzz::StartInput(prompter);
    const std::string formula = input.ConsumeRemainingBytesAsString();
    fg::FunctionState state;
    fg::fuzz::KeepingDisplay display;
    if (!fg::fuzz::EnterOnce(engine, formula, state, display)) return 0;

    try {
        (void)fg::RunAnalyses(engine, state, settings, ',');
    } catch (const fg::FloatingPointFault&) {
    }
    for (fg::IntegralKind kind : fg::AllIntegralKinds) {
        try {
            (void)fg::ComputeIntegral(engine, state, kind, settings.XFrom, settings.XTo, tolerance, ',');
        } catch (const fg::FloatingPointFault&) {
        }
    }
    return 0;
}
