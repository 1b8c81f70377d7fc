/*
 * Turns the finished analyses into a German curve discussion made of headed sections (domain,
 * symmetry, behaviour at the ends, asymptotes, axis intercepts, extrema, inflection points), and
 * renders it as text. Discusser reads the points of the monotony and curvature grids back from
 * their cell text, sharpens them by bisection on f or a derivative, and adds quiet evaluations of
 * its own. run() fixes the call order: points first, the end limits before the end behaviour, and
 * behaviour() before asymptotes(), because behaviour() fills the list of vertical asymptotes that
 * asymptotes() prints. The free functions estimate end limits and oblique asymptotes by sampling f
 * at x = ±10^1 … ±10^18, and round numbers to the decimals implied by Epsilon.
 */
#include "analysis/discussion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

#include "analysis/sampling.h"
#include "platform/fpfault.h"
#include "platform/numtext.h"

namespace fg {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// 10^1 .. 10^18, each the exact double.
constexpr std::array<double, 18> kScales = {1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
                                            1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
// f(x) - m*x loses the digits of b to the size of m*x beyond this: at 10^7 about 10^-9 are left.
constexpr std::size_t kObliqueScales = 7;

// f^(k) evaluated where the user did not ask for it: no box, and a value beyond the doubles'
// range does not end the command but says so.
class QuietF {
public:
    // Overflow is kept apart from Undefined so that the end sampling can treat a value beyond the
    // double range as an infinity of known sign rather than as a gap.
    enum class Status { Defined, Undefined, Overflow };
    // The default value (y 0, Undefined) is what at() returns for a missing derivative code, an
    // invalid result, a NaN, or a fault other than overflow.
    struct Value {
        double y = 0.0;
        Status status = Status::Undefined;
        bool defined() const { return status == Status::Defined; }
    };

    // Holds its own EngineContext built from engine.quiet(); at() resets and reads the ValidResult
    // flag of this member.
    QuietF(EngineContext& engine, const FunctionState& state) : engine_(engine.quiet()), state_(state) {}

    // k selects the derivative; with no code for it the result is Undefined. An overflow fault
    // yields Overflow with y 0, while an infinite result keeps its signed infinity, and callers
    // tell the two apart by that 0.
    Value at(int k, double x) {
        if (!state_.FCode[static_cast<std::size_t>(k)]) return {};
        engine_.ValidResult = true;
        try {
            const double y = FValue(engine_, state_, k, x);
            if (!engine_.ValidResult || std::isnan(y)) return {};
            if (std::isinf(y)) return {y, Status::Overflow};
            return {y, Status::Defined};
        } catch (const FloatingPointFault& fault) {
            if (fault.kind() == FloatingPointFault::Kind::Overflow) return {0.0, Status::Overflow};
            return {};
        }
    }
    // Only finite, defined values come through here; Overflow collapses into nullopt just like
    // Undefined.
    std::optional<double> operator()(int k, double x) {
        const Value v = at(k, x);
        if (!v.defined()) return std::nullopt;
        return v.y;
    }

private:
    EngineContext engine_;
    const FunctionState& state_;
};

// f at the scales toward one end; an overflow takes the sign of the last value before it.
struct EndValues {
    std::vector<double> y;
    std::vector<bool> defined;
};
// Samples x = direction·10^(i+1) for the first count scales, so both vectors always hold count
// entries; sign starts positive and follows the last defined nonzero value.
EndValues ValuesTowardEnd(QuietF& f, int direction, std::size_t count) {
    EndValues values;
    double sign = 1.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double x = direction * kScales[i];
        const QuietF::Value v = f.at(0, x);
        if (v.status == QuietF::Status::Overflow) {
            // Example: samples 5, then -3e200, then an overflow fault with y 0 give -∞ for the
            // third, marked defined so that the limit test can read it as growth.
            values.y.push_back(v.y != 0 ? v.y : std::copysign(kInf, sign));
            values.defined.push_back(true);
            continue;
        }
        values.y.push_back(v.y);
        values.defined.push_back(v.defined());
        if (v.defined() && v.y != 0) sign = v.y;
    }
    return values;
}

// Example with tolerance 1e-6: 2.0000001, 2.00000005 and 2.0 spread 1e-7, which is at most 1e-6·2,
// so they have settled; any infinite value means not settled.
bool Settled(double a, double b, double c, double tolerance) {
    if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c)) return false;
    const double spread = std::max({a, b, c}) - std::min({a, b, c});
    return spread <= tolerance * std::max(1.0, std::fabs(c));
}

