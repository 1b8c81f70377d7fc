#pragma once
// The record of one drawing onto a QPainter and the one line primitive that axes and curves
// draw with. The window, its choice and the mapping to pixels are the drawing layer's.
#include "drawing/plotgeometry.h"

class QPainter;

namespace fg {

struct TPlotContext : PlotGeometry {
    QPainter* Canvas = nullptr;
    // The canvas centres a line on its coordinates (a PDF, SVG or printer, or antialiasing)
    // instead of filling the pixels below and right of them, as the picture's painter does.
    // Such a canvas would show half of what lies on the row just under the paint box (or the
    // column just right of it), which the picture never shows; those lines are left out.
    bool CentredLines = false;
};

// A line between two mapped points in the canvas's current pen; with CentredLines not a line
// that lies wholly on the row under or the column right of the paint box.
void DrawPixelLine(const TPlotContext& context, int px1, int py1, int px2, int py2);

}  // namespace fg
