#include "analysis/pointtext.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "platform/floatchars.h"

namespace fg {

namespace {

// Beyond 10^22 the powers of ten are no longer exact doubles, and no double has that many
// decimals of its own anyway.
constexpr int kMostDecimals = 22;

// The decimals of the shortest text that reads back as x: 0.1 has 1, 1E-5 has 5, 250 has 0.
int WrittenDecimals(double x) {
    if (!std::isfinite(x) || x == 0) return 0;
    char buf[64];
    const auto res = FloatToChars(buf, buf + sizeof buf, x, std::chars_format::scientific);
    const std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
    const std::size_t e = text.find('e');
    const std::size_t point = text.find('.');
    const int fraction = point == std::string_view::npos || point > e ? 0 : static_cast<int>(e - point - 1);
    int exponent = 0;
    const char* p = text.data() + e + 1;
    if (*p == '+') ++p;
    std::from_chars(p, text.data() + text.size(), exponent);
    return std::max(0, fraction - exponent);
}

double PowerOfTen(int n) {
    double p = 1.0;
    for (int i = 0; i < n; ++i) p *= 10.0;  // exact up to 10^22
    return p;
}

}  // namespace

int PositionDecimals(const AnalysisSettings& settings) {
    int d = 0;
    if (settings.Epsilon > 0 && settings.Epsilon < 1) {
        // Epsilon is the double nearest 10^-d; a precision between two powers counts as the finer one.
        d = static_cast<int>(std::ceil(-std::log10(settings.Epsilon) - 1e-9));
    }
    d = std::max({d, WrittenDecimals(settings.XFrom), WrittenDecimals(settings.XTo), WrittenDecimals(settings.StepWidth)});
    return std::min(d, kMostDecimals);
}

double RoundToDecimals(double x, int decimals) {
    if (x == 0) return 0.0;
    if (!std::isfinite(x) || decimals < 0 || decimals > kMostDecimals) return x;
    const double scale = PowerOfTen(decimals);
    const double scaled = x * scale;
    // Past 2^53 the double is an integer in units of 10^-decimals already.
    if (!(std::fabs(scaled) < 9e15)) return x;
    // The quotient of two exact integers is rounded once: the double nearest the decimal.
    const double rounded = std::nearbyint(scaled) / scale;
    return rounded == 0 ? 0.0 : rounded;
}

double ShownPosition(double x, const AnalysisSettings& settings) { return RoundToDecimals(x, PositionDecimals(settings)); }

std::string TextbookPoint(std::string_view letter, int number, std::string_view x, std::string_view y) {
    static constexpr std::array<std::string_view, 10> subscripts = {"₀", "₁", "₂", "₃", "₄", "₅", "₆", "₇", "₈", "₉"};
    std::string text(letter);
    if (number > 0) {
        const std::string digits = std::to_string(number);
        for (const char c : digits) text += subscripts[static_cast<std::size_t>(c - '0')];
    }
    text += '(';
    text += x;
    text += " | ";
    text += y;
    text += ')';
    return text;
}

namespace {

struct PointKind {
    std::string_view mark;  // row 2 of a point column
    std::string_view letter;
    std::string_view one;
    std::string_view many;
};

constexpr std::array<PointKind, 5> kPointKinds = {{
    {"wTHOP", "H", "Hochpunkt", "Hochpunkte"},
    {"wTTIP", "T", "Tiefpunkt", "Tiefpunkte"},
    {"wTTEP", "S", "Sattelpunkt", "Sattelpunkte"},
    {"WEP", "W", "Wendepunkt", "Wendepunkte"},
    {"S??", "W", "fraglicher Wendepunkt", "fragliche Wendepunkte"},
}};

constexpr int kPositionRow = 0;
constexpr int kKindRow = 2;
constexpr int kValueRow = 3;

}  // namespace

std::vector<std::string> TextbookPointLines(const TextGrid& grid) {
    std::vector<std::string> lines;
    if (grid.rows <= kKindRow) return lines;
    for (const PointKind& kind : kPointKinds) {
        std::vector<int> columns;
        // Intervals and points alternate, except where a place lies on the interval's end.
        for (int c = 1; c < grid.columnCount(); ++c) {
            const std::string& position = grid.cell(c, kPositionRow);
            if (grid.cell(c, kKindRow) == kind.mark && position.size() >= 2 && position.front() == '{' &&
                position.back() == '}')
                columns.push_back(c);
        }
        if (columns.empty()) continue;
        const bool several = columns.size() > 1;
        std::string line(several ? kind.many : kind.one);
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const std::string& position = grid.cell(columns[i], kPositionRow);
            const std::string_view x = std::string_view(position).substr(1, position.size() - 2);
            const std::string_view y = grid.rows > kValueRow ? std::string_view(grid.cell(columns[i], kValueRow)) : "";
            line += i == 0 ? " " : "; ";
            line += TextbookPoint(kind.letter, several ? static_cast<int>(i) + 1 : 0, x, y);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace fg
