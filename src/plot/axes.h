#pragma once
// The coordinate system of one drawing onto a QPainter; its layout is the drawing layer's
// (drawing/axeslayout.h).
#include <QColor>

#include "drawing/axeslayout.h"
#include "plot/plotwindow.h"

class QPainter;
class QString;

namespace fg {

inline const QColor AxisColour{AxisInk.red, AxisInk.green, AxisInk.blue};  // pen and font of axes, ticks and labels

// Draws the axes, ticks and labels; leaves pen and font colour silver.
void DrawAxes(TPlotContext& context);

// Writes text with its top-left corner at a canvas point on a box of the painter's current
// brush, in `textColour`; the pen is left as it was.
void DrawBoxedText(QPainter& painter, int left, int top, const QString& text,
                   const QColor& textColour);

}  // namespace fg
