#pragma once
// The QPainter painter of drawing lists: the desktop's picture, funktiograph-cli's pictures,
// the worksheet's PDF and the SVG export all replay the same list.

#include <QColor>

#include "drawing/drawinglist.h"

class QFont;
class QPainter;

namespace fg {

inline QColor ToQColor(const Colour& c) { return QColor(c.red, c.green, c.blue); }

// Whether the painter centres lines on their coordinates (any device but the raster painter
// without antialiasing: a PDF, SVG or printer). Such a painter would show half of what lies
// on the row just under the paint box or the column just right of it, which the picture never
// shows; the replay leaves those lines out.
bool CentresLines(const QPainter& painter);

// The whole drawing in the painter's current coordinates, in `font`, clipped to the
// drawing's clip rectangle when asked (a page around the graph; an image's own edges clip
// a picture). The painter's state is restored afterwards.
void PaintDrawing(QPainter& painter, const DrawingList& drawing, const QFont& font, bool clip);

}  // namespace fg
