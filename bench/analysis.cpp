// The five analyses of "Eingeben" (symmetry, zeros, monotony, curvature, value table) against a
// plain C++ loop that samples the same points with compiled lambdas and makes the same results
// (the value table's numbers, the other grids' texts).
// The loop is the yardstick: what the program adds on top of it is the interpreted code, the
// root finder's refinements and the error reporting.
//
//   bench_analysis --benchmark_counters_tabular=true
//
// Counters: grid_MB is the heap the five results hold; ratio is the time of the analyses over
// the time of the plain loop, both timed in the same iteration.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <chrono>
#include <ctime>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

#include "analysis/analyses.h"
#include "formula/compiler.h"
#include "formula/functionstate.h"
#include "formula/enginecontext.h"
#include "platform/numtext.h"

namespace {

using namespace fg;

// --- The functions, once as formula code, once as compiled lambdas -------------------------

struct Subject {
    const char* texts[4];                       // f, f', f'', f'''
    std::function<double(double)> lambdas[4];  // the same, compiled
};

// The lambdas do the arithmetic of the formula language: every operation in extended precision,
// rounded to double, products grouped from the left, x^2 as e^(2 ln |x|), so that they print
// exactly the texts the analyses print.
double Mul(double a, double b) { return static_cast<double>(static_cast<long double>(a) * b); }
double Sub(double a, double b) { return static_cast<double>(static_cast<long double>(a) - b); }
double Exp(double a) { return static_cast<double>(std::exp(static_cast<long double>(a))); }
double Square(double x) {
    return x == 0 ? 0.0 : static_cast<double>(std::exp(2.0L * std::log(std::fabs(static_cast<long double>(x)))));
}
double Bell(double x) { return Exp(-Mul(x, x)); }

const Subject kSquare{{"X^2", "2*X", "2", "0"},
                      {[](double x) { return Square(x); }, [](double x) { return Mul(2, x); },
                       [](double) { return 2.0; }, [](double) { return 0.0; }}};

const Subject kBell{{"EXP(-X*X)", "-2*X*EXP(-X*X)", "(4*X*X-2)*EXP(-X*X)", "(12*X-8*X*X*X)*EXP(-X*X)"},
                    {[](double x) { return Bell(x); },
                     [](double x) { return -Mul(Mul(2, x), Bell(x)); },
                     [](double x) { return Mul(Sub(Mul(Mul(4, x), x), 2), Bell(x)); },
                     [](double x) { return Mul(Sub(Mul(12, x), Mul(Mul(Mul(8, x), x), x)), Bell(x)); }}};

FunctionState Compile(const Subject& subject) {
    FunctionState state;
    EngineContext engine;
    for (std::size_t k = 0; k < 4; ++k) {
        CompileExpression(engine, std::string(subject.texts[k]) + ";", state.Vars, state.FCode[k]);
        if (!engine.ValidResult) throw std::runtime_error(std::string("cannot compile ") + subject.texts[k]);
    }
    return state;
}

AnalysisSettings Settings(double step) {
    AnalysisSettings s;
    s.XFrom = -100;
    s.XTo = 100;
    s.StepWidth = step;
    s.Epsilon = 1e-8;
    return s;
}

// --- The plain loop ------------------------------------------------------------------------

using Fn = std::function<double(double)>;

// Walks the samples a, a + h, ... up to b and b itself; a sample within eps of zero is the
// root, a change of sign is bisected down to eps. For f (`poles`) a change of sign counts only
// where f at the root is smaller than at both samples.
bool Bisect(const Fn& g, double lo, double hi, double eps, double& root) {
    const double yLo = g(lo);
    while (hi - lo >= eps) {
        const double mid = (lo + hi) * 0.5;
        const double ym = g(mid);
        if (std::fabs(ym) < eps) {
            root = mid;
            return true;
        }
        if ((yLo < 0) == (ym < 0)) lo = mid; else hi = mid;
    }
    root = (lo + hi) * 0.5;
    return true;
}

bool SignChange(const Fn& g, double lo, double yLo, double hi, double yHi, double eps, bool poles, double& root) {
    Bisect(g, lo, hi, eps, root);
    if (!poles) return true;
    const double at = std::fabs(g(root));
    return at < std::fabs(yLo) && at < std::fabs(yHi);
}

bool PlainRoot(const Fn& g, double a, double b, double h, double eps, bool poles, double& root) {
    double yPrev = g(a);
    double xPrev = a;
    for (double x = a; x <= b; x += h) {
        const double y = g(x);
        if (std::fabs(y) < eps) {
            root = x;
            return true;
        }
        if (yPrev * y < 0 && SignChange(g, x - h, yPrev, x, y, eps, poles, root)) return true;
        yPrev = y;
        xPrev = x;
    }
    if (xPrev != b) {
        const double y = g(b);
        if (std::fabs(y) < eps) {
            root = b;
            return true;
        }
        if (yPrev * y < 0 && SignChange(g, xPrev, yPrev, b, y, eps, poles, root)) return true;
    }
    return false;
}

// The search after the root r, restarted at r + restart: a flat stretch behind r is one root.
bool PlainNext(const Fn& g, double r, double restart, double b, double h, double eps, bool poles, double& root) {
    const double s = r + restart;
    if (s > b) return false;
    if (std::fabs(g(s)) >= eps) return PlainRoot(g, s, b, h, eps, poles, root);
    for (double d = 2 * restart; d < h && r + d <= b; d *= 2) {
        const double y = g(r + d);
        if (std::fabs(y) < eps) continue;
        const double hi = std::fmin(s + h, b);
        const double yHi = g(hi);
        if (y * yHi < 0 && SignChange(g, r + d, y, hi, yHi, eps, poles, root)) return true;
        if (s + h > b) {
            root = hi;
            return std::fabs(yHi) < eps;
        }
        return PlainRoot(g, s + h, b, h, eps, poles, root);
    }
    double x = restart < h ? s + h : s;
    while (x <= b && std::fabs(g(x)) < eps && std::fabs(g(x - h / 2)) < eps) x += h;
    return x <= b && PlainRoot(g, x, b, h, eps, poles, root);
}

TextGrid PlainZeros(const Fn& f, const AnalysisSettings& s, char sep) {
    TextGrid grid;
    grid.rows = 1;
    const double skip = std::fmin(1000 * s.Epsilon, s.StepWidth);
    double r = 0;
    bool found = PlainRoot(f, s.XFrom, s.XTo, s.StepWidth, s.Epsilon, true, r);
    while (found && r <= s.XTo) {
        grid.addColumn()[0] = FormatGeneral(r, 15, sep);
        found = PlainNext(f, r, skip, s.XTo, s.StepWidth, s.Epsilon, true, r);
    }
    if (grid.columns.empty()) grid.addColumn()[0] = "Keine Nullstelle gefunden!";
    return grid;
}

TextGrid PlainIntervals(const Fn& g, const Fn& next, bool curvature, const AnalysisSettings& s, char sep) {
    TextGrid grid;
    grid.rows = 3;
    auto& labels = grid.addColumn();
    labels[1] = curvature ? "f''(x)=" : "f'(x)=";
    labels[2] = "Graph  f";
    auto interval = [&](double l, double r) {
        double v = g((l + r) * 0.5);
        if (v == 0) v = g(r - s.Epsilon);
        auto& c = grid.addColumn();
        c[0] = "]" + FormatGeneral(l, 4, sep) + ";" + FormatGeneral(r, 4, sep) + "[";
        c[1] = v < 0 ? "<0" : v > 0 ? ">0" : "=0";
        c[2] = v < 0 ? (curvature ? "rechts" : "fällt") : v > 0 ? (curvature ? "links" : "steigt") : "";
    };
    double left = s.XFrom, r = 0;
    bool found = PlainRoot(g, s.XFrom, s.XTo, s.StepWidth, s.Epsilon, false, r);
    while (found && r <= s.XTo) {
        double h = s.StepWidth;
        double yl = g(r - h), yr = g(r + h);
        for (int i = 0; i < 20 && (std::fabs(yl) < s.Epsilon || std::fabs(yr) < s.Epsilon); ++i) {
            h /= 2;
            yl = g(r - h);
            yr = g(r + h);
        }
        std::string cls;
        if (curvature)
            cls = yl * yr < 0 ? (std::fabs(next(r)) > s.Epsilon ? "WEP" : "S??") : "";
        else
            cls = yl > 0 && yr < 0 ? "wTHOP" : yl < 0 && yr > 0 ? "wTTIP" : "wTTEP";
        interval(left, r);
        auto& c = grid.addColumn();
        c[0] = "{" + FormatGeneral(r, 4, sep) + "}";
        c[1] = "=0";
        c[2] = cls;
        left = r;
        found = PlainNext(g, r, s.StepWidth, s.XTo, s.StepWidth, s.Epsilon, false, r);
    }
    interval(left, s.XTo);
    return grid;
}

AnalysisResults PlainAnalyses(const Subject& subject, const AnalysisSettings& s, char sep) {
    const Fn* f = subject.lambdas;
    AnalysisResults out;
    bool point = true, axial = true;
    for (int i = 1; i <= 20; ++i) {
        point = point && std::fabs(f[0](i) + f[0](-i)) < s.Epsilon;
        axial = axial && std::fabs(f[0](i) - f[0](-i)) < s.Epsilon;
    }
    out.symmetry = axial ? "Die Funktion ist achsensymmetrisch zur y-Achse"
                   : point ? "Die Funktion ist punktsymmetrisch zum Ursprung"
                           : "Die Funktion ist nicht symmetrisch";
    out.zeros = PlainZeros(f[0], s, sep);
    out.monotony = PlainIntervals(f[1], f[2], false, s, sep);
    out.curvature = PlainIntervals(f[2], f[3], true, s, sep);
    // The table keeps numbers; its texts are made only when shown.
    ValueTable& table = out.valueTable;
    double x = s.XFrom;
    do {
        table.x.push_back(x);
        for (std::size_t k = 0; k < 4; ++k) table.f[k].push_back(f[k](x));
        table.fDefined.push_back(true);
        x += s.StepWidth;
    } while (x <= s.XTo);
    return out;
}

bool SameResults(const AnalysisResults& a, const AnalysisResults& b) {
    return a.symmetry == b.symmetry && a.zeros.columns == b.zeros.columns &&
           a.monotony.columns == b.monotony.columns && a.curvature.columns == b.curvature.columns &&
           a.valueTable.x == b.valueTable.x && a.valueTable.f == b.valueTable.f &&
           a.valueTable.fDefined == b.valueTable.fDefined;
}

std::size_t HeapInUse() { return mallinfo2().uordblks; }

// Samples in the value table of the results.
std::size_t Samples(const AnalysisResults& results) { return results.valueTable.size(); }

// The process's peak resident memory so far.
double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// --- Benchmarks ----------------------------------------------------------------------------

void BM_Analyses(benchmark::State& state, const Subject* subject, double step) {
    EngineContext engine;
    FunctionState fn = Compile(*subject);
    const AnalysisSettings settings = Settings(step);
    {
        // The yardstick must do the same work: the same texts in every grid.
        if (!SameResults(RunAnalyses(engine, fn, settings, ','), PlainAnalyses(*subject, settings, ','))) {
            state.SkipWithError("the plain loop's grids differ from the analyses'");
            return;
        }
    }
    double analysesSeconds = 0, plainSeconds = 0;
    std::size_t gridBytes = 0, columns = 0;
    for (auto _ : state) {
        using Clock = std::chrono::steady_clock;
        const std::size_t before = HeapInUse();
        const auto t0 = Clock::now();
        AnalysisResults results = RunAnalyses(engine, fn, settings, ',');
        const auto t1 = Clock::now();
        gridBytes = HeapInUse() - before;
        columns = Samples(results);
        benchmark::DoNotOptimize(results);
        {
            state.PauseTiming();
            results = AnalysisResults();
            const auto t2 = Clock::now();
            AnalysisResults plain = PlainAnalyses(*subject, settings, ',');
            const auto t3 = Clock::now();
            benchmark::DoNotOptimize(plain);
            plain = AnalysisResults();
            plainSeconds += std::chrono::duration<double>(t3 - t2).count();
            state.ResumeTiming();
        }
        analysesSeconds += std::chrono::duration<double>(t1 - t0).count();
    }
    state.counters["samples"] = static_cast<double>(columns);
    state.counters["grid_MB"] = static_cast<double>(gridBytes) / 1e6;
    state.counters["plain_ms"] = 1e3 * plainSeconds / static_cast<double>(state.iterations());
    state.counters["ratio"] = plainSeconds > 0 ? analysesSeconds / plainSeconds : 0;
}

// The most samples the options allow, once and without the plain loop. Run it alone
// (--benchmark_filter=Large) so that peak_MB, the process's peak resident memory, is its own.
void BM_Large(benchmark::State& state, const Subject* subject, double step) {
    EngineContext engine;
    FunctionState fn = Compile(*subject);
    const AnalysisSettings settings = Settings(step);
    std::size_t samples = 0, bytes = 0;
    for (auto _ : state) {
        const std::size_t before = HeapInUse();
        AnalysisResults results = RunAnalyses(engine, fn, settings, ',');
        bytes = HeapInUse() - before;
        samples = Samples(results);
        benchmark::DoNotOptimize(results);
    }
    state.counters["samples"] = static_cast<double>(samples);
    state.counters["grid_MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["peak_MB"] = PeakMegabytes();
}

// What watching for a cancel costs when nobody cancels: the analyses with a progress hook that
// reads the clock as the window's does, against the same analyses without one, alternately in
// one run. "ratio" is watched / unwatched (the goal: at most 1.02).
void BM_Watched(benchmark::State& state, const Subject* subject, double step) {
    FunctionState fn = Compile(*subject);
    const AnalysisSettings settings = Settings(step);
    EngineContext plain;
    EngineContext watched;
    std::size_t calls = 0;
    auto last = std::chrono::steady_clock::now();
    watched.setProgressHook([&] {
        ++calls;
        const auto now = std::chrono::steady_clock::now();
        if (now - last > std::chrono::milliseconds(40)) last = now;
        benchmark::DoNotOptimize(watched.progress());
    });
    // Processor time of this thread: on a shared machine the wall clock measures the others.
    auto cpu = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
    };
    double watchedSeconds = 0, plainSeconds = 0;
    for (auto _ : state) {
        const double t0 = cpu();
        AnalysisResults a = RunAnalyses(watched, fn, settings, ',');
        const double t1 = cpu();
        benchmark::DoNotOptimize(a);
        state.PauseTiming();
        a = AnalysisResults();
        const double t2 = cpu();
        AnalysisResults b = RunAnalyses(plain, fn, settings, ',');
        const double t3 = cpu();
        benchmark::DoNotOptimize(b);
        b = AnalysisResults();
        state.ResumeTiming();
        watchedSeconds += t1 - t0;
        plainSeconds += t3 - t2;
    }
    state.counters["hook_calls"] = static_cast<double>(calls) / static_cast<double>(state.iterations());
    state.counters["unwatched_ms"] = 1e3 * plainSeconds / static_cast<double>(state.iterations());
    state.counters["ratio"] = plainSeconds > 0 ? watchedSeconds / plainSeconds : 0;
}

// Each analysis alone, to see where the time goes.
template <typename Run>
void BM_One(benchmark::State& state, const Subject* subject, double step, Run run) {
    EngineContext engine;
    FunctionState fn = Compile(*subject);
    const AnalysisSettings settings = Settings(step);
    for (auto _ : state) benchmark::DoNotOptimize(run(engine, fn, settings));
}

BENCHMARK_CAPTURE(BM_Analyses, square_step1, &kSquare, 1.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Analyses, square_step0_001, &kSquare, 0.001)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Analyses, bell_step1, &kBell, 1.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Analyses, bell_step0_001, &kBell, 0.001)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Watched, square_step0_001, &kSquare, 0.001)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Watched, bell_step0_001, &kBell, 0.001)->Unit(benchmark::kMillisecond);

