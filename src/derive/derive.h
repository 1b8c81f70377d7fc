#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "formula/code.h"
#include "formula/vartable.h"

namespace fg {

// The derivative of `code` with respect to the variable `name`, simplified once, or nil
// when it cannot be built (reported through MathError kind 4). Sets ValidResult.
// The input list is left as it was (in postfix order, same cells and values).
// A derivative that needs more than MaxDerivativeCells cells before simplification cannot be
// built either: nested functions and powers grow with every derivative. A FloatingPointFault
// while the derivative is simplified is passed on; the input list is unchanged all the same.
TCode Derive(const TCode& code, const TVarTable& vars, std::string_view name);
inline constexpr std::size_t MaxDerivativeCells = 1'000'000;

// Simplifies the list in place with the fixed rule chain; a constant fold that the evaluator
// rejects frees the list (nil) and leaves ValidResult false. A nil list: ValidResult false.
// A FloatingPointFault of a fold frees the list the same way and is passed on to the caller,
// who reports it. The list is never left half rewritten.
void SimplifyCode(TCode& code);

// The formula text of the list. A nil list shows the plain box "Funktion ist nicht definiert !"
// through the prompter and yields "".
std::string CodeToText(const TCode& code, const TVarTable& vars);

// The text of a number in a formula: 18 significant digits, then 10 decimals, trailing zeros
// and a trailing "." dropped ("0.3333333333", "2"). Negative numbers are left without the
// brackets that CodeToText puts around them.
std::string FormulaNumberText(double value);

}  // namespace fg
