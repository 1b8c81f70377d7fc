#pragma once
// The simplifier's rewrites that fold no number: they only move signs and numbers and merge
// equal operands, so they need no evaluator. Each works at one node whose operands are simplified.
#include "derive/exprtree.h"

namespace fg::rearrange {

inline bool Is(const ExprNode* n, TSymbol s) { return n && n->Symbol == s; }
inline bool IsNumber(const ExprNode* n, double c) { return IsNumberNode(n) && n->Value == c; }
inline bool IsProductLike(const ExprNode* n) { return Is(n, symTimes) || Is(n, symSlash) || Is(n, symDiv); }
inline bool IsQuotientLike(TSymbol s) { return s == symSlash || s == symDiv; }

// Signs in products and quotients: (-a)*(-b) is a*b, p*(-1) is -p.
void SignRules(ExprNode* n);

// Moves the numbers of a sum of sums or a product of products next to each other, so that
// simplifying the operands again folds them. True when the step's condition held, whether
// or not anything moved.
bool GroupNumbers(ExprNode* n);

// Power merge and equal operands, after the grouping.
void MergeRules(ExprNode* n);

// A product whose second factor is a product or a quotient becomes a chain that leans left,
// a*(b*c) -> (a*b)*c and a*(b/c) -> (a*b)/c, the shape the formula language reads a*b*c and
// a*b/c as, so that it prints without brackets. True when it did; the new left operand
// (a*b) is then not yet simplified.
bool LeanLeft(ExprNode* n);

}  // namespace fg::rearrange
