#pragma once
// Code lists back to formula text, with no more brackets than the grouping needs.
#include <string>

#include "formula/code.h"
#include "formula/vartable.h"

namespace fg {

// The formula text of the list. A nil list shows the plain box "Funktion ist nicht definiert !"
// through the prompter and yields "".
std::string CodeToText(const TCode& code, const TVarTable& vars);

// The text of a number in a formula: 18 significant digits, then 10 decimals, trailing zeros
// and a trailing "." dropped ("0.3333333333", "2"). Negative numbers are left without the
// brackets that CodeToText puts around them.
std::string FormulaNumberText(double value);

}  // namespace fg
