#include "drawing/axeslayout.h"

#include <cmath>

#include "drawing/plotgeometry.h"
#include "platform/numtext.h"

namespace fg {

namespace {

constexpr int Margin = 5;      // of an axis from the paint box's edges
constexpr int HeadLength = 5;  // arrowhead, and half its width
constexpr int TickHalf = 5;
constexpr int LabelOffset = 4;

// The extent's tenth stored as a double.
double TickStep(double lo, double hi) {
    return static_cast<double>(Extended64(Extended64(static_cast<long double>(hi) - lo) * Extended64(0.1L)));
}

// The tick value itself keeps the extended sum: -2.2..2.2 has its sixth tick at 1,1E-16, not 0.
std::array<long double, 10> TickValues(double lo, double hi) {
    const double s = TickStep(lo, hi);
    std::array<long double, 10> v{};
    for (int i = 0; i < 10; ++i) v[i] = Extended64(static_cast<long double>(lo) + Extended64(i * static_cast<long double>(s)));
    return v;
}

// The value a tick's label shows: the extended sum rounded to a multiple of the step's 2^-30th,
// a power of two, so the rounding itself is exact. That takes away the residue the rounded step
// leaves where a tick means 0 (1,1E-16 on -2.2..2.2), which is some 10^-16 of the step, and
// keeps every digit two significant digits can show.
double LabelValue(long double value, double step) {
    if (!(step > 0.0) || !std::isfinite(step)) return static_cast<double>(value);
    const long double grain = std::ldexp(1.0L, std::ilogb(step) - 30);
    return static_cast<double>(std::nearbyint(value / grain) * grain);
}

}  // namespace

std::string TickLabel(double value, char separator) { return FormatGeneral(value, 2, separator); }

AxesLayout LayoutAxes(const PlotGeometry& c) {
    AxesLayout layout;
    layout.origin = MapToPixel(c, 0.0, 0.0);

    auto yValues = TickValues(c.YMin, c.YMax);
    for (int i = 0; i < 10; ++i) {
        AxisTick& t = layout.yTicks[i];
        t.value = static_cast<double>(yValues[i]);
        t.mark = MapToPixel(c, 0.0, t.value);
        t.label = TickLabel(LabelValue(yValues[i], TickStep(c.YMin, c.YMax)), c.Separator);
        t.labelLeft = t.mark.px + LabelOffset;
        t.labelTop = c.Height - t.mark.py;
    }
    auto xValues = TickValues(c.XMin, c.XMax);
    for (int i = 0; i < 10; ++i) {
        AxisTick& t = layout.xTicks[i];
        t.value = static_cast<double>(xValues[i]);
        t.mark = MapToPixel(c, t.value, 0.0);
        t.label = TickLabel(LabelValue(xValues[i], TickStep(c.XMin, c.XMax)), c.Separator);
        t.labelLeft = t.mark.px;
        t.labelTop = c.Height - t.mark.py + LabelOffset;
    }
    return layout;
}

void AppendAxes(DrawingList& drawing, const PlotGeometry& c, Colour background) {
    const AxesLayout layout = LayoutAxes(c);
    const int ox = layout.origin.px;
    const int row = c.Height - layout.origin.py;
    const int w = c.Width, h = c.Height;
    auto& items = drawing.items;
    items.push_back(SetPen{{AxisInk, 1}});

    // Each axis and its head as one connected outline, the head closed back onto the tip.
    items.push_back(Polyline{{{Margin, row},
                              {w - Margin, row},
                              {w - Margin - HeadLength, row - HeadLength},
                              {w - Margin - HeadLength, row + HeadLength},
                              {w - Margin, row}}});
    items.push_back(Polyline{{{ox, h - Margin},
                              {ox, Margin},
                              {ox - HeadLength, Margin + HeadLength},
                              {ox + HeadLength, Margin + HeadLength},
                              {ox, Margin}}});

    auto label = [&](const AxisTick& t) {
        Text text;
        text.anchor = {t.labelLeft, t.labelTop};
        text.text = t.label;
        text.colour = AxisInk;
        text.hasBackground = true;
        text.background = background;
        items.push_back(std::move(text));
    };
    for (const AxisTick& t : layout.yTicks) {
        items.push_back(Line{{t.mark.px - TickHalf, h - t.mark.py}, {t.mark.px + TickHalf, h - t.mark.py}});
        label(t);
    }
    for (const AxisTick& t : layout.xTicks) {
        items.push_back(Line{{t.mark.px, h - (t.mark.py - TickHalf)}, {t.mark.px, h - (t.mark.py + TickHalf)}});
        label(t);
    }
}

}  // namespace fg
