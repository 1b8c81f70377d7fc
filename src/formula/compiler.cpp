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

    // Every later walk over the code recurses over its tree, so the tree's depth is bounded
    // here. `depth` is the level at which the subtree being parsed has its root (1 for the whole
    // formula; every operator, sign, function and pair of brackets adds a level above its
    // operands), and each parse step returns the height of the subtree it emitted. The limit
    // is checked on the way down (which also bounds the recursion of this parser) and on the
    // way up (which catches long left-grouped sums and products). Either check fails only when
    // the finished tree would be deeper than the limit.
    bool TooDeep(std::int64_t deepest, std::int64_t pos) {
        if (deepest <= MaxExpressionDepth) return false;
        S.fail(pos, "Ausdruck zu tief verschachtelt");
        return true;
    }

    int ParseExpression(int depth) {
        TSymbol sign = symErr;
        if (S.symbol() == symPlus || S.symbol() == symMinus) {
            sign = S.symbol();
            Next();
        }
        int height = 0;
        if (sign == symMinus) {
            height = ParseTerm(depth + 1) + 1;
            Emit(symNeg);
        } else {
            height = ParseTerm(depth);
        }
        while (S.symbol() == symPlus || S.symbol() == symMinus) {
            TSymbol op = S.symbol();
            if (TooDeep(std::int64_t{depth} + height, S.mark())) break;
            Next();
            int right = ParseTerm(depth + 1);
            Emit(op);
            height = 1 + std::max(height, right);
        }
        return height;
    }

    // * / DIV MOD GGT KGV group from the left, as + and - do: 8/4/2 is (8/4)/2 and
    // 1/2*X^2 is (1/2)*X^2, as a school book and a pocket calculator read them.
    int ParseTerm(int depth) {
        int height = ParseFactor(depth, false);
        while (IsMultiplicative(S.symbol())) {
            TSymbol op = S.symbol();
            if (TooDeep(std::int64_t{depth} + height, S.mark())) break;
            Next();
            int right = ParseFactor(depth + 1, false);
            Emit(op);
            height = 1 + std::max(height, right);
        }
        return height;
    }

    int ParseFactor(int depth, bool afterFunction) {
        if (S.symbol() != symErr && TooDeep(depth, S.mark())) return 0;
        int height = 0;
        switch (S.symbol()) {
        case symErr:
            S.fail(S.atEnd() ? S.position() - 1 : S.position(), "unvollstaendiger Ausdruck");
            return 0;
        case symConst:
        case symVar:
            Emit(S.symbol(), S.operand());
            Next();
            height = 1;
            break;
        case symPi:
            Emit(symConst, PiValue);
            Next();
            height = 1;
            break;
        case symE:
            Emit(symConst, EValue);
            Next();
            height = 1;
            break;
        case symOpen: {
            Next();
            height = ParseExpression(depth + 1) + 1;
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
                return 0;
            }
            {
                TSymbol function = S.symbol();
                Next();
                if (S.symbol() == symOpen) {
                    height = ParseFactor(depth + 1, true) + 1;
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
                std::int64_t powerMark = S.mark();
                Next();
                int exponent = ParseFactor(depth + 1, false);
                Emit(symPower);
                height = 1 + std::max(height, exponent);
                TooDeep(std::int64_t{depth} + height - 1, powerMark);
            } else {
                S.fail(S.position() - 1, "hier unerwartet");
            }
        }
        return height;
    }
};

}  // namespace

std::string CompileDiagnosticText(std::string_view text, const CompileDiagnostic& diagnostic) {
    std::string out = "Fehler in ";
    out += text;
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
