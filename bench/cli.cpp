// funktiograph-cli --values beside a plain compiled loop that prints the same lines:
//
//   bench_cli --benchmark_counters_tabular=true
//
// Both write x, f(x), f'(x), f''(x) and f'''(x) of x^2 on -100..100 at step 0,001 (200,000
// lines, as the value table's plain-double abscissas reach them) to /dev/null; at set-up both
// must produce the same bytes. The loop is the yardstick: what the tool adds on top of it is
// reading the settings, compiling and deriving the formula, and the interpreted code.
//
// in_process runs the tool as a function (RunCli), as_process starts the whole program, which
// loads its libraries and all; *_all_analyses adds the report (to /dev/null), so that all five
// analyses run, as they did for every output before. Counters: ratio is the tool's time over
// the plain loop's, both timed in the same iteration; start_ms is what `funktiograph-cli
// --version` costs, the program's start alone. Times are CPU times (the process's user and system
// time, the loop's thread time): on the shared two-core machine wall-clock times mostly
// measure the neighbours.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/clirun.h"
#include "platform/numtext.h"

extern char** environ;

namespace {

using namespace fg;

constexpr char kSeparator = ',';

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec); }

// The settings file the tool reads: the interval and the step of the measurement.
class Settings {
public:
    Settings() {
        path_ = std::filesystem::temp_directory_path() / ("bench_cli-" + std::to_string(getpid()) + ".ini");
        std::ofstream(path_, std::ios::binary) << "[]\r\nvon=-100\r\nbis=100\r\nschrittweite=0,001\r\n";
    }
    ~Settings() { std::filesystem::remove(path_); }
    std::string path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

// x^2 as the formula language defines it, e^(2 ln |x|) rounded to double, at the cost of a
// product wherever that provably gives the same double: the evaluator's own fast path, so
// that the yardstick prints the same digits without paying for exp and log at every point.
double Square(double x) {
    using Ext = long double;
    const Ext p = Ext(x) * x;
    if (p >= 0x1p-1000L && p <= 0x1p1000L) {
        const double d = static_cast<double>(p);
        const auto bits = std::bit_cast<std::uint64_t>(d);
        const Ext below = (Ext(d) + std::bit_cast<double>(bits - 1)) * 0.5L;
        const Ext above = (Ext(d) + std::bit_cast<double>(bits + 1)) * 0.5L;
        const int exponent = static_cast<int>((bits >> 52) & 0x7ff) - 1023;
        const Ext t = Ext(std::abs(exponent) + 1) * 0.6931471805599453L;
        const Ext margin = p * ((8 * t + 18) * 0x1p-64L);
        if (p - margin > below && p + margin < above) return d;
    }
    return x == 0 ? 0.0 : static_cast<double>(std::exp(2.0L * std::log(std::fabs(Ext(x)))));
}

// What the tool prints for --values, written out by hand: the abscissas are accumulated in
// plain double as the value table does, the derivatives of x^2 are compiled C++.
void PlainValues(std::ostream& out) {
    const double from = -100, to = 100, step = 0.001;
    std::string line;
    double x = from;
    do {
        line = FormatGeneral(x, 15, kSeparator);
        line += '\t';
        line += FormatGeneral(Square(x), 15, kSeparator);
        line += '\t';
        line += FormatGeneral(2 * x, 15, kSeparator);
        line += '\t';
        line += FormatGeneral(2, 15, kSeparator);
        line += '\t';
        line += FormatGeneral(0, 15, kSeparator);
        line += '\n';
        out << line;
        x += step;
    } while (x <= to);
    out.flush();
}

// The tool's arguments; with the report beside the lines, all five analyses run, as every run
// of the tool did before each output got only the analyses it prints.
std::vector<std::string> Arguments(const std::string& settings, bool withReport) {
    std::vector<std::string> args = {"--settings", settings, "--values"};
    if (withReport) args.insert(args.end(), {"--report", "/dev/null"});
    args.push_back("x^2");
    return args;
}

int ToolValues(const std::vector<std::string>& args, std::ostream& out) {
    std::ostringstream err;
    return RunCli(args, out, err, kSeparator);
}

// The program beside this one: build/bench/bench_cli -> build/funktiograph-cli.
std::string ToolProgram() {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "funktiograph-cli").string();
}

// Runs the program with standard output to /dev/null and returns the CPU time it took; a
// negative time when it could not run or failed.
double ToolProcess(const std::string& program, std::vector<std::string> args) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

void BM_Values(benchmark::State& state, bool asProcess, bool withReport) {
    const Settings settings;
    const std::vector<std::string> args = Arguments(settings.path(), withReport);
    {
        std::ostringstream tool, plain;
        if (ToolValues(args, tool) != 0) {
            state.SkipWithError("funktiograph-cli --values failed");
            return;
        }
        PlainValues(plain);
        if (tool.str() != plain.str()) {
            state.SkipWithError("the plain loop prints other lines than the tool");
            return;
        }
    }
    const std::string program = ToolProgram();
    std::ofstream null("/dev/null", std::ios::binary);
    double toolSeconds = 0, plainSeconds = 0, startSeconds = 0;
    for (auto _ : state) {
        if (asProcess) {
            const double seconds = ToolProcess(program, args);
            // What starting the program costs before it does any work.
            const double start = ToolProcess(program, {"--version"});
            if (seconds < 0 || start < 0) {
                state.SkipWithError(("cannot run " + program).c_str());
                return;
            }
            toolSeconds += seconds;
            startSeconds += start;
        } else {
            const double t0 = ThreadSeconds();
            ToolValues(args, null);
            toolSeconds += ThreadSeconds() - t0;
        }
        const double t1 = ThreadSeconds();
        PlainValues(null);
        plainSeconds += ThreadSeconds() - t1;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["tool_ms"] = 1e3 * toolSeconds / n;
    state.counters["plain_ms"] = 1e3 * plainSeconds / n;
    state.counters["ratio"] = toolSeconds / plainSeconds;
    if (asProcess) state.counters["start_ms"] = 1e3 * startSeconds / n;
}

BENCHMARK_CAPTURE(BM_Values, in_process, false, false)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_Values, as_process, true, false)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_Values, in_process_all_analyses, false, true)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_Values, as_process_all_analyses, true, true)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