// A settled triple gives its last value as the limit. Otherwise all three must share a sign and
// grow strictly in size, where an earlier infinity also counts as growth: 1e10, 1e12, +∞ gives +∞,
// while shrinking or sign-changing values give no limit.
EndLimit LimitOf(double a, double b, double c, double epsilon) {
    if (Settled(a, b, c, epsilon)) return {EndLimit::Kind::Value, c};
    const bool positive = a > 0 && b > 0 && c > 0;
    const bool negative = a < 0 && b < 0 && c < 0;
    const bool grows = (std::fabs(b) > std::fabs(a) || std::isinf(a)) && (std::fabs(c) > std::fabs(b) || std::isinf(b));
    if (grows && positive) return {EndLimit::Kind::PlusInfinity, kInf};
    if (grows && negative) return {EndLimit::Kind::MinusInfinity, -kInf};
    return {EndLimit::Kind::None, 0.0};
}

// Each decimal digit of n becomes a subscript digit: 12 gives "₁₂".
std::string Subscript(std::size_t n) {
    static const char* const digits[] = {"₀", "₁", "₂", "₃", "₄", "₅", "₆", "₇", "₈", "₉"};
    std::string text;
    for (const char c : std::to_string(n)) text += digits[c - '0'];
    return text;
}

// A point of the monotony or curvature table: its position as shown and its kind.
struct TablePoint {
    double x;
    std::string kind;
};

// The kind row is the last one whose first cell reads "Graph  f", else row 2. A point is a column
// from 1 on whose row 0 is a braced position and whose row 1 is "=0"; a position that fails to
// parse is skipped. Grids with fewer than three rows give no points.
std::vector<TablePoint> PointsOf(const TextGrid& grid, char separator) {
    std::vector<TablePoint> points;
    if (grid.rows < 3 || grid.columns.empty()) return points;
    int kindRow = 2;
    for (int r = 0; r < grid.rows; ++r)
        if (grid.cell(0, r) == "Graph  f") kindRow = r;
    for (int c = 1; c < grid.columnCount(); ++c) {
        const std::string& position = grid.cell(c, 0);
        if (position.size() < 3 || position.front() != '{' || position.back() != '}' || grid.cell(c, 1) != "=0") continue;
        const std::optional<double> x = ReadDecimal(std::string_view(position).substr(1, position.size() - 2), separator);
        if (x) points.push_back({*x, grid.cell(c, kindRow)});
    }
    return points;
}

// Every cell of row 0 that parses as a decimal with the given separator is a zero; other cells are
// skipped.
std::vector<double> ZerosOf(const TextGrid& grid, char separator) {
    std::vector<double> zeros;
    for (int c = 0; c < grid.columnCount(); ++c)
        if (grid.rows > 0)
            if (const std::optional<double> z = ReadDecimal(grid.cell(c, 0), separator)) zeros.push_back(*z);
    return zeros;
}

class Discusser {
public:
    // decimals_ follows from Epsilon: 1e-6 gives 6 decimals for every number shown.
    Discusser(EngineContext& engine, const FunctionState& state, const AnalysisSettings& settings,
              const AnalysisResults& results, char separator)
        : engine_(engine), state_(state), f_(engine, state), settings_(settings), results_(results), sep_(separator),
          eps_(settings.Epsilon), decimals_(PrecisionDecimals(settings.Epsilon)) {}

    // The order is required: readPoints fills extrema_, saddles_ and inflections_ for the later
    // sections, and ends_ must be set before behaviour() and asymptotes(). Calling run twice would
    // append the points and verticals a second time.
    Discussion run() {
        readPoints();
        Discussion d;
        d.sections.push_back(domain());
        d.sections.push_back({"Symmetrie", {results_.symmetry}, {}});
        // ends_[0] is the limit for x → +∞, ends_[1] the one for x → -∞.
        ends_[0] = EstimateEndLimit(engine_, state_, +1, eps_);
        ends_[1] = EstimateEndLimit(engine_, state_, -1, eps_);
        d.sections.push_back(behaviour());
        d.sections.push_back(asymptotes());
        d.sections.push_back(intercepts());
        d.sections.push_back(extrema());
        d.sections.push_back(inflections());
        return d;
    }

private:
    struct Point {
        double x;
        std::string kind;
    };
    // A pole, or an edge toward which |f| grows without bound, with f on its sides.
    struct Vertical {
        double x;
        // True for an edge of the domain toward which |f| grows, false for a pole.
        bool edge;
        std::optional<double> left;   // the sign of f just left of it, where f is defined there
        std::optional<double> right;
    };

    // Rounds to decimals_ places, then prints with at most 15 significant digits and the given
    // separator.
    std::string num(double x) const { return RoundedNumber(x, decimals_, sep_); }
    std::string value(const std::optional<double>& y) const { return y ? num(*y) : std::string("n.d."); }

