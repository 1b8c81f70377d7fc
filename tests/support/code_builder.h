#pragma once
// Builds postfix code lists by hand, without the compiler, from a blank-separated text:
//   a number            -> CONST cell with that value ("1E300", "-2.5", "0.5")
//   X                   -> VAR cell with index 1
//   V<n>                -> VAR cell with index n (V0, V11, V-1 for the odd cases)
//   a written form      -> a cell of that symbol ("+", "NEG", "SIN", "DIV", "ERR", ";", "@end@")
//   #<n>                -> a cell with the raw symbol code n (0..255)
// Example: Rpn("2 X * 1 +") is the code of 2*X+1.
#include <charconv>
#include <stdexcept>
#include <string>
#include <string_view>

#include "formula/code.h"
#include "formula/symbols.h"

namespace fg::test {

inline TCodeCell* CellFromToken(std::string_view tok) {
    auto fail = [&] { throw std::invalid_argument("Rpn: bad token '" + std::string(tok) + "'"); };
    if (tok == "X") return NewVarCell(1);
    if (tok.size() > 1 && tok[0] == 'V') {
        int index = 0;
        auto r = std::from_chars(tok.data() + 1, tok.data() + tok.size(), index);
        if (r.ec != std::errc() || r.ptr != tok.data() + tok.size()) fail();
        return NewVarCell(index);
    }
    if (tok.size() > 1 && tok[0] == '#') {
        unsigned code = 0;
        auto r = std::from_chars(tok.data() + 1, tok.data() + tok.size(), code);
        if (r.ec != std::errc() || r.ptr != tok.data() + tok.size() || code > 255) fail();
        return NewCell(static_cast<TSymbol>(code));
    }
    const char c0 = tok[0];
    const bool numeric = (c0 >= '0' && c0 <= '9') || c0 == '.' ||
                         (c0 == '-' && tok.size() > 1 && ((tok[1] >= '0' && tok[1] <= '9') || tok[1] == '.'));
    if (numeric) {
        double v = 0;
        auto r = std::from_chars(tok.data(), tok.data() + tok.size(), v);
        if (r.ec != std::errc() || r.ptr != tok.data() + tok.size()) fail();
        return NewConstCell(v);
    }
    for (int s = 0; s < SymbolCount; ++s)
        if (SymbolTable[static_cast<std::size_t>(s)] == tok) return NewCell(static_cast<TSymbol>(s));
    fail();
    return nullptr;
}

inline TCode Rpn(std::string_view text) {
    CodeBuilder code;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        std::size_t j = i;
        while (j < text.size() && text[j] != ' ') ++j;
        if (j > i) code.append(CellFromToken(text.substr(i, j - i)));
        i = j;
    }
    return code.finish();
}

}  // namespace fg::test
