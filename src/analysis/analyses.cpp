#include "analysis/analyses.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>
#include <string_view>

#include "analysis/arith.h"
#include "analysis/pointtext.h"
#include "analysis/samplegrid.h"
#include "analysis/sampling.h"
#include "platform/numtext.h"

namespace fg {

using detail::Difference;
using detail::Midpoint;
using detail::OppositeSigns;
using detail::Sum;

namespace {

constexpr int kValueDigits = 15;  // value table and zeros
constexpr int kPointDigits = 4;   // interval ends and points of monotony and curvature

}  // namespace

namespace {

// f at a point of a table, as its "f(x)=" row shows it: at the position as shown, rounded
// like the positions. It is looked at quietly: the point was found, its value is only read.
std::string PointValue(EngineContext& engine, const FunctionState& state, const AnalysisSettings& settings,
                       double shownX, char separator) {
    EngineContext quiet = engine.quiet();
    double y = 0.0;
    try {
        y = FValue(quiet, state, 0, shownX);
    } catch (const FloatingPointFault&) {
        return std::string(NotDefinedText);
    }
    if (!quiet.ValidResult) return std::string(NotDefinedText);
    // The position is known to within Epsilon, so f at an inflection point on the axis comes
    // out as a residue such as -7E-9; a value within Epsilon of 0 is 0, as the zero search
    // counts it.
    if (std::fabs(y) < settings.Epsilon) y = 0.0;
    return FormatGeneral(RoundToDecimals(y, PositionDecimals(settings)), kPointDigits, separator);
}

// Whether a zero found by the scan lies where f is undefined: inside an undefined stretch, or
// so close to a place that it is the place itself (the scan's refinement of a pole or an edge).
bool OutsideDomain(double r, const Domain& domain, double tolerance) {
    for (const DomainStretch& s : domain.stretches)
        if (!s.defined && r > s.from && r < s.to) return true;
    for (const DomainPlace& p : domain.places)
        if (std::fabs(r - p.x) <= tolerance || (r >= p.low && r <= p.high)) return true;
    return false;
}

}  // namespace

TextGrid Zeros(EngineContext& engine, const FunctionState& state, const AnalysisSettings& settings, char separator) {
    return Zeros(engine, state, settings, separator, ScanDomain(engine, state, settings));
}

TextGrid Zeros(EngineContext& engine, const FunctionState& state, const AnalysisSettings& settings, char separator, const Domain& domain) {
    const double eps = settings.Epsilon;
    const double xTo = settings.XTo;
    const double step = settings.StepWidth;

    // No zero where f is undefined; an edge toward which f tends to 0 is one (SQRT(4-X^2) at
    // 2), listed at the edge's position.
    const double tolerance = std::min(1000.0 * eps, 0.5 * step);
    PointFilter inDomain;
    if (!domain.whole()) inDomain = [&](const GPoint& p) { return !OutsideDomain(p.x, domain, tolerance); };
    // Beyond the last place a cut domain scan kept, nothing is known of the domain.
    const double scanTo = domain.cut ? std::min(xTo, domain.places.back().x) : xTo;
    const GPoints found = FindPoints(engine, state, settings, 0, settings.XFrom, scanTo, MaxTablePoints, inDomain);
    std::vector<double> zeros;
    for (const GPoint& p : found.points)
        if (!inDomain || inDomain(p)) zeros.push_back(p.x);
    if (!domain.whole()) {
        // Beyond the point the scan stopped at nothing was looked at, places included.
        const double scanned = found.cut && !found.points.empty() ? found.points.back().x : HUGE_VAL;
        for (const DomainPlace& p : domain.places)
            if (p.zero && p.x <= scanned) zeros.push_back(p.x);
        std::sort(zeros.begin(), zeros.end());
    }

    TextGrid grid;
    grid.rows = 1;
    const bool tooMany = zeros.size() > MaxTablePoints;
    if (tooMany) zeros.resize(MaxTablePoints);
    for (const double z : zeros) grid.addColumn()[0] = FormatGeneral(ShownPosition(z, settings), kValueDigits, separator);
    if (grid.columns.empty()) grid.addColumn()[0] = "Keine Nullstelle gefunden!";
    if (tooMany || domain.cut) {
        grid.note = CutNote(zeros.size(), tooMany ? grid.columns.back()[0]
                                                  : FormatGeneral(ShownPosition(scanTo, settings), kValueDigits, separator),
                            separator);
        grid.addColumn()[0] = CutColumnText;
    }
    return grid;
}

std::string CutNote(std::size_t listed, std::string_view cutX, char separator) {
    // The count with the thousands grouped as the user's numbers are written: 10.000 beside a
    // decimal comma, 10,000 beside a decimal point.
    const char group = separator == ',' ? '.' : ',';
    std::string count = std::to_string(listed);
    for (std::size_t i = count.size(); i > 3; i -= 3) count.insert(i - 3, 1, group);
    if (listed == 0) return "Liste bei x = " + std::string(cutX) + " abgebrochen";
    return "Liste nach " + count + (listed == 1 ? " Eintrag" : " Einträgen") + " bei x = " + std::string(cutX) + " abgebrochen";
}

namespace {

// Monotony and curvature are twins: the zeros of f^(k) divide the interval, the sign of
// f^(k) inside each interval names it, and each zero gets a class.
struct IntervalWords {
    int k;
    std::string_view valueLabel;  // row 1 of the label column
    std::string_view falling;     // sign test negative
    std::string_view rising;      // sign test positive
};

// The scan of one stretch where f is defined stays clear of a place at its ends, where
// f^(k) is undefined or beyond all bounds; the intervals are still written up to the place.
double ClearOfPlace(double x, double eps) {
    const double spacing = std::nextafter(x, std::numeric_limits<double>::infinity()) - x;
    return std::max(eps, 1000.0 * spacing);
}

// The samples of the scan that starts at XFrom just before and at or after x: a stretch
// between places is scanned on the grid the whole interval would have been, so that its points
// lie where they lie for a function without places, and so that it samples nothing closer to a
// place than that grid does (next to an edge where f leaves the doubles' range, f' would
// overflow).
struct GridPoints {
    double before;  // the last sample below x (XFrom when there is none)
    double after;   // the first sample at or above x
};
GridPoints GridAround(const AnalysisSettings& settings, double x) {
    const SampleGrid grid(settings);
    const std::int64_t k = grid.firstAtOrAbove(x);
    return {k > 0 ? grid.at(k - 1) : settings.XFrom, grid.at(k)};
}

// The intervals and points of one sign scan (f' for monotony, f'' for curvature), with the
// places of the domain between the stretches where f is defined.
template <typename Classify>
class IntervalGridBuilder {
public:
    IntervalGridBuilder(EngineContext& engine, const FunctionState& state, const AnalysisSettings& settings,
                        char separator, const IntervalWords& words, const Domain& domain, Classify classify)
        : engine_(engine), state_(state), settings_(settings), separator_(separator), words_(words), domain_(domain),
          classify_(std::move(classify)) {
        grid_.rows = 4;
        auto& labels = grid_.addColumn();
        labels[1] = words.valueLabel;
        labels[2] = "Graph  f";
        labels[3] = "f(x)=";
    }

