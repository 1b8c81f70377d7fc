#include "drawing/plotgeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/sampling.h"
#include "platform/fpfault.h"
#include "platform/numtext.h"

namespace fg {

namespace {

constexpr long double PixelLimit = 320000.0L;

// A bound 10 % beyond the value, formed in extended precision and stored once; a bound that
// no longer fits a double is an overflow of the number unit.
double Widened(double v, int direction) {
    long double lv = v;
    long double margin = std::fabs(0.1L * lv);
    double bound = static_cast<double>(direction < 0 ? lv - margin : lv + margin);
    if (std::isinf(bound)) throw FloatingPointFault(FloatingPointFault::Kind::Overflow);
    return bound;
}

// How many times in a row the vertical scan may restart just one Epsilon behind a zero that
// sat exactly at its start before it starts to stride. Up to this count the scan is the plain
// one; beyond it f' stays within Epsilon of zero over a whole stretch (a constant f, a very
// flat extremum), and walking that stretch in steps of Epsilon would take billions of rounds.
constexpr int PlainFlatRounds = 64;

// Up to this many rounds, walking the whole interval in steps of Epsilon costs no more than
// the analyses' own scans at a fine step width; then the scan stays the plain one throughout,
// so a coarse precision keeps the window it has always given.
constexpr long double AffordableWalkRounds = 200000.0L;

int RoundHalfEven(long double a) {
    long double lower = std::floor(a);
    long double diff = a - lower;  // exact: |a| is at most the pixel limit
    long double r;
    if (diff > 0.5L)
        r = lower + 1.0L;
    else if (diff < 0.5L)
        r = lower;
    else
        r = std::fmod(lower, 2.0L) == 0.0L ? lower : lower + 1.0L;
    return static_cast<int>(r);
}

// One coordinate: position within [lo, hi] scaled to `size` pixels, held at the limit.
int MapCoordinate(double v, double lo, double hi, int size) {
    long double extent = Extended64(static_cast<long double>(hi) - lo);
    long double a = 0.0L;
    if (extent > 0.0L && std::isfinite(extent)) {
        a = Extended64(Extended64(Extended64(static_cast<long double>(v) - lo) * size) / extent);
        if (std::isnan(a)) a = 0.0L;
    }
    if (std::fabs(a) > PixelLimit) a = a < 0 ? -PixelLimit : PixelLimit;
    return RoundHalfEven(a);
}

PlotWindow AutomaticWindow(EngineContext& engine, const FunctionState& state, const AnalysisSettings& s) {
    PlotWindow w;
    const double xFrom = s.XFrom, xTo = s.XTo, step = s.StepWidth;

    // An inflection point only counts where f''' is not exactly zero: a straight line has
    // f'' = 0 everywhere and would otherwise pin the window to the interval's ends.
    auto counts = [&](int k, double r) { return k != 2 || FValue(engine, state, 3, r) != 0.0; };

    double m = -2.0;
    for (int k = 0; k <= 2; ++k) {
        const std::optional<double> r = FindRoot(engine, state, s, k, xFrom, xTo, step);
        if (r && counts(k, *r)) m = std::min(*r, m);
    }
    w.XMin = Widened(m, -1);

    m = 2.0;
    for (int k = 0; k <= 2; ++k) {
        const std::optional<double> r = FindRoot(engine, state, s, k, xTo, xFrom, -step);
        if (r && counts(k, *r)) m = std::max(*r, m);
    }
    w.XMax = Widened(m, +1);

    // Vertical extent from the values of f at the zeros of f', each compared with the bound
    // as it stands at that moment.
    w.YMin = -2.0;
    w.YMax = 2.0;
    constexpr double inf = std::numeric_limits<double>::infinity();
    double x = xFrom;
    int flatRounds = 0;
    const bool walkAffordable =
        s.Epsilon > 0.0 && (static_cast<long double>(xTo) - xFrom) / s.Epsilon <= AffordableWalkRounds;
    do {
        const std::optional<double> found = FindRoot(engine, state, s, 1, x, xTo, step);
        if (!found) {
            x = xTo;
            continue;
        }
        const double r = *found;
        double next = static_cast<double>(static_cast<long double>(r) + s.Epsilon);
        flatRounds = (r == x) ? flatRounds + 1 : 0;
        if (!walkAffordable && flatRounds > PlainFlatRounds) {
            // Doubling from Epsilon (or from the least normal number should Epsilon not be
            // positive) reaches any stretch of the doubles in a few thousand rounds at most.
            const double base = s.Epsilon > 0.0 ? s.Epsilon : std::numeric_limits<double>::min();
            int doublings = std::min(flatRounds - PlainFlatRounds, 2100);
            double stride = std::ldexp(base, doublings);
            if (step > 0.0) stride = std::min(stride, step);
            next = std::max(next, static_cast<double>(static_cast<long double>(r) + stride));
        }
        // Far from 0 a small Epsilon vanishes in r + Epsilon; the scan must still move on.
        if (!(next > r)) next = std::nextafter(r, inf);
        if (!(next > x)) next = std::nextafter(x, inf);
        x = next;

        double y = FValue(engine, state, 0, r);  // taken as returned, even when it failed
        if (y < w.YMin) w.YMin = Widened(y, -1);
        if (y > w.YMax) w.YMax = Widened(y, +1);
    } while (x < xTo);

    return w;
}

}  // namespace

PlotWindow ChoosePlotWindow(EngineContext& engine, const FunctionState& state, const AnalysisSettings& analysis,
                            const PlotSettings& plot) {
    if (!plot.AutoZoom)
        return {double(plot.XMin), double(plot.XMax), double(plot.YMin), double(plot.YMax)};

    PlotWindow w = AutomaticWindow(engine, state, analysis);
    if (plot.CenterOrigin) {
        double a = std::max(std::fabs(w.XMin), std::fabs(w.XMax));
        w.XMin = -a;
        w.XMax = a;
        double b = std::max(std::fabs(w.YMin), std::fabs(w.YMax));
        w.YMin = -b;
        w.YMax = b;
    }
    if (plot.KeepRatio) {
        // Only the upper bounds count: the square is centred on the origin whatever lay left.
        double c = std::max(std::fabs(w.XMax), std::fabs(w.YMax));
        w = {-c, c, -c, c};
    }
    return w;
}

const char* PlotWindowProblem(const PlotWindow& w) {
    if (!std::isfinite(w.XMin) || !std::isfinite(w.XMax) || !std::isfinite(w.YMin) ||
        !std::isfinite(w.YMax))
        return "Der Zeichenbereich kann nicht dargestellt werden: eine Grenze ist zu gro\u00df";
    if (!(w.XMin < w.XMax)) return "Der Zeichenbereich ist leer: xmin muss kleiner als xmax sein";
    if (!(w.YMin < w.YMax)) return "Der Zeichenbereich ist leer: ymin muss kleiner als ymax sein";
    return "";
}

PixelPoint MapToPixel(const PlotGeometry& c, double x, double y) {
    PixelPoint p;
    p.px = MapCoordinate(x, c.XMin, c.XMax, c.Width);
    p.py = std::max(MapCoordinate(y, c.YMin, c.YMax, c.Height), 0);
    return p;
}

PlanePoint PixelToPlane(const PlotWindow& w, double px, double py, int width, int height) {
    return {w.XMin + px * (w.XMax - w.XMin) / width, w.YMin + (height - py) * (w.YMax - w.YMin) / height};
}

std::string ReadoutText(const PlanePoint& point, const std::optional<double>& fx, char separator) {
    std::string text = "x = " + FormatGeneral(point.x, 6, separator) + "   y = " + FormatGeneral(point.y, 6, separator) +
                       "   f(x) = ";
    if (fx) text += FormatGeneral(*fx, 6, separator);
    return text;
}

}  // namespace fg
