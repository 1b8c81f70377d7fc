#pragma once
#include <string_view>

#include "formula/code.h"
#include "formula/vartable.h"

namespace fg {

// When on, a name that is not yet in the table is "unbekanntes Symbol".
extern bool OnlyKnownVars;

// Compiles `text` (ending in ";") into `code` over `varTable`. Shows the first error through
// the prompter (caption "*** Fehler in CompileExpression:"); sets ValidResult.
// `code` receives a new list on success and is nil on failure.
void CompileExpression(std::string_view text, TVarTable& varTable, TCode& code);

}  // namespace fg
