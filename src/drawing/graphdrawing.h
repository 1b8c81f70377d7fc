#pragma once
// The graph as a drawing list: axes, the curves of f, f', f'' and f''' as polylines of 100
// segments that break where an evaluation fails or a pole lies between two samples, and the
// legend in the lower left corner.
#include <array>
#include <string>

#include "drawing/drawinglist.h"
#include "drawing/plotgeometry.h"
#include "formula/enginecontext.h"
#include "formula/functionstate.h"
#include "settings/settings.h"

namespace fg {

// Pen colours of f, f', f'', f''' in drawing order.
inline constexpr std::array<Colour, 4> CurveInks = {Colour{0, 0, 0}, Colour{0, 128, 0}, Colour{0, 0, 255},
                                                    Colour{255, 0, 0}};

// The paint box's font: a sans-serif of this many pixels.
inline constexpr int PlotFontPixelSize = 13;

// "f", k apostrophes, "(x)".
std::string LegendLabel(int k);

// Top-left canvas corner of legend entry k's bar (10 by 4 pixels) and of its text.
Point LegendBarPoint(int height, int k);
Point LegendTextPoint(int height, int k);

// Axes, curves and legend for the geometry's window, appended in drawing order. A window that
// cannot be drawn gets its German explanation instead (also in drawing.problem), and nothing
// is evaluated. The curves' evaluations report through engine.MathError; a floating-point
// fault ends the drawing with an exception and leaves the list as far as it got.
void AppendGraph(DrawingList& drawing, const PlotGeometry& geometry, EngineContext& engine, const FunctionState& state);

// An empty drawing of the paint box: its size, clip and font, and the item that clears it
// to white.
DrawingList ClearedDrawing(int width, int height);

// One complete drawing, as a paint box of width by height pixels shows it: chooses the window
// (which may report evaluation errors), clears the box and appends the graph. `chosen`, when
// given, receives the window as soon as it is chosen. A floating-point fault ends it with an
// exception. Call from command context only.
DrawingList GraphDrawing(int width, int height, EngineContext& engine, const FunctionState& state,
                         const AnalysisSettings& analysis, const PlotSettings& plot, char separator,
                         PlotWindow* chosen = nullptr);

}  // namespace fg
