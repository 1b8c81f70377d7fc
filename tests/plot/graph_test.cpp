// The curves, their gaps, the legend and the drawing as a whole.
#include <cmath>
#include <QImage>

#include <gtest/gtest.h>

#include <set>

#include "plot_support.h"
#include "platform/fpfault.h"

namespace fg::test {
namespace {

// x^2 with its derivatives on -10..10: f'' = 2 lies on row 385 - 231, f''' = 0 on the x axis.
class SquareGraph : public PlotTest {
protected:
    void SetUp() override {
        PlotTest::SetUp();
        image = draw(fn, ManualWindow(-10, 10, -10, 10));
    }
    FunctionState fn = MakeFunction("X*X", "2*X", "2", "0");
    QImage image;
};

TEST_F(SquareGraph, HoldsOnlyTheDrawingsOwnColours) {
    const std::set<QRgb> palette = {White.rgb(), Silver.rgb(), Black.rgb(),
                                    Green.rgb(), Blue.rgb(),   Red.rgb()};
    ASSERT_EQ(image.size(), QSize(385, 385));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_TRUE(palette.count(image.pixel(x, y) | 0xff000000u))
                << x << "," << y << " " << ColourName(PixelAt(image, x, y));
}

TEST_F(SquareGraph, StraightCurvesCoverTheirRows) {
    // The last segment would end beyond 10 by a rounding of the accumulated x, so it is
    // left out; everything up to it lies on the row.
    for (int x = 0; x <= 375; ++x) {
        EXPECT_EQ(PixelAt(image, x, 385 - 231), Blue) << "f'' at column " << x;
        EXPECT_EQ(PixelAt(image, x, 385 - 192), Red) << "f''' at column " << x;
    }
}

TEST_F(SquareGraph, CurvesPassThroughTheirPoints) {
    struct Point {
        int px, py;  // MapToPixel of a point of the curve
        QColor colour;
    };
    const Point points[] = {
        {135, 366, Black},  // f(-3) = 9
        {250, 366, Black},  // f(3) = 9
        {116, 38, Green},   // f'(-4) = -8
        {270, 346, Green},  // f'(4) = 8
    };
    for (const Point& p : points) {
        const QRect around(p.px - 1, 385 - p.py - 1, 3, 3);
        EXPECT_GT(CountColour(image, around, p.colour), 0)
            << ColourName(p.colour) << " near " << p.px << "," << p.py;
    }
    // f never comes below the axis, f' = 2x stays out of the upper left quarter.
    EXPECT_EQ(CountColour(image, QRect(0, 194, 385, 120), Black), 0);
    EXPECT_EQ(CountColour(image, QRect(0, 0, 190, 150), Green), 0);
}

struct LegendCase {
    QSize size;
    int firstBarRow;
};

class Legend : public PlotTest, public ::testing::WithParamInterface<LegendCase> {};

TEST_P(Legend, BarsAndTextsSitInTheLowerLeftCorner) {
    const LegendCase& c = GetParam();
    // All curves far above the window: the lower left corner holds the legend alone.
    auto fn = MakeFunction("1000", "1000", "1000", "1000");
    const QImage image = draw(fn, ManualWindow(-10, 10, -10, 10), c.size);
    const QColor colours[4] = {Black, Green, Blue, Red};
    for (int k = 0; k < 4; ++k) {
        const int top = c.firstBarRow + 16 * k;
        EXPECT_EQ(LegendBarCorner(c.size.height(), k), QPoint(0, top));
        for (int y = top; y < top + 4; ++y)
            for (int x = 0; x < 10; ++x)
                EXPECT_EQ(PixelAt(image, x, y), colours[k]) << k << ": " << x << "," << y;
        EXPECT_EQ(CountColour(image, QRect(0, top - 1, 11, 1), White), 11) << k;
        EXPECT_EQ(CountColour(image, QRect(0, top + 4, 11, 1), White), 11) << k;
        EXPECT_EQ(PixelAt(image, 10, top), White) << k;
        // The text hangs 5 rows above its bar, 13 pixels from the edge, in black.
        EXPECT_GT(CountColour(image, QRect(13, top - 5, 40, 16), Black), 5) << k;
    }
    EXPECT_EQ(CountColour(image, QRect(0, 0, 12, c.firstBarRow - 1), Black), 0);
}

INSTANTIATE_TEST_SUITE_P(Heights, Legend,
                         ::testing::Values(LegendCase{{385, 385}, 321}, LegendCase{{300, 200}, 136}));

TEST(LegendText, NamesTheCurveWithItsApostrophes) {
    EXPECT_EQ(LegendText(0).toStdString(), "f(x)");
    EXPECT_EQ(LegendText(1).toStdString(), "f'(x)");
    EXPECT_EQ(LegendText(2).toStdString(), "f''(x)");
    EXPECT_EQ(LegendText(3).toStdString(), "f'''(x)");
}

// Curve pixels: anything but the background and the axes.
int CurvePixels(const QImage& image, QRect area) {
    area = area.intersected(image.rect());
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = PixelAt(image, x, y);
            if (c != White && c != Silver) ++n;
        }
    return n;
}

TEST_F(PlotTest, PoleMetBySampleLeavesAGap) {
    // On -50..50 the step is exactly 1: the sample 0 fails, and the segments from -1 and to 1
    // are left out for every curve.
    auto fn = MakeFunction("1/X", "-1/(X*X)", "2/(X*X*X)", "-6/(X*X*X*X)");
    const QImage image = draw(fn, ManualWindow(-50, 50, -50, 50));
    // x = -1 and x = 1 lie on columns 189 and 196.
    EXPECT_EQ(CurvePixels(image, QRect(190, 0, 6, 385)), 0);
    EXPECT_GT(CurvePixels(image, QRect(150, 0, 40, 300)), 0);
    EXPECT_GT(CurvePixels(image, QRect(196, 0, 40, 300)), 0);
}

TEST_F(PlotTest, NoSegmentJoinsTheBranchesOfAPole) {
    // On -10..10 the accumulated samples pass 0 by a rounding, so no evaluation fails there.
    // The branches end at x = -0,2 and 0,2 (rows 288 and 96); in between, around the axis,
    // a line joining them would cross every row.
    auto fn = MakeFunction("1/X", "1000", "1000", "1000");
    const QImage image = draw(fn, ManualWindow(-10, 10, -10, 10));
    for (int y = 150; y <= 250; ++y)
        EXPECT_EQ(CountColour(image, QRect(186, y, 13, 1), Black), 0) << "row " << y;
    // The branches themselves are drawn up to their last samples.
    EXPECT_GT(CountColour(image, QRect(180, 240, 10, 50), Black), 0);
    EXPECT_GT(CountColour(image, QRect(194, 96, 10, 50), Black), 0);
}

TEST_F(PlotTest, TangentIsDrawnWithoutLinesThroughItsPoles) {
    auto fn = MakeFunction("TAN(X)", "1000", "1000", "1000");
    const QImage image = draw(fn, ManualWindow(-10, 10, -10, 10));
    const double pixelsPerUnit = 385.0 / 20.0;
    for (int k = -3; k <= 2; ++k) {
        const double pole = (k + 0.5) * 3.14159265358979;
        const int column = static_cast<int>(std::lround(192.5 + pole * pixelsPerUnit));
        // Within a pixel of the pole |tan| is beyond 19, far outside the window: the only black
        // near the x axis there would be a line from one branch to the other.
        EXPECT_EQ(CountColour(image, QRect(column - 1, 160, 3, 65), Black), 0) << "pole " << pole;
    }
    // Between the poles the curve crosses the x axis at every multiple of pi.
    for (int k = -3; k <= 3; ++k) {
        const int column = static_cast<int>(std::lround(192.5 + k * 3.14159265358979 * pixelsPerUnit));
        EXPECT_GT(CountColour(image, QRect(column - 3, 185, 7, 15), Black), 0) << "zero " << k;
    }
}

TEST_F(PlotTest, EveryFailingEvaluationAsksItsQuestion) {
    auto fn = MakeFunction("1/X", "1000", "1000", "1000");
    const PlotSettings window = ManualWindow(-50, 50, -50, 50);
    const QImage quiet = draw(fn, window);
    ASSERT_TRUE(prompter.boxes.empty());

    engine.ShowErrors = true;  // answered "Ja": the sample 0 fails twice, once for each segment
    const QImage asked = draw(fn, window);
    const auto questions = prompter.texts(FakePrompter::Kind::Question);
    ASSERT_EQ(questions.size(), 2u);
    for (const auto& q : questions) EXPECT_NE(q.find("Division durch Null"), std::string::npos);
    EXPECT_EQ(asked, quiet);

    prompter.clear();
    engine.ShowErrors = true;
    prompter.answers = {false};  // "Nein": the rest of the drawing runs silently
    const QImage declined = draw(fn, window);
    EXPECT_EQ(prompter.boxes.size(), 1u);
    EXPECT_FALSE(engine.ShowErrors);
    EXPECT_EQ(declined, quiet);
}

TEST_F(PlotTest, EmptyManualWindowShowsItsReasonAndEvaluatesNothing) {
    auto fn = MakeFunction("1/(X-X)", "1/(X-X)", "1/(X-X)", "1/(X-X)");
    engine.ShowErrors = true;
    for (const PlotSettings& plot : {ManualWindow(5, 5, -10, 10), ManualWindow(-10, 10, 3, 3),
                                     ManualWindow(10, -10, -10, 10)}) {
        const QImage image = draw(fn, plot);
        EXPECT_EQ(CountColour(image, image.rect(), Silver), 0) << "no axes";
        EXPECT_GT(CountColour(image, QRect(0, 150, 385, 85), Black), 20) << "the message";
        EXPECT_TRUE(prompter.boxes.empty());
    }
}

TEST_F(PlotTest, FaultStopsTheDrawingWhereItIs) {
    // 1E307*X overflows at the very first sample: the axes are drawn, the curves are not.
    auto fn = MakeFunction("1E307*X", "1E307", "0", "0");
    QImage image(385, 385, QImage::Format_RGB32);
    image.fill(Qt::yellow);
    EXPECT_THROW(RenderGraph(image, engine, fn, AnalysisSettings{}, ManualWindow(-100, 100, -10, 10)),
                 FloatingPointFault);
    EXPECT_GT(CountColour(image, image.rect(), Silver), 300);
    EXPECT_EQ(CountColour(image, image.rect(), QColor(Qt::yellow)), 0);
    EXPECT_EQ(CountColour(image, image.rect(), Black), 0);
}

TEST_F(PlotTest, FaultWhileChoosingTheWindowLeavesTheImageAsItWas) {
    auto fn = MakeFunction("1E307*X", "1E307", "0", "0");
    QImage image(385, 385, QImage::Format_RGB32);
    image.fill(Qt::yellow);
    PlotSettings plot;
    plot.AutoZoom = true;
    EXPECT_THROW(RenderGraph(image, engine, fn, AnalysisSettings{}, plot), FloatingPointFault);
    EXPECT_EQ(CountColour(image, image.rect(), QColor(Qt::yellow)), 385 * 385);
}

TEST_F(PlotTest, AutomaticWindowOfTheSquarePutsTheOriginAtTheCentre) {
    auto fn = MakeFunction("X*X", "2*X", "2", "0");
    PlotSettings plot;
    plot.AutoZoom = true;
    const QImage image = draw(fn, plot);
    // -2.2..2.2 by -2..2: the origin maps to 192/192, and f''' = 0 runs along the x axis.
    EXPECT_EQ(PixelAt(image, 100, 385 - 192), Red);
    EXPECT_EQ(PixelAt(image, 192, 50), Silver);
}

TEST_F(PlotTest, FractionalPowerHasNoCurveLeftOfZero) {
    // X^0.5 exists for x >= 0 only: no mirrored branch on the left half.
    auto fn = MakeFunction("X^0.5", "1000", "1000", "1000");
    const QImage image = draw(fn, ManualWindow(-10, 10, -10, 10));
    // x = 0 lies on column 192; the legend occupies the lower left corner.
    EXPECT_EQ(CountColour(image, QRect(0, 0, 188, 300), Black), 0);
    EXPECT_GT(CountColour(image, QRect(196, 0, 189, 192), Black), 0);
}

}  // namespace
}  // namespace fg::test
