#pragma once
// The plot window (the rectangle of the plane that fills the paint box), the mapping of
// its points to pixels and the one line primitive that axes and curves draw with.
#include "formula/enginecontext.h"
#include "formula/functionstate.h"
#include "settings/settings.h"

class QPainter;

namespace fg {

struct PlotWindow {
    double XMin = 0.0;
    double XMax = 0.0;
    double YMin = 0.0;
    double YMax = 0.0;
};

// The record of one drawing. Every routine of the plot draws through it.
struct TPlotContext {
    QPainter* Canvas = nullptr;
    int Width = 0;   // pixels of the paint box at the time of drawing
    int Height = 0;
    double XMin = 0.0;
    double XMax = 0.0;
    double YMin = 0.0;
    double YMax = 0.0;
    char Separator = ',';  // decimal separator of the tick labels (the user's locale)
    // The canvas centres a line on its coordinates (a PDF, SVG or printer, or antialiasing)
    // instead of filling the pixels below and right of them, as the picture's painter does.
    // Such a canvas would show half of what lies on the row just under the paint box (or the
    // column just right of it), which the picture never shows; those lines are left out.
    bool CentredLines = false;

    PlotWindow window() const { return {XMin, XMax, YMin, YMax}; }
    void setWindow(const PlotWindow& w) {
        XMin = w.XMin;
        XMax = w.XMax;
        YMin = w.YMin;
        YMax = w.YMax;
    }
};

// The manual window from the four whole numbers, or the automatic one from the zeros of f,
// f' and the inflection points over XFrom..XTo. Evaluations report through engine.MathError; the
// search itself ignores its ValidResult.
PlotWindow ChoosePlotWindow(EngineContext& engine, const FunctionState& state, const AnalysisSettings& analysis,
                            const PlotSettings& plot);

// Why a window cannot be drawn (an empty or reversed extent, a bound that is not finite),
// as the German text the drawing shows instead of the graph; empty when it can be drawn.
const char* PlotWindowProblem(const PlotWindow& window);

struct PixelPoint {
    int px = 0;  // from the left edge
    int py = 0;  // upwards from the bottom edge
};

// Plane to pixels: far points are held at 320000 pixels, halves round to even, points below
// the window lie on py = 0 (the row just under the paint box). A window without extent maps
// every point to its lower bound instead of dividing by zero.
PixelPoint MapToPixel(const TPlotContext& context, double x, double y);

// A line between two mapped points in the canvas's current pen; with CentredLines not a line
// that lies wholly on the row under or the column right of the paint box.
void DrawPixelLine(const TPlotContext& context, int px1, int py1, int px2, int py2);

}  // namespace fg
