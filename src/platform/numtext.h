#pragma once
// Number texts of the windows, boxes and grids. The decimal separator is always a parameter:
// the C library's locale never decides a number here.
#include <optional>
#include <string>
#include <string_view>

namespace fg {

// General format with `digits` significant digits: rounded (ties to even on the exact binary
// value), trailing zeros dropped, plain notation for decimal exponents -3..digits, otherwise
// scientific ("1,235E4", "5E-5"). Zero is "0".
std::string FormatGeneral(double value, int digits, char separator);

// Fixed format with `decimals` decimals; falls back to the general format with 18 digits
// when the integer part has more than 18 digits.
std::string FormatFixed(double value, int decimals, char separator);

// `value` with exactly `decimals` decimals and "." as separator, rounded half to even on
// the exact binary value. A negative value that rounds to zero keeps its "-"; -0.0 itself
// is written without one.
std::string FormatFixedPoint(double value, int decimals);

// Reads a decimal number written with `separator` (optional sign, digits, at most one
// separator, optional exponent "E"). Leading and trailing blanks are allowed. Nothing when
// the text is not such a number or is out of the double range.
std::optional<double> ReadDecimal(std::string_view text, char separator);

// ReadDecimal for callers that want a flag and an out-parameter; `value` stays as it was when
// the text is no number.
bool TextToDouble(std::string_view text, char separator, double& value);

// The same number read in long double, where TextToDouble reads one: "99999999,9" is then the
// same value as the limit 99999999.9L. A value too small for long double is the double reading.
std::optional<long double> TextToLongDouble(std::string_view text, char separator);

}  // namespace fg
