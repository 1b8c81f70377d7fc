#include "plot/graph.h"

#include <algorithm>
#include <vector>

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QString>

#include "analysis/domain.h"
#include "analysis/sampling.h"
#include "plot/axes.h"

namespace fg {

namespace {

// Poles are located as finely as for the analyses at their start-up precision.
constexpr double kPlotEpsilon = 1e-8;

// What the curves need to know of f: where it is defined at their sample points (a
// derivative exists only where f does), and its poles between them, as positions: a segment
// that has one between its ends would join the two branches by a line that is not part of the
// graph. The look is quiet; the curves report their own failures.
struct FAlongCurves {
    std::vector<bool> defined;  // at XMin + i * dx, accumulated
    std::vector<double> poles;
};

FAlongCurves LookAtF(const TPlotContext& c, EngineContext& engine, const FunctionState& state, double dx) {
    OwnedFSamples samples;
    {
        EngineContext quiet = engine.quiet();
        double x = c.XMin;
        for (;;) {
            const double y = FValue(quiet, state, 0, x);
            samples.x.push_back(x);
            samples.y.push_back(y);
            samples.defined.push_back(quiet.ValidResult);
            const double next = x + dx;
            if (!(x + dx <= c.XMax) || !(next > x)) break;
            x = next;
        }
    }
    FAlongCurves f;
    for (const DomainPlace& place : ScanDomain(engine, state, samples.view(), kPlotEpsilon, dx).places)
        if (place.kind == PlaceKind::Pole) f.poles.push_back(0.5 * (place.low + place.high));
    f.defined = std::move(samples.defined);
    return f;
}

bool CrossesPole(const std::vector<double>& poles, double x1, double x2) {
    return std::any_of(poles.begin(), poles.end(), [&](double p) { return x1 < p && p < x2; });
}

void DrawCurve(TPlotContext& c, EngineContext& engine, const FunctionState& state, int k, double dx, const FAlongCurves& f) {
    const std::vector<double>& poles = f.poles;
    auto fDefinedAt = [&](std::size_t i) { return k == 0 || (i < f.defined.size() && f.defined[i]); };
    std::size_t i = 0;  // the segment's first sample
    // Both ends of every segment are evaluated afresh, so a failing point takes out exactly
    // the segments that touch it.
    auto segmentEnds = [&](double x, double& y1, double& y2) {
        y1 = FValue(engine, state, k, x);
        bool ok = engine.ValidResult;
        y2 = FValue(engine, state, k, x + dx);
        return ok && engine.ValidResult;
    };
    double x = c.XMin;
    double y1 = 0.0, y2 = 0.0;
    bool ok = segmentEnds(x, y1, y2);
    while (x + dx <= c.XMax) {
        if (ok && fDefinedAt(i) && fDefinedAt(i + 1) && !CrossesPole(poles, x, x + dx)) {
            PixelPoint a = MapToPixel(c, x, y1);
            PixelPoint b = MapToPixel(c, x + dx, y2);
            DrawPixelLine(c, a.px, a.py, b.px, b.py);
        }
        double next = x + dx;  // accumulated, as the samples have always been placed
        if (!(next > x)) break;
        x = next;
        ++i;
        ok = segmentEnds(x, y1, y2);
    }
}

void DrawLegendEntry(TPlotContext& c, int k) {
    QPainter& p = *c.Canvas;
    p.fillRect(QRect(LegendBarCorner(c.Height, k), QSize(10, 4)), CurveColours[k]);
    p.setBrush(Qt::white);
    QPoint t = LegendTextCorner(c.Height, k);
    DrawBoxedText(p, t.x(), t.y(), LegendText(k), Qt::black);
}

void DrawWindowProblem(TPlotContext& c, const char* problem) {
    QPainter& p = *c.Canvas;
    p.save();
    p.setPen(Qt::black);
    p.drawText(QRect(10, 10, c.Width - 20, c.Height - 20), Qt::AlignCenter | Qt::TextWordWrap,
               QString::fromUtf8(problem));
    p.restore();
}

}  // namespace

QString LegendText(int k) { return "f" + QString(k, QChar('\'')) + "(x)"; }

QPoint LegendBarCorner(int height, int k) { return {0, height - 64 + 16 * k}; }
QPoint LegendTextCorner(int height, int k) { return {13, height - 69 + 16 * k}; }

void DrawGraph(TPlotContext& c, EngineContext& engine, const FunctionState& state) {
    if (const char* problem = PlotWindowProblem(c.window()); *problem) {
        DrawWindowProblem(c, problem);
        return;
    }
    DrawAxes(c);
    // 100 segments per curve; the step is stored once and then accumulated.
    const double dx = static_cast<double>((static_cast<long double>(c.XMax) - c.XMin) * 0.01L);
    const FAlongCurves f = LookAtF(c, engine, state, dx);
    for (int k = 0; k < 4; ++k) {
        c.Canvas->setPen(QPen(CurveColours[k], 1));
        DrawCurve(c, engine, state, k, dx, f);
        DrawLegendEntry(c, k);
    }
}

QFont DefaultPlotFont() {
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif, QFont::NoAntialias);
    font.setPixelSize(13);
    return font;
}

