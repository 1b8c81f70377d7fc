// The formula printer: code back into formula text, with only the brackets that the compiler
// needs to read the text as the same tree.
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "derive/printer.h"
#include "derive/exprtree.h"
#include "platform/floatchars.h"

namespace fg {

std::string FormulaNumberText(double value) {
    if (value == 0) return "0";  // -0 as well: a bare "-0" would not read back
    if (!std::isfinite(value)) return value > 0 ? "INF" : value < 0 ? "-INF" : "NAN";  // never compiled
    std::array<char, 512> buf{};
    char* const begin = buf.data();
    char* const end = buf.data() + buf.size();
    std::string text;

    // First the value rounded to 18 significant digits.
    auto sci = FloatToChars(begin, end, value, std::chars_format::scientific, 17);
    std::string_view s(begin, static_cast<std::size_t>(sci.ptr - begin));
    const std::size_t ePos = s.find('e');
    const int exponent = std::atoi(std::string(s.substr(ePos + 1)).c_str());
    if (exponent < 7) {
        // 18 significant digits reach past the 10th decimal: rounding to 10 decimals decides,
        // and done on the exact value it gives what rounding those 18 digits would give.
        auto fixed = FloatToChars(begin, end, value, std::chars_format::fixed, 10);
        text.assign(begin, fixed.ptr);
    } else {
        // At most 18 significant digits; further integer digits are zeros.
        std::string digits;
        for (char ch : s.substr(0, ePos))
            if (ch >= '0' && ch <= '9') digits += ch;
        const std::size_t intDigits = static_cast<std::size_t>(exponent) + 1;
        if (value < 0) text += '-';
        if (digits.size() <= intDigits) {
            text += digits;
            text.append(intDigits - digits.size(), '0');
        } else {
            text += digits.substr(0, intDigits);
            text += '.';
            text += digits.substr(intDigits);
        }
    }
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    return text;
}

namespace {

// Brackets so that the text reads back as the same tree. * / DIV MOD GGT KGV group from the
// left like + and -, and bind more weakly than ^: (a/b)*c prints as a/b*c, while a*(b/c) and
// a/(b*c) keep their brackets, since a*b/c and a/b*c would read as other trees. + stays
// without brackets on either side, as a sum of sums has the same value however it is grouped.
bool EncloseLeft(TSymbol op, TSymbol left) {
    if (!IsBinary(left)) return false;
    if (IsAdditive(op)) return false;
    if (IsMultiplicative(op)) return IsAdditive(left);
    return true;  // ^
}

bool EncloseRight(TSymbol op, TSymbol right) {
    if (!IsBinary(right)) return false;
    if (op == symPlus) return false;
    if (op == symMinus) return IsAdditive(right);
    if (IsMultiplicative(op)) return IsAdditive(right) || IsMultiplicative(right);
    return true;  // ^
}

std::string_view OperatorText(TSymbol op) {
    switch (op) {
    case symDiv: return " DIV ";
    case symMod: return " MOD ";
    case symGgt: return " GGT ";
    case symKgv: return " KGV ";
    default: return SymbolTable[op];
    }
}

class Printer {
public:
    Printer(const TVarTable& vars, std::string& out) : vars_(vars), out_(out) {}

    void Print(const ExprNode* root) {
        if (root) Later({Node(root)});
        while (!todo_.empty()) {
            const Piece piece = todo_.back();
            todo_.pop_back();
            if (piece.node) Expand(piece.node);
            else out_ += piece.text;
        }
    }

private:
    // Either a subtree still to be printed or a text to append as it is.
    struct Piece {
        const ExprNode* node = nullptr;
        std::string_view text;
    };
    static Piece Node(const ExprNode* n) { return {n, {}}; }
    static Piece Text(std::string_view t) { return {nullptr, t}; }

    // Queues pieces to be appended in the given order.
    void Later(std::initializer_list<Piece> pieces) {
        for (auto it = pieces.end(); it != pieces.begin();) todo_.push_back(*--it);
    }

    void Expand(const ExprNode* n) {
        const TSymbol s = n->Symbol;
        if (s == symConst) {
            if (n->Value < 0) out_ += '(';
            out_ += FormulaNumberText(n->Value);
            if (n->Value < 0) out_ += ')';
        } else if (s == symVar) {
            out_ += VarName(n->VarIndex);
        } else if (s == symNeg) {
            if (IsBinary(n->Right->Symbol)) Later({Text("(-("), Node(n->Right), Text("))")});
            else Later({Text("(-"), Node(n->Right), Text(")")});
        } else if (IsBinary(s)) {
            const bool left = EncloseLeft(s, n->Left->Symbol);
            const bool right = EncloseRight(s, n->Right->Symbol);
            Later({Text(left ? "(" : ""), Node(n->Left), Text(left ? ")" : ""), Text(OperatorText(s)),
                   Text(right ? "(" : ""), Node(n->Right), Text(right ? ")" : "")});
        } else if (IsFunction(s)) {
            out_ += SymbolTable[s];
            Later({Text("("), Node(n->Right), Text(")")});
        }
    }

    std::string_view VarName(std::int32_t index) const {
        if (index >= 1 && index <= VarCount(vars_)) return (*vars_)[static_cast<std::size_t>(index)].Name;
        return SymbolTable[symVar];  // only hand-made code names a variable the table lacks
    }

    const TVarTable& vars_;
    std::string& out_;
    std::vector<Piece> todo_;
};

}  // namespace

std::optional<std::string> CodeToText(const TCode& code, const TVarTable& vars) {
    if (!code) return std::nullopt;
    std::string text;
    ExprTree tree;
    if (BuildTree(code, tree)) Printer(vars, text).Print(tree.root);
    return text;
}

}  // namespace fg
