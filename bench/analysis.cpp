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

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/analyses.h"
#include "analysis/domain.h"
#include "analysis/pointtext.h"
#include "analysis/samplegrid.h"
#include "analysis/sampling.h"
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

// Functions a student might type that give the zero search the most to do: a zero every pi
// out to a million, where f' is a million (SIN(X)*X), and a pole next to every zero (TAN(X)).
// Only their formulas are needed: no plain loop runs beside them.
double Tan(double x) { return std::tan(x); }
const Subject kSinTimesX{{"SIN(X)*X", "COS(X)*X+SIN(X)", "2*COS(X)-SIN(X)*X", "-3*SIN(X)-COS(X)*X"},
                         {[](double x) { return std::sin(x) * x; }, [](double x) { return std::cos(x) * x + std::sin(x); },
                          [](double x) { return 2 * std::cos(x) - std::sin(x) * x; },
                          [](double x) { return -3 * std::sin(x) - std::cos(x) * x; }}};
const Subject kTan{{"TAN(X)", "1/COS(X)^2", "2*SIN(X)/COS(X)^3", "(2+4*SIN(X)^2)/COS(X)^4"},
                   {[](double x) { return Tan(x); }, [](double x) { return 1 / (std::cos(x) * std::cos(x)); },
                    [](double x) { return 2 * std::sin(x) / std::pow(std::cos(x), 3); },
                    [](double x) { return (2 + 4 * std::pow(std::sin(x), 2)) / std::pow(std::cos(x), 4); }}};

// Six million zeros, extrema and inflection points at ten million samples: the tables stop
// after MaxTablePoints each, so what the analyses hold stays that of the value table.
const Subject kFastSine{{"SIN(100000*X)", "100000*COS(100000*X)", "-10000000000*SIN(100000*X)",
                         "-1000000000000000*COS(100000*X)"},
                        {}};

FunctionState Compile(const Subject& subject) {
    FunctionState state;
    EngineContext engine;
    for (std::size_t k = 0; k < 4; ++k) {
        CompileExpression(engine, std::string(subject.texts[k]) + ";", state.Vars, state.FCode[k]);
        if (!engine.ValidResult) throw std::runtime_error(std::string("cannot compile ") + subject.texts[k]);
    }
    return state;
}

AnalysisSettings Settings(double step, double half = 100) {
    AnalysisSettings s;
    s.XFrom = -half;
    s.XTo = half;
    s.StepWidth = step;
    s.Epsilon = 1e-8;
    return s;
}

// --- The plain loop ------------------------------------------------------------------------

using Fn = std::function<double(double)>;

int Sign(double y) { return y > 0 ? 1 : y < 0 ? -1 : 0; }
double Mid(double a, double b) { return static_cast<double>((static_cast<long double>(a) + b) * 0.5L); }

// A change of sign of g between lo and hi, halved to below Epsilon / 64.
double Bisect(const Fn& g, double lo, double ylo, double hi, double eps) {
    while (static_cast<long double>(hi) - lo > eps * (1.0 / 64)) {
        const double m = Mid(lo, hi);
        if (m == lo || m == hi) break;
        const double y = g(m);
        if (y == 0) return m;
        if ((ylo < 0) != (y < 0)) {
            hi = m;
        } else {
            lo = m;
            ylo = y;
        }
    }
    return Mid(lo, hi);
}

struct PlainPoint {
    double x;
    int left;
    int right;
    bool touching;
};