    TextGrid build() {
        if (domain_.whole()) {
            addStretch(settings_.XFrom, settings_.XTo, false, false);
            cutBeyondLimit(false);
            return std::move(grid_);
        }
        bool domainCut = false;
        for (std::size_t i = 0; i < domain_.stretches.size() && !full(); ++i) {
            const DomainStretch& s = domain_.stretches[i];
            if (domain_.cut && i == domain_.places.size()) {
                // Beyond the last place the domain scan kept nothing was looked at.
                domainCut = true;
                break;
            }
            const bool placeLeft = i > 0;
            const bool placeRight = i < domain_.places.size();
            if (s.from < s.to || domain_.places.empty()) {
                if (s.defined) {
                    addStretch(s.from, s.to, placeLeft, placeRight);
                } else {
                    auto& column = grid_.addColumn();
                    column[0] = interval(s.from, s.to);
                    column[1] = std::string(NotDefinedText);
                }
            }
            if (placeRight) {
                const DomainPlace& p = domain_.places[i];
                auto& column = addPointColumn();
                column[0] = "{" + point(p.x) + "}";
                column[1] = std::string(NotDefinedText);
                column[2] = PlaceWord(p.kind);
                column[3] = NotDefinedText;
            }
        }
        cutBeyondLimit(domainCut);
        return std::move(grid_);
    }

private:
    // Once the table has more point columns than it lists, nothing more is scanned.
    bool full() const { return points_ > MaxTablePoints; }

    std::vector<std::string>& addPointColumn() {
        ++points_;
        return grid_.addColumn();
    }

    // The table ends after its MaxTablePoints-th point column, or after the last one where the
    // domain scan stopped, with the cut column and the note.
    void cutBeyondLimit(bool domainCut) {
        if (!full() && !domainCut) return;
        std::size_t seen = 0;
        std::size_t end = grid_.columns.size();
        std::string last;
        for (std::size_t c = 1; c < grid_.columns.size(); ++c) {
            const std::string& position = grid_.columns[c][0];
            if (position.empty() || position.front() != '{') continue;
            if (seen == MaxTablePoints) break;
            ++seen;
            last = position.substr(1, position.size() - 2);
            end = c + 1;
        }
        grid_.columns.resize(end);
        grid_.note = CutNote(seen, last, separator_);
        grid_.addColumn()[0] = CutColumnText;
    }

