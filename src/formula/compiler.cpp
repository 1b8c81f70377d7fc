#include "formula/compiler.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "formula/scanner.h"
#include "platform/prompter.h"

namespace fg {

namespace {

constexpr double PiValue = 3.141592654;
constexpr double EValue = 2.718281829;

// The parser: recursive descent over the scanner's symbols, emitting postfix code.
class Parser {
public:
    Parser(Scanner& scanner, TVarTable& varTable, CodeBuilder& code, bool onlyKnownVars)
        : S(scanner), VarTable(varTable), Code(code), OnlyKnownVars(onlyKnownVars) {}

    void Run() {
        Next();
        ParseExpression(1);
        if (S.symbol() != symSemicolon) S.fail(S.mark(), "\";\" erwartet");
    }

private:
    Scanner& S;
    TVarTable& VarTable;
    CodeBuilder& Code;
    bool OnlyKnownVars;

    // The next symbol; a name becomes the index of its variable.
    void Next() {
        S.next();
        if (S.symbol() != symVar) return;
        if (S.previousSymbol() == symVar) {
            if (!S.atEnd()) S.fail(S.mark(), "Operator erwartet");
            return;
        }
        int index = FindVar(VarTable, S.tokenText());
        if (index == 0) {
            if (OnlyKnownVars) {
                S.fail(S.mark(), "unbekanntes Symbol");
            } else {
                index = AddVar(VarTable, S.tokenText());
                if (index == -1) S.fail(S.mark(), "Zu viel Variable im Ausdruck");
            }
        }
        S.setOperand(index);
    }

    void Emit(TSymbol symbol, double value = 0.0) {
        if (symbol == symConst)
            Code.appendConst(value);
        else if (symbol == symVar)
            Code.appendVar(static_cast<std::int32_t>(value));
        else
            Code.appendOperation(symbol);
    }

    // The parser recurses once for every level of nesting, so the nesting is bounded here.
    // `depth` is the level of the part being parsed: 1 for the whole formula; a pair of
    // brackets, a function, a sign, an exponent and the operands of an operator each stand one
    // level below what holds them. A chain of operators that group from the left (a sum, a
    // product) is parsed in a loop: all its operands stand on the same level, however long the
    // chain, so a flat sum of thousands of terms is no nesting. The walks over the code that
    // follow (the tree, derivatives, simplifier, printer, evaluator) use explicit stacks or,
    // for such chains, two places of the evaluator's stack.
    bool TooDeep(int depth, std::int64_t pos) {
        if (depth <= MaxExpressionDepth) return false;
        S.fail(pos, "Ausdruck zu tief verschachtelt");
        return true;
    }

    void ParseExpression(int depth) {
        TSymbol sign = symErr;
        if (S.symbol() == symPlus || S.symbol() == symMinus) {
            sign = S.symbol();
            Next();
        }
        if (sign == symMinus) {
            ParseTerm(depth + 1);
            Emit(symNeg);
        } else {
            ParseTerm(depth);
        }
        while (S.symbol() == symPlus || S.symbol() == symMinus) {
            TSymbol op = S.symbol();
            Next();
            ParseTerm(depth + 1);
            Emit(op);
        }
    }

    // * / DIV MOD GGT KGV group from the left, as + and - do: 8/4/2 is (8/4)/2 and
    // 1/2*X^2 is (1/2)*X^2, as a school book and a pocket calculator read them.
    void ParseTerm(int depth) {
        ParseFactor(depth, false);
        while (IsMultiplicative(S.symbol())) {
            TSymbol op = S.symbol();
            Next();
            ParseFactor(depth + 1, false);
            Emit(op);
        }
    }

