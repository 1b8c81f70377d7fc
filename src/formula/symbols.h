/*
 * Gives one numbering to the compiler's token kinds and the operation codes of compiled code, with
 * a parallel table of their written forms and range tests for the parser. The tests compare codes
 * by their order, so the order of the enum is part of its meaning, and SymbolTable must follow it
 * entry for entry.
 */
#pragma once
// Symbol codes: token kinds of the compiler and operation codes of compiled code alike.
#include <array>
#include <cstdint>
#include <string_view>

namespace fg {

using TSymbol = std::uint8_t;

// Codes from symSqr to symFak are the one-argument functions, and codes from symPlus to symPower
// are the binary operators. A code inserted inside either run widens the matching test below.
enum Symbol : TSymbol {
    symErr = 0,
    symSemicolon = 1,
    symConst = 2,
    symVar = 3,
    symPi = 4,
    symE = 5,
    symOpen = 6,
    symClose = 7,
    symNeg = 8,
    symPlus = 9,
    symMinus = 10,
    symTimes = 11,
    symSlash = 12,
    symDiv = 13,
    symMod = 14,
    symGgt = 15,
    symKgv = 16,
    symPower = 17,
    symSqr = 18,
    symSqrt = 19,
    symExp = 20,
    symLn = 21,
    symLg = 22,
    symLd = 23,
    symSin = 24,
    symCos = 25,
    symTan = 26,
    symCot = 27,
    symArcsin = 28,
    symArccos = 29,
    symArctan = 30,
    symArccot = 31,
    symSinh = 32,
    symCosh = 33,
    symTanh = 34,
    symCoth = 35,
    symArsinh = 36,
    symArcosh = 37,
    symArtanh = 38,
    symArcoth = 39,
    symInt = 40,
    symSign = 41,
    symAbs = 42,
    symDeg = 43,
    symRad = 44,
    symRez = 45,
    symFak = 46,
    symEndMark = 47,
};

// One past symEndMark, so that SymbolTable has an entry for every code, the end mark included.
inline constexpr int SymbolCount = 48;

// Written forms, indexed by symbol code.
inline constexpr std::array<std::string_view, SymbolCount> SymbolTable = {
    "ERR",    ";",      "CONST",  "VAR",    "PI",     "E",      "(",      ")",
    "NEG",    "+",      "-",      "*",      "/",      "DIV",    "MOD",    "GGT",
    "KGV",    "^",      "SQR",    "SQRT",   "EXP",    "LN",     "LG",     "LD",
    "SIN",    "COS",    "TAN",    "COT",    "ARCSIN", "ARCCOS", "ARCTAN", "ARCCOT",
    "SINH",   "COSH",   "TANH",   "COTH",   "ARSINH", "ARCOSH", "ARTANH", "ARCOTH",
    "INT",    "SIGN",   "ABS",    "DEG",    "RAD",    "REZ",    "FAK",    "@end@",
};

constexpr bool IsAdditive(TSymbol s) { return s == symPlus || s == symMinus; }
// This range spans symTimes through symKgv: *, /, DIV, MOD, GGT and KGV.
constexpr bool IsMultiplicative(TSymbol s) { return s >= symTimes && s <= symKgv; }
constexpr bool IsBinary(TSymbol s) { return s >= symPlus && s <= symPower; }
constexpr bool IsFunction(TSymbol s) { return s >= symSqr && s <= symFak; }
constexpr bool IsOperand(TSymbol s) { return s == symConst || s == symVar; }

}  // namespace fg
