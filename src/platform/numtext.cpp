// Number texts with a caller-given decimal separator. std::to_chars rounds the exact binary
// value of the double, ties to the even neighbour, and never looks at the C library's locale;
// the separator is put in afterwards.
#include "platform/numtext.h"

#include "platform/floatchars.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace fg {

namespace {

constexpr int kMaxDigits = 18;

std::string NonFiniteText(double value) {
    if (std::isnan(value)) return "NAN";
    return value < 0 ? "-INF" : "INF";
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string IntText(long long v) {
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

}  // namespace

std::string FormatGeneral(double value, int digits, char separator) {
    if (!std::isfinite(value)) return NonFiniteText(value);
    if (value == 0) return "0";
    if (digits < 1) digits = 1;
    if (digits > kMaxDigits) digits = kMaxDigits;

    // d.ddd…e±xx: the rounded significant digits and the exponent of the first one.
    char buf[64];
    const auto res = FloatToChars(buf, buf + sizeof buf, value, std::chars_format::scientific,
                                   digits - 1);
    const char* p = buf;
    const char* end = res.ptr;
    const bool negative = *p == '-';
    if (negative) ++p;
    std::string mantissa;
    while (p < end && *p != 'e') {
        if (*p != '.') mantissa += *p;
        ++p;
    }
    ++p;  // 'e'
    const bool negExp = *p == '-';
    ++p;  // sign
    int exp10 = 0;
    std::from_chars(p, end, exp10);
    if (negExp) exp10 = -exp10;

    while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
    const int m = static_cast<int>(mantissa.size());
    const int e = exp10 + 1;  // the value is 0.d1d2…dm times 10^e

    std::string out;
    if (negative) out += '-';
    if (e >= -3 && e <= digits) {
        if (e <= 0) {
            out += '0';
            out += separator;
            out.append(static_cast<std::size_t>(-e), '0');
            out += mantissa;
        } else if (e >= m) {
            out += mantissa;
            out.append(static_cast<std::size_t>(e - m), '0');
        } else {
            out.append(mantissa, 0, static_cast<std::size_t>(e));
            out += separator;
            out.append(mantissa, static_cast<std::size_t>(e), std::string::npos);
        }
    } else {
        out += mantissa[0];
        if (m > 1) {
            out += separator;
            out.append(mantissa, 1, std::string::npos);
        }
        out += 'E';
        out += IntText(exp10);
    }
    return out;
}

std::string FormatFixedPoint(double value, int decimals) {
    if (value == 0.0) value = 0.0;  // -0.0 is written without its sign
    // The largest double has 309 integer digits.
    std::string out(static_cast<std::size_t>(std::max(decimals, 0)) + 320, '\0');
    const auto res = FloatToChars(out.data(), out.data() + out.size(), value, std::chars_format::fixed,
                                   decimals);
    if (res.ec != std::errc()) return "?";
    out.resize(static_cast<std::size_t>(res.ptr - out.data()));
    return out;
}

std::string FormatFixed(double value, int decimals, char separator) {
    if (!std::isfinite(value)) return NonFiniteText(value);
    if (std::fabs(value) >= 1e18) return FormatGeneral(value, kMaxDigits, separator);
    std::string out = FormatFixedPoint(value, std::max(decimals, 0));
    const auto point = out.find('.');
    if (point != std::string::npos) out[point] = separator;
    return out;
}

// Grammar (blanks are spaces and tabs):
//   text     = blank* [sign] mantissa [exponent] blank*
//   sign     = "+" | "-"
//   mantissa = digit+ [separator digit*] | separator digit+
//   exponent = ("E" | "e") [sign] digit+
// Only the given separator counts as decimal separator; no grouping characters, no "INF" or
// "NAN". A value beyond the double range is refused; one too small for it becomes 0 (or a
// denormal number) like any other rounding.
namespace {

// A number text in the notation from_chars reads ("-12.5e3"), with what the range check needs.
struct CanonicalNumber {
    std::string text;
    bool significant = false;  // a digit other than 0 in the mantissa
    long long magnitude = 0;   // decimal exponent of the first significant digit, roughly
};

std::optional<CanonicalNumber> Canonical(std::string_view text, char separator) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && IsBlank(text[i])) ++i;

    CanonicalNumber number;
    std::string& canon = number.text;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') canon += '-';
        ++i;
    }
    std::size_t mantissaDigits = 0;
    long long leadingExp = 0;
    bool afterSeparator = false;
    for (; i < n; ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            canon += c;
            ++mantissaDigits;
            if (!number.significant && c != '0') number.significant = true;
            if (!afterSeparator && number.significant) ++leadingExp;
            if (afterSeparator && !number.significant) --leadingExp;
        } else if (c == separator && !afterSeparator) {
            canon += '.';
            afterSeparator = true;
        } else {
            break;
        }
    }
    if (mantissaDigits == 0) return std::nullopt;

    long long exponent = 0;
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool negExp = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            negExp = text[i] == '-';
            ++i;
        }
        std::size_t expDigits = 0;
        for (; i < n && IsDigit(text[i]); ++i) {
            ++expDigits;
            if (exponent < 1000000000) exponent = exponent * 10 + (text[i] - '0');
        }
        if (expDigits == 0) return std::nullopt;
        if (negExp) exponent = -exponent;
        canon += 'e';
        canon += IntText(exponent);
    }
    while (i < n && IsBlank(text[i])) ++i;
    if (i != n) return std::nullopt;
    number.magnitude = leadingExp + exponent;
    return number;
}

std::optional<double> CanonicalToDouble(const CanonicalNumber& number) {
    const std::string& canon = number.text;
    double v = 0;
    const auto res = FloatFromChars(canon.data(), canon.data() + canon.size(), v);
    if (res.ptr != canon.data() + canon.size()) return std::nullopt;
    if (res.ec == std::errc::result_out_of_range) {
        if (!number.significant || number.magnitude > 0) return std::nullopt;  // overflow
        return canon[0] == '-' ? -0.0 : 0.0;                                     // underflow
    }
    if (res.ec != std::errc()) return std::nullopt;
    return v;
}

}  // namespace

std::optional<double> ReadDecimal(std::string_view text, char separator) {
    const auto number = Canonical(text, separator);
    return number ? CanonicalToDouble(*number) : std::nullopt;
}

bool TextToDouble(std::string_view text, char separator, double& value) {
    const auto v = ReadDecimal(text, separator);
    if (v) value = *v;
    return v.has_value();
}

std::optional<long double> TextToLongDouble(std::string_view text, char separator) {
    const auto number = Canonical(text, separator);
    if (!number) return std::nullopt;
    const auto approx = CanonicalToDouble(*number);
    if (!approx) return std::nullopt;
    long double v = 0;
    const std::string& canon = number->text;
    const auto res = FloatFromChars(canon.data(), canon.data() + canon.size(), v);
    // Only a value too small even for long double ends up here; the double reading has it.
    if (res.ec == std::errc() && res.ptr == canon.data() + canon.size()) return v;
    return *approx;
}

}  // namespace fg
