/*
 * Rounds the numbers inside a cell text so the text can fit a narrow grid cell. NumbersIn finds
 * each number's span, and each span is read once with ReadDecimal. Precisions from the smaller of
 * `digits` and 18 down to 1 are then tried in turn. For each, the text is rebuilt with every
 * number replaced by its FormatGeneral rounding where that is shorter. HoldsNumber uses the same
 * scan.
 */
#include "platform/numbershortening.h"

#include <cmath>
#include <limits>
#include <vector>

#include "platform/numtext.h"

namespace fg {

namespace {

// A larger `digits` starts at 18.
constexpr int kMaxDigits = 18;  // as FormatGeneral takes them

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A number inside a cell text: an optional "-", digits, optionally the separator and digits,
// optionally "E", an optional "-" and digits.
struct NumberSpan {
    std::size_t begin;
    std::size_t end;
};

std::vector<NumberSpan> NumbersIn(std::string_view text, char separator) {
    std::vector<NumberSpan> spans;
    const auto digitsFrom = [&](std::size_t i) {
        while (i < text.size() && IsDigit(text[i])) ++i;
        return i;
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t begin = i;
        // A "-" counts only when a digit follows it. Otherwise the scan moves on by one character,
        // so "-" alone holds no number.
        std::size_t j = text[i] == '-' ? i + 1 : i;
        if (j >= text.size() || !IsDigit(text[j])) {
            ++i;
            continue;
        }
        j = digitsFrom(j);
        // The separator joins only when a digit follows it, so "3," ends after the 3.
        if (j + 1 < text.size() && text[j] == separator && IsDigit(text[j + 1])) j = digitsFrom(j + 1);
        // Only uppercase "E" and a "-" sign are taken; an "E" without digits stays outside the
        // span.
        if (j < text.size() && text[j] == 'E') {
            std::size_t k = j + 1;
            if (k < text.size() && text[k] == '-') ++k;
            if (k < text.size() && IsDigit(text[k])) j = digitsFrom(k);
        }
        spans.push_back({begin, j});
        i = j;
    }
    return spans;
}

}  // namespace

std::optional<std::string> NumbersShortened(std::string_view text, char separator, int digits,
                                            const std::function<bool(const std::string&)>& fits) {
    const std::vector<NumberSpan> spans = NumbersIn(text, separator);
    if (spans.empty()) return std::nullopt;
    std::vector<double> values;
    for (const NumberSpan& s : spans) {
        const std::optional<double> v = ReadDecimal(text.substr(s.begin, s.end - s.begin), separator);
        // A span ReadDecimal refuses, such as "1E999", becomes NaN and is kept as written.
        values.push_back(v ? *v : std::numeric_limits<double>::quiet_NaN());
    }
    // Counting down, the first precision that fits keeps the most digits.
    for (int p = std::min(digits, kMaxDigits); p >= 1; --p) {
        std::string candidate;
        std::size_t at = 0;
        for (std::size_t n = 0; n < spans.size(); ++n) {
            const std::string_view original = text.substr(spans[n].begin, spans[n].end - spans[n].begin);
            candidate.append(text.substr(at, spans[n].begin - at));
            const std::string rounded = std::isfinite(values[n]) ? FormatGeneral(values[n], p, separator) : std::string(original);
            // A rounding no shorter than the original is not used. For example, "1,5" at 18 digits
            // is "1,5" again, and "-3,0000001974E-9" at 1 digit becomes "-3E-9".
            candidate.append(rounded.size() < original.size() ? std::string_view(rounded) : original);
            at = spans[n].end;
        }
        candidate.append(text.substr(at));
        if (fits(candidate)) return candidate;
    }
    return std::nullopt;
}


bool HoldsNumber(std::string_view text, char separator) { return !NumbersIn(text, separator).empty(); }

}  // namespace fg
