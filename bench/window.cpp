// The main window at work, beside the engine alone doing the same computation:
//
//   bench_window --benchmark_counters_tabular=true
//
// Eingeben: the command "Eingeben" of x^2 with the analysis interval -100..100 at step 0.001
// (200,001 samples), from the menu command until all four grids hold the new results and the
// window has painted them; the formula dialog is confirmed as soon as it shows. The
// yardstick, timed in the same iteration, is the engine's five analyses alone (RunAnalyses);
// ratio is the command over the yardstick, so what the window adds is what stands above 1.
//
// Resize: the window made one pixel wider or narrower at the default settings once a graph
// is on screen, until the graph has been drawn afresh for the new size and painted. The
// yardstick is RenderGraphImage at the same size.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <memory>

#include "analysis/analyses.h"
#include "formula/enginecontext.h"
#include "plot/graph.h"
#include "shell/commandrunner.h"
#include "shell/formuladialog.h"
#include "shell/gridview.h"
#include "shell/mainwindow.h"
#include "shell/plotwidget.h"
#include "shell/session.h"

namespace {

using namespace fg;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

QApplication& App() {
    static int argc = 1;
    static char name[] = "bench_window";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

// Answers every question with "Nein" and every box with OK, silently.
class SilentPrompter : public Prompter {
public:
    void showMessage(const std::string&, const std::string&) override {}
    bool askErrorQuestion(const std::string&) override { return false; }
    void showInformation(const std::string&, const std::string&) override {}
    void showError(const std::string& text) override { throw std::runtime_error(text); }
};

// A main window with its own settings file, started with `formula`.
struct Program {
    explicit Program(const std::string& settings) {
        App();
        dir = std::filesystem::temp_directory_path() / ("fg-bench-window-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "fgraph.ini", std::ios::binary) << "[]\r\n" << settings;
        session = std::make_unique<Session>(prompter, dir / "fgraph.ini", ',');
        runner = std::make_unique<CommandRunner>(prompter);
        window = std::make_unique<MainWindow>(*session, *runner, prompter);
        session->loadSettings();
        window->show();
        enter();
    }
    ~Program() {
        window.reset();
        runner.reset();
        session.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // "Eingeben", confirming the dialog's text ("x^2") the moment it shows.
    void enter() {
        QTimer::singleShot(0, window.get(), [this] { window->formulaDialog()->okButton()->click(); });
        window->eingeben1Click();
        QApplication::processEvents();
    }

    std::filesystem::path dir;
    SilentPrompter prompter;
    std::unique_ptr<Session> session;
    std::unique_ptr<CommandRunner> runner;
    std::unique_ptr<MainWindow> window;
};

void Eingeben(benchmark::State& state) {
    Program program("von=-100\r\nbis=100\r\nschrittweite=0,001\r\n");
    double command = 0, engine = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        program.enter();
        const auto t1 = Clock::now();
        const AnalysisResults results =
            RunAnalyses(program.session->engine(), program.session->function(), program.session->analysisSettings(), ',');
        benchmark::DoNotOptimize(results);
        const auto t2 = Clock::now();
        command += Seconds(t0, t1);
        engine += Seconds(t1, t2);
        // The accumulated samples drift just past 100 before the last one: 200,000 sample columns.
        if (program.window->grid(1)->model()->columnCount() < 200'000) state.SkipWithError("value table incomplete");
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["command_ms"] = 1000 * command / n;
    state.counters["engine_ms"] = 1000 * engine / n;
    state.counters["ratio"] = command / engine;
}

void Resize(benchmark::State& state) {
    Program program("");
    program.window->zeichnen1Click();
    double command = 0, yardstick = 0;
    int grow = 1;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const QSize before = program.window->paintBox()->image().size();
        program.window->resize(program.window->width() + grow, program.window->height());
        grow = -grow;
        while (program.window->paintBox()->image().size() == before) QApplication::processEvents();
        program.window->paintBox()->repaint();
        const auto t1 = Clock::now();
        const QImage image = RenderGraphImage(program.window->paintBox()->size(), program.session->engine(),
                                              program.session->function(),
                                              program.session->analysisSettings(), program.session->plotSettings());
        benchmark::DoNotOptimize(image);
        const auto t2 = Clock::now();
        command += Seconds(t0, t1);
        yardstick += Seconds(t1, t2);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["command_ms"] = 1000 * command / n;
    state.counters["render_ms"] = 1000 * yardstick / n;
    state.counters["ratio"] = command / yardstick;
}

BENCHMARK(Eingeben)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(Resize)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