    std::string point(double x) const {
        return FormatGeneral(ShownPosition(x, settings_), kPointDigits, separator_);
    }
    std::string interval(double left, double right) const { return "]" + point(left) + ";" + point(right) + "["; }

    void addInterval(double left, double right) {
        // The word is read in the middle of the interval: a point is located only to within
        // Epsilon / |g'| of the true zero, so just left of the right end can already lie
        // beyond it, on the side the next interval belongs to.
        double v = FValue(engine_, state_, words_.k, Midpoint(left, right));
        if (!engine_.ValidResult || v == 0) {
            // Undefined in the middle, or underflowed to zero in a flat stretch: just left of
            // the right end then. Where Epsilon is finer than the doubles near the end can
            // resolve, R - Epsilon would be R itself, or lie on the wrong side of a zero
            // located only to that resolution: keep 1000 of their spacings away.
            const double spacing = right - std::nextafter(right, -std::numeric_limits<double>::infinity());
            v = FValue(engine_, state_, words_.k, Difference(right, std::max(settings_.Epsilon, 1000.0 * spacing)));
            // Still 0 in a tail that has underflowed to 0 (the bell's f' on ]0;100[): closer to
            // the left end, halving the way, and to the right end likewise.
            const long double width = static_cast<long double>(right) - left;
            for (int i = 2; i < 60 && (!engine_.ValidResult || v == 0); ++i) {
                const long double part = std::ldexp(width, -i);
                v = FValue(engine_, state_, words_.k, static_cast<double>(left + part));
                if (engine_.ValidResult && v != 0) break;
                v = FValue(engine_, state_, words_.k, static_cast<double>(right - part));
            }
            if (!engine_.ValidResult) v = 0;
        }
        auto& column = grid_.addColumn();
        column[0] = interval(left, right);
        if (v < 0) {
            column[1] = "<0";
            column[2] = words_.falling;
        } else if (v > 0) {
            column[1] = ">0";
            column[2] = words_.rising;
        } else {
            column[1] = "=0";
        }
    }

    // An edge of the domain of f^(k) inside a stretch where f is defined: shown as f's own edges.
    void addEdge(double x) {
        auto& column = addPointColumn();
        column[0] = "{" + point(x) + "}";
        column[1] = std::string(NotDefinedText);
        column[2] = PlaceWord(PlaceKind::Edge);
        column[3] = NotDefinedText;
    }

    // The interval from `left` up to x, unless it is empty.
    void intervalUpTo(double left, double x) {
        if (left < x) addInterval(left, x);
    }

    // One stretch where f is defined, from a to b; a place at either end bounds the scan.
    void addStretch(double a, double b, bool placeLeft, bool placeRight) {
        const double eps = settings_.Epsilon;
        const double step = settings_.StepWidth;
        const double from = placeLeft ? GridAround(settings_, Sum(a, ClearOfPlace(a, eps))).after : a;
        const double to = placeRight ? GridAround(settings_, Difference(b, ClearOfPlace(b, eps))).before : b;
        // A zero of f^(k) that close to a place belongs to the place (1/TAN(X) at its gaps,
        // where f'' would have its inflection point).
        const double tolerance = std::min(1000.0 * eps, 0.5 * step);
        double left = a;
        const auto nearPlace = [&](double r) { return (placeRight && b - r <= tolerance) || (placeLeft && r - a <= tolerance); };
        if (from <= to) {
            // The scan needs to go no further than the points the table can still list.
            const PointFilter listed = [&](const GPoint& p) { return !nearPlace(p.x) && classify_(p).has_value(); };
            const GPoints found =
                FindPoints(engine_, state_, settings_, words_.k, from, to, MaxTablePoints - std::min(points_, MaxTablePoints), listed);
            std::size_t u = 0;
            auto edgesBefore = [&](double x) {
                for (; !full() && u < found.undefined.size() && found.undefined[u].from <= x; ++u) {
                    const GUndefined& run = found.undefined[u];
                    intervalUpTo(left, run.from);
                    addEdge(run.from);
                    if (run.to > run.from) {
                        auto& column = grid_.addColumn();
                        column[0] = interval(run.from, run.to);
                        column[1] = std::string(NotDefinedText);
                        addEdge(run.to);
                    }
                    left = run.to;
                }
            };
            for (const GPoint& p : found.points) {
                if (full()) break;
                const double r = p.x;
                if (nearPlace(r)) continue;
                edgesBefore(r);
                std::optional<std::string> cls = classify_(p);
                if (!cls) continue;
                intervalUpTo(left, r);
                auto& column = addPointColumn();
                column[0] = "{" + point(r) + "}";
                column[1] = "=0";
                column[2] = std::move(*cls);
                column[3] = PointValue(engine_, state_, settings_, ShownPosition(r, settings_), separator_);
                left = r;
            }
            if (!full()) edgesBefore(HUGE_VAL);
        }
        if (full()) return;
        // The one interval of an empty analysis interval keeps its column.
        if (left < b || grid_.columnCount() == 1) addInterval(left, b);
    }