    // Points located in the tables to four significant digits are found again on the
    // precision's scale: f^(k) changes sign within one unit of the last digit shown.
    double refine(int k, double x) {
        // One unit of the fourth significant digit: x = 123.4 gives 10^(2-3) = 0.1. At x = 0 the
        // unit is 0, so the reach falls back to eps_.
        const double unit = x == 0 ? 0.0 : std::pow(10.0, std::floor(std::log10(std::fabs(x))) - 3.0);
        return refineWithin(k, x, std::max(unit, eps_));
    }

    // The zero of f^(k) within `reach` of x where f^(k) changes sign there, else x.
    double refineWithin(int k, double x, double reach) {
        double a = x - reach, b = x + reach;
        std::optional<double> fa = f_(k, a);
        const std::optional<double> fb = f_(k, b);
        // Compared by sign: the product of two tiny values would underflow to 0.
        if (!fa || !fb || *fa == 0 || *fb == 0 || (*fa < 0) == (*fb < 0)) return x;
        // Stop width: eps_/1000, or about four ulps of x when that is larger; with eps 1e-6 and x
        // = 1 it is 1e-9.
        const double fine = std::max(eps_ * 1e-3, 4 * std::numeric_limits<double>::epsilon() * std::fabs(x));
        for (int i = 0; i < 200 && b - a > fine; ++i) {
            const double m = a + (b - a) / 2;
            // No double lies strictly between a and b: the bracket cannot shrink any further.
            if (!(m > a && m < b)) break;
            const std::optional<double> fm = f_(k, m);
            // An undefined midpoint ends the search with x unchanged rather than with a bracket of
            // unknown sign.
            if (!fm) return x;
            if (*fm == 0) return m;
            // a always keeps the sign of fa, so fb is never needed again after the first test.
            if ((*fm < 0) == (*fa < 0)) {
                a = m;
                fa = fm;
            } else {
                b = m;
            }
        }
        return a + (b - a) / 2;
    }

    // Two points of the tables are the same where they lie closer than the tables can tell.
    bool same(double u, double v) const {
        // Example with StepWidth 0.1, eps 1e-6 and u = 2: max(1e-3, 2e-4) = 1e-3, then min(0.05,
        // 1e-3) = 1e-3. The tolerance is scaled by u alone.
        const double tolerance = std::min(0.5 * settings_.StepWidth, std::max(1000.0 * eps_, 1e-4 * std::max(1.0, std::fabs(u))));
        return std::fabs(u - v) <= tolerance;
    }

    // f'' takes opposite signs on either side of x, within half a step.
    bool curvatureTurns(double x) {
        // A zero of f'' on either side, or a side where f'' is undefined, counts as no turn.
        const double h = 0.5 * settings_.StepWidth;
        const std::optional<double> left = f_(2, x - h), right = f_(2, x + h);
        return left && right && ((*left < 0 && *right > 0) || (*left > 0 && *right < 0));
    }

    void readPoints() {
        for (const TablePoint& p : PointsOf(results_.monotony, sep_)) {
            if (p.kind == "wTHOP" || p.kind == "wTTIP") {
                extrema_.push_back({refine(1, p.x), p.kind});
            } else if (p.kind == "wTTEP") {
                // A terrace point is a saddle point only where the curvature turns: not in a flat
                // tail, not on a constant.
                const double x = refine(2, p.x);
                if (curvatureTurns(x)) saddles_.push_back({x, p.kind});
            }
        }
        for (const TablePoint& p : PointsOf(results_.curvature, sep_))
            if (p.kind == "WEP" || p.kind == "S??") inflections_.push_back({refine(2, p.x), p.kind});
    }

    bool definedAt(double x) { return f_(0, x).has_value(); }

    // Intervals use the reversed-bracket notation for open ends: "]1; 2[" is open on both sides.
    std::string bracketLeft(bool closed) const { return closed ? "[" : "]"; }
    std::string bracketRight(bool closed) const { return closed ? "]" : "["; }

