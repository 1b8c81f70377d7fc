#pragma once
// The graph: axes, the curves of f, f', f'' and f''' as polylines of 100 segments with gaps
// where an evaluation fails, and the legend in the lower left corner.
#include <array>

#include <QColor>
#include <QFont>
#include <QSize>

#include "formula/functionstate.h"
#include "plot/plotwindow.h"
#include "settings/settings.h"

class QImage;

namespace fg {

// Pen colours of f, f', f'', f''' in drawing order.
inline const std::array<QColor, 4> CurveColours = {QColor(0, 0, 0), QColor(0, 128, 0),
                                                   QColor(0, 0, 255), QColor(255, 0, 0)};

// "f", k apostrophes, "(x)".
QString LegendText(int k);

// Top-left canvas corner of legend entry k's bar (10 by 4 pixels) and of its text.
QPoint LegendBarCorner(int height, int k);
QPoint LegendTextCorner(int height, int k);

// Axes, curves and legend into the context's canvas. A window that cannot be drawn gets its
// German explanation instead, and nothing is evaluated.
void DrawGraph(TPlotContext& context, FunctionState& state);

// The paint box's font when none is handed in: a sans-serif of the window's size, drawn
// without antialiasing so that the picture holds only the drawing's own colours.
QFont DefaultPlotFont();

struct PlotAppearance {
    QFont font = DefaultPlotFont();
    char separator = ',';  // the user's decimal separator for the tick labels
};

// One drawing, as the command "Zeichnen" makes it: chooses the window (which may report
// evaluation errors), clears the image to white and draws the graph at the image's size.
// A floating-point fault ends the drawing with an exception and leaves the image as far as
// it got. Call from command context only: evaluations may ask the user questions.
void RenderGraph(QImage& image, FunctionState& state, const AnalysisSettings& analysis,
                 const PlotSettings& plot, const PlotAppearance& appearance = {});

// The same into a new image of the given size.
QImage RenderGraphImage(QSize size, FunctionState& state, const AnalysisSettings& analysis,
                        const PlotSettings& plot, const PlotAppearance& appearance = {});

}  // namespace fg
