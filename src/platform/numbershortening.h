#pragma once
// Numbers inside a cell text written with fewer digits, for a grid cell too narrow for them.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace fg {

// The numbers in the text with fewer significant digits: the most digits (at most `digits`)
// for which `fits` accepts the whole text, each number rounded as FormatGeneral rounds it and
// keeping its exponent ("-3,0000001974E-9" to "-3E-9", "]-1,7320508;1,7320508[" to
// "]-1,732;1,732["). A number that rounds to no shorter text stays as it is. Nothing when the
// text holds no number or no rounding fits.
std::optional<std::string> NumbersShortened(std::string_view text, char separator, int digits,
                                            const std::function<bool(const std::string&)>& fits);

// Whether the text holds a number at all (a word such as "Keine Nullstelle gefunden!" does not).
bool HoldsNumber(std::string_view text, char separator);

}  // namespace fg
