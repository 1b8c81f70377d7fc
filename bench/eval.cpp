// The evaluator on five formulas, each over 1024 points, beside muparser (the same formulas in
// its syntax) and plain compiled C++ lambdas. A fourth column, by_hand, runs the evaluator's
// arithmetic written out operation by operation (long double, rounded to double, powers as
// e^(b ln a)): the cost of the arithmetic itself without the interpretation. The evaluator
// multiplies small whole powers out where that gives the same bits, so on X^2 and X^3 it can
// be faster than by_hand.
//
//   bench_eval --benchmark_repetitions=3
//
// Counters: per_point is CPU time per point, per_cell CPU time per code cell of the evaluator.
// At the end a summary table gives the ratio EvalCode / muparser per formula and its geometric
// mean (the medians when the benchmarks are repeated). At setup the four ways must agree to
// 1e-9 relative, and by_hand must agree with EvalCode to the last bit, so that every column
// measures the same thing.
#include <benchmark/benchmark.h>
#include <muParser.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "formula/code.h"
#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "formula/functionstate.h"
#include "formula/enginecontext.h"

namespace {

using namespace fg;
using Ext = long double;

// --- The evaluator's arithmetic by hand -------------------------------------------------------

double Add(double a, double b) { return static_cast<double>(Ext(a) + b); }
double Sub(double a, double b) { return static_cast<double>(Ext(a) - b); }
double Mul(double a, double b) { return static_cast<double>(Ext(a) * b); }
double Div(double a, double b) { return static_cast<double>(Ext(a) / b); }
// A power with a whole exponent, inside the range where no guard fires.
double Pow(double a, double b) {
    if (a == 0) return 0;
    const Ext m = std::exp(Ext(b) * std::log(std::fabs(Ext(a))));
    const bool odd = a < 0 && (static_cast<long>(b) & 1);
    return static_cast<double>(odd ? -m : m);
}
double Sin(double a) { return static_cast<double>(std::sin(Ext(a))); }
double Cos(double a) { return static_cast<double>(std::cos(Ext(a))); }
double Ln(double a) { return static_cast<double>(std::log(Ext(a))); }
double Sqrt(double a) { return static_cast<double>(std::sqrt(Ext(a))); }

// --- The formulas -----------------------------------------------------------------------------

struct Formula {
    const char* name;
    const char* text;      // this program's syntax, without the closing ";"
    const char* muparser;  // the same in muparser's syntax
    double (*plain)(double);
    double (*extended)(double);  // the evaluator's arithmetic, operation by operation
};

const Formula kFormulas[] = {
    {"square", "X^2", "x^2",  //
     [](double x) { return x * x; },
     [](double x) { return Pow(x, 2); }},
    {"sin_cos", "SIN(X)*COS(X)+X/2", "sin(x)*cos(x)+x/2",
     [](double x) { return std::sin(x) * std::cos(x) + x / 2; },
     [](double x) { return Add(Mul(Sin(x), Cos(x)), Div(x, 2)); }},
    {"rational", "(X+1)*(X-1)/(X*X+1)", "(x+1)*(x-1)/(x*x+1)",
     [](double x) { return (x + 1) * (x - 1) / (x * x + 1); },
     // Multiplicative operators group from the left: A*B/C is (A*B)/C.
     [](double x) { return Div(Mul(Add(x, 1), Sub(x, 1)), Add(Mul(x, x), 1)); }},
    {"ln_sqrt", "LN(X*X+1)+SQRT(ABS(X))", "ln(x*x+1)+sqrt(abs(x))",
     [](double x) { return std::log(x * x + 1) + std::sqrt(std::fabs(x)); },
     [](double x) { return Add(Ln(Add(Mul(x, x), 1)), Sqrt(std::fabs(x))); }},
    {"cubic_pole", "(X^3-3*X)/(X^2-4)", "(x^3-3*x)/(x^2-4)",
     [](double x) { return (x * x * x - 3 * x) / (x * x - 4); },
     [](double x) { return Div(Sub(Pow(x, 3), Mul(3, x)), Sub(Pow(x, 2), 4)); }},
};
constexpr int kFormulaCount = static_cast<int>(std::size(kFormulas));

// Points -2.9 + k * 0.0057: full mantissas like the program's own sample points, clear of the
// poles at +-2 (the nearest point is 0.002 away) and of every guard of the five formulas.
constexpr int kPoints = 1024;
const std::vector<double>& Points() {
    static const std::vector<double> points = [] {
        std::vector<double> p(kPoints);
        for (int k = 0; k < kPoints; ++k) p[static_cast<std::size_t>(k)] = -2.9 + k * 0.0057;
        return p;
    }();
    return points;
}

// --- The three (four) ways ----------------------------------------------------------------------

struct Compiled {
    FunctionState state;
    EngineContext engine;  // no boxes
    std::size_t cells = 0;
};

Compiled Compile(const Formula& f) {
    Compiled c;
    CompileExpression(c.engine, std::string(f.text) + ";", c.state.Vars, c.state.FCode[0]);
    if (!c.engine.ValidResult) throw std::runtime_error(std::string("cannot compile ") + f.text);
    c.cells = CodeLength(c.state.FCode[0]);
    return c;
}

double Evaluate(Compiled& c, double x) {
    SetVar(c.engine, c.state.Vars, c.state.XIndex, x);
    return EvalCode(c.engine, c.state.FCode[0], c.state.Vars);
}

struct MuParser {
    mu::Parser parser;
    double x = 0;
    explicit MuParser(const Formula& f) {
        parser.DefineVar("x", &x);
        parser.SetExpr(f.muparser);
    }
    double operator()(double v) {
        x = v;
        return parser.Eval();
    }
};

bool Close(double a, double b) {
    return a == b || std::fabs(a - b) <= 1e-9 * std::fmax(std::fabs(a), std::fabs(b));
}

// Empty when the four ways agree on every point.
std::string Disagreement(const Formula& f) {
    Compiled c = Compile(f);
    MuParser mp(f);
    char buf[256];
    for (double x : Points()) {
        const double e = Evaluate(c, x);
        if (!c.engine.ValidResult) {
            std::snprintf(buf, sizeof buf, "%s: a guard fired at x = %.17g", f.text, x);
            return buf;
        }
        const double m = mp(x), p = f.plain(x), h = f.extended(x);
        if (e != h || !Close(e, m) || !Close(e, p)) {
            std::snprintf(buf, sizeof buf,
                          "%s at x = %.17g: EvalCode %.17g, by hand %.17g, muparser %.17g, "
                          "lambda %.17g",
                          f.text, x, e, h, m, p);
            return buf;
        }
    }
    return {};
}

enum Way { kEvalCode, kMuparser, kLambda, kByHand, kWayCount };
const char* const kWayNames[kWayCount] = {"EvalCode", "muparser", "lambda", "by_hand"};

void SetCounters(benchmark::State& state, std::size_t cells) {
    // A rate of n per iteration, inverted, is seconds of CPU time per unit.
    using benchmark::Counter;
    const auto kPerUnit = Counter::kIsIterationInvariantRate | Counter::kInvert;
    state.counters["per_point"] = Counter(kPoints, kPerUnit);
    if (cells) state.counters["per_cell"] = Counter(double(kPoints * cells), kPerUnit);
}

void BM_EvalCode(benchmark::State& state, const Formula* f) {
    Compiled c = Compile(*f);
    for (auto _ : state) {
        double sum = 0;
        for (double x : Points()) sum += Evaluate(c, x);
        benchmark::DoNotOptimize(sum);
    }
    SetCounters(state, c.cells);
}

void BM_Muparser(benchmark::State& state, const Formula* f) {
    MuParser mp(*f);
    for (auto _ : state) {
        double sum = 0;
        for (double x : Points()) sum += mp(x);
        benchmark::DoNotOptimize(sum);
    }
    SetCounters(state, 0);
}

// `fn` arrives at run time, so the call cannot be inlined or vectorised across points: one call
// per point, like the other ways. (No DoNotOptimize on the point itself: with GCC 12 its "+m,r"
// operand on a range-for copy made the loop read a stale stack slot instead of the point.)
void BM_Function(benchmark::State& state, double (*fn)(double)) {
    for (auto _ : state) {
        double sum = 0;
        for (double x : Points()) sum += fn(x);
        benchmark::DoNotOptimize(sum);
    }
    SetCounters(state, 0);
}

// --- Summary --------------------------------------------------------------------------------

struct Key {
    int formula;
    Way way;
};
std::map<std::string, Key> gKeys;  // benchmark name -> what it measures

class SummaryReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, as the library's own console output does.
    SummaryReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (!median && !single) continue;
            repeated_ = repeated_ || median;
            auto key = gKeys.find(run.run_name.function_name);
            auto counter = run.counters.find("per_point");
            if (key == gKeys.end() || counter == run.counters.end()) continue;
            perPoint_[key->second.formula][key->second.way] = counter->second.value * 1e9;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Through the reporter's own stream, so that it follows the table above it.
    void PrintSummary(const std::vector<std::size_t>& cells) {
        std::ostream& out = GetOutputStream();
        char line[160];
        std::snprintf(line, sizeof line, "\nns per point (CPU time%s)\n", repeated_ ? ", medians" : "");
        out << line;
        std::snprintf(line, sizeof line, "%-24s %5s %9s %8s %9s %9s %9s %7s\n", "formula", "cells",
                      "EvalCode", "per_cell", "muparser", "lambda", "by_hand", "ratio");
        out << line;
        double logSum = 0;
        int n = 0;
        for (int i = 0; i < kFormulaCount; ++i) {
            auto row = perPoint_.find(i);
            if (row == perPoint_.end()) continue;
            auto at = [&](Way w) {
                auto it = row->second.find(w);
                return it == row->second.end() ? NAN : it->second;
            };
            const double e = at(kEvalCode), m = at(kMuparser);
            const double ratio = e / m;
            const std::size_t c = cells[static_cast<std::size_t>(i)];
            std::snprintf(line, sizeof line, "%-24s %5zu %9.1f %8.2f %9.1f %9.1f %9.1f %7.2f\n",
                          kFormulas[i].text, c, e, e / double(c), m, at(kLambda), at(kByHand), ratio);
            out << line;
            if (std::isfinite(ratio)) {
                logSum += std::log(ratio);
                ++n;
            }
        }
        if (n) {
            std::snprintf(line, sizeof line, "geometric mean of EvalCode / muparser: %.2f\n",
                          std::exp(logSum / n));
            out << line;
        }
        out.flush();
    }

private:
    bool repeated_ = false;
    std::map<int, std::map<int, double>> perPoint_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    std::vector<std::size_t> cells;
    try {
        for (const Formula& f : kFormulas) {
            const std::string problem = Disagreement(f);
            if (!problem.empty()) {
                std::fprintf(stderr, "bench_eval: the ways disagree: %s\n", problem.c_str());
                return 1;
            }
            cells.push_back(Compile(f).cells);
        }
    } catch (const mu::Parser::exception_type& e) {
        std::fprintf(stderr, "bench_eval: muparser: %s\n", e.GetMsg().c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_eval: %s\n", e.what());
        return 1;
    }

    for (int i = 0; i < kFormulaCount; ++i) {
        const Formula* f = &kFormulas[i];
        const std::string suffix = std::string("/") + f->name;
        auto add = [&](Way way, auto* fn, auto arg) {
            const std::string name = kWayNames[way] + suffix;
            gKeys[name] = {i, way};
            benchmark::RegisterBenchmark(name.c_str(), fn, arg);
        };
        add(kEvalCode, BM_EvalCode, f);
        add(kMuparser, BM_Muparser, f);
        add(kLambda, BM_Function, f->plain);
        add(kByHand, BM_Function, f->extended);
    }

    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary(cells);
    benchmark::Shutdown();
    return 0;
}
