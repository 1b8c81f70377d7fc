/*
 * Writes and reads floating-point texts in the shape std::to_chars and std::from_chars use.
 * Outside Emscripten, each function passes its arguments straight to the standard call. Under
 * Emscripten, writing goes through snprintf with the conversion Conversion picks, and Copied moves
 * the text into the caller's range. Reading first measures the prefix NumberLength accepts, then
 * copies it into a terminated string for strtod or strtold. ERANGE becomes result_out_of_range
 * only for infinity or zero.
 */
#include "platform/floatchars.h"

#if defined(__EMSCRIPTEN__)
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#endif

namespace fg {

#if !defined(__EMSCRIPTEN__)

std::to_chars_result FloatToChars(char* first, char* last, double value, std::chars_format format, int precision) {
    return std::to_chars(first, last, value, format, precision);
}

std::to_chars_result FloatToChars(char* first, char* last, double value, std::chars_format format) {
    return std::to_chars(first, last, value, format);
}

std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}

std::from_chars_result FloatFromChars(const char* first, const char* last, long double& value) {
    return std::from_chars(first, last, value);
}

#else

namespace {

std::to_chars_result Copied(char* first, char* last, const char* text, int length) {
    // A negative length is an snprintf failure. Too little room gives last and value_too_large,
    // the pair to_chars reports.
    if (length < 0 || last - first < length) return {last, std::errc::value_too_large};
    std::memcpy(first, text, static_cast<std::size_t>(length));
    return {first + length, std::errc()};
}

// The printf texts of to_chars' formats: to_chars writes the exponent with at least two
// digits and its sign, as printf does.
const char* Conversion(std::chars_format format) {
    // Any format other than scientific or fixed, general among them, uses %g.
    switch (format) {
        case std::chars_format::scientific: return "%.*e";
        case std::chars_format::fixed: return "%.*f";
        default: return "%.*g";
    }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the longest beginning that from_chars would read, 0 for none.
std::ptrdiff_t NumberLength(const char* first, const char* last) {
    const char* p = first;
    // Only "-" is taken as a sign, not "+", as in from_chars.
    if (p < last && *p == '-') ++p;
    const char* digits = p;
    while (p < last && IsDigit(*p)) ++p;
    bool any = p > digits;
    if (p < last && *p == '.') {
        const char* fraction = ++p;
        while (p < last && IsDigit(*p)) ++p;
        any = any || p > fraction;
        // A point with no digit on either side reads nothing: "." gives 0. "5." gives 2 and ".5"
        // gives 2.
        if (!any) return 0;
    }
    if (!any) return 0;
    if (p < last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q < last && (*q == '+' || *q == '-')) ++q;
        const char* exponent = q;
        while (q < last && IsDigit(*q)) ++q;
        // An exponent counts only with digits, so "2e+" gives 1 and leaves "e+" unread.
        if (q > exponent) p = q;
    }
    return p - first;
}

template <class T, class Read>
std::from_chars_result FromChars(const char* first, const char* last, T& value, Read read) {
    const std::ptrdiff_t length = NumberLength(first, last);
    // As from_chars, a text with no number reports invalid_argument and points at first.
    if (length == 0) return {first, std::errc::invalid_argument};
    // The caller's range need not end in a null, and strtod reads up to one, so the measured
    // prefix is copied.
    const std::string text(first, static_cast<std::size_t>(length));
    // Cleared so that an ERANGE left by an earlier call is not taken for this one.
    errno = 0;
    const T read_value = read(text.c_str());
    const char* end = first + length;
    // A result below the normal range that is not zero is a value like any other, as for
    // from_chars; only infinity and a zero from significant digits are out of range.
    if (errno == ERANGE && (std::isinf(read_value) || read_value == 0)) return {end, std::errc::result_out_of_range};
    // `value` changes only on success.
    value = read_value;
    return {end, std::errc()};
}

}  // namespace

std::to_chars_result FloatToChars(char* first, char* last, double value, std::chars_format format, int precision) {
    char buf[400];
    const int length = std::snprintf(buf, sizeof buf, Conversion(format), precision, value);
    // snprintf returns the length it needed. For example, fixed with precision 100 on 1e308 needs
    // 410 characters, more than buf holds, so it is written again at full size.
    if (length >= static_cast<int>(sizeof buf)) {
        // One more byte for snprintf's terminating null; Copied takes only `length` bytes.
        std::string big(static_cast<std::size_t>(length) + 1, '\0');
        std::snprintf(big.data(), big.size(), Conversion(format), precision, value);
        return Copied(first, last, big.data(), length);
    }
    return Copied(first, last, buf, length);
}

std::to_chars_result FloatToChars(char* first, char* last, double value, std::chars_format format) {
    // Only the scientific format is supported here; any other gives last and invalid_argument.
    if (format != std::chars_format::scientific) return {last, std::errc::invalid_argument};
    // The fewest digits that read back as the value; 17 always do.
    char buf[64];
    int length = 0;
    // Precision p gives p+1 significant digits. For example, 0.1 gives "1e-01" at precision 0,
    // which reads back equal, so the loop stops there.
    for (int precision = 0; precision <= 16; ++precision) {
        length = std::snprintf(buf, sizeof buf, "%.*e", precision, value);
        // A NaN never compares equal, so it reaches the text with 17 digits.
        if (std::strtod(buf, nullptr) == value) return Copied(first, last, buf, length);
    }
    length = std::snprintf(buf, sizeof buf, "%.*e", 16, value);
    return Copied(first, last, buf, length);
}

std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
    return FromChars(first, last, value, [](const char* text) { return std::strtod(text, nullptr); });
}

std::from_chars_result FloatFromChars(const char* first, const char* last, long double& value) {
    return FromChars(first, last, value, [](const char* text) { return std::strtold(text, nullptr); });
}

#endif

}  // namespace fg