    // Stretch i lies between places[i-1] and places[i]; without such a place, the stretch's own
    // end bounds it. An end at an Edge place is closed when f is defined there, an end at a pole
    // or gap is open, and an end of the scanned range is closed when f is defined there.
    DiscussionSection domain() {
        DiscussionSection s{"Definitionsbereich", {}, {}};
        const Domain& dom = results_.domain;
        struct Piece {
            double from, to;
            bool fromClosed, toClosed;
            std::vector<double> without;
        };
        std::vector<Piece> pieces;
        const std::size_t n = dom.stretches.size();
        for (std::size_t i = 0; i < n; ++i) {
            const DomainStretch& st = dom.stretches[i];
            if (!st.defined) continue;
            const DomainPlace* before = i > 0 && i - 1 < dom.places.size() ? &dom.places[i - 1] : nullptr;
            const DomainPlace* after = i < dom.places.size() ? &dom.places[i] : nullptr;
            const double from = before ? before->x : st.from;
            const double to = after ? after->x : st.to;
            const bool fromClosed = before ? before->kind == PlaceKind::Edge && definedAt(from) : definedAt(from);
            const bool toClosed = after ? after->kind == PlaceKind::Edge && definedAt(to) : definedAt(to);
            // A piece with no width, or with its ends reversed, is dropped.
            if (!(from < to)) continue;
            // Two pieces that meet at a pole or a gap are one interval without that point.
            if (!pieces.empty() && pieces.back().to == from && before && before->kind != PlaceKind::Edge) {
                pieces.back().without.push_back(from);
                pieces.back().to = to;
                pieces.back().toClosed = toClosed;
                continue;
            }
            pieces.push_back({from, to, fromClosed, toClosed, {}});
        }
        // No defined stretch at all: the message names the scanned range instead of a set.
        if (pieces.empty()) {
            s.lines.push_back("f ist auf dem Intervall [" + num(settings_.XFrom) + "; " + num(settings_.XTo) +
                              "] nirgends definiert");
            return s;
        }
        std::string set;
        for (const Piece& p : pieces) {
            if (!set.empty()) set += " ∪ ";
            set += bracketLeft(p.fromClosed) + num(p.from) + "; " + num(p.to) + bracketRight(p.toClosed);
            if (!p.without.empty()) {
                set += " \\ {";
                for (std::size_t i = 0; i < p.without.size(); ++i) set += (i ? "; " : "") + num(p.without[i]);
                set += "}";
            }
        }
        s.lines.push_back("D = " + set);

        // Where the scan found f undefined, in words.
        for (std::size_t i = 0; i < n; ++i) {
            // Undefined stretches are described by inequalities: "<" where f is defined at the
            // bounding place, "≤" where it is not. Example: defined at 1 but not at 3 gives "f ist
            // für 1 < x ≤ 3 nicht definiert".
            const DomainStretch& st = dom.stretches[i];
            if (st.defined || !(st.from < st.to)) continue;
            const DomainPlace* before = i > 0 && i - 1 < dom.places.size() ? &dom.places[i - 1] : nullptr;
            const DomainPlace* after = i < dom.places.size() ? &dom.places[i] : nullptr;
            if (before && after) {
                s.lines.push_back("f ist für " + num(before->x) + (definedAt(before->x) ? " < " : " ≤ ") + "x" +
                                  (definedAt(after->x) ? " < " : " ≤ ") + num(after->x) + " nicht definiert");
            } else if (after) {
                s.lines.push_back("f ist für x " + std::string(definedAt(after->x) ? "< " : "≤ ") + num(after->x) +
                                  " nicht definiert");
            } else if (before) {
                s.lines.push_back("f ist für x " + std::string(definedAt(before->x) ? "> " : "≥ ") + num(before->x) +
                                  " nicht definiert");
            }
        }
        // When the scan was cut, the note counts the places listed and shows the position of the
        // last one.
        if (dom.cut) s.note = CutNote(dom.places.size(), num(dom.places.back().x), sep_);
        return s;
    }

    // The one-sided sign of f at a pole or an unbounded edge.
    std::optional<double> sideSign(double x) {
        // Returns the value itself, and callers read only its sign; 0 and undefined both give
        // nullopt.
        const std::optional<double> y = f_(0, x);
        if (!y || *y == 0) return std::nullopt;
        return *y;
    }

    // Samples at distances 1e-2, 1e-4 and 1e-6 (times max(1, |p|)) on one side, and |f| must rise
    // by more than 1 each time. For p = 2, side +1 and f = 1/(x-2) this gives 50, 5000 and 500000,
    // so f grows. Any undefined sample gives false.
    bool growsToward(double p, double side) {
        constexpr double kDistances[] = {1e-2, 1e-4, 1e-6};
        double previous = 0.0;
        for (int i = 0; i < 3; ++i) {
            const std::optional<double> y = f_(0, p + side * kDistances[i] * std::max(1.0, std::fabs(p)));
            if (!y) return false;
            if (i > 0 && !(std::fabs(*y) > previous + 1.0)) return false;
            previous = std::fabs(*y);
        }
        return true;
    }

