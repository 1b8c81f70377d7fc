/*
 * Paints text on a box in the brush's colour, and draws the coordinate system by building a
 * drawing list of axes alone on the canvas's background colour and replaying it.
 */
#include "plot/axes.h"

#include <QFontMetrics>
#include <QPainter>
#include <QString>

#include "plot/drawingpainter.h"

namespace fg {

void DrawBoxedText(QPainter& painter, int left, int top, const QString& text,
                   const QColor& textColour) {
    QFontMetrics metrics(painter.font());
    // The box is as wide as the text's advance and as tall as the font.
    painter.fillRect(QRect(left, top, metrics.horizontalAdvance(text), metrics.height()), painter.brush().color());
    QPen pen = painter.pen();
    painter.setPen(textColour);
    painter.drawText(left, top + metrics.ascent(), text);
    painter.setPen(pen);
}

void DrawAxes(TPlotContext& c) {
    DrawingList axes;
    axes.width = c.Width;
    axes.height = c.Height;
    AppendAxes(axes, c, FromQColor(c.Canvas->brush().color()));
    PaintDrawingItems(*c.Canvas, axes, 0, c.CentredLines);
}

}  // namespace fg
