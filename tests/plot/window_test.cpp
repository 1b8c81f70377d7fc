// Choice of the plot window, the mapping to pixels and the line primitive.
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "plot_support.h"
#include "plot/plotwindow.h"

namespace fg::test {
namespace {

struct WindowCase {
    const char* name;
    const char* f[4];  // f and hand-written f', f'', f'''
    bool centerOrigin;
    bool keepRatio;
    PlotWindow expected;
};

const WindowCase kWindowCases[] = {
    // Zeros of f and f' at exactly 0, f'' has none: the least window.
    {"square", {"X*X", "2*X", "2", "0"}, false, false, {-2.2, 2.2, -2, 2}},
    {"square_ratio", {"X*X", "2*X", "2", "0"}, false, true, {-2.2, 2.2, -2.2, 2.2}},
    // f'' vanishes at the very start of the interval, but f''' is 0 there: no inflection point.
    {"line", {"X-5", "1", "0", "0"}, false, false, {-2.2, 5.5, -2, 2}},
    {"line_centred", {"X-5", "1", "0", "0"}, true, false, {-5.5, 5.5, -2, 2}},
    {"line_centred_ratio", {"X-5", "1", "0", "0"}, true, true, {-5.5, 5.5, -5.5, 5.5}},
    {"line_ratio", {"X-5", "1", "0", "0"}, false, true, {-5.5, 5.5, -5.5, 5.5}},
    // Only the upper bounds count for the square: the far left drops out of sight.
    {"far_left", {"X+40", "1", "0", "0"}, false, false, {-44, 2.2, -2, 2}},
    {"far_left_ratio", {"X+40", "1", "0", "0"}, false, true, {-2.2, 2.2, -2.2, 2.2}},
    // f' is zero everywhere: its first zero is the start of the interval, its last the end,
    // and the value 3 of f widens the top.
    {"constant", {"3", "0", "0", "0"}, false, false, {-110, 110, -2, 3.3}},
};

class AutomaticWindow : public PlotTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(AutomaticWindow, FollowsZerosExtremaAndOptions) {
    const WindowCase& c = GetParam();
    auto fn = MakeFunction(c.f[0], c.f[1], c.f[2], c.f[3]);
    PlotSettings plot;
    plot.AutoZoom = true;
    plot.CenterOrigin = c.centerOrigin;
    plot.KeepRatio = c.keepRatio;
    const PlotWindow w = ChoosePlotWindow(engine, fn, AnalysisSettings{}, plot);
    EXPECT_EQ(w.XMin, c.expected.XMin);
    EXPECT_EQ(w.XMax, c.expected.XMax);
    EXPECT_EQ(w.YMin, c.expected.YMin);
    EXPECT_EQ(w.YMax, c.expected.YMax);
}

INSTANTIATE_TEST_SUITE_P(Cases, AutomaticWindow, ::testing::ValuesIn(kWindowCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlotTest, AutomaticWindowTakesTheValuesAtTheExtrema) {
    // x^3 - 12x: extrema (-2, 16) and (2, -16), zeros 0 and ±sqrt(12).
    auto fn = MakeFunction("X*X*X-12*X", "3*X*X-12", "6*X", "6");
    PlotSettings plot;
    plot.AutoZoom = true;
    const PlotWindow w = ChoosePlotWindow(engine, fn, AnalysisSettings{}, plot);
    const double outer = 1.1 * std::sqrt(12.0);
    EXPECT_NEAR(w.XMin, -outer, 1e-6);
    EXPECT_NEAR(w.XMax, outer, 1e-6);
    EXPECT_EQ(w.YMin, -17.6);
    EXPECT_EQ(w.YMax, 17.6);
}

TEST_F(PlotTest, VerticalScanMovesOnWhenEpsilonVanishesBesideTheZero) {
    // The extremum at 1e9 is met exactly; 1e9 + 1e-20 is 1e9 again in double precision.
    auto fn = MakeFunction("(X-1000000000)*(X-1000000000)", "2*(X-1000000000)", "2", "0");
    AnalysisSettings analysis;
    analysis.XFrom = -1e10;
    analysis.XTo = 1e10;
    analysis.StepWidth = 1e8;
    analysis.Epsilon = 1e-20;
    PlotSettings plot;
    plot.AutoZoom = true;
    const PlotWindow w = ChoosePlotWindow(engine, fn, analysis, plot);
    EXPECT_EQ(w.XMin, -2.2);
    EXPECT_EQ(w.XMax, 1.1e9);
    EXPECT_EQ(w.YMin, -2);
    EXPECT_EQ(w.YMax, 2);
}

TEST_F(PlotTest, VerticalScanVisitsEveryEpsilonStepWhereThatIsCheap) {
    // f' = 0.05 lies within Epsilon = 0.1 of zero everywhere, so every restart finds its zero
    // at once and the next one starts an Epsilon further on: the top follows f in steps of
    // 0.005. f(0) = 2.617 widens it to 2.8787; the first value above that is f(5.3) = 2.882
    // (top 3.1702), then f(11.1) = 3.172 (3.4892), then f(17.5) = 3.492 (3.8412), and f stays
    // below that up to 20. Each threshold lies at least 0.0017 away from the nearest sample.
    auto fn = MakeFunction("2.617+0.05*X", "0.05", "0", "0");
    AnalysisSettings analysis;
    analysis.XFrom = 0;
    analysis.XTo = 20;
    analysis.Epsilon = 0.1;
    PlotSettings plot;
    plot.AutoZoom = true;
    const PlotWindow w = ChoosePlotWindow(engine, fn, analysis, plot);
    EXPECT_EQ(w.XMin, -2.2);
    EXPECT_EQ(w.XMax, 22);
    EXPECT_EQ(w.YMin, -2);
    EXPECT_NEAR(w.YMax, 1.1 * 3.492, 1e-9);
}

TEST_F(PlotTest, AutomaticWindowReportsEvaluationErrors) {
    // ln is undefined left of 0: the scans meet it, report it and go on with what they got.
    auto fn = MakeFunction("LN(X)", "1/X", "-1/(X*X)", "2/(X*X*X)");
    engine.ShowErrors = true;
    prompter.defaultAnswer = false;  // "Nein": no further boxes
    PlotSettings plot;
    plot.AutoZoom = true;
    ChoosePlotWindow(engine, fn, AnalysisSettings{}, plot);
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_FALSE(engine.ShowErrors);
}

TEST_F(PlotTest, ManualWindowIgnoresTheAutomaticOptions) {
    auto fn = MakeFunction("X*X", "2*X", "2", "0");
    PlotSettings plot = ManualWindow(-3, 7, 2, 40);
    plot.CenterOrigin = true;
    plot.KeepRatio = true;
    const PlotWindow w = ChoosePlotWindow(engine, fn, AnalysisSettings{}, plot);
    EXPECT_EQ(w.XMin, -3);
    EXPECT_EQ(w.XMax, 7);
    EXPECT_EQ(w.YMin, 2);
    EXPECT_EQ(w.YMax, 40);
}

struct WindowProblemCase {
    PlotWindow window;
    const char* fragment;  // empty: drawable
};

TEST(PlotWindowProblem, NamesTheBoundsThatCannotBeDrawn) {
    const WindowProblemCase cases[] = {
        {{-10, 10, -10, 10}, ""},
        {{5, 5, -10, 10}, "xmin muss kleiner als xmax sein"},
        {{10, -10, -10, 10}, "xmin muss kleiner als xmax sein"},
        {{-10, 10, 3, 3}, "ymin muss kleiner als ymax sein"},
        {{-10, 10, 4, -4}, "ymin muss kleiner als ymax sein"},
        {{-10, std::numeric_limits<double>::infinity(), -1, 1}, "Grenze"},
    };
    for (const auto& c : cases) {
        const std::string problem = PlotWindowProblem(c.window);
        if (*c.fragment == '\0')
            EXPECT_EQ(problem, "");
        else
            EXPECT_NE(problem.find(c.fragment), std::string::npos) << problem;
    }
}

struct MapCase {
    PlotWindow window;
    int width, height;
    double x, y;
    int px, py;
};

TEST(MapToPixel, ScalesRoundsHalvesToEvenAndHoldsFarPoints) {
    const PlotWindow ten{-10, 10, -10, 10};
    const PlotWindow halves{0, 770, 0, 770};  // two units a pixel: odd x lie on halves
    const MapCase cases[] = {
        {ten, 385, 385, 0, 0, 192, 192},  // 192.5 both ways goes to the even 192
        {ten, 385, 385, -10, -10, 0, 0},
        {ten, 385, 385, 10, 10, 385, 385},
        {ten, 385, 385, 4, 8, 270, 346},  // 269.5 and 346.5
        {ten, 385, 385, 0, 1e12, 192, 320000},
        {ten, 385, 385, -1e12, 0, -320000, 192},
        {ten, 385, 385, 1e300, -1e300, 320000, 0},  // below the window: the row under it
        {ten, 385, 385, 20, -20, 578, 0},           // beyond the right edge stays beyond
        {ten, 385, 385, -30, 0, -385, 192},
        {halves, 385, 385, 1, 3, 0, 2},
        {halves, 385, 385, 5, 7, 2, 4},
        {halves, 385, 385, 9, 11, 4, 6},
        {{5, 5, 0, 10}, 385, 385, 7, 10, 0, 385},  // no extent: no division by zero
    };
    for (const auto& c : cases) {
        TPlotContext context;
        context.Width = c.width;
        context.Height = c.height;
        context.setWindow(c.window);
        const PixelPoint p = MapToPixel(context, c.x, c.y);
        EXPECT_EQ(p.px, c.px) << "x = " << c.x;
        EXPECT_EQ(p.py, c.py) << "y = " << c.y;
    }
}

TEST(DrawPixelLine, CountsRowsUpwardsFromTheBottomEdge) {
    EnsureGuiApp();
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setPen(QPen(Qt::black, 1));
        TPlotContext context;
        context.Canvas = &painter;
        context.Width = 20;
        context.Height = 20;
        DrawPixelLine(context, 2, 3, 8, 3);   // canvas row 17
        DrawPixelLine(context, 15, 0, 15, 6); // from the row under the box up to row 14
    }
    for (int x = 2; x <= 8; ++x) EXPECT_EQ(PixelAt(image, x, 17), Black) << x;
    EXPECT_EQ(CountColour(image, QRect(0, 16, 14, 1), Black), 0);
    EXPECT_EQ(CountColour(image, QRect(0, 18, 14, 1), Black), 0);
    for (int y = 14; y <= 19; ++y) EXPECT_EQ(PixelAt(image, 15, y), Black) << y;
    EXPECT_EQ(PixelAt(image, 15, 13), White);
}

}  // namespace
}  // namespace fg::test