    void findVerticals() {
        const double lowEnd = settings_.XFrom, highEnd = settings_.XTo;
        for (const DomainPlace& p : results_.domain.places) {
            // Pushes the test points slightly outside the place's bracket: at x = 500, delta is
            // 5e-4.
            const double delta = 1e-6 * std::max(1.0, std::fabs(p.x));
            const double left = std::min(p.low, p.x) - delta;
            const double right = std::max(p.high, p.x) + delta;
            if (p.kind == PlaceKind::Pole) {
                Vertical v{p.x, false, std::nullopt, std::nullopt};
                // Side signs are read only inside [XFrom, XTo]; outside it the side stays unknown.
                if (left >= lowEnd) v.left = sideSign(left);
                if (right <= highEnd) v.right = sideSign(right);
                verticals_.push_back(v);
            } else if (p.kind == PlaceKind::Edge && !p.zero) {
                // The right side is preferred; the left is used only where f is undefined on the
                // right. An edge with neither side defined is skipped.
                const bool rightDefined = right <= highEnd && definedAt(right);
                const double side = rightDefined ? 1.0 : -1.0;
                if (!rightDefined && !(left >= lowEnd && definedAt(left))) continue;
                if (!growsToward(p.x, side)) continue;
                Vertical v{p.x, true, std::nullopt, std::nullopt};
                (rightDefined ? v.right : v.left) = sideSign(rightDefined ? right : left);
                verticals_.push_back(v);
            }
        }
    }

    // None and Undefined give no word here; endLine handles them with their own phrasing.
    std::string limitWord(const EndLimit& l) const {
        switch (l.kind) {
        case EndLimit::Kind::Value: return num(l.value);
        case EndLimit::Kind::PlusInfinity: return "∞";
        case EndLimit::Kind::MinusInfinity: return "-∞";
        default: return "";
        }
    }

    std::string endLine(const EndLimit& l, const std::string& where) const {
        switch (l.kind) {
        case EndLimit::Kind::None: return "für x → " + where + ": kein Grenzwert";
        case EndLimit::Kind::Undefined: return "für x → " + where + ": f ist dort nicht definiert";
        default: return "f(x) → " + limitWord(l) + " für x → " + where;
        }
    }

    bool sameEnd(const EndLimit& a, const EndLimit& b) const {
        // Two values are the same end when they print alike: 1.0000001 and 1 both print as "1" at
        // 6 decimals.
        return a.kind == b.kind && (a.kind != EndLimit::Kind::Value || num(a.value) == num(b.value));
    }

    DiscussionSection behaviour() {
        DiscussionSection s{"Verhalten an den Rändern", {}, {}};
        // Both ends agreeing makes one line for ±∞; otherwise -∞ comes first.
        if (sameEnd(ends_[0], ends_[1])) {
            s.lines.push_back(endLine(ends_[0], "±∞"));
        } else {
            s.lines.push_back(endLine(ends_[1], "-∞"));
            s.lines.push_back(endLine(ends_[0], "∞"));
        }
        // Fills verticals_, which asymptotes() reads later.
        findVerticals();
        for (const Vertical& v : verticals_) {
            std::string line;
            const std::string at = num(v.x);
            // A negative stored value prints as -∞, any other as ∞; the mark tells the side, ⁻ for
            // left and ⁺ for right.
            auto side = [&](const std::optional<double>& sign, const char* mark) {
                if (!sign) return;
                if (!line.empty()) line += ", ";
                line += std::string("f(x) → ") + (*sign < 0 ? "-∞" : "∞") + " für x → " + at + mark;
            };
            side(v.left, "⁻");
            side(v.right, "⁺");
            // With neither side known the line names only the position.
            if (line.empty()) line = "x = " + at;
            // A sign change at a pole is judged only when both sides are known.
            if (v.edge)
                line += ": Rand des Definitionsbereichs";
            else if (v.left && v.right)
                line += (*v.left < 0) != (*v.right < 0) ? ": Pol mit Vorzeichenwechsel" : ": Pol ohne Vorzeichenwechsel";
            else
                line += ": Pol";
            s.lines.push_back(line);
        }
        for (const DomainPlace& p : results_.domain.places)
            if (p.kind == PlaceKind::Gap) s.lines.push_back("x = " + num(p.x) + ": hebbare Definitionslücke (f bleibt beschränkt)");
        return s;
    }

    // Example with '.' as separator: m = 2 and b = -3.5 give "y = 2·x - 3.5". A slope printed as 0
    // leaves only b; slopes of 1 and -1 print as x and -x; b printed as 0 is left out.
    std::string lineText(double m, double b, int bDecimals) const {
        const std::string mText = num(m);
        const std::string bText = RoundedNumber(b, bDecimals, sep_);
        std::string text = "y = ";
        if (mText == "0") return text + bText;
        text += mText == "1" ? "x" : mText == "-1" ? "-x" : mText + "·x";
        if (bText == "0") return text;
        return text + (bText.front() == '-' ? " - " + bText.substr(1) : " + " + bText);
    }

