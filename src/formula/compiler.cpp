#include "formula/compiler.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "formula/matherror.h"
#include "platform/ascii.h"
#include "platform/prompter.h"

namespace fg {

bool OnlyKnownVars = false;

namespace {

constexpr double PiValue = 3.141592654;
constexpr double EValue = 2.718281829;

constexpr bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }
constexpr bool IsCapital(char ch) { return ch >= 'A' && ch <= 'Z'; }

// The decimal exponent of the leading digit of mantissa * 10^exponent (the mantissa holds
// at least one non-zero digit). Only its sign matters: it tells an overflow from an underflow.
std::int64_t DecimalMagnitude(std::string_view mantissa, std::int64_t exponent) {
    std::size_t dot = mantissa.find('.');
    if (dot == std::string_view::npos) dot = mantissa.size();
    std::size_t first = mantissa.find_first_of("123456789");
    std::int64_t lead = first < dot ? static_cast<std::int64_t>(dot - first) - 1
                                    : -static_cast<std::int64_t>(first - dot);
    return lead + exponent;
}

// One compilation. Positions are 1-based byte indices into the text; the formula language is
// ASCII, and any other byte is an unknown symbol whose error comes before every later position.
class Compiler {
public:
    Compiler(std::string_view text, TVarTable& varTable, CodeBuilder& code)
        : Text(text), VarTable(varTable), Code(code) {}

    bool Run() {
        GetToken();
        ParseExpression(1);
        if (Sym != symSemicolon) CompileError(Mark, "\";\" erwartet");
        return !ErrorSeen;
    }

private:
    std::string_view Text;
    TVarTable& VarTable;
    CodeBuilder& Code;

    std::int64_t Pos = 0;
    char CurChar = ' ';
    bool AtEnd = false;
    std::int64_t Mark = 0;
    std::string TokenText;
    TSymbol Sym = symErr;
    TSymbol PrevSym = symErr;
    // The typed word CONST reads this as it stands: 0 before any number or name was read.
    double NumValue = 0.0;
    bool ErrorSeen = false;

    char RawAt(std::int64_t pos) const {
        return pos >= 1 && pos <= static_cast<std::int64_t>(Text.size()) ? Text[pos - 1] : '\0';
    }

    void NextChar() {
        CurChar = ' ';
        ++Pos;
        AtEnd = Pos > static_cast<std::int64_t>(Text.size());
        if (!AtEnd) {
            CurChar = Text[Pos - 1];
            CurChar = AsciiUpper(CurChar);
        }
    }

    void CompileError(std::int64_t pos, std::string_view message) {
        if (!ErrorSeen) {
            if (Prompter* prompter = CurrentPrompter()) {
                std::string text = "Fehler in ";
                text += Text;
                text += " position:";
                text += std::to_string(pos);
                text += message;
                prompter->showMessage("*** Fehler in CompileExpression:", text);
            }
        }
        ErrorSeen = true;
        Sym = symErr;
    }

    void ScanNumber() {
        std::int64_t i = Pos;
        bool dotSeen = false;
        while (IsDigit(RawAt(i)) || (RawAt(i) == '.' && !dotSeen)) {
            if (RawAt(i) == '.') dotSeen = true;
            ++i;
        }
        std::string_view mantissa = Text.substr(static_cast<std::size_t>(Pos - 1),
                                                static_cast<std::size_t>(i - Pos));
        std::string_view exponentDigits;
        bool negativeExponent = false;
        std::int64_t p = 0;
        if (RawAt(i) == 'E' || RawAt(i) == 'e') {
            p = i + 1;
            if (RawAt(p) == '+' || RawAt(p) == '-') {
                negativeExponent = RawAt(p) == '-';
                ++p;
            }
            i = p;
            if (!IsDigit(RawAt(p))) {
                CompileError(p, "unvollstaendiger Ausdruck");
            } else {
                if (IsDigit(RawAt(p + 1))) {
                    int firstTwo = (RawAt(p) - '0') * 10 + (RawAt(p + 1) - '0');
                    if (firstTwo >= 37) CompileError(p, "ausserhalb des double-Bereichs");
                }
                while (IsDigit(RawAt(i))) ++i;
                exponentDigits = Text.substr(static_cast<std::size_t>(p - 1),
                                             static_cast<std::size_t>(i - p));
            }
        }
        NumValue = NumberValue(mantissa, negativeExponent, exponentDigits, p == 0 ? Pos : p);
        Pos = i - 1;
    }

