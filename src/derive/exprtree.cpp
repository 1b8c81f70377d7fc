/*
 * Builds a node tree from a postfix code list, copies and compares subtrees, and writes a tree
 * back as postfix cells, each walk using an explicit stack instead of recursion. Every node is
 * made by ExprTree::New, which throws TreeTooLarge at the node limit and, once watchProgress was
 * called, counts each node as an engine checkpoint. Nodes live in a deque, so pointers to earlier
 * nodes stay valid while more are added, and the links between nodes rely on that.
 */
#include "derive/exprtree.h"

#include <utility>
#include <vector>

namespace fg {

ExprNode* ExprTree::New(TSymbol symbol, ExprNode* left, ExprNode* right) {
    // The limit is checked before the checkpoint and before allocating: with a limit of 1'000'000
    // the node after the millionth throws, and nothing is added.
    if (nodes_.size() >= limit_) throw TreeTooLarge{};
    if (engine_) engine_->checkpoint();
    ExprNode& n = nodes_.emplace_back();
    n.Symbol = symbol;
    n.Left = left;
    n.Right = right;
    return &n;
}

ExprNode* ExprTree::NewNumber(double value) {
    ExprNode* n = New(symConst);
    n->Value = value;
    return n;
}

ExprNode* ExprTree::NewVar(std::int32_t index) {
    ExprNode* n = New(symVar);
    n->VarIndex = index;
    return n;
}

// The source may belong to another tree; every copied node counts against this tree's limit, so a
// large Copy can throw TreeTooLarge halfway, leaving the nodes made so far unused.
ExprNode* ExprTree::Copy(const ExprNode* source) {
    if (!source) return nullptr;
    // Each pending entry says where the copy of a source node has to be linked.
    struct Pending {
        const ExprNode* from;
        ExprNode** to;
    };
    ExprNode* result = nullptr;
    std::vector<Pending> todo{{source, &result}};
    while (!todo.empty()) {
        Pending p = todo.back();
        todo.pop_back();
        // Value and VarIndex are copied whatever the symbol; Stable is not, so a fresh copy is
        // always unstable.
        ExprNode* n = New(p.from->Symbol);
        n->Value = p.from->Value;
        n->VarIndex = p.from->VarIndex;
        *p.to = n;
        if (p.from->Right) todo.push_back({p.from->Right, &n->Right});
        if (p.from->Left) todo.push_back({p.from->Left, &n->Left});
    }
    return result;
}

// Operands wait on a stack; for a two-operand cell the top of the stack is its right operand.
// Example: cells A B - push A, push B, then the minus pops B as Right and A as Left, giving A-B.
bool BuildTree(const TCode& code, ExprTree& tree) {
    tree.root = nullptr;
    if (!code) return false;
    std::vector<ExprNode*> operands;
    for (const TCodeCell* c = code.first(); c; c = c->Next) {
        const int arity = Arity(c->Symbol);
        // An operator without enough operands ends the build with no root; nodes made up to here
        // stay in the tree unused.
        if (operands.size() < static_cast<std::size_t>(arity)) return false;
        ExprNode* n = tree.New(c->Symbol);
        if (c->Symbol == symConst) n->Value = c->Value;
        if (c->Symbol == symVar) n->VarIndex = c->VarIndex;
        if (arity >= 1) {
            n->Right = operands.back();
            operands.pop_back();
        }
        if (arity == 2) {
            n->Left = operands.back();
            operands.pop_back();
        }
        operands.push_back(n);
    }
    // Operands left over, for example the cells A B with no operator, do not form one expression.
    if (operands.size() > 1) return false;
    tree.root = operands.empty() ? nullptr : operands.front();
    return true;
}

TCode TreeToCode(const ExprNode* root) {
    CodeBuilder code;
    // A node is written after both of its operands: the first visit puts the operands on the
    // stack above the node, the second visit writes the cell.
    std::vector<std::pair<const ExprNode*, bool>> todo;
    if (root) todo.emplace_back(root, false);
    while (!todo.empty()) {
        auto [n, operandsDone] = todo.back();
        todo.pop_back();
        if (!operandsDone) {
            todo.emplace_back(n, true);
            if (n->Right) todo.emplace_back(n->Right, false);
            if (n->Left) todo.emplace_back(n->Left, false);
            continue;
        }
        // Only CONST and VAR cells carry data; every other node is written as its bare symbol.
        if (n->Symbol == symConst)
            code.appendConst(n->Value);
        else if (n->Symbol == symVar)
            code.appendVar(n->VarIndex);
        else
            code.appendOperation(n->Symbol);
    }
    return code.finish();
}

// Pairs are compared from a stack; a pair of two nulls stands for matching missing operands, while
// one null fails. Because of plain equality a CONST holding NaN never equals anything, even
// itself.
bool SameSubexpr(const ExprNode* a, const ExprNode* b) {
    if (!a || !b) return false;
    std::vector<std::pair<const ExprNode*, const ExprNode*>> todo{{a, b}};
    while (!todo.empty()) {
        auto [x, y] = todo.back();
        todo.pop_back();
        if (!x || !y) {
            if (x != y) return false;
            continue;
        }
        if (x->Symbol != y->Symbol) return false;
        if (x->Symbol == symConst && !(x->Value == y->Value)) return false;
        if (x->Symbol == symVar && x->VarIndex != y->VarIndex) return false;
        todo.emplace_back(x->Left, y->Left);
        todo.emplace_back(x->Right, y->Right);
    }
    return true;
}

}  // namespace fg
