// PaintGraph: the picture's drawing onto a painter that another document owns (a PDF page, a
// printer, an SVG), in that painter's coordinates.
#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include <gtest/gtest.h>

#include <vector>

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
        const PlotWindow chosen = PaintGraph(painter, {385, 385}, engine, fn, AnalysisSettings{}, plot);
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
    RenderGraph(dense, engine, fn, AnalysisSettings{}, plot);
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
    PaintGraph(painter, {385, 385}, engine, fn, AnalysisSettings{}, plot);
    painter.end();
    EXPECT_LT(CurvePixels(page, QRect(0, 4 * 385 - 3, 4 * 385, 3)), 20) << "bottom edge";
    EXPECT_EQ(CurvePixels(page, QRect(0, 4 * 385, 4 * 385, 40)), 0) << "below the graph";
    EXPECT_GT(CurvePixels(page, QRect(0, 4 * 300, 4 * 385, 4 * 40)), 100) << "the curves above it";
}

// A device that records the lines and polylines painted on it, as a PDF or SVG keeps them.
class LineRecorder : public QPaintDevice {
public:
    std::vector<QLineF> lines;

    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
        case PdmHeight: return 400;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        default: return 1;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(LineRecorder& device) : QPaintEngine(AllFeatures), device_(device) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawLines(const QLineF* lines, int count) override {
            for (int i = 0; i < count; ++i) device_.lines.push_back(lines[i]);
        }
        void drawLines(const QLine* lines, int count) override {
            for (int i = 0; i < count; ++i) device_.lines.push_back(QLineF(lines[i]));
        }
        void drawTextItem(const QPointF&, const QTextItem&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
            if (mode != PolylineMode) return;
            for (int i = 1; i < count; ++i) device_.lines.emplace_back(points[i - 1], points[i]);
        }
        Type type() const override { return User; }

    private:
        LineRecorder& device_;
    };
    mutable Engine engine_{*this};
};

TEST_F(PaintGraphTest, VectorDevicesGetNoLineOnTheRowUnderTheWindow) {
    // The picture never shows the row just under the paint box (385); a PDF would show half of
    // what lies on it along the bottom edge. On it lie: the segments of curves below the
    // window, the tick of the lowest y value, and the x axis of a window above y = 0.
    struct Case {
        const char* name;
        PlotSettings plot;
        int horizontalAxes;  // drawn, and inside
    };
    const Case cases[] = {{"f leaves downwards", ManualWindow(-3, 3, -4, 4), 1},
                          {"x axis under the window", ManualWindow(-3, 3, 0, 10), 0}};
    for (const auto& c : cases) {
        LineRecorder device;
        {
            QPainter painter(&device);
            PaintGraph(painter, {385, 385}, engine, fn, AnalysisSettings{}, c.plot);
        }
        int onTheRow = 0, curves = 0, axes = 0;
        for (const QLineF& line : device.lines) {
            onTheRow += line.y1() == 385 && line.y2() == 385;
            curves += line.y1() != line.y2();
            axes += line.y1() == line.y2() && line.length() > 300;
        }
        EXPECT_EQ(onTheRow, 0) << c.name;
        EXPECT_GT(curves, 100) << c.name;
        EXPECT_EQ(axes, c.horizontalAxes) << c.name;
    }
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
        {"automatic", automatic, ChoosePlotWindow(engine, fn, AnalysisSettings{}, automatic)},
    };
    for (const auto& c : cases) {
        PlotWindow window;
        paintOnPage({385, 385}, {0, 0}, 1.0, c.plot, &window);
        EXPECT_EQ(window.XMin, c.expected.XMin) << c.name;
        EXPECT_EQ(window.XMax, c.expected.XMax) << c.name;
        EXPECT_EQ(window.YMin, c.expected.YMin) << c.name;
        EXPECT_EQ(window.YMax, c.expected.YMax) << c.name;
        QImage image(1, 1, QImage::Format_RGB32);
        const PlotWindow rendered = RenderGraph(image, engine, fn, AnalysisSettings{}, c.plot);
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
        auto paint = [&] { PaintGraph(painter, {385, 385}, engine, *c.function, AnalysisSettings{}, ManualWindow(-100, 100, -10, 10)); };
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
        EXPECT_THROW(PaintGraph(painter, {385, 385}, engine, fn, AnalysisSettings{}, plot), FloatingPointFault);
    }
    EXPECT_EQ(CountColour(image, image.rect(), Yellow), 385 * 385);
}

}  // namespace
}  // namespace fg::test
