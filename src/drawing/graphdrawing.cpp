#include "drawing/graphdrawing.h"

#include <algorithm>
#include <vector>

#include "analysis/domain.h"
#include "analysis/sampling.h"
#include "drawing/axeslayout.h"

namespace fg {

namespace {

// Poles are located as finely as for the analyses at their start-up precision.
constexpr double kPlotEpsilon = 1e-8;

// What the curves need to know of f: where it is defined at their sample points (a
// derivative exists only where f does), and its poles between them, as positions: a segment
// that has one between its ends would join the two branches by a line that is not part of the
// graph. The look is quiet; the curves report their own failures.
struct FAlongCurves {
    std::vector<bool> defined;  // at XMin + i * dx, accumulated
    std::vector<double> poles;
};

FAlongCurves LookAtF(const PlotGeometry& c, EngineContext& engine, const FunctionState& state, double dx) {
    OwnedFSamples samples;
    {
        EngineContext quiet = engine.quiet();
        double x = c.XMin;
        for (;;) {
            const double y = FValue(quiet, state, 0, x);
            samples.x.push_back(x);
            samples.y.push_back(y);
            samples.defined.push_back(quiet.ValidResult);
            const double next = x + dx;
            if (!(x + dx <= c.XMax) || !(next > x)) break;
            x = next;
        }
    }
    FAlongCurves f;
    for (const DomainPlace& place : ScanDomain(engine, state, samples.view(), kPlotEpsilon, dx).places)
        if (place.kind == PlaceKind::Pole) f.poles.push_back(0.5 * (place.low + place.high));
    f.defined = std::move(samples.defined);
    return f;
}

bool CrossesPole(const std::vector<double>& poles, double x1, double x2) {
    return std::any_of(poles.begin(), poles.end(), [&](double p) { return x1 < p && p < x2; });
}

// Segments that meet end to start become one polyline; any segment left out breaks it.
class CurveRuns {
public:
    explicit CurveRuns(DrawingList& drawing) : items_(drawing.items) {}

    void segment(Point a, Point b) {
        if (!open_ || std::get<Polyline>(items_.back()).points.back() != a) {
            items_.push_back(Polyline{{a}, true});
            open_ = true;
        }
        std::get<Polyline>(items_.back()).points.push_back(b);
    }
    void gap() { open_ = false; }

private:
    std::vector<DrawingItem>& items_;
    bool open_ = false;
};

void AppendCurve(DrawingList& drawing, const PlotGeometry& c, EngineContext& engine, const FunctionState& state, int k,
                 double dx, const FAlongCurves& f) {
    const std::vector<double>& poles = f.poles;
    auto fDefinedAt = [&](std::size_t i) { return k == 0 || (i < f.defined.size() && f.defined[i]); };
    drawing.items.push_back(SetPen{{CurveInks[static_cast<std::size_t>(k)], 1}});
    CurveRuns runs(drawing);
    auto canvasPoint = [&](double x, double y) {
        const PixelPoint p = MapToPixel(c, x, y);
        return Point{p.px, c.Height - p.py};
    };
    std::size_t i = 0;  // the segment's first sample
    // Both ends of every segment are evaluated afresh, so a failing point takes out exactly
    // the segments that touch it.
    auto segmentEnds = [&](double x, double& y1, double& y2) {
        y1 = FValue(engine, state, k, x);
        bool ok = engine.ValidResult;
        y2 = FValue(engine, state, k, x + dx);
        return ok && engine.ValidResult;
    };
    double x = c.XMin;
    double y1 = 0.0, y2 = 0.0;
    bool ok = segmentEnds(x, y1, y2);
    while (x + dx <= c.XMax) {
        if (ok && fDefinedAt(i) && fDefinedAt(i + 1) && !CrossesPole(poles, x, x + dx))
            runs.segment(canvasPoint(x, y1), canvasPoint(x + dx, y2));
        else
            runs.gap();
        double next = x + dx;  // accumulated, as the samples have always been placed
        if (!(next > x)) break;
        x = next;
        ++i;
        ok = segmentEnds(x, y1, y2);
    }
}

void AppendLegendEntry(DrawingList& drawing, int height, int k) {
    const Point bar = LegendBarPoint(height, k);
    drawing.items.push_back(FilledRect{{bar.x, bar.y, 10, 4}, CurveInks[static_cast<std::size_t>(k)]});
    Text text;
    text.anchor = LegendTextPoint(height, k);
    text.text = LegendLabel(k);
    text.colour = BlackColour;
    text.hasBackground = true;
    text.background = WhiteColour;
    drawing.items.push_back(std::move(text));
}

}  // namespace

std::string LegendLabel(int k) { return "f" + std::string(static_cast<std::size_t>(std::max(k, 0)), '\'') + "(x)"; }

Point LegendBarPoint(int height, int k) { return {0, height - 64 + 16 * k}; }
Point LegendTextPoint(int height, int k) { return {13, height - 69 + 16 * k}; }

void AppendGraph(DrawingList& drawing, const PlotGeometry& c, EngineContext& engine, const FunctionState& state) {
    if (const char* problem = PlotWindowProblem(c.window()); *problem) {
        drawing.problem = problem;
        drawing.items.push_back(WrappedText{{10, 10, c.Width - 20, c.Height - 20}, problem, BlackColour});
        return;
    }
    AppendAxes(drawing, c);
    // 100 segments per curve; the step is stored once and then accumulated.
    const double dx = static_cast<double>(Extended64(Extended64(static_cast<long double>(c.XMax) - c.XMin) * Extended64(0.01L)));
    const FAlongCurves f = LookAtF(c, engine, state, dx);
    for (int k = 0; k < 4; ++k) {
        AppendCurve(drawing, c, engine, state, k, dx, f);
        AppendLegendEntry(drawing, c.Height, k);
    }
}

DrawingList ClearedDrawing(int width, int height) {
    DrawingList drawing;
    drawing.width = width;
    drawing.height = height;
    drawing.clip = {0, 0, width, height};
    drawing.fontPixelSize = PlotFontPixelSize;
    drawing.items.push_back(FilledRect{drawing.clip, WhiteColour});
    return drawing;
}

DrawingList GraphDrawing(int width, int height, EngineContext& engine, const FunctionState& state,
                         const AnalysisSettings& analysis, const PlotSettings& plot, char separator, PlotWindow* chosen) {
    const PlotWindow window = ChoosePlotWindow(engine, state, analysis, plot);
    if (chosen) *chosen = window;
    DrawingList drawing = ClearedDrawing(width, height);
    PlotGeometry geometry;
    geometry.Width = width;
    geometry.Height = height;
    geometry.Separator = separator;
    geometry.setWindow(window);
    AppendGraph(drawing, geometry, engine, state);
    return drawing;
}

}  // namespace fg
