// The curve discussion against the five analyses it is made from: both timed in the same
// iteration on -100..100 at step 0,001 (200,001 samples), precision 10^-8.
//
//   bench_discussion --benchmark_counters_tabular=true
//
// Counters: ratio is the time of the discussion over the time of the five analyses; the
// discussion evaluates a few hundred times whatever the step, so the ratio falls as the step
// shrinks.
#include <benchmark/benchmark.h>

#include <chrono>
#include <stdexcept>
#include <string>

#include "analysis/analyses.h"
#include "analysis/discussion.h"
#include "formula/compiler.h"
#include "formula/enginecontext.h"
#include "formula/functionstate.h"

namespace {

using namespace fg;
using Clock = std::chrono::steady_clock;

struct Subject {
    const char* texts[4];  // f, f', f'', f'''
};

const Subject kSquare{{"X^2", "2*X", "2", "0"}};
const Subject kCubic{{"X^3-3*X", "3*X^2-3", "6*X", "6"}};
const Subject kPole{{"(X+1)/(X-2)", "(-3)/SQR(X-2)", "6/(SQR(X-2)*(X-2))", "(-18)/SQR(SQR(X-2))"}};

FunctionState Compile(const Subject& subject) {
    FunctionState state;
    EngineContext engine;
    for (std::size_t k = 0; k < 4; ++k) {
        CompileExpression(engine, std::string(subject.texts[k]) + ";", state.Vars, state.FCode[k]);
        if (!engine.ValidResult) throw std::runtime_error(std::string("cannot compile ") + subject.texts[k]);
    }
    return state;
}

void Run(benchmark::State& bench, const Subject& subject) {
    const FunctionState state = Compile(subject);
    AnalysisSettings settings;
    settings.XFrom = -100;
    settings.XTo = 100;
    settings.StepWidth = 0.001;
    settings.Epsilon = 1e-8;
    double analysesSeconds = 0, discussionSeconds = 0;
    std::size_t lines = 0;
    for (auto _ : bench) {
        EngineContext engine;
        engine.ShowErrors = false;
        const auto t0 = Clock::now();
        const AnalysisResults results = RunAnalyses(engine, state, settings, ',');
        const auto t1 = Clock::now();
        const Discussion d = Discuss(engine, state, settings, results, ',');
        const auto t2 = Clock::now();
        analysesSeconds += std::chrono::duration<double>(t1 - t0).count();
        discussionSeconds += std::chrono::duration<double>(t2 - t1).count();
        lines = 0;
        for (const auto& s : d.sections) lines += s.lines.size();
        benchmark::DoNotOptimize(lines);
    }
    const double n = static_cast<double>(bench.iterations());
    bench.counters["analyses_ms"] = 1000.0 * analysesSeconds / n;
    bench.counters["discussion_ms"] = 1000.0 * discussionSeconds / n;
    bench.counters["ratio"] = discussionSeconds / analysesSeconds;
    bench.counters["lines"] = static_cast<double>(lines);
}

void BM_Discussion_Square(benchmark::State& s) { Run(s, kSquare); }
void BM_Discussion_Cubic(benchmark::State& s) { Run(s, kCubic); }
void BM_Discussion_Pole(benchmark::State& s) { Run(s, kPole); }

BENCHMARK(BM_Discussion_Square)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Discussion_Cubic)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Discussion_Pole)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