    DiscussionSection asymptotes() {
        DiscussionSection s{"Asymptoten", {}, {}};
        for (const Vertical& v : verticals_) s.lines.push_back("senkrecht: x = " + num(v.x));
        const EndLimit& plus = ends_[0];
        const EndLimit& minus = ends_[1];
        const bool plusValue = plus.kind == EndLimit::Kind::Value, minusValue = minus.kind == EndLimit::Kind::Value;
        // Horizontal asymptotes at both ends merge into one line when they print alike.
        if (plusValue && minusValue && num(plus.value) == num(minus.value)) {
            s.lines.push_back("waagerecht: y = " + num(plus.value));
        } else {
            if (minusValue) s.lines.push_back("waagerecht: y = " + num(minus.value) + " für x → -∞");
            if (plusValue) s.lines.push_back("waagerecht: y = " + num(plus.value) + " für x → ∞");
        }
        std::array<std::optional<std::string>, 2> oblique;
        for (int i = 0; i < 2; ++i) {
            const EndLimit& l = ends_[static_cast<std::size_t>(i)];
            // An oblique asymptote is only sought at an end where f tends to ±∞.
            if (l.kind != EndLimit::Kind::PlusInfinity && l.kind != EndLimit::Kind::MinusInfinity) continue;
            if (const auto a = EstimateObliqueAsymptote(engine_, state_, i == 0 ? 1 : -1, eps_))
                oblique[static_cast<std::size_t>(i)] = lineText(a->m, a->b, a->decimals);
        }
        // Matching text at both ends merges into one line without a direction.
        if (oblique[0] && oblique[1] && *oblique[0] == *oblique[1]) {
            s.lines.push_back("schief: " + *oblique[0]);
        } else {
            if (oblique[1]) s.lines.push_back("schief: " + *oblique[1] + " für x → -∞");
            if (oblique[0]) s.lines.push_back("schief: " + *oblique[0] + " für x → ∞");
        }
        if (s.lines.empty()) s.lines.push_back("keine Asymptoten");
        return s;
    }

    // The order of the zero z: the tables say whether f' vanishes there with a change of sign
    // (an extremum: even) or without (a terrace point: odd), the next derivative how often.
    // A multiple zero is where that point is: f' locates it far better than f, which is
    // within Epsilon of 0 over a whole stretch around it.
    struct Order {
        double x;
        const char* word;
    };
    // The test order decides the result: a zero on a domain edge, then f being 0 on both sides (or
    // on the right with the left undefined), then an extremum (double, or at least fourfold when
    // f'' vanishes too), then a saddle point (triple, or at least fivefold when f''' vanishes).
    // Whatever is left counts as simple.
    Order multiplicity(double z) {
        // "Vanishes" means |f^(k)| ≤ √Epsilon: 1e-3 for Epsilon 1e-6.
        const double small = std::sqrt(eps_);
        auto vanishes = [&](int k, double x) {
            const std::optional<double> y = f_(k, x);
            return y && std::fabs(*y) <= small;
        };
        // No order where f has no derivative at the zero, or is 0 on a whole stretch.
        for (const DomainPlace& p : results_.domain.places)
            if (p.zero && same(p.x, z)) return {p.x, "am Rand des Definitionsbereichs"};
        const double h = 0.5 * settings_.StepWidth;
        const std::optional<double> right = f_(0, z + h), left = f_(0, z - h);
        if (right && *right == 0 && (!left || *left == 0)) return {z, "(f ist dort konstant 0)"};
        for (const Point& e : extrema_)
            if (same(e.x, z)) return {e.x, vanishes(2, e.x) ? "mindestens vierfach" : "doppelt"};
        for (const Point& t : saddles_)
            if (same(t.x, z)) return {t.x, vanishes(3, t.x) ? "mindestens fünffach" : "dreifach"};
        // The zero finder stops within Epsilon of the zero; the digits shown need it closer.
        return {refineWithin(0, z, 2 * eps_ * std::max(1.0, std::fabs(z))), "einfach"};
    }

    DiscussionSection intercepts() {
        DiscussionSection s{"Schnittpunkte mit den Achsen", {}, {}};
        const std::vector<double> zeros = ZerosOf(results_.zeros, sep_);
        for (std::size_t i = 0; i < zeros.size(); ++i) {
            // A single zero is "N"; several are N₁, N₂, … in table order.
            const std::string name = zeros.size() == 1 ? "N" : "N" + Subscript(i + 1);
            const Order order = multiplicity(zeros[i]);
            s.lines.push_back(name + "(" + num(order.x) + " | 0) " + order.word);
        }
        if (zeros.empty()) s.lines.push_back("keine Nullstellen");
        s.note = results_.zeros.note;
        // A y-intercept is only reported when 0 lies in [XFrom, XTo].
        if (!(settings_.XFrom <= 0 && 0 <= settings_.XTo)) {
            s.lines.push_back("kein Schnittpunkt mit der y-Achse: 0 liegt nicht im Intervall");
        } else if (const std::optional<double> y0 = f_(0, 0.0)) {
            s.lines.push_back("S_y(0 | " + num(*y0) + ")");
        } else {
            s.lines.push_back("kein Schnittpunkt mit der y-Achse: f ist bei 0 nicht definiert");
        }
        return s;
    }

