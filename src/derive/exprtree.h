#pragma once
// The tree view of a code list. Postfix code read backwards is a prefix tree; differentiation,
// simplification and printing all need that tree. Instead of reversing the list in place and
// rewriting its cells, the walks work on a separate tree built from the list and write the
// result back as postfix cells. So a list that somebody else may evaluate (a repaint during an
// error question) is never seen reversed or half rewritten, and no walk recurses: formulas and
// derivatives of any depth are handled with explicit stacks.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>

#include "formula/code.h"
#include "formula/enginecontext.h"
#include "formula/symbols.h"

namespace fg {

// One node: an operand, or an operation over its operands. `Left` is the first operand of a
// two-operand node (the dividend, the base); `Right` is the second one, or the only operand of
// NEG and the functions.
struct ExprNode {
    TSymbol Symbol = symErr;
    double Value = 0.0;         // CONST only
    std::int32_t VarIndex = 0;  // VAR only
    ExprNode* Left = nullptr;
    ExprNode* Right = nullptr;
    // Set by the simplifier when a pass over this subtree changed nothing: another pass would
    // change nothing either, so it is skipped. Cleared whenever the subtree changes.
    bool Stable = false;
};

// Number of operands a symbol takes in code. Symbols that never stand in compiled code are
// taken as leaves, so a hand-made list with such a cell still forms a tree.
constexpr int Arity(TSymbol s) {
    if (s == symNeg || IsFunction(s)) return 1;
    if (IsBinary(s)) return 2;
    return 0;
}

constexpr bool IsNumberNode(const ExprNode* n) { return n && n->Symbol == symConst; }

// Thrown by ExprTree::New once the tree holds its node limit.
struct TreeTooLarge {};

// Owns all nodes of one tree; nodes are freed together when the tree goes. A node that drops
// out of the tree during a rewrite just stays unused until then.
class ExprTree {
public:
    explicit ExprTree(std::size_t nodeLimit = std::numeric_limits<std::size_t>::max())
        : limit_(nodeLimit) {}
    ExprTree(const ExprTree&) = delete;
    ExprTree& operator=(const ExprTree&) = delete;

    ExprNode* New(TSymbol symbol, ExprNode* left = nullptr, ExprNode* right = nullptr);
    // Every new node then counts as a step of long work (see EngineContext::checkpoint): the
    // derivative of a large formula can take seconds.
    void watchProgress(EngineContext& engine) { engine_ = &engine; }
    ExprNode* NewNumber(double value);
    ExprNode* NewVar(std::int32_t index);
    // A deep copy of a subtree (of this or another tree) into this tree.
    ExprNode* Copy(const ExprNode* source);

    std::size_t size() const { return nodes_.size(); }

    ExprNode* root = nullptr;

private:
    std::deque<ExprNode> nodes_;
    std::size_t limit_;
    EngineContext* engine_ = nullptr;
};

// Builds the tree of a postfix list. False when the list is nil or is not one well-formed
// expression (an operator without its operands, operands left over); an empty list gives a
// tree without root. The list itself is only read.
bool BuildTree(const TCode& code, ExprTree& tree);

// The postfix cells of a subtree, as a new list (a nil root gives an empty list).
TCode TreeToCode(const ExprNode* root);

// Two subtrees are equal when they have the same shape and symbols, equal CONST values
// (plain floating-point equality: 0 equals -0) and the same VAR indices. Nil is never equal.
bool SameSubexpr(const ExprNode* a, const ExprNode* b);

// Node "n becomes t": n takes t's symbol, value and operands; t itself is left unused.
inline void Become(ExprNode* n, const ExprNode* t) {
    ExprNode* left = t->Left;
    ExprNode* right = t->Right;
    n->Symbol = t->Symbol;
    n->Value = t->Value;
    n->VarIndex = t->VarIndex;
    n->Left = left;
    n->Right = right;
}

inline void MakeNumber(ExprNode* n, double value) {
    n->Symbol = symConst;
    n->Value = value;
    n->Left = n->Right = nullptr;
}

}  // namespace fg
