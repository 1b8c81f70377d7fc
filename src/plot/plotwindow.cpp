/*
 * Draws the plot's lines in mapped coordinates; canvas row is Height - py.
 */
#include "plot/plotwindow.h"

#include <QPainter>

namespace fg {

void DrawPixelLine(const TPlotContext& c, int px1, int py1, int px2, int py2) {
    // py 0 is canvas row Height, the row just under the paint box.
    if (c.CentredLines && ((py1 == 0 && py2 == 0) || (px1 == c.Width && px2 == c.Width))) return;
    c.Canvas->drawLine(px1, c.Height - py1, px2, c.Height - py2);
}

}  // namespace fg