// 10,000,001 samples.
BENCHMARK_CAPTURE(BM_Large, square_step0_00002, &kSquare, 0.00002)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

auto valueTable = [](EngineContext& engine, FunctionState& fn, const AnalysisSettings& s) { return ComputeValueTable(engine, fn, s); };
auto zeros = [](EngineContext& engine, FunctionState& fn, const AnalysisSettings& s) { return Zeros(engine, fn, s, ','); };
auto monotony = [](EngineContext& engine, FunctionState& fn, const AnalysisSettings& s) { return Monotony(engine, fn, s, ','); };
auto curvature = [](EngineContext& engine, FunctionState& fn, const AnalysisSettings& s) { return Curvature(engine, fn, s, ','); };
auto symmetry = [](EngineContext& engine, FunctionState& fn, const AnalysisSettings& s) { return Symmetry(engine, fn, s); };

BENCHMARK_CAPTURE(BM_One, square_step0_001_valuetable, &kSquare, 0.001, valueTable)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_One, square_step0_001_zeros, &kSquare, 0.001, zeros)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_One, square_step0_001_monotony, &kSquare, 0.001, monotony)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_One, square_step0_001_curvature, &kSquare, 0.001, curvature)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_One, square_step0_001_symmetry, &kSquare, 0.001, symmetry)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
