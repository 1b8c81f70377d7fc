#include "formula/scanner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "platform/ascii.h"
#include "platform/floatchars.h"

namespace fg {

namespace {

constexpr bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }
constexpr bool IsCapital(char ch) { return ch >= 'A' && ch <= 'Z'; }

// The decimal exponent of the leading digit of mantissa * 10^exponent (the mantissa holds
// at least one non-zero digit). Only its sign matters: it tells an overflow from an underflow.
std::int64_t DecimalMagnitude(std::string_view mantissa, std::int64_t exponent) {
    std::size_t dot = mantissa.find('.');
    if (dot == std::string_view::npos) dot = mantissa.size();
    std::size_t first = mantissa.find_first_of("123456789");
    std::int64_t lead = first < dot ? static_cast<std::int64_t>(dot - first) - 1
                                    : -static_cast<std::int64_t>(first - dot);
    return lead + exponent;
}

}  // namespace

char Scanner::rawAt(std::int64_t pos) const {
    return pos >= 1 && pos <= static_cast<std::int64_t>(text_.size()) ? text_[pos - 1] : '\0';
}

void Scanner::nextChar() {
    curChar_ = ' ';
    ++pos_;
    atEnd_ = pos_ > static_cast<std::int64_t>(text_.size());
    if (!atEnd_) curChar_ = AsciiUpper(text_[pos_ - 1]);
}

void Scanner::fail(std::int64_t position, std::string_view message) {
    if (!diagnostic_) diagnostic_ = CompileDiagnostic{position, std::string(message)};
    sym_ = symErr;
}

void Scanner::scanNumber() {
    std::int64_t i = pos_;
    bool dotSeen = false;
    while (IsDigit(rawAt(i)) || (rawAt(i) == '.' && !dotSeen)) {
        if (rawAt(i) == '.') dotSeen = true;
        ++i;
    }
    std::string_view mantissa = text_.substr(static_cast<std::size_t>(pos_ - 1),
                                            static_cast<std::size_t>(i - pos_));
    std::string_view exponentDigits;
    bool negativeExponent = false;
    std::int64_t p = 0;
    if (rawAt(i) == 'E' || rawAt(i) == 'e') {
        p = i + 1;
        if (rawAt(p) == '+' || rawAt(p) == '-') {
            negativeExponent = rawAt(p) == '-';
            ++p;
        }
        i = p;
        if (!IsDigit(rawAt(p))) {
            fail(p, "unvollstaendiger Ausdruck");
        } else {
            if (IsDigit(rawAt(p + 1))) {
                int firstTwo = (rawAt(p) - '0') * 10 + (rawAt(p + 1) - '0');
                if (firstTwo >= 37) fail(p, "ausserhalb des double-Bereichs");
            }
            while (IsDigit(rawAt(i))) ++i;
            exponentDigits = text_.substr(static_cast<std::size_t>(p - 1),
                                         static_cast<std::size_t>(i - p));
        }
    }
    numValue_ = numberValue(mantissa, negativeExponent, exponentDigits, p == 0 ? pos_ : p);
    pos_ = i - 1;
}

// The decimal text rounded to the nearest extended value, which is then stored as a double
// (two roundings: a text just past the middle between two doubles goes to the even one).
// A value beyond the double range is a compile error at the exponent (or at the number when
// it has none); one below the smallest subnormal becomes 0, as the store makes it.
double Scanner::numberValue(std::string_view mantissa, bool negativeExponent, std::string_view exponentDigits,
                            std::int64_t errorPos) {
    if (mantissa.find_first_of("123456789") == std::string_view::npos) return 0.0;
    std::string number;
    if (mantissa.front() == '.') number += '0';
    number += mantissa;
    if (number.back() == '.') number.pop_back();
    std::int64_t exponent = 0;
    if (!exponentDigits.empty()) {
        number += negativeExponent ? "e-" : "e";
        number += exponentDigits;
        for (char ch : exponentDigits)
            exponent = std::min<std::int64_t>(exponent * 10 + (ch - '0'), 1'000'000'000);
        if (negativeExponent) exponent = -exponent;
    }
    long double extended = 0.0L;
    auto result = FloatFromChars(number.data(), number.data() + number.size(), extended);
    const bool overflow = result.ec == std::errc::result_out_of_range
                              ? DecimalMagnitude(mantissa, exponent) > 0
                              : std::isinf(static_cast<double>(extended));
    if (overflow) {
        fail(errorPos, "ausserhalb des double-Bereichs");
        return 0.0;
    }
    if (result.ec == std::errc::result_out_of_range) return 0.0;
    return static_cast<double>(extended);
}

void Scanner::lookupSymbol() {
    sym_ = symErr;
    for (int code = 1; code < SymbolCount; ++code) {
        if (SymbolTable[code] == tokenText_) {
            sym_ = static_cast<TSymbol>(code);
            return;
        }
    }
}

void Scanner::next() {
    mark_ = pos_;
    prevSym_ = sym_;
    tokenText_.clear();
    while (curChar_ == ' ' && !atEnd_) nextChar();
    if (IsDigit(curChar_) || curChar_ == '.') {
        scanNumber();
        tokenText_ = "CONST";
        nextChar();
    } else if (!IsCapital(curChar_)) {
        tokenText_ = curChar_;
        nextChar();
    } else {
        do {
            tokenText_ += curChar_;
            nextChar();
        } while (IsCapital(curChar_) || IsDigit(curChar_));
    }
    lookupSymbol();
    if (sym_ == symErr) {
        if (IsCapital(tokenText_.front()))
            sym_ = symVar;
        else if (tokenText_ != " ")
            fail(mark_, "unbekanntes Symbol");
    }
}

}  // namespace fg
