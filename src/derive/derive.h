#pragma once
#include <string>
#include <string_view>

#include "formula/code.h"
#include "formula/vartable.h"

namespace fg {

// The derivative of `code` with respect to the variable `name`, simplified once, or nil
// when it cannot be built (reported through MathError kind 4). Sets ValidResult.
// The input list is left as it was (in postfix order, same cells and values).
TCode Derive(TCode& code, TVarTable& vars, std::string_view name);

// Simplifies the list in place with the fixed rule chain; a constant fold that the evaluator
// rejects frees the list (nil) and leaves ValidResult false. A nil list: ValidResult false.
void SimplifyCode(TCode& code);

// The formula text of the list. A nil list shows the plain box "Funktion ist nicht definiert !"
// through the prompter and yields "".
std::string CodeToText(TCode& code, TVarTable& vars, std::string_view varText);

}  // namespace fg
