#pragma once
// The coordinate system's colour on a QPainter; its layout and items are the drawing layer's
// (drawing/axeslayout.h), drawn by the replay of the graph's list.
#include <QColor>

#include "drawing/axeslayout.h"
#include "plot/plotwindow.h"

namespace fg {

inline const QColor AxisColour{AxisInk.red, AxisInk.green, AxisInk.blue};  // pen and font of axes, ticks and labels

}  // namespace fg