namespace {

// The one drawing path of pictures, PDFs and printers, once the window is chosen.
void PaintChosenGraph(QPainter& painter, QSize logicalSize, const PlotWindow& window, EngineContext& engine, const FunctionState& state,
                      const QFont& font, char separator, bool clip) {
    // The caller's painter comes back as it was, also when a fault ends the drawing.
    struct StateGuard {
        QPainter& p;
        explicit StateGuard(QPainter& painter) : p(painter) { p.save(); }
        ~StateGuard() { p.restore(); }
    } guard(painter);
    // Curves leave the window (far points are held 320000 pixels away, points below it lie
    // on the row under it); an image's own edges cut them, a page around the graph does not.
    // Without antialiasing a raster painter fills the pixel below and right of a line's
    // coordinates, every other device centres the line on them: there the rows 0 .. height-1
    // of the picture lie half a pixel higher and further left.
    const QPaintEngine* paintEngine = painter.paintEngine();
    const bool centredLines = !(paintEngine && paintEngine->type() == QPaintEngine::Raster &&
                                !painter.testRenderHint(QPainter::Antialiasing));
    if (clip) {
        const QRectF area(QPointF(0, 0), QSizeF(logicalSize));
        painter.setClipRect(centredLines ? area.translated(-0.5, -0.5) : area, Qt::IntersectClip);
    }
    painter.setFont(font);

    TPlotContext context;
    context.Canvas = &painter;
    context.Width = logicalSize.width();
    context.Height = logicalSize.height();
    context.Separator = separator;
    context.CentredLines = centredLines;
    context.setWindow(window);

    painter.fillRect(QRect(QPoint(0, 0), logicalSize), Qt::white);
    painter.setBrush(Qt::white);
    DrawGraph(context, engine, state);
}

}  // namespace

PlotWindow PaintGraph(QPainter& painter, QSize logicalSize, EngineContext& engine, const FunctionState& state, const AnalysisSettings& analysis,
                      const PlotSettings& plot, const PlotAppearance& appearance) {
    const PlotWindow window = ChoosePlotWindow(engine, state, analysis, plot);
    PaintChosenGraph(painter, logicalSize, window, engine, state, appearance.font, appearance.separator, true);
    return window;
}

PlotWindow RenderGraph(QImage& image, EngineContext& engine, const FunctionState& state, const AnalysisSettings& analysis,
                       const PlotSettings& plot, const PlotAppearance& appearance) {
    const PlotWindow window = ChoosePlotWindow(engine, state, analysis, plot);
    if (image.isNull()) return window;

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    QFont font = appearance.font;
    font.setStyleStrategy(QFont::NoAntialias);
    // A picture for a dense screen has more pixels than the paint box; the drawing works in
    // the paint box's own pixels and the painter scales them. The device pixels beyond the
    // rounded logical size are cleared as well.
    const QSizeF logical = image.deviceIndependentSize();
    painter.fillRect(image.rect(), Qt::white);
    PaintChosenGraph(painter, QSize(qRound(logical.width()), qRound(logical.height())), window, engine, state, font,
                     appearance.separator, false);
    return window;
}

QImage RenderGraphImage(QSize size, EngineContext& engine, const FunctionState& state, const AnalysisSettings& analysis,
                        const PlotSettings& plot, const PlotAppearance& appearance) {
    QImage image(size.expandedTo(QSize(0, 0)), QImage::Format_RGB32);
    image.fill(Qt::white);
    RenderGraph(image, engine, state, analysis, plot, appearance);
    return image;
}

}  // namespace fg
