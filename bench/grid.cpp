// The value table of x^2 on -100..100 in the result grid at the default step 1 (202
// columns), at step 0.001 (200,002 columns) and at step 0.00002 (10,000,002 columns), in a view
// of the main window's size.
//
//   bench_grid --benchmark_counters_tabular=true
//
// NewView: a grid view made, handed the table, shown and painted for the first time.
// SetGrid: a new grid handed to the view and its first paint. ratio is the time at the step
// over the time at step 1, timed in the same iteration: a view that did work per column would
// show it here.
//
// Scroll: from the first column to the last in page steps (the scroll bar's page, as a click
// beside its slider), each step a repaint. max_step_ms is the slowest single step, the figure
// that must stay under a frame (16 ms); p99_step_ms the step that 99 % of the steps beat, and
// max_cpu_ms the slowest step in the thread's own processor time, which other programs on a
// busy machine do not inflate. The yardstick, timed at every step too, is the same visible
// cells drawn by plain QPainter code into an image of the viewport's size; ratio is the grid's
// mean step over the yardstick's.
//
// Keys: the arrow keys along the last 40 columns of the largest table and back, each press
// a column scrolled and repainted; max_step_ms the slowest press.
#include <benchmark/benchmark.h>
#include <time.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/analyses.h"
#include "formula/compiler.h"
#include "formula/functionstate.h"
#include "formula/enginecontext.h"
#include "shell/gridview.h"

namespace {

using namespace fg;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

std::shared_ptr<const ValueTable> ValueTableOfSquare(double step) {
    EngineContext engine;  // no prompter: nothing is shown
    FunctionState state;
    const char* const texts[4] = {"X^2", "2*X", "2", "0"};
    for (std::size_t k = 0; k < 4; ++k) {
        CompileExpression(engine, std::string(texts[k]) + ";", state.Vars, state.FCode[k]);
        if (!state.FCode[k]) throw std::runtime_error("cannot compile");
    }
    AnalysisSettings settings;
    settings.StepWidth = step;
    return std::make_shared<const ValueTable>(ComputeValueTable(engine, state, settings));
}

const std::shared_ptr<const ValueTable>& Grid(double step) {
    // Each made on first use only: the largest takes seconds.
    if (step == 1.0) {
        static const auto coarse = ValueTableOfSquare(1.0);
        return coarse;
    }
    if (step == 0.001) {
        static const auto fine = ValueTableOfSquare(0.001);
        return fine;
    }
    static const auto huge = ValueTableOfSquare(0.00002);
    return huge;
}

// The value table as the main window places it.
std::unique_ptr<GridView> ShownView() {
    auto view = std::make_unique<GridView>(GridShape::StringGrid1());
    view->resize(401, 107);
    view->show();
    QCoreApplication::processEvents();
    return view;
}

void ShowGrid(GridView& view, const std::shared_ptr<const ValueTable>& grid) {
    view.setValueTable(grid, ',');
    view.viewport()->repaint();
    QCoreApplication::processEvents();
}

void BM_SetGrid(benchmark::State& state, double step) {
    const auto& grid = Grid(step);
    const auto& reference = Grid(1.0);
    auto view = ShownView();
    double gridSeconds = 0, referenceSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        ShowGrid(*view, grid);
        const auto t1 = Clock::now();
        state.PauseTiming();
        const auto t2 = Clock::now();
        ShowGrid(*view, reference);
        const auto t3 = Clock::now();
        state.ResumeTiming();
        gridSeconds += Seconds(t0, t1);
        referenceSeconds += Seconds(t2, t3);
    }
    state.counters["columns"] = grid->columnCount();
    state.counters["step1_ms"] = 1e3 * referenceSeconds / static_cast<double>(state.iterations());
    state.counters["ratio"] = referenceSeconds > 0 ? gridSeconds / referenceSeconds : 0;
}

