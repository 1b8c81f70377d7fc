#include "plot/graph.h"

#include <QImage>
#include <QPainter>
#include <QString>

#include "plot/drawingpainter.h"

namespace fg {

namespace {

// Builds the list with `append` and replays it; a fault while building still paints what
// was made before it, as drawing straight onto the painter always did.
void PaintAsBuilt(const auto& append, const auto& paint) {
    try {
        append();
    } catch (...) {
        paint();
        throw;
    }
    paint();
}

// The one drawing path of pictures, PDFs and printers, once the window is chosen.
void PaintChosenGraph(QPainter& painter, QSize logicalSize, const PlotWindow& window, EngineContext& engine, const FunctionState& state,
                      const QFont& font, char separator, bool clip) {
    PlotGeometry geometry;
    geometry.Width = logicalSize.width();
    geometry.Height = logicalSize.height();
    geometry.Separator = separator;
    geometry.setWindow(window);
    DrawingList drawing = ClearedDrawing(geometry.Width, geometry.Height);
    PaintAsBuilt(
        [&] { AppendGraph(drawing, geometry, engine, state); },
        [&] { PaintDrawing(painter, drawing, font, clip); });
}

}  // namespace

QString LegendText(int k) { return QString::fromStdString(LegendLabel(k)); }

QPoint LegendBarCorner(int height, int k) {
    const Point p = LegendBarPoint(height, k);
    return {p.x, p.y};
}
QPoint LegendTextCorner(int height, int k) {
    const Point p = LegendTextPoint(height, k);
    return {p.x, p.y};
}

QFont DefaultPlotFont() {
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif, QFont::NoAntialias);
    font.setPixelSize(PlotFontPixelSize);
    return font;
}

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
