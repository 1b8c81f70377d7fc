// PaintGraph: the picture's drawing onto a painter that another document owns (a PDF page, a
// printer, an SVG), in that painter's coordinates.
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "plot_support.h"
#include "platform/fpfault.h"

namespace fg::test {
namespace {

const QColor Yellow(255, 255, 0);

class PaintGraphTest : public PlotTest {
protected:
    // A yellow page with the graph painted at `offset`, `scale` times as large, by a painter
    // set up like RenderGraph's own.
    QImage paintOnPage(QSize page, QPoint offset, qreal scale, const PlotSettings& plot, PlotWindow* window = nullptr) {
        QImage image(page, QImage::Format_RGB32);
        image.fill(Yellow);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.translate(offset);
        painter.scale(scale, scale);
        const PlotWindow chosen = PaintGraph(painter, {385, 385}, fn, AnalysisSettings{}, plot);
        if (window) *window = chosen;
        return image;
    }

    FunctionState fn = MakeFunction("X*X*X-3*X", "3*X*X-3", "6*X", "6");
};

TEST_F(PaintGraphTest, DrawsThePictureWhereThePainterPointsAndNowhereElse) {
    const PlotSettings plot = ManualWindow(-3, 3, -4, 4);
    const QImage picture = draw(fn, plot);
    const QPoint offset(40, 25);
    const QImage page = paintOnPage({500, 450}, offset, 1.0, plot);

    EXPECT_EQ(page.copy(QRect(offset, QSize(385, 385))), picture);
    QImage outside = page;
    QPainter(&outside).fillRect(QRect(offset, QSize(385, 385)), Yellow);
    EXPECT_EQ(CountColour(outside, outside.rect(), Yellow), 500 * 450);
}

TEST_F(PaintGraphTest, ScaledPainterGivesThePictureOfADenseScreen) {
    // A picture for a screen of twice the density is the same drawing through a painter that
    // scales by two: so a scaled painter keeps every proportion, font size included.
    const PlotSettings plot = ManualWindow(-3, 3, -4, 4);
    QImage dense(770, 770, QImage::Format_RGB32);
    dense.setDevicePixelRatio(2.0);
    RenderGraph(dense, fn, AnalysisSettings{}, plot);
    dense.setDevicePixelRatio(1.0);

    const QImage page = paintOnPage({770, 770}, {0, 0}, 2.0, plot);
    EXPECT_EQ(page, dense);
}

// Curve colours (black, green, blue, red): neither white, silver nor the yellow page.
int CurvePixels(const QImage& image, QRect area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c(image.pixel(x, y));
            n += c.red() < 128 || c.green() < 128;
        }
    return n;
}

TEST_F(PaintGraphTest, CurvesBelowTheWindowLeaveNoLineAlongTheEdgeOfAScaledDrawing) {
    // Points below the window lie on the row under the paint box. A device that centres lines
    // on their coordinates (antialiased, PDF, printer) would show half of that row along the
    // bottom edge, where the picture shows nothing. Here f from x = -3 and f'' = 6x up to
    // x = -0.67 run below the window: such a line would have hundreds of pixels.
    const PlotSettings plot = ManualWindow(-3, 3, -4, 4);
    const QImage picture = draw(fn, plot);
    EXPECT_LT(CurvePixels(picture, QRect(0, 384, 385, 1)), 5) << "the picture's last row";

    QImage page(4 * 385, 4 * 385 + 40, QImage::Format_RGB32);
    page.fill(Yellow);
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.scale(4, 4);
    PaintGraph(painter, {385, 385}, fn, AnalysisSettings{}, plot);
    painter.end();
    EXPECT_LT(CurvePixels(page, QRect(0, 4 * 385 - 3, 4 * 385, 3)), 20) << "bottom edge";
    EXPECT_EQ(CurvePixels(page, QRect(0, 4 * 385, 4 * 385, 40)), 0) << "below the graph";
    EXPECT_GT(CurvePixels(page, QRect(0, 4 * 300, 4 * 385, 4 * 40)), 100) << "the curves above it";
}

TEST_F(PaintGraphTest, ReturnsTheWindowItChose) {
    struct Case {
        const char* name;
        PlotSettings plot;
        PlotWindow expected;
    };
    PlotSettings automatic;
    automatic.AutoZoom = true;
    const Case cases[] = {
        {"manual", ManualWindow(-3, 7, -2, 30), {-3, 7, -2, 30}},
        {"automatic", automatic, ChoosePlotWindow(fn, AnalysisSettings{}, automatic)},
    };
    for (const auto& c : cases) {
        PlotWindow window;
        paintOnPage({385, 385}, {0, 0}, 1.0, c.plot, &window);
        EXPECT_EQ(window.XMin, c.expected.XMin) << c.name;
        EXPECT_EQ(window.XMax, c.expected.XMax) << c.name;
        EXPECT_EQ(window.YMin, c.expected.YMin) << c.name;
        EXPECT_EQ(window.YMax, c.expected.YMax) << c.name;
        QImage image(1, 1, QImage::Format_RGB32);
        const PlotWindow rendered = RenderGraph(image, fn, AnalysisSettings{}, c.plot);
        EXPECT_EQ(rendered.XMax, c.expected.XMax) << c.name;
        EXPECT_EQ(rendered.YMax, c.expected.YMax) << c.name;
    }
}

TEST_F(PaintGraphTest, LeavesThePaintersStateAsItWas) {
    auto overflow = MakeFunction("1E307*X", "1E307", "0", "0");
    struct Case {
        const char* name;
        FunctionState* function;
        bool faults;
    };
    const Case cases[] = {{"complete drawing", &fn, false}, {"fault in the curves", &overflow, true}};
    for (const auto& c : cases) {
        QImage image(400, 400, QImage::Format_RGB32);
        QPainter painter(&image);
        QFont font("Serif");
        font.setPixelSize(31);
        painter.setFont(font);
        painter.setPen(QPen(Qt::magenta, 7));
        painter.setBrush(Qt::cyan);
        painter.translate(5, 6);
        const QTransform before = painter.transform();
        auto paint = [&] { PaintGraph(painter, {385, 385}, *c.function, AnalysisSettings{}, ManualWindow(-100, 100, -10, 10)); };
        if (c.faults)
            EXPECT_THROW(paint(), FloatingPointFault) << c.name;
        else
            paint();
        EXPECT_EQ(painter.font(), font) << c.name;
        EXPECT_EQ(painter.pen(), QPen(Qt::magenta, 7)) << c.name;
        EXPECT_EQ(painter.brush(), QBrush(Qt::cyan)) << c.name;
        EXPECT_EQ(painter.transform(), before) << c.name;
    }
}

TEST_F(PaintGraphTest, FaultWhileChoosingTheWindowPaintsNothing) {
    auto fn = MakeFunction("1E307*X", "1E307", "0", "0");
    PlotSettings plot;
    plot.AutoZoom = true;
    QImage image(385, 385, QImage::Format_RGB32);
    image.fill(Yellow);
    {
        QPainter painter(&image);
        EXPECT_THROW(PaintGraph(painter, {385, 385}, fn, AnalysisSettings{}, plot), FloatingPointFault);
    }
    EXPECT_EQ(CountColour(image, image.rect(), Yellow), 385 * 385);
}

}  // namespace
}  // namespace fg::test