    // The decimal text rounded to the nearest extended value, which is then stored as a double
    // (two roundings: a text just past the middle between two doubles goes to the even one).
    // A value beyond the double range is a compile error at the exponent (or at the number when
    // it has none); one below the smallest subnormal becomes 0, as the store makes it.
    double NumberValue(std::string_view mantissa, bool negativeExponent,
                       std::string_view exponentDigits, std::int64_t errorPos) {
        if (mantissa.find_first_of("123456789") == std::string_view::npos) return 0.0;
        std::string number;
        if (mantissa.front() == '.') number += '0';
        number += mantissa;
        if (number.back() == '.') number.pop_back();
        std::int64_t exponent = 0;
        if (!exponentDigits.empty()) {
            number += negativeExponent ? "e-" : "e";
            number += exponentDigits;
            for (char ch : exponentDigits)
                exponent = std::min<std::int64_t>(exponent * 10 + (ch - '0'), 1'000'000'000);
            if (negativeExponent) exponent = -exponent;
        }
        long double extended = 0.0L;
        auto result = std::from_chars(number.data(), number.data() + number.size(), extended);
        const bool overflow = result.ec == std::errc::result_out_of_range
                                  ? DecimalMagnitude(mantissa, exponent) > 0
                                  : std::isinf(static_cast<double>(extended));
        if (overflow) {
            CompileError(errorPos, "ausserhalb des double-Bereichs");
            return 0.0;
        }
        if (result.ec == std::errc::result_out_of_range) return 0.0;
        return static_cast<double>(extended);
    }

    void LookupSymbol() {
        Sym = symErr;
        for (int code = 1; code < SymbolCount; ++code) {
            if (SymbolTable[code] == TokenText) {
                Sym = static_cast<TSymbol>(code);
                return;
            }
        }
    }

    void GetToken() {
        Mark = Pos;
        PrevSym = Sym;
        TokenText.clear();
        while (CurChar == ' ' && !AtEnd) NextChar();
        if (IsDigit(CurChar) || CurChar == '.') {
            ScanNumber();
            TokenText = "CONST";
            NextChar();
        } else if (!IsCapital(CurChar)) {
            TokenText = CurChar;
            NextChar();
        } else {
            do {
                TokenText += CurChar;
                NextChar();
            } while (IsCapital(CurChar) || IsDigit(CurChar));
        }
        LookupSymbol();
        if (Sym == symErr) {
            if (IsCapital(TokenText.front()))
                Sym = symVar;
            else if (TokenText != " ")
                CompileError(Mark, "unbekanntes Symbol");
        }
        if (Sym == symVar) {
            if (PrevSym == symVar) {
                if (!AtEnd) CompileError(Mark, "Operator erwartet");
                return;
            }
            int index = FindVar(VarTable, TokenText);
            if (index == 0) {
                if (OnlyKnownVars) {
                    CompileError(Mark, "unbekanntes Symbol");
                } else {
                    index = AddVar(VarTable, TokenText);
                    if (index == -1) CompileError(Mark, "Zu viel Variable im Ausdruck");
                }
            }
            NumValue = index;
        }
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
    // way up (which catches long left-grouped sums). Either check fails only when the finished
    // tree would be deeper than the limit.
    bool TooDeep(std::int64_t deepest, std::int64_t pos) {
        if (deepest <= MaxExpressionDepth) return false;
        CompileError(pos, "Ausdruck zu tief verschachtelt");
        return true;
    }

    int ParseExpression(int depth) {
        TSymbol sign = symErr;
        if (Sym == symPlus || Sym == symMinus) {
            sign = Sym;
            GetToken();
        }
        int height = 0;
        if (sign == symMinus) {
            height = ParseTerm(depth + 1) + 1;
            Emit(symNeg);
        } else {
            height = ParseTerm(depth);
        }
        while (Sym == symPlus || Sym == symMinus) {
            TSymbol op = Sym;
            if (TooDeep(std::int64_t{depth} + height, Mark)) break;
            GetToken();
            int right = ParseTerm(depth + 1);
            Emit(op);
            height = 1 + std::max(height, right);
        }
        return height;
    }

    int ParseTerm(int depth) {
        int height = ParseFactor(depth, false);
        if (IsMultiplicative(Sym)) {
            TSymbol op = Sym;
            std::int64_t opMark = Mark;
            GetToken();
            int right = ParseTerm(depth + 1);
            Emit(op);
            height = 1 + std::max(height, right);
            TooDeep(std::int64_t{depth} + height - 1, opMark);
        }
        return height;
    }

    int ParseFactor(int depth, bool afterFunction) {
        if (Sym != symErr && TooDeep(depth, Mark)) return 0;
        int height = 0;
        switch (Sym) {
        case symErr:
            CompileError(AtEnd ? Pos - 1 : Pos, "unvollstaendiger Ausdruck");
            return 0;
        case symConst:
        case symVar:
            Emit(Sym, NumValue);
            GetToken();
            height = 1;
            break;
        case symPi:
            Emit(symConst, PiValue);
            GetToken();
            height = 1;
            break;
        case symE:
            Emit(symConst, EValue);
            GetToken();
            height = 1;
            break;
        case symOpen: {
            GetToken();
            height = ParseExpression(depth + 1) + 1;
            if (Sym != symClose) {
                std::string message(SymbolTable[symClose]);
                message += " erwartet";
                CompileError(static_cast<unsigned char>(CurChar) > ' ' ? Pos - 1 : Pos, message);
            }
            GetToken();
            break;
        }
        case symPower:
            break;
        default:
            if (!IsFunction(Sym)) {
                CompileError(Mark, "hier unerwartet");
                return 0;
            }
            {
                TSymbol function = Sym;
                GetToken();
                if (Sym == symOpen) {
                    height = ParseFactor(depth + 1, true) + 1;
                } else {
                    std::string message(SymbolTable[symOpen]);
                    message += " erwartet";
                    CompileError(Mark, message);
                }
                Emit(function);
            }
            break;
        }
        if (!afterFunction && Sym == symPower) {
            if (PrevSym == symConst || PrevSym == symVar || PrevSym == symPi || PrevSym == symE ||
                PrevSym == symClose) {
                std::int64_t powerMark = Mark;
                GetToken();
                int exponent = ParseFactor(depth + 1, false);
                Emit(symPower);
                height = 1 + std::max(height, exponent);
                TooDeep(std::int64_t{depth} + height - 1, powerMark);
            } else {
                CompileError(Pos - 1, "hier unerwartet");
            }
        }
        return height;
    }
};

}  // namespace

void CompileExpression(std::string_view text, TVarTable& varTable, TCode& code) {
    bool tableCreatedHere = false;
    if (!varTable) {
        varTable = NewVarTable();
        tableCreatedHere = true;
    }
    FreeCode(code);
    CodeBuilder built;
    Compiler compiler(text, varTable, built);
    bool ok = compiler.Run();
    ValidResult = ok;
    if (ok)
        code = built.finish();
    else if (tableCreatedHere)
        FreeVarTable(varTable);
}

}  // namespace fg
