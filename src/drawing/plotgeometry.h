#pragma once
// The plot window (the rectangle of the plane that fills the paint box) and the mapping of
// its points to the paint box's pixels.
#include <cmath>
#include <optional>
#include <string>

#include "formula/enginecontext.h"
#include "formula/functionstate.h"
#include "settings/settings.h"

namespace fg {

// The desktop's long double is the x87's extended format, a 64-bit significand; the page's
// engine (WebAssembly) has a 113-bit one. Where a pixel hangs on the last bits of such a
// sum or product (a point exactly half-way between two pixels), the page rounds each step to
// 64 bits, so that it places every pixel where the desktop does. Elsewhere: the value itself.
inline long double Extended64(long double v) {
#ifdef __EMSCRIPTEN__
    if (!std::isfinite(v) || v == 0.0L) return v;
    int exponent = 0;
    const long double significand = std::frexp(v, &exponent);
    return std::ldexp(std::nearbyint(std::ldexp(significand, 64)), exponent - 64);
#else
    return v;
#endif
}

struct PlotWindow {
    double XMin = 0.0;
    double XMax = 0.0;
    double YMin = 0.0;
    double YMax = 0.0;
    bool operator==(const PlotWindow&) const = default;
};

// What one drawing is made for: the paint box and the window it shows.
struct PlotGeometry {
    int Width = 0;   // pixels of the paint box at the time of drawing
    int Height = 0;
    double XMin = 0.0;
    double XMax = 0.0;
    double YMin = 0.0;
    double YMax = 0.0;
    char Separator = ',';  // decimal separator of the tick labels (the user's locale)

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
    bool operator==(const PixelPoint&) const = default;
};

// Plane to pixels: far points are held at 320000 pixels, halves round to even, points below
// the window lie on py = 0 (the row just under the paint box). A window without extent maps
// every point to its lower bound instead of dividing by zero.
PixelPoint MapToPixel(const PlotGeometry& geometry, double x, double y);

// The point of the plane under a pixel of a paint box of width by height pixels showing the
// window: the inverse of the drawing's mapping (x grows to the right, y upwards from the
// bottom).
struct PlanePoint {
    double x;
    double y;
};
PlanePoint PixelToPlane(const PlotWindow& window, double px, double py, int width, int height);

// The status bar's readout of that point: "x = 1,5   y = -2   f(x) = 2,25", six significant
// digits; f(x) stays empty where f has no value there.
std::string ReadoutText(const PlanePoint& point, const std::optional<double>& fx, char separator);

}  // namespace fg