// The points of g on the grid from a to b (both ends sampled): exact zeros (a run of them is
// one, unless it is an underflowed tail), changes of sign (for f only where |f| is smaller
// there than at both samples), and minima of |g| below eps where `next` (g') changes sign.
// The functions here are defined everywhere, and neither has a point inside a stretch within eps
// of 0, so the rule that such a stretch gives one point is left out.
std::vector<PlainPoint> PlainPoints(const Fn& g, const Fn& next, bool poles, const AnalysisSettings& s) {
    const double eps = s.Epsilon, h = s.StepWidth;
    std::vector<PlainPoint> out;
    auto located = [&](double x) { return OnEpsilonGrid(x, eps); };
    auto beside = [&](double x) {
        return std::max(h / 1024.0, 1000.0 * (std::nextafter(std::fabs(x), HUGE_VAL) - std::fabs(x)));
    };
    auto change = [&](double lo, double ylo, double hi, double yhi) {
        const double r = Bisect(g, lo, ylo, hi, eps);
        if (poles && !(std::fabs(g(r)) < std::min(std::fabs(ylo), std::fabs(yhi)))) return;
        out.push_back({located(r), Sign(ylo), Sign(yhi), false});
    };
    bool havePrev = false, descending = false, inZeros = false, zerosAtStart = false, zerosLeftTiny = false;
    double px = 0, py = 0, minLeft = 0, minLeftSize = 0, zFrom = 0, zTo = 0;
    int zLeft = 0;
    long long zCount = 0;
    auto startZeros = [&](double x) {
        inZeros = true;
        zFrom = zTo = x;
        zCount = 0;
        zerosAtStart = !havePrev;
        zerosLeftTiny = false;
        if (!havePrev) {
            zLeft = Sign(g(x - beside(x)));
            return;
        }
        double left = py;
        const double b = x - beside(x);
        if (b > px) {
            const double yb = g(b);
            if (yb != 0) {
                if ((py < 0) != (yb < 0)) change(px, py, b, yb);
                left = yb;
            }
        }
        zLeft = Sign(left);
        zerosLeftTiny = std::fabs(py) < eps;
    };
    auto endZeros = [&](double nx, double ny, bool atEnd) {
        inZeros = false;
        double right = ny, b = 0, yb = 0;
        bool hidden = false;
        if (atEnd) {
            right = Sign(g(zTo + beside(zTo)));
        } else {
            b = zTo + beside(zTo);
            if (b < nx) {
                yb = g(b);
                if (yb != 0) {
                    hidden = (yb < 0) != (ny < 0);
                    right = yb;
                }
            }
        }
        const bool rightTiny = !atEnd && std::fabs(ny) < eps;
        bool point = true;
        if (zCount >= 2 && !(zerosAtStart && atEnd) && ((zerosAtStart && rightTiny) || (atEnd && zerosLeftTiny)))
            point = false;
        if (point) out.push_back({zFrom, zLeft, Sign(right), false});
        if (hidden) change(b, yb, nx, ny);
    };
    auto take = [&](double x) {
        const double y = g(x);
        if (y == 0) {
            if (!inZeros) {
                startZeros(x);
            } else if (zCount == 1) {
                const double m = Mid(px, x), ym = g(m);
                if (ym != 0) {
                    endZeros(m, ym, false);
                    havePrev = true;
                    px = m;
                    py = ym;
                    startZeros(x);
                }
            }
            ++zCount;
            zTo = x;
            descending = false;
        } else if (inZeros) {
            endZeros(x, y, false);
        } else if (havePrev) {
            if ((py < 0) != (y < 0)) {
                change(px, py, x, y);
                descending = false;
            } else if (std::fabs(y) < std::fabs(py)) {
                descending = true;
                minLeft = px;
                minLeftSize = std::fabs(py);
            } else if (std::fabs(y) > std::fabs(py) && descending) {
                descending = false;
                const double smallest = std::fabs(py);
                if (smallest < eps + (std::max(minLeftSize, std::fabs(y)) - smallest)) {
                    const double dl = next(minLeft), dr = next(x);
                    if (dl != 0 && dr != 0 && (dl < 0) != (dr < 0)) {
                        const double t = Bisect(next, minLeft, dl, x, eps);
                        if (std::fabs(g(t)) < eps) out.push_back({located(t), Sign(y), Sign(y), true});
                    }
                }
            }
        }
        havePrev = true;
        px = x;
        py = y;
    };
    const SampleGrid grid(s);
    for (std::int64_t i = 0; i < grid.count(); ++i) take(grid.at(i));
    if (grid.last() < s.XTo) take(s.XTo);
    if (inZeros) endZeros(0, 0, true);
    return out;
}

