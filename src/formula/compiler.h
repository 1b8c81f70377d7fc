#pragma once
// The formula compiler: text to postfix code, or a diagnostic saying where and why not.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "formula/code.h"
#include "formula/enginecontext.h"
#include "formula/vartable.h"

namespace fg {

// The deepest nesting the compiler accepts: a pair of brackets, a function, a sign, an exponent
// and the operands of an operator each stand one level below what holds them, while all
// operands of a chain of + - or of * / DIV MOD GGT KGV stand on the same level, however long
// the chain. Deeper formulas are "Ausdruck zu tief verschachtelt"; the compiler recurses once
// per level, and so stays far from the end of the stack.
inline constexpr int MaxExpressionDepth = 1000;

// The longest formula the compiler takes, in bytes of its text without the final ";" (the
// formula field's own limit). A longer one is refused before it is read, with a message naming
// the limit.
inline constexpr std::size_t MaxFormulaLength = 32767;

// A message never quotes more than this many characters of a formula: a longer one is quoted
// around the error position, with "…" where the quote is cut. Laying out a line of a whole
// 32,767-character formula in a message box takes minutes.
inline constexpr std::size_t MaxQuotedFormula = 200;

// Why a text did not compile: the first error, at a 1-based byte position of the text (0 for
// a text with nothing in it), with its German message ("hier unerwartet").
struct CompileDiagnostic {
    std::int64_t position = 0;
    std::string message;
};

inline constexpr const char* CompileErrorCaption = "*** Fehler in CompileExpression:";

// The text of the compiler's box about `text`: "Fehler in x^; position:3hier unerwartet". Of a
// text longer than MaxQuotedFormula only the part around the position is quoted.
std::string CompileDiagnosticText(std::string_view text, const CompileDiagnostic& diagnostic);

// At most MaxQuotedFormula characters of `text` around the 1-based byte `position`, with "…"
// on each side where the text goes on; never cut inside a UTF-8 character.
std::string QuotedFormula(std::string_view text, std::int64_t position);

// Compiles `text` (ending in ";") into `code` over `varTable` and shows nothing; sets
// engine.ValidResult, and refuses names not in the table while engine.OnlyKnownVars is on. `code` receives a new list on success and is nil on failure, when the
// diagnostic is returned. A table that was nil is created, and freed again on failure.
std::optional<CompileDiagnostic> CompileFormula(EngineContext& engine, std::string_view text, TVarTable& varTable, TCode& code);

// Shows the diagnostic through the context's prompter, with CompileErrorCaption.
void ShowCompileDiagnostic(const EngineContext& engine, std::string_view text, const CompileDiagnostic& diagnostic);

// CompileFormula, and the diagnostic shown through the prompter.
void CompileExpression(EngineContext& engine, std::string_view text, TVarTable& varTable, TCode& code);

}  // namespace fg