void BM_NewView(benchmark::State& state, double step) {
    const auto& grid = Grid(step);
    for (auto _ : state) {
        auto view = std::make_unique<GridView>(GridShape::StringGrid1());
        view->resize(401, 107);
        view->setValueTable(grid, ',');
        view->show();
        view->repaint();
        QCoreApplication::processEvents();
        state.PauseTiming();
        view.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["columns"] = grid->columnCount();
}

// The visible cells of the view drawn directly: backgrounds, texts and grid lines.
void PlainCells(QImage& image, const GridView& view, const ValueTable& grid, int firstColumn) {
    QPainter p(&image);
    p.setFont(view.font());
    p.fillRect(image.rect(), Qt::white);
    const GridShape& shape = view.shape();
    const int width = image.width();
    auto drawCell = [&](int column, int x) {
        for (int row = 0; row < ValueTable::Rows; ++row) {
            const QRect cell(x, row * shape.rowHeight, shape.columnWidth - 1, shape.rowHeight - 1);
            if (row < shape.fixedRows || column < shape.fixedColumns) p.fillRect(cell, QColor(192, 192, 192));
            p.setPen(Qt::black);
            p.drawText(cell.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                       QString::fromStdString(ValueTableCell(grid, column, row, ',')));
            p.setPen(QColor(192, 192, 192));
            p.drawLine(cell.topRight() + QPoint(1, 0), cell.bottomRight() + QPoint(1, 1));
            p.drawLine(cell.bottomLeft() + QPoint(0, 1), cell.bottomRight() + QPoint(1, 1));
        }
    };
    int x = 0;
    for (int column = firstColumn; column < grid.columnCount() && x < width; ++column) {
        drawCell(column, x);
        x += shape.columnWidth;
    }
}

// maxSteps > 0: no more than that many steps, evenly spread to the end, for a table with more
// pages than a pass could afford.
void BM_Scroll(benchmark::State& state, double step, int maxSteps) {
    const auto& grid = Grid(step);
    auto view = ShownView();
    ShowGrid(*view, grid);
    QScrollBar* bar = view->horizontalScrollBar();
    QImage plain(view->viewport()->size(), QImage::Format_RGB32);

    std::vector<double> stepSeconds;
    double maxCpu = 0, plainSeconds = 0;
    for (auto _ : state) {
        bar->setValue(0);
        QCoreApplication::processEvents();
        const int stride = maxSteps > 0 ? std::max(bar->pageStep(), bar->maximum() / maxSteps) : bar->pageStep();
        for (int value = stride; value - stride < bar->maximum(); value += stride) {
            const double cpu0 = ThreadSeconds();
            const auto t0 = Clock::now();
            bar->setValue(std::min(value, bar->maximum()));
            view->viewport()->repaint();
            QCoreApplication::processEvents();
            const auto t1 = Clock::now();
            const double cpu1 = ThreadSeconds();
            PlainCells(plain, *view, *grid, bar->value());
            const auto t2 = Clock::now();
            stepSeconds.push_back(Seconds(t0, t1));
            maxCpu = std::max(maxCpu, cpu1 - cpu0);
            plainSeconds += Seconds(t1, t2);
        }
        if (view->gridColumn(view->indexAt(QPoint(view->viewport()->width() - 2, 1))) != grid->columnCount() - 1)
            state.SkipWithError("the last column was not reached");
    }
    benchmark::DoNotOptimize(plain.constBits());
    const auto steps = static_cast<double>(stepSeconds.size());
    double totalSeconds = 0;
    for (double s : stepSeconds) totalSeconds += s;
    std::sort(stepSeconds.begin(), stepSeconds.end());
    const auto percentile = [&](double p) {
        return stepSeconds.empty() ? 0 : stepSeconds[static_cast<std::size_t>(p * (steps - 1))];
    };
    state.counters["columns"] = grid->columnCount();
    state.counters["steps"] = steps / static_cast<double>(state.iterations());
    state.counters["mean_step_ms"] = steps > 0 ? 1e3 * totalSeconds / steps : 0;
    state.counters["p99_step_ms"] = 1e3 * percentile(0.99);
    state.counters["max_step_ms"] = 1e3 * percentile(1.0);
    state.counters["max_cpu_ms"] = 1e3 * maxCpu;
    state.counters["plain_step_ms"] = steps > 0 ? 1e3 * plainSeconds / steps : 0;
    state.counters["ratio"] = plainSeconds > 0 ? totalSeconds / plainSeconds : 0;
}

// Keys: the focus walked with the arrow keys along the last columns and back, each press
// scrolling the grid by a column and repainting it, as a user reading the end of the table
// would. max_step_ms is the slowest press.
void BM_Keys(benchmark::State& state, double step) {
    const auto& grid = Grid(step);
    auto view = ShownView();
    ShowGrid(*view, grid);
    view->setFocus();
    const int last = grid->columnCount() - 1;
    std::vector<double> stepSeconds;
    for (auto _ : state) {
        view->setCurrentCell({1, last - 40});
        view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
        QCoreApplication::processEvents();
        for (const int key : {Qt::Key_Right, Qt::Key_Left}) {
            for (int press = 0; press < 40; ++press) {
                const auto t0 = Clock::now();
                QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
                QCoreApplication::sendEvent(view.get(), &down);
                view->viewport()->repaint();
                QCoreApplication::processEvents();
                stepSeconds.push_back(Seconds(t0, Clock::now()));
            }
        }
        if (view->currentCell().column != last - 40) state.SkipWithError("the focus did not come back");
    }
    double totalSeconds = 0;
    for (double s : stepSeconds) totalSeconds += s;
    state.counters["columns"] = grid->columnCount();
    state.counters["mean_step_ms"] = stepSeconds.empty() ? 0 : 1e3 * totalSeconds / static_cast<double>(stepSeconds.size());
    state.counters["max_step_ms"] = stepSeconds.empty() ? 0 : 1e3 * *std::max_element(stepSeconds.begin(), stepSeconds.end());
}

}  // namespace

BENCHMARK_CAPTURE(BM_NewView, step0_001, 0.001)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SetGrid, step0_001, 0.001)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Scroll, step1, 1.0, 0)->Unit(benchmark::kMillisecond);
// One pass is over 20,000 steps; the slowest of them is the figure that matters.
BENCHMARK_CAPTURE(BM_Scroll, step0_001, 0.001, 0)->Unit(benchmark::kMillisecond)->Iterations(1);
// 10,000,001 samples, the most the options allow: a million pages, crossed in 2,000 steps.
BENCHMARK_CAPTURE(BM_NewView, step0_00002, 0.00002)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_Scroll, step0_00002, 0.00002, 2000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Keys, step0_00002, 0.00002)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    char name[] = "bench_grid";
    char* qtArgv[] = {name, nullptr};
    QApplication app(qtArgc, qtArgv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