    std::string pointText(const char* word, const char* letter, std::size_t index, std::size_t count, double x) {
        // The subscript appears only when there is more than one point of that kind; an undefined
        // f(x) prints "n.d.".
        return std::string(word) + " " + letter + (count > 1 ? Subscript(index + 1) : "") + "(" + num(x) + " | " +
               value(f_(0, x)) + ")";
    }

    DiscussionSection extrema() {
        DiscussionSection s{"Extrempunkte", {}, {}};
        std::size_t highs = 0, lows = 0;
        // Counted before the lines are written, so that a lone high or low point gets no
        // subscript; every kind other than "wTHOP" counts as a low point.
        for (const Point& e : extrema_) (e.kind == "wTHOP" ? highs : lows)++;
        std::size_t h = 0, t = 0;
        for (const Point& e : extrema_) {
            if (e.kind == "wTHOP")
                s.lines.push_back(pointText("Hochpunkt", "H", h++, highs, e.x));
            else
                s.lines.push_back(pointText("Tiefpunkt", "T", t++, lows, e.x));
        }
        if (s.lines.empty()) s.lines.push_back("keine Extrempunkte");
        s.note = results_.monotony.note;
        return s;
    }

    DiscussionSection inflections() {
        DiscussionSection s{"Wendepunkte", {}, {}};
        // Inflection points, those with a horizontal tangent (terrace points) as saddle points.
        struct Turn {
            double x;
            bool saddle;
        };
        std::vector<Turn> turns;
        // An inflection point matching a saddle point is listed once, as a saddle point; saddle
        // points with no matching inflection point are added after it.
        for (const Point& w : inflections_) {
            bool saddle = false;
            for (const Point& t : saddles_) saddle = saddle || same(t.x, w.x);
            turns.push_back({w.x, saddle});
        }
        for (const Point& t : saddles_) {
            bool listed = false;
            for (const Point& w : inflections_) listed = listed || same(t.x, w.x);
            if (!listed) turns.push_back({t.x, true});
        }
        // Sorted by x, with saddle points and plain inflection points numbered separately.
        std::sort(turns.begin(), turns.end(), [](const Turn& a, const Turn& b) { return a.x < b.x; });
        std::size_t saddles = 0;
        for (const Turn& turn : turns) saddles += turn.saddle ? 1 : 0;
        std::size_t w = 0, sIndex = 0;
        for (const Turn& turn : turns) {
            std::string line = turn.saddle ? pointText("Sattelpunkt", "S", sIndex++, saddles, turn.x)
                                           : pointText("Wendepunkt", "W", w++, turns.size() - saddles, turn.x);
            const std::optional<double> y = f_(0, turn.x);
            const std::optional<double> m = f_(1, turn.x);
            // The tangent is y = m·x + (f - m·x): at x = 1 with f = 2 and f' = 3 it reads "y = 3·x
            // - 1".
            if (y && m) line += ", Wendetangente: " + lineText(*m, *y - *m * turn.x, decimals_);
            s.lines.push_back(line);
        }
        if (s.lines.empty()) s.lines.push_back("keine Wendepunkte");
        s.note = results_.curvature.note;
        return s;
    }

    EngineContext& engine_;  // only handed on: every evaluation here is a quiet one
    const FunctionState& state_;
    QuietF f_;
    const AnalysisSettings& settings_;
    const AnalysisResults& results_;
    char sep_;
    double eps_;
    int decimals_;
    std::vector<Point> extrema_, saddles_, inflections_;
    std::vector<Vertical> verticals_;
    std::array<EndLimit, 2> ends_;  // x -> +inf, x -> -inf
};

}  // namespace

// The first section with this heading, or nullptr when there is none.
const DiscussionSection* Discussion::section(std::string_view heading) const {
    for (const DiscussionSection& s : sections)
        if (s.heading == heading) return &s;
    return nullptr;
}

Discussion Discuss(EngineContext& engine, const FunctionState& state, const AnalysisSettings& settings,
                   const AnalysisResults& results, char separator) {
    // Each call uses a fresh Discusser, so points and verticals never pile up across calls.
    return Discusser(engine, state, settings, results, separator).run();
}

EndLimit EstimateEndLimit(EngineContext& engine, const FunctionState& state, int direction, double epsilon) {
    QuietF f(engine, state);
    const EndValues v = ValuesTowardEnd(f, direction, kScales.size());
    const std::size_t n = v.y.size();
    // Only the last three scales (10^16, 10^17, 10^18) decide; any of them undefined gives
    // Undefined. An overflow there counts as defined, as an infinity.
    for (std::size_t i = n - 3; i < n; ++i)
        if (!v.defined[i]) return {EndLimit::Kind::Undefined, 0.0};
    return LimitOf(v.y[n - 3], v.y[n - 2], v.y[n - 1], epsilon);
}

