#pragma once
// std::to_chars and std::from_chars for floating-point numbers, where the standard library has
// them, and a stand-in where it has not: the WebAssembly build's library offers them only for
// integers. The stand-in gives the same texts and values: the C library there rounds the exact
// binary value ties to even, as to_chars does, and its locale is always "C", so printf and
// strtod write and read the point and nothing else.
#include <charconv>

namespace fg {

// The general, scientific or fixed text of `value` with `precision` digits, as
// std::to_chars(first, last, value, format, precision).
std::to_chars_result FloatToChars(char* first, char* last, double value, std::chars_format format, int precision);
// The shortest scientific text that reads back as `value`, as std::to_chars(first, last,
// value, std::chars_format::scientific).
std::to_chars_result FloatToChars(char* first, char* last, double value, std::chars_format format);

// As std::from_chars in the general format: [-]digits[.digits][(e|E)[sign]digits], the longest
// such beginning of the text. A value beyond the type's range gives result_out_of_range and
// leaves `value` as it was.
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value);
std::from_chars_result FloatFromChars(const char* first, const char* last, long double& value);

}  // namespace fg
