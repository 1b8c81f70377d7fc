// Axes, ticks and their labels.
#include <QImage>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "plot/plotwindow.h"
#include "plot_support.h"
#include "settings/settings.h"

namespace fg::test {
namespace {

using Labels = std::array<std::string, 10>;

struct LabelCase {
    const char* name;
    double lo, hi;
    char separator;
    Labels labels;
};

const LabelCase kLabelCases[] = {
    {"ten", -10, 10, ',', {"-10", "-8", "-6", "-4", "-2", "0", "2", "4", "6", "8"}},
    {"hundred", -100, 100, ',', {"-1E2", "-80", "-60", "-40", "-20", "0", "20", "40", "60", "80"}},
    // A tenth of 4.4 is a little above 0.44 as a double: the sixth tick misses 0 by 1.1E-16,
    // far below what the step can mean, and its label reads 0.
    {"residue", -2.2, 2.2, ',',
     {"-2,2", "-1,8", "-1,3", "-0,88", "-0,44", "0", "0,44", "0,88", "1,3", "1,8"}},
    {"residue_two", -2, 2, ',',
     {"-2", "-1,6", "-1,2", "-0,8", "-0,4", "0", "0,4", "0,8", "1,2", "1,6"}},
    {"point", -2.2, 2.2, '.',
     {"-2.2", "-1.8", "-1.3", "-0.88", "-0.44", "0", "0.44", "0.88", "1.3", "1.8"}},
    {"residueLarge", -3.3e7, 3.3e7, ',',
     {"-3,3E7", "-2,6E7", "-2E7", "-1,3E7", "-6,6E6", "0", "6,6E6", "1,3E7", "2E7", "2,6E7"}},
    {"residueSmall", -2.2e-7, 2.2e-7, ',',
     {"-2,2E-7", "-1,8E-7", "-1,3E-7", "-8,8E-8", "-4,4E-8", "0", "4,4E-8", "8,8E-8", "1,3E-7", "1,8E-7"}},
    // A window that is no multiple of its step keeps its ticks' own values, small ones too.
    {"offCentre", -1.00001, 3.99999, ',',
     {"-1", "-0,5", "-1E-5", "0,5", "1", "1,5", "2", "2,5", "3", "3,5"}},
    {"small", 0, 0.001, ',',
     {"0", "0,0001", "0,0002", "0,0003", "0,0004", "0,0005", "0,0006", "0,0007", "0,0008",
      "0,0009"}},
    {"tiny", 0, 0.0001, ',', {"0", "1E-5", "2E-5", "3E-5", "4E-5", "5E-5", "6E-5", "7E-5", "8E-5", "9E-5"}},
};

class TickLabels : public ::testing::TestWithParam<LabelCase> {};

TEST_P(TickLabels, BothAxesShowTwoSignificantDigits) {
    const LabelCase& c = GetParam();
    TPlotContext context;
    context.Width = 385;
    context.Height = 385;
    context.setWindow({c.lo, c.hi, c.lo, c.hi});
    context.Separator = c.separator;
    const AxesLayout layout = LayoutAxes(context);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(layout.xTicks[i].label, c.labels[i]) << "x tick " << i;
        EXPECT_EQ(layout.yTicks[i].label, c.labels[i]) << "y tick " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TickLabels, ::testing::ValuesIn(kLabelCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With automatic scaling over ten million samples the window's bounds are zeros found to a
// millionth, not round numbers; the tick that means 0 still reads 0 on both axes.
TEST(TickLabels, AutomaticWindowAtTenMillionSamples) {
    struct Case {
        const char* name;
        const char* f[4];
        bool centerOrigin;
    } cases[] = {
        {"cubic", {"X*X*X-X", "3*X*X-1", "6*X", "6"}, true},
        {"parabola", {"X*X-1", "2*X", "2", "0"}, true},
        {"shifted", {"(X-0.3)*(X+0.7)", "2*X+0.4", "2", "0"}, true},
    };
    for (const auto& c : cases) {
        auto fn = MakeFunction(c.f[0], c.f[1], c.f[2], c.f[3]);
        EngineContext engine;
        AnalysisSettings analysis;
        analysis.XFrom = -5;
        analysis.XTo = 4.999999;
        analysis.StepWidth = 0.000001;
        analysis.Epsilon = 1e-8;
        PlotSettings plot;
        plot.AutoZoom = true;
        plot.CenterOrigin = c.centerOrigin;
        TPlotContext context;
        context.Width = 385;
        context.Height = 385;
        context.Separator = ',';
        context.setWindow(ChoosePlotWindow(engine, fn, analysis, plot));
        const AxesLayout layout = LayoutAxes(context);
        // Both windows are symmetric about 0: the sixth tick is the origin.
        EXPECT_EQ(layout.xTicks[5].label, "0") << c.name << " " << context.XMin << ".." << context.XMax;
        EXPECT_EQ(layout.yTicks[5].label, "0") << c.name << " " << context.YMin << ".." << context.YMax;
        for (const auto& t : layout.xTicks) EXPECT_LE(t.label.size(), 7u) << c.name << ": " << t.label;
        for (const auto& t : layout.yTicks) EXPECT_LE(t.label.size(), 7u) << c.name << ": " << t.label;
    }
}

TEST(TickLabel, SmallValuesTurnScientificBelowTenToTheMinusFour) {
    EXPECT_EQ(TickLabel(0.0001, ','), "0,0001");
    EXPECT_EQ(TickLabel(0.00005, ','), "5E-5");
    EXPECT_EQ(TickLabel(123, ','), "1,2E2");
    EXPECT_EQ(TickLabel(99.4, ','), "99");
    EXPECT_EQ(TickLabel(99.6, ','), "1E2");
    EXPECT_EQ(TickLabel(0.05, ','), "0,05");
}

// -10..10 on 385 pixels: 38.5 pixels a tick, halves to even.
const int kTickPixels[10] = {0, 38, 77, 116, 154, 192, 231, 270, 308, 346};

TEST(LayoutAxes, TicksAndLabelCornersSitBesideTheAxes) {
    TPlotContext context;
    context.Width = 385;
    context.Height = 385;
    context.setWindow({-10, 10, -10, 10});
    const AxesLayout layout = LayoutAxes(context);
    EXPECT_EQ(layout.origin.px, 192);
    EXPECT_EQ(layout.origin.py, 192);
    for (int i = 0; i < 10; ++i) {
        const AxisTick& x = layout.xTicks[i];
        EXPECT_EQ(x.mark.px, kTickPixels[i]);
        EXPECT_EQ(x.mark.py, 192);
        EXPECT_EQ(x.labelLeft, kTickPixels[i]);
        EXPECT_EQ(x.labelTop, 385 - 192 + 4);
        const AxisTick& y = layout.yTicks[i];
        EXPECT_EQ(y.mark.px, 192);
        EXPECT_EQ(y.mark.py, kTickPixels[i]);
        EXPECT_EQ(y.labelLeft, 192 + 4);
        EXPECT_EQ(y.labelTop, 385 - kTickPixels[i]);
    }
}

// Curves far above the window leave nothing but the axes and the legend.
class AxesPixels : public PlotTest {
protected:
    QImage drawAxesOnly(const PlotSettings& plot) {
        auto fn = MakeFunction("1000", "1000", "1000", "1000");
        return draw(fn, plot);
    }
};

TEST_F(AxesPixels, AxesArrowheadsAndTicksLieOnTheirPixels) {
    const QImage image = drawAxesOnly(ManualWindow(-10, 10, -10, 10));
    const int row = 385 - 192, col = 192;

    // x axis from 5 pixels inside the left edge to the tip 5 pixels inside the right edge;
    // the label "0" of the y axis hangs from the origin and covers the row just right of it.
    for (int x = 5; x <= 190; ++x) EXPECT_EQ(PixelAt(image, x, row), Silver) << x;
    for (int x = 215; x <= 380; ++x) EXPECT_EQ(PixelAt(image, x, row), Silver) << x;
    EXPECT_EQ(CountColour(image, QRect(1, row, 4, 1), Silver), 0);  // column 0: the first tick
    EXPECT_EQ(CountColour(image, QRect(381, row, 4, 1), Silver), 0);
    // Its head: a closed triangle with the back edge 10 pixels inside.
    for (int y = row - 5; y <= row + 5; ++y) EXPECT_EQ(PixelAt(image, 375, y), Silver) << y;
    EXPECT_EQ(PixelAt(image, 377, row - 3), Silver);
    EXPECT_EQ(PixelAt(image, 377, row + 3), Silver);

    // y axis from the bottom margin up to its tip; the labels of the x axis hang below it.
    for (int y = 5; y <= 190; ++y) EXPECT_EQ(PixelAt(image, col, y), Silver) << y;
    EXPECT_EQ(CountColour(image, QRect(col, 0, 1, 5), Silver), 0);
    for (int x = col - 5; x <= col + 5; ++x) EXPECT_EQ(PixelAt(image, x, 10), Silver) << x;
    EXPECT_EQ(PixelAt(image, col - 3, 8), Silver);
    EXPECT_EQ(PixelAt(image, col + 3, 8), Silver);

    // Tick marks cross the axes; the label boxes start 4 pixels beyond the axis.
    for (int i = 0; i < 10; ++i) {
        const int tx = kTickPixels[i];
        if (tx != col) {
            for (int y = row - 5; y <= row + 3; ++y) {
                EXPECT_EQ(PixelAt(image, tx, y), Silver);
            }
            EXPECT_EQ(PixelAt(image, tx + 1, row - 3), White) << "x tick " << i;
            if (tx > 0) {
                EXPECT_EQ(PixelAt(image, tx - 1, row - 3), White) << "x tick " << i;
            }
        }
        const int ty = 385 - kTickPixels[i];
        if (ty != row && ty < 385) {
            for (int x = col - 5; x <= col + 3; ++x) {
                EXPECT_EQ(PixelAt(image, x, ty), Silver);
            }
            EXPECT_EQ(PixelAt(image, col - 3, ty - 1), White) << "y tick " << i;
            EXPECT_EQ(PixelAt(image, col - 3, ty + 1), White) << "y tick " << i;
        }
    }
    EXPECT_EQ(CountColour(image, QRect(col - 3, 15, 1, 370), Silver), 9)
        << "one mark per visible y tick, none at the upper bound";
}

TEST_F(AxesPixels, LabelsAreWrittenBesideEveryVisibleTick) {
    const QImage image = drawAxesOnly(ManualWindow(-10, 10, -10, 10));
    TPlotContext context;
    context.Width = context.Height = 385;
    context.setWindow({-10, 10, -10, 10});
    const AxesLayout layout = LayoutAxes(context);
    for (const auto* ticks : {&layout.xTicks, &layout.yTicks}) {
        for (const AxisTick& t : *ticks) {
            if (t.labelTop >= 385) continue;
            // Inside the label's box, clear of the axis it starts on.
            const QRect box(t.labelLeft + 1, t.labelTop + 1, 22, 14);
            EXPECT_GT(CountColour(image, box, Silver), 3) << t.label;
        }
    }
    // Each label sits on a white box: the one of the y axis' "0" hangs from the origin and
    // covers the x axis right of it (the glyph itself starts below the box's top row).
    EXPECT_EQ(PixelAt(image, 196, 193), White);
    EXPECT_EQ(PixelAt(image, 198, 193), White);
    EXPECT_EQ(PixelAt(image, 195, 193), Silver);
    // Nothing above the x axis' labels but marks, the y axis and its labels.
    EXPECT_EQ(CountColour(image, QRect(0, 0, 180, 180), Silver), 0);
}

TEST_F(AxesPixels, OriginLeftOfTheWindowHidesTheYAxis) {
    const QImage image = drawAxesOnly(ManualWindow(5, 15, -10, 10));
    const int row = 385 - 192;
    for (int x = 5; x <= 380; ++x) EXPECT_EQ(PixelAt(image, x, row), Silver) << x;
    // Above the tick marks of the x axis nothing is silver: the y axis lies at column -192.
    EXPECT_EQ(CountColour(image, QRect(0, 0, 385, row - 5), Silver), 0);
}

}  // namespace
}  // namespace fg::test
