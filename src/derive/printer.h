#pragma once
// Code lists back to formula text, with no more brackets than the grouping needs.
#include <optional>
#include <string>

#include "formula/code.h"
#include "formula/vartable.h"

namespace fg {

// What the main window says about a function whose list is nil.
inline constexpr const char* UndefinedFunctionText = "Funktion ist nicht definiert !";

// The formula text of the list; nothing for a nil list, a function that is not defined.
// Shows nothing: telling the user is the caller's business.
std::optional<std::string> CodeToText(const TCode& code, const TVarTable& vars);

// The text of a number in a formula: 18 significant digits, then 10 decimals, trailing zeros
// and a trailing "." dropped ("0.3333333333", "2"). Negative numbers are left without the
// brackets that CodeToText puts around them.
std::string FormulaNumberText(double value);

}  // namespace fg