TextGrid PlainZeros(const Fn& f, const Fn& f1, const AnalysisSettings& s, char sep) {
    TextGrid grid;
    grid.rows = 1;
    for (const PlainPoint& p : PlainPoints(f, f1, true, s))
        grid.addColumn()[0] = FormatGeneral(ShownPosition(p.x, s), 15, sep);
    if (grid.columns.empty()) grid.addColumn()[0] = "Keine Nullstelle gefunden!";
    return grid;
}

TextGrid PlainIntervals(const Fn& f, const Fn& g, const Fn& next, bool curvature, const AnalysisSettings& s, char sep) {
    TextGrid grid;
    grid.rows = 4;
    auto& labels = grid.addColumn();
    labels[1] = curvature ? "f''(x)=" : "f'(x)=";
    labels[2] = "Graph  f";
    labels[3] = "f(x)=";
    const int decimals = PositionDecimals(s);
    auto position = [&](double x) { return FormatGeneral(RoundToDecimals(x, decimals), 4, sep); };
    auto interval = [&](double l, double r) {
        double v = g(Mid(l, r));
        if (v == 0) v = g(r - s.Epsilon);
        const long double width = static_cast<long double>(r) - l;
        for (int i = 2; i < 60 && v == 0; ++i) {
            const long double part = std::ldexp(width, -i);
            v = g(static_cast<double>(l + part));
            if (v != 0) break;
            v = g(static_cast<double>(r - part));
        }
        auto& c = grid.addColumn();
        c[0] = "]" + position(l) + ";" + position(r) + "[";
        c[1] = v < 0 ? "<0" : v > 0 ? ">0" : "=0";
        c[2] = v < 0 ? (curvature ? "rechts" : "fällt") : v > 0 ? (curvature ? "links" : "steigt") : "";
    };
    double left = s.XFrom;
    for (const PlainPoint& p : PlainPoints(g, next, false, s)) {
        std::string cls;
        if (curvature) {
            if (p.touching || !(p.left * p.right < 0)) continue;
            cls = "WEP";
        } else {
            cls = p.left > 0 && p.right < 0 ? "wTHOP" : p.left < 0 && p.right > 0 ? "wTTIP" : "wTTEP";
        }
        if (left < p.x) interval(left, p.x);
        auto& c = grid.addColumn();
        c[0] = "{" + position(p.x) + "}";
        c[1] = "=0";
        c[2] = cls;
        double y = f(RoundToDecimals(p.x, decimals));
        if (std::fabs(y) < s.Epsilon) y = 0;
        c[3] = FormatGeneral(RoundToDecimals(y, decimals), 4, sep);
        left = p.x;
    }
    if (left < s.XTo || grid.columnCount() == 1) interval(left, s.XTo);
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
    out.zeros = PlainZeros(f[0], f[1], s, sep);
    out.monotony = PlainIntervals(f[0], f[1], f[2], false, s, sep);
    out.curvature = PlainIntervals(f[0], f[2], f[3], true, s, sep);
    // The table keeps numbers; its texts are made only when shown.
    ValueTable& table = out.valueTable;
    const SampleGrid grid(s);
    for (std::int64_t i = 0; i < grid.count(); ++i) {
        const double x = grid.at(i);
        table.x.push_back(x);
        for (std::size_t k = 0; k < 4; ++k) table.f[k].push_back(f[k](x));
        table.fDefined.push_back(true);
        for (auto& flags : table.derivativeDefined) flags.push_back(true);
    }
    return out;
}

