#pragma once
// The graph on a QPainter: the drawing layer's list of axes, curves and legend
// (drawing/graphdrawing.h) replayed by the QPainter painter.
#include <array>

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QSize>
#include <QString>

#include "drawing/graphdrawing.h"
#include "formula/enginecontext.h"
#include "formula/functionstate.h"
#include "plot/drawingpainter.h"
#include "plot/plotwindow.h"
#include "settings/settings.h"

class QImage;
class QPainter;

namespace fg {

// Pen colours of f, f', f'', f''' in drawing order.
inline const std::array<QColor, 4> CurveColours = {ToQColor(CurveInks[0]), ToQColor(CurveInks[1]), ToQColor(CurveInks[2]),
                                                   ToQColor(CurveInks[3])};

// "f", k apostrophes, "(x)".
QString LegendText(int k);

// Top-left canvas corner of legend entry k's bar (10 by 4 pixels) and of its text.
QPoint LegendBarCorner(int height, int k);
QPoint LegendTextCorner(int height, int k);

// The paint box's font when none is handed in: a sans-serif of the window's size, drawn
// without antialiasing so that the picture holds only the drawing's own colours.
QFont DefaultPlotFont();

struct PlotAppearance {
    QFont font = DefaultPlotFont();
    char separator = ',';  // the user's decimal separator for the tick labels
};

// One complete drawing onto any painter: chooses the window (which may report evaluation
// errors), clears the rectangle 0..width, 0..height of the painter's current coordinates to
// white and draws axes, curves and legend in it, clipped to it, as in a paint box of
// `logicalSize` pixels.
// A painter that is scaled keeps the proportions and the fonts of that paint box, so a PDF,
// SVG or printer gets the screen's drawing as vector graphics. The painter's state is
// restored afterwards; its render hints are the caller's choice. Returns the window drawn.
// A floating-point fault ends the drawing with an exception; a fault while choosing the
// window leaves the painter's device untouched. Call from command context only.
PlotWindow PaintGraph(QPainter& painter, QSize logicalSize, EngineContext& engine, const FunctionState& state,
                      const AnalysisSettings& analysis, const PlotSettings& plot,
                      const PlotAppearance& appearance = {});

// One drawing, as the command "Zeichnen" makes it: PaintGraph into the image at its
// device-independent size, drawn without antialiasing so that the picture holds only the
// drawing's own colours. A floating-point fault ends the drawing with an exception and
// leaves the image as far as it got. Returns the window drawn.
PlotWindow RenderGraph(QImage& image, EngineContext& engine, const FunctionState& state, const AnalysisSettings& analysis,
                       const PlotSettings& plot, const PlotAppearance& appearance = {});

// The same into a new image of the given size.
QImage RenderGraphImage(QSize size, EngineContext& engine, const FunctionState& state, const AnalysisSettings& analysis,
                        const PlotSettings& plot, const PlotAppearance& appearance = {});

}  // namespace fg
