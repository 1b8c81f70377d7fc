#pragma once
#include <string_view>

#include "formula/code.h"
#include "formula/vartable.h"

namespace fg {

// When on, a name that is not yet in the table is "unbekanntes Symbol".
extern bool OnlyKnownVars;

// The deepest formula tree the compiler accepts: every operand, operator, sign, function and
// pair of brackets is one level. Deeper formulas are "Ausdruck zu tief verschachtelt", so that
// the walks over the code, which recurse over its tree, stay far from the end of the stack.
inline constexpr int MaxExpressionDepth = 1000;

// Compiles `text` (ending in ";") into `code` over `varTable`. Shows the first error through
// the prompter (caption "*** Fehler in CompileExpression:"); sets ValidResult.
// `code` receives a new list on success and is nil on failure.
void CompileExpression(std::string_view text, TVarTable& varTable, TCode& code);

}  // namespace fg