bool SameResults(const AnalysisResults& a, const AnalysisResults& b) {
    return a.symmetry == b.symmetry && a.zeros.columns == b.zeros.columns &&
           a.monotony.columns == b.monotony.columns && a.curvature.columns == b.curvature.columns &&
           a.valueTable.x == b.valueTable.x && a.valueTable.f == b.valueTable.f &&
           a.valueTable.fDefined == b.valueTable.fDefined &&
           a.valueTable.derivativeDefined == b.valueTable.derivativeDefined;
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

// The five analyses of a function whose zero search does most of the work, once.
void BM_Wild(benchmark::State& state, const Subject* subject, double half, double step) {
    EngineContext engine;
    FunctionState fn = Compile(*subject);
    const AnalysisSettings settings = Settings(step, half);
    std::size_t samples = 0, zeros = 0;
    for (auto _ : state) {
        AnalysisResults results = RunAnalyses(engine, fn, settings, ',');
        samples = Samples(results);
        zeros = results.zeros.columns.size();
        benchmark::DoNotOptimize(results);
    }
    state.counters["samples"] = static_cast<double>(samples);
    state.counters["zero_columns"] = static_cast<double>(zeros);
    state.counters["peak_MB"] = PeakMegabytes();
}

// The zero scan of SIN(X)*X on -1000000..1000000 without the tables' limit: 636,620 zeros,
// each located by the false position between its two samples.
void BM_AllZeros(benchmark::State& state, const Subject* subject, double half, double step) {
    EngineContext engine;
    FunctionState fn = Compile(*subject);
    const AnalysisSettings settings = Settings(step, half);
    std::size_t points = 0;
    for (auto _ : state) {
        const GPoints found = FindPoints(engine, fn, settings, 0, settings.XFrom, settings.XTo);
        points = found.points.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["points"] = static_cast<double>(points);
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

// 10,000,001 samples, as square_step0_00002.
BENCHMARK_CAPTURE(BM_Large, fast_sine_10M, &kFastSine, 0.00002)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

auto valueTable = [](EngineContext& engine, FunctionState& fn, const AnalysisSettings& s) { return ComputeValueTable(engine, fn, s); };
auto zeros = [](EngineContext& engine, FunctionState& fn, const AnalysisSettings& s) { return Zeros(engine, fn, s, ','); };
auto monotony = [](EngineContext& engine, FunctionState& fn, const AnalysisSettings& s) { return Monotony(engine, fn, s, ','); };
auto curvature = [](EngineContext& engine, FunctionState& fn, const AnalysisSettings& s) { return Curvature(engine, fn, s, ','); };
auto symmetry = [](EngineContext& engine, FunctionState& fn, const AnalysisSettings& s) { return Symmetry(engine, fn, s); };

BENCHMARK_CAPTURE(BM_Wild, sin_x_times_x_1e6_step1, &kSinTimesX, 1e6, 1.0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_AllZeros, sin_x_times_x_1e6_step1, &kSinTimesX, 1e6, 1.0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
// TAN(X) on -100..100 at step 0.0001: 2,000,001 samples, 64 zeros beside 64 poles.
BENCHMARK_CAPTURE(BM_Wild, tan_step0_0001, &kTan, 100.0, 0.0001)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
// Where the time of TAN(X) at 2,000,001 samples goes.
BENCHMARK_CAPTURE(BM_One, tan_step0_0001_valuetable, &kTan, 0.0001, valueTable)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_One, tan_step0_0001_zeros, &kTan, 0.0001, zeros)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_One, tan_step0_0001_monotony, &kTan, 0.0001, monotony)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_One, tan_step0_0001_curvature, &kTan, 0.0001, curvature)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_One, square_step0_001_valuetable, &kSquare, 0.001, valueTable)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_One, square_step0_001_zeros, &kSquare, 0.001, zeros)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_One, square_step0_001_monotony, &kSquare, 0.001, monotony)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_One, square_step0_001_curvature, &kSquare, 0.001, curvature)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_One, square_step0_001_symmetry, &kSquare, 0.001, symmetry)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
