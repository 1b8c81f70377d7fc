#pragma once
// The coordinate system of one drawing: both axes through the origin with arrowheads, ten
// ticks on each and a label beside every tick.
#include <array>
#include <string>

#include "drawing/drawinglist.h"
#include "drawing/plotgeometry.h"

namespace fg {

inline constexpr Colour AxisInk{192, 192, 192};  // axes, ticks and labels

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

// Where the axes put their marks and what the labels say.
AxesLayout LayoutAxes(const PlotGeometry& geometry);

// The label of a tick: general format with two significant digits ("-10", "2,2", "-1E2",
// "1,1E-16").
std::string TickLabel(double value, char separator);

// The axes, ticks and labels (on boxes of the background colour) as drawing items.
void AppendAxes(DrawingList& drawing, const PlotGeometry& geometry, Colour background = WhiteColour);

}  // namespace fg