std::optional<ObliqueAsymptote> EstimateObliqueAsymptote(EngineContext& engine, const FunctionState& state, int direction,
                                                         double epsilon) {
    QuietF f(engine, state);
    const EndValues v = ValuesTowardEnd(f, direction, kScales.size());
    const std::size_t n = v.y.size();
    std::array<double, 3> slopes{};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t j = n - 3 + i;
        if (!v.defined[j] || !std::isfinite(v.y[j])) return std::nullopt;
        // The slope estimate y/x at each of the three largest scales; these must settle within
        // Epsilon.
        slopes[i] = v.y[j] / (direction * kScales[j]);
    }
    if (!Settled(slopes[0], slopes[1], slopes[2], epsilon)) return std::nullopt;
    const int decimals = PrecisionDecimals(epsilon);
    // The slope as it is shown: a slope of 1 + 10^-17 is 1, and b is measured against that.
    const std::optional<double> m = ReadDecimal(RoundedNumber(slopes[2], decimals, '.'), '.');
    if (!m || *m == 0) return std::nullopt;

    std::array<double, 3> offsets{};
    for (std::size_t i = 0; i < 3; ++i) {
        // The offsets are taken at 10^5, 10^6 and 10^7, where f - m·x still holds the digits of b.
        const std::size_t j = kObliqueScales - 3 + i;
        if (!v.defined[j] || !std::isfinite(v.y[j])) return std::nullopt;
        const double x = direction * kScales[j];
        offsets[i] = static_cast<double>(static_cast<long double>(v.y[j]) - static_cast<long double>(*m) * x);
    }
    const double spread = std::max({offsets[0], offsets[1], offsets[2]}) - std::min({offsets[0], offsets[1], offsets[2]});
    // The offset still moves at the third decimal: no asymptote that a reader could rely on.
    if (!(spread <= 1e-3 * std::max(1.0, std::fabs(offsets[2])))) return std::nullopt;
    // Decimals of b are those the offsets agree on: a spread of 2e-5 gives floor(4.7) = 4, clamped
    // to [0, decimals].
    const int agreed = spread == 0 ? decimals : static_cast<int>(std::floor(-std::log10(spread)));
    return ObliqueAsymptote{*m, offsets[2], std::clamp(agreed, 0, decimals)};
}

int PrecisionDecimals(double epsilon) {
    // Epsilon outside (0, 1) gives 0; otherwise 1e-6 gives 6 and 0.005 gives round(2.30) = 2.
    if (!(epsilon > 0) || !(epsilon < 1)) return 0;
    return static_cast<int>(std::lround(-std::log10(epsilon)));
}

// Rounds by printing fixed-point and reading the text back, then prints with at most 15
// significant digits. Example: 3.14159 at 2 decimals with ',' gives "3,14".
std::string RoundedNumber(double value, int decimals, char separator) {
    if (!std::isfinite(value)) return value < 0 ? "-∞" : "∞";
    const std::optional<double> rounded = ReadDecimal(FormatFixedPoint(value, std::clamp(decimals, 0, 30)), '.');
    double r = rounded ? *rounded : value;
    // -0.0001 at 2 decimals reads back as -0, which would otherwise print as "-0".
    if (r == 0) r = 0.0;  // no "-0"
    return FormatGeneral(r, 15, separator);
}

// Headings sit at the start of a line, lines and notes are indented by two spaces, and an empty
// line separates sections.
std::string DiscussionText(const Discussion& discussion) {
    std::string text;
    for (const DiscussionSection& s : discussion.sections) {
        if (!text.empty()) text += "\n";
        text += s.heading + "\n";
        for (const std::string& line : s.lines) text += "  " + line + "\n";
        if (!s.note.empty()) text += "  " + s.note + "\n";
    }
    return text;
}

// At each position the first matching symbol is replaced and every other byte is copied unchanged:
// "x → ∞" becomes "x -> unendlich".
std::string DiscussionTextForCodePage(std::string_view utf8) {
    static const std::pair<std::string_view, std::string_view> kLetters[] = {
        {"→", "->"}, {"∞", "unendlich"}, {"≤", "<="}, {"≥", ">="}, {"⁻", "-"}, {"⁺", "+"}, {"∪", "u"},
        {"₀", "0"},  {"₁", "1"},         {"₂", "2"},  {"₃", "3"},  {"₄", "4"}, {"₅", "5"}, {"₆", "6"},
        {"₇", "7"},  {"₈", "8"},         {"₉", "9"},
    };
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        bool replaced = false;
        for (const auto& [sign, letters] : kLetters) {
            if (utf8.substr(i, sign.size()) == sign) {
                out += letters;
                i += sign.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) out += utf8[i++];
    }
    return out;
}

}  // namespace fg
