#pragma once
// The formula compiler: text to postfix code, or a diagnostic saying where and why not.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "formula/code.h"
#include "formula/enginecontext.h"
#include "formula/vartable.h"

namespace fg {

// The deepest formula tree the compiler accepts: every operand, operator, sign, function and
// pair of brackets is one level. Deeper formulas are "Ausdruck zu tief verschachtelt", so that
// the walks over the code, which recurse over its tree, stay far from the end of the stack.
inline constexpr int MaxExpressionDepth = 1000;

// Why a text did not compile: the first error, at a 1-based byte position of the text (0 for
// a text with nothing in it), with its German message ("hier unerwartet").
struct CompileDiagnostic {
    std::int64_t position = 0;
    std::string message;
};

inline constexpr const char* CompileErrorCaption = "*** Fehler in CompileExpression:";

// The text of the compiler's box about `text`: "Fehler in x^; position:3hier unerwartet".
std::string CompileDiagnosticText(std::string_view text, const CompileDiagnostic& diagnostic);

// Compiles `text` (ending in ";") into `code` over `varTable` and shows nothing; sets
// engine.ValidResult, and refuses names not in the table while engine.OnlyKnownVars is on. `code` receives a new list on success and is nil on failure, when the
// diagnostic is returned. A table that was nil is created, and freed again on failure.
std::optional<CompileDiagnostic> CompileFormula(EngineContext& engine, std::string_view text, TVarTable& varTable, TCode& code);

// Shows the diagnostic through the context's prompter, with CompileErrorCaption.
void ShowCompileDiagnostic(const EngineContext& engine, std::string_view text, const CompileDiagnostic& diagnostic);

// CompileFormula, and the diagnostic shown through the prompter.
void CompileExpression(EngineContext& engine, std::string_view text, TVarTable& varTable, TCode& code);

}  // namespace fg