    EngineContext& engine_;
    const FunctionState& state_;
    const AnalysisSettings& settings_;
    char separator_;
    const IntervalWords& words_;
    const Domain& domain_;
    Classify classify_;
    TextGrid grid_;
    std::size_t points_ = 0;  // point columns added
};

template <typename Classify>
TextGrid IntervalGrid(EngineContext& engine, const FunctionState& state, const AnalysisSettings& settings, char separator,
                      const IntervalWords& words, const Domain& domain, Classify classify) {
    return IntervalGridBuilder<Classify>(engine, state, settings, separator, words, domain, std::move(classify))
        .build();
}

}  // namespace

TextGrid Monotony(EngineContext& engine, const FunctionState& state, const AnalysisSettings& settings, char separator) {
    return Monotony(engine, state, settings, separator, ScanDomain(engine, state, settings));
}

TextGrid Monotony(EngineContext& engine, const FunctionState& state, const AnalysisSettings& settings, char separator, const Domain& domain) {
    // Extrema by the signs of f' on either side.
    return IntervalGrid(engine, state, settings, separator, {1, "f'(x)=", "fällt", "steigt"}, domain,
                        [](const GPoint& p) -> std::optional<std::string> {
                            if (p.left > 0 && p.right < 0) return "wTHOP";
                            if (p.left < 0 && p.right > 0) return "wTTIP";
                            return "wTTEP";
                        });
}

TextGrid Curvature(EngineContext& engine, const FunctionState& state, const AnalysisSettings& settings, char separator) {
    return Curvature(engine, state, settings, separator, ScanDomain(engine, state, settings));
}

TextGrid Curvature(EngineContext& engine, const FunctionState& state, const AnalysisSettings& settings, char separator, const Domain& domain) {
    // An inflection point is where f'' changes sign, whatever f''' is there; where f'' only
    // touches 0 (X^4 at 0) the curvature does not change and there is no point.
    return IntervalGrid(engine, state, settings, separator, {2, "f''(x)=", "rechts", "links"}, domain,
                        [](const GPoint& p) -> std::optional<std::string> {
                            if (p.kind == PointKind::Touching || !OppositeSigns(p.left, p.right)) return std::nullopt;
                            return "WEP";
                        });
}

std::string Symmetry(EngineContext& engine, const FunctionState& state, const AnalysisSettings& settings) {
    const long double eps = settings.Epsilon;
    bool point = true;
    bool axial = true;
    bool compared = false;  // at least one pair where f is defined at x and at -x
    for (int i = 1; i <= 20 && (point || axial); ++i) {
        const double x = i;
        const long double a = FValue(engine, state, 0, x);
        const bool definedA = engine.ValidResult;
        const long double b = FValue(engine, state, 0, -x);
        if (!definedA || !engine.ValidResult) continue;
        compared = true;
        if (point) point = std::fabs(a + b) < eps;
        if (axial) axial = std::fabs(a - b) < eps;
    }
    if (!compared) return "Die Funktion ist nicht symmetrisch";
    if (axial) return "Die Funktion ist achsensymmetrisch zur y-Achse";
    if (point) return "Die Funktion ist punktsymmetrisch zum Ursprung";
    return "Die Funktion ist nicht symmetrisch";
}

AnalysisResults RunAnalyses(EngineContext& engine, const FunctionState& state, const AnalysisSettings& settings, char separator) {
    AnalysisResults results;
    // The value table's samples of f are the domain scan's: it evaluates f only between them.
    // So the table is computed first, and its failed evaluations are reported first.
    // The shares of the progress bar: the value table evaluates f and its derivatives at
    // every sample, the others mostly read its samples.
    engine.setProgressSpan(0.0, 0.5);
    results.valueTable = ComputeValueTable(engine, state, settings);
    engine.setProgressSpan(0.5, 0.6);
    results.domain = ScanDomain(engine, state, settings, results.valueTable);
    engine.setProgressSpan(0.6, 0.7);
    results.symmetry = Symmetry(engine, state, settings);
    engine.setProgressSpan(0.7, 0.8);
    results.zeros = Zeros(engine, state, settings, separator, results.domain);
    engine.setProgressSpan(0.8, 0.9);
    results.monotony = Monotony(engine, state, settings, separator, results.domain);
    engine.setProgressSpan(0.9, 1.0);
    results.curvature = Curvature(engine, state, settings, separator, results.domain);
    engine.setProgressSpan(0.0, 1.0);
    return results;
}

}  // namespace fg