    void ParseFactor(int depth, bool afterFunction) {
        if (S.symbol() != symErr && TooDeep(depth, S.mark())) return;
        switch (S.symbol()) {
        case symErr:
            S.fail(S.atEnd() ? S.position() - 1 : S.position(), "unvollstaendiger Ausdruck");
            return;
        case symConst:
        case symVar:
            Emit(S.symbol(), S.operand());
            Next();
            break;
        case symPi:
            Emit(symConst, PiValue);
            Next();
            break;
        case symE:
            Emit(symConst, EValue);
            Next();
            break;
        case symOpen: {
            Next();
            ParseExpression(depth + 1);
            if (S.symbol() != symClose) {
                std::string message(SymbolTable[symClose]);
                message += " erwartet";
                S.fail(static_cast<unsigned char>(S.currentChar()) > ' ' ? S.position() - 1 : S.position(), message);
            }
            Next();
            break;
        }
        case symPower:
            break;
        default:
            if (!IsFunction(S.symbol())) {
                S.fail(S.mark(), "hier unerwartet");
                return;
            }
            {
                TSymbol function = S.symbol();
                Next();
                if (S.symbol() == symOpen) {
                    ParseFactor(depth + 1, true);
                } else {
                    std::string message(SymbolTable[symOpen]);
                    message += " erwartet";
                    S.fail(S.mark(), message);
                }
                Emit(function);
            }
            break;
        }
        if (!afterFunction && S.symbol() == symPower) {
            if (S.previousSymbol() == symConst || S.previousSymbol() == symVar || S.previousSymbol() == symPi || S.previousSymbol() == symE ||
                S.previousSymbol() == symClose) {
                Next();
                ParseFactor(depth + 1, false);
                Emit(symPower);
            } else {
                S.fail(S.position() - 1, "hier unerwartet");
            }
        }
    }
};

}  // namespace

std::string QuotedFormula(std::string_view text, std::int64_t position) {
    if (text.size() <= MaxQuotedFormula) return std::string(text);
    auto continuation = [&](std::size_t i) { return i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80; };
    // The error position a little left of the middle, as the eye reads on from it.
    const std::size_t at = static_cast<std::size_t>(std::clamp<std::int64_t>(position - 1, 0, static_cast<std::int64_t>(text.size())));
    std::size_t begin = at > MaxQuotedFormula / 2 ? at - MaxQuotedFormula / 2 : 0;
    std::size_t end = std::min(text.size(), begin + MaxQuotedFormula);
    begin = end - MaxQuotedFormula;
    while (continuation(begin)) ++begin;
    while (continuation(end)) --end;
    std::string quoted;
    if (begin > 0) quoted += "\u2026";
    quoted += text.substr(begin, end - begin);
    if (end < text.size()) quoted += "\u2026";
    return quoted;
}

std::string CompileDiagnosticText(std::string_view text, const CompileDiagnostic& diagnostic) {
    std::string out = "Fehler in ";
    out += QuotedFormula(text, diagnostic.position);
    out += " position:";
    out += std::to_string(diagnostic.position);
    out += diagnostic.message;
    return out;
}

std::optional<CompileDiagnostic> CompileFormula(EngineContext& engine, std::string_view text, TVarTable& varTable, TCode& code) {
    bool tableCreatedHere = false;
    if (!varTable) {
        varTable = NewVarTable();
        tableCreatedHere = true;
    }
    FreeCode(code);
    const std::size_t length = text.ends_with(';') ? text.size() - 1 : text.size();
    if (length > MaxFormulaLength) {
        // Not read at all: the message comes at once, whatever the text holds.
        engine.ValidResult = false;
        if (tableCreatedHere) FreeVarTable(varTable);
        return CompileDiagnostic{static_cast<std::int64_t>(MaxFormulaLength) + 1,
                                 "Ausdruck zu lang (h\u00f6chstens " + std::to_string(MaxFormulaLength) + " Zeichen)"};
    }
    Scanner scanner(text);
    CodeBuilder built;
    Parser(scanner, varTable, built, engine.OnlyKnownVars).Run();
    const auto& diagnostic = scanner.diagnostic();
    engine.ValidResult = !diagnostic;
    if (!diagnostic)
        code = built.finish();
    else if (tableCreatedHere)
        FreeVarTable(varTable);
    return diagnostic;
}

void ShowCompileDiagnostic(const EngineContext& engine, std::string_view text, const CompileDiagnostic& diagnostic) {
    if (Prompter* prompter = engine.prompter())
        prompter->showMessage(CompileErrorCaption, CompileDiagnosticText(text, diagnostic));
}

void CompileExpression(EngineContext& engine, std::string_view text, TVarTable& varTable, TCode& code) {
    if (const auto diagnostic = CompileFormula(engine, text, varTable, code))
        ShowCompileDiagnostic(engine, text, *diagnostic);
}

}  // namespace fg
