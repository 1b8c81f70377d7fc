// One complete drawing as "Zeichnen" makes it: the automatic window (six scans of the analysis
// interval and the pass over the zeros of f'), the axes with their labels, the four curves and
// the legend, 385 by 385 pixels. Once at the default step 1 on -100..100, once at step 0.001.
//
//   bench_plot --benchmark_counters_tabular=true
//
// The yardstick, timed in the same iteration, is the same picture drawn by plain code: the
// window handed in, the curves computed by compiled lambdas and drawn with QPainter directly.
// ratio is the drawing's time over the yardstick's.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <chrono>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

#include "formula/compiler.h"
#include "formula/functionstate.h"
#include "formula/enginecontext.h"
#include "plot/graph.h"

namespace {

using namespace fg;

// x^3 - 12x: three zeros, two extrema, one inflection point inside -100..100.
const char* const kTexts[4] = {"X*X*X-12*X", "3*X*X-12", "6*X", "6"};
const std::function<double(double)> kLambdas[4] = {
    [](double x) { return x * x * x - 12 * x; }, [](double x) { return 3 * x * x - 12; },
    [](double x) { return 6 * x; }, [](double) { return 6.0; }};

FunctionState Compile() {
    FunctionState state;
    EngineContext engine;
    for (std::size_t k = 0; k < 4; ++k) {
        CompileExpression(engine, std::string(kTexts[k]) + ";", state.Vars, state.FCode[k]);
        if (!state.FCode[k]) throw std::runtime_error("cannot compile");
    }
    return state;
}

void PlainDrawing(QImage& image, const PlotWindow& w) {
    QPainter p(&image);
    p.setFont(DefaultPlotFont());
    p.fillRect(image.rect(), Qt::white);
    const int width = image.width(), height = image.height();
    auto px = [&](double x) { return static_cast<int>(std::lround((x - w.XMin) * width / (w.XMax - w.XMin))); };
    auto py = [&](double y) { return height - static_cast<int>(std::lround((y - w.YMin) * height / (w.YMax - w.YMin))); };
    p.setPen(QColor(192, 192, 192));
    p.drawLine(5, py(0), width - 5, py(0));
    p.drawLine(px(0), height - 5, px(0), 5);
    for (int i = 0; i < 10; ++i) {
        const double vx = w.XMin + i * (w.XMax - w.XMin) * 0.1;
        const double vy = w.YMin + i * (w.YMax - w.YMin) * 0.1;
        p.drawLine(px(vx), py(0) - 5, px(vx), py(0) + 5);
        p.drawLine(px(0) - 5, py(vy), px(0) + 5, py(vy));
        p.drawText(px(vx), py(0) + 16, QString::number(vx, 'g', 2));
        p.drawText(px(0) + 4, py(vy) + 12, QString::number(vy, 'g', 2));
    }
    const double dx = (w.XMax - w.XMin) * 0.01;
    for (int k = 0; k < 4; ++k) {
        p.setPen(CurveColours[k]);
        for (int i = 0; i < 100; ++i) {
            const double x = w.XMin + i * dx;
            p.drawLine(px(x), py(kLambdas[k](x)), px(x + dx), py(kLambdas[k](x + dx)));
        }
        p.fillRect(LegendBarCorner(height, k).x(), LegendBarCorner(height, k).y(), 10, 4, CurveColours[k]);
        p.setPen(Qt::black);
        p.drawText(LegendTextCorner(height, k) + QPoint(0, 12), LegendText(k));
    }
}

void BM_Drawing(benchmark::State& state, double step) {
    EngineContext engine;  // no prompter: nothing is shown
    FunctionState fn = Compile();
    AnalysisSettings analysis;
    analysis.StepWidth = step;
    PlotSettings plot;
    plot.AutoZoom = true;
    const PlotWindow window = ChoosePlotWindow(engine, fn, analysis, plot);

    QImage image(385, 385, QImage::Format_RGB32);
    QImage plain(385, 385, QImage::Format_RGB32);
    double drawingSeconds = 0, plainSeconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        RenderGraph(image, engine, fn, analysis, plot);
        const auto t1 = std::chrono::steady_clock::now();
        state.PauseTiming();
        PlainDrawing(plain, window);
        const auto t2 = std::chrono::steady_clock::now();
        state.ResumeTiming();
        drawingSeconds += std::chrono::duration<double>(t1 - t0).count();
        plainSeconds += std::chrono::duration<double>(t2 - t1).count();
        benchmark::DoNotOptimize(image.constBits());
        benchmark::DoNotOptimize(plain.constBits());
    }
    state.counters["plain_ms"] = 1e3 * plainSeconds / static_cast<double>(state.iterations());
    state.counters["ratio"] = plainSeconds > 0 ? drawingSeconds / plainSeconds : 0;
}

// The window search alone, the part that grows with a finer step.
void BM_Window(benchmark::State& state, double step) {
    EngineContext engine;  // no prompter: nothing is shown
    FunctionState fn = Compile();
    AnalysisSettings analysis;
    analysis.StepWidth = step;
    PlotSettings plot;
    plot.AutoZoom = true;
    for (auto _ : state) {
        PlotWindow w = ChoosePlotWindow(engine, fn, analysis, plot);
        benchmark::DoNotOptimize(w);
    }
}

}  // namespace

BENCHMARK_CAPTURE(BM_Drawing, auto_step1, 1.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Drawing, auto_step0_001, 0.001)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Window, step1, 1.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Window, step0_001, 0.001)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    char name[] = "bench_plot";
    char* qtArgv[] = {name, nullptr};
    QGuiApplication app(qtArgc, qtArgv);  // fonts for the labels
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
