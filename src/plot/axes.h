#pragma once
// The coordinate system of one drawing: both axes through the origin with arrowheads, ten
// ticks on each and a label beside every tick.
#include <array>
#include <string>

#include <QColor>

#include "plot/plotwindow.h"

class QPainter;
class QString;

namespace fg {

inline const QColor AxisColour{192, 192, 192};  // pen and font of axes, ticks and labels

struct AxisTick {
    double value = 0.0;      // lower bound plus i tenths of the extent, not tidied
    PixelPoint mark;         // mapped position of the tick on its axis
    std::string label;       // two significant digits of the value rounded to the step's
                             // resolution: a tick that means 0 reads "0"
    int labelLeft = 0;       // canvas point of the label's top-left corner
    int labelTop = 0;
};

struct AxesLayout {
    PixelPoint origin;               // mapped (0, 0)
    std::array<AxisTick, 10> xTicks; // from XMin upwards; XMax itself gets none
    std::array<AxisTick, 10> yTicks;
};

// Where DrawAxes puts its marks and what the labels say.
AxesLayout LayoutAxes(const TPlotContext& context);

// The label of a tick: general format with two significant digits ("-10", "2,2", "-1E2",
// "1,1E-16").
std::string TickLabel(double value, char separator);

// Draws the axes, ticks and labels; leaves pen and font colour silver.
void DrawAxes(TPlotContext& context);

// Writes text with its top-left corner at a canvas point on a box of the painter's current
// brush, in `textColour`; the pen is left as it was.
void DrawBoxedText(QPainter& painter, int left, int top, const QString& text,
                   const QColor& textColour);

}  // namespace fg
