// The simplifier: one bottom-up pass of a fixed rule chain. The order of the rules is part of
// the result (nothing is repeated until it stops changing), so the printed derivatives depend
// on it; keep the steps in this order.
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

#include "derive/simplify.h"
#include "formula/evaluator.h"
#include "formula/matherror.h"

namespace fg {

namespace {

bool IsNumber(const ExprNode* n, double c) { return IsNumberNode(n) && n->Value == c; }
bool Is(const ExprNode* n, TSymbol s) { return n && n->Symbol == s; }
bool IsProductLike(const ExprNode* n) { return Is(n, symTimes) || Is(n, symSlash) || Is(n, symDiv); }
bool IsQuotientLike(TSymbol s) { return s == symSlash || s == symDiv; }

class Simplifier {
public:
    explicit Simplifier(ExprTree& tree) : tree_(tree), noVars_(NewVarTable()) {}

    bool Run() {
        enum class Stage { Operands, Rules, AfterGrouping };
        struct Step {
            ExprNode* node;
            Stage stage;
            std::uint64_t changesBefore;  // changes_ when the pass over this node began
        };
        std::vector<Step> todo;
        if (tree_.root) todo.push_back({tree_.root, Stage::Operands, 0});
        // The right operand is simplified before the left one: folds report their errors in
        // this order.
        auto simplifyOperands = [&](ExprNode* n) {
            if (n->Left) todo.push_back({n->Left, Stage::Operands, 0});
            if (n->Right) todo.push_back({n->Right, Stage::Operands, 0});
        };
        while (!todo.empty()) {
            const Step step = todo.back();
            ExprNode* n = step.node;
            todo.pop_back();
            switch (step.stage) {
            case Stage::Operands:
                if (Arity(n->Symbol) == 0 || n->Stable) break;
                todo.push_back({n, Stage::Rules, changes_});
                simplifyOperands(n);
                break;
            case Stage::Rules: {
                const Snapshot before(n);
                bool grouped = false;
                if (Arity(n->Symbol) == 1) OneOperandRules(n);
                else if (OperatorRules(n)) grouped = true;
                else MergeRules(n);
                NoteChanges(n, before);
                if (grouped) {
                    // The regrouped numbers fold when both operands are simplified again.
                    todo.push_back({n, Stage::AfterGrouping, step.changesBefore});
                    simplifyOperands(n);
                } else {
                    Finish(n, step.changesBefore);
                }
                break;
            }
            case Stage::AfterGrouping: {
                const Snapshot before(n);
                MergeRules(n);
                NoteChanges(n, before);
                Finish(n, step.changesBefore);
                break;
            }
            }
        }
        return !foldFailed_;
    }

private:
    // What the rules at a node may change: the node, its operands and the numbers below them
    // (rules look two levels deep at most and rewrite nothing deeper).
    class Snapshot {
    public:
        explicit Snapshot(const ExprNode* n) {
            Take(n, 0);
            Take(n->Left, 1);
            Take(n->Right, 2);
            if (n->Left) {
                Take(n->Left->Left, 3);
                Take(n->Left->Right, 4);
            }
            if (n->Right) {
                Take(n->Right->Left, 5);
                Take(n->Right->Right, 6);
            }
        }
        bool operator==(const Snapshot&) const = default;

    private:
        struct Fields {
            const ExprNode* node = nullptr;
            TSymbol symbol = symErr;
            std::uint64_t value = 0;  // the bits, so that 0 and -0 differ
            std::int32_t index = 0;
            const ExprNode* left = nullptr;
            const ExprNode* right = nullptr;
            bool operator==(const Fields&) const = default;
        };
        void Take(const ExprNode* n, int slot) {
            if (!n) return;
            fields_[slot] = {n, n->Symbol, std::bit_cast<std::uint64_t>(n->Value), n->VarIndex, n->Left, n->Right};
        }
        std::array<Fields, 7> fields_{};
    };

    void NoteChanges(ExprNode* n, const Snapshot& before) {
        if (Snapshot(n) == before) return;
        ++changes_;
        // Operands whose contents a rule rewrote are operands of n afterwards; their marks,
        // and n's, may be stale now.
        n->Stable = false;
        if (n->Left) n->Left->Stable = false;
        if (n->Right) n->Right->Stable = false;
    }

    // A pass over n that changed nothing leaves a subtree on which every later pass is a no-op.
    void Finish(ExprNode* n, std::uint64_t changesBefore) {
        if (changes_ == changesBefore) n->Stable = true;
    }

    // The value of the operation of `n` applied to the numbers a (and b), computed by the
    // evaluator itself so that a folded number is exactly what evaluating the formula gives.
    double Fold(const ExprNode* n, const ExprNode* a, const ExprNode* b = nullptr) {
        TCodeCell head, first, second, op;
        first.Symbol = symConst;
        first.Value = a->Value;
        head.Next = &first;
        TCodeCell* tail = &first;
        if (b) {
            second.Symbol = symConst;
            second.Value = b->Value;
            tail->Next = &second;
            tail = &second;
        }
        op.Symbol = n->Symbol;
        tail->Next = &op;
        const double value = EvalCode(&head, noVars_.get());
        if (!ValidResult) foldFailed_ = true;
        return value;
    }

    // NEG and the functions; the operand is already simplified.
    void OneOperandRules(ExprNode* n) {
        ExprNode* u = n->Right;
        if (IsNumberNode(u)) {
            double value = Fold(n, u);
            if (value == 0) value = 0.0;  // never a -0 from a negation or a function
            MakeNumber(n, value);
            return;
        }
        if (n->Symbol != symNeg) return;
        if (Is(u, symNeg)) {
            Become(n, u->Right);
        } else if (IsProductLike(u)) {
            // -(p*2) is p*(-2), -(2/p) is (-2)/p
            ExprNode* c = IsNumberNode(u->Right) ? u->Right : IsNumberNode(u->Left) ? u->Left : nullptr;
            if (c) {
                c->Value = -c->Value;
                Become(n, u);
            }
        }
    }

    // Operators, from the folding of numbers to the grouping of numbers; the operands are
    // already simplified. True when the grouping step's condition held.
    bool OperatorRules(ExprNode* n) {
        NumberRules(n);
        const TSymbol op = n->Symbol;
        ExprNode* l = n->Left;
        ExprNode* r = n->Right;

        // A product with a quotient whose numerator is 1 or -1.
        if (op == symTimes && (Is(r, symSlash) || Is(r, symDiv)) && IsNumberNode(r->Left)) {
            const double c = r->Left->Value;
            if (c == 1) {
                n->Symbol = r->Symbol;
                n->Right = r->Right;
            } else if (c == -1) {
                r->Left = l;
                n->Symbol = symNeg;
                n->Left = nullptr;
                n->Right = r;
            }
        }

        SignRules(n);

        // One after the other: a + (-(-q)) becomes a - (-q) and then a + q.
        if (Is(n, symPlus) && Is(n->Right, symNeg)) {
            n->Symbol = symMinus;
            n->Right = n->Right->Right;
        }
        if (Is(n, symMinus) && Is(n->Right, symNeg)) {
            n->Symbol = symPlus;
            n->Right = n->Right->Right;
        }

        return GroupNumbers(n);
    }

    void NumberRules(ExprNode* n) {
        ExprNode* l = n->Left;
        ExprNode* r = n->Right;
        const TSymbol op = n->Symbol;
        if (IsNumberNode(l) && IsNumberNode(r)) {
            MakeNumber(n, Fold(n, l, r));
        } else if (IsNumberNode(l)) {
            if (l->Value == 0) {
                if (op == symTimes || op == symSlash || op == symDiv || op == symPower) {
                    MakeNumber(n, 0.0);
                } else if (op == symPlus) {
                    Become(n, r);
                } else if (op == symMinus) {
                    n->Symbol = symNeg;
                    n->Left = nullptr;
                }
            } else if (l->Value == 1) {
                if (op == symTimes) Become(n, r);
                else if (op == symPower) MakeNumber(n, 1.0);
            }
        } else if (IsNumberNode(r)) {
            if (r->Value == 0) {
                if (op == symTimes) MakeNumber(n, 0.0);
                else if (op == symPower) MakeNumber(n, 1.0);
                else if (op == symPlus || op == symMinus) Become(n, l);
            } else if (r->Value == 1) {
                if (op == symTimes || op == symSlash || op == symDiv || op == symPower) Become(n, l);
            }
        }
    }

    // Signs in products and quotients.
    void SignRules(ExprNode* n) {
        if (!IsProductLike(n)) return;
        ExprNode* l = n->Left;
        ExprNode* r = n->Right;
        if (Is(r, symNeg)) {
            if (Is(l, symNeg)) {
                n->Left = l->Right;
                n->Right = r->Right;
            } else if (IsNumberNode(l) && l->Value < 0) {
                l->Value = std::fabs(l->Value);
                n->Right = r->Right;
            }
        } else if (IsNumberNode(r) && r->Value < 0 && Is(l, symNeg)) {
            n->Left = l->Right;
            r->Value = std::fabs(r->Value);
        }
        if (IsNumber(n->Right, -1)) {
            n->Symbol = symNeg;
            n->Right = n->Left;
            n->Left = nullptr;
        } else if (Is(n, symTimes) && IsNumber(n->Left, -1)) {
            n->Symbol = symNeg;
            n->Left = nullptr;
        }
    }

    // Moves the numbers of a sum of sums or a product of products next to each other, so that
    // simplifying the operands again folds them. True when the step's condition held, whether
    // or not anything moved.
    bool GroupNumbers(ExprNode* n) {
        const TSymbol op = n->Symbol;
        ExprNode* l = n->Left;
        ExprNode* r = n->Right;
        auto groups = [op](const ExprNode* operand) {
            return (op == symTimes && IsProductLike(operand)) ||
                   (op == symPlus && (Is(operand, symPlus) || Is(operand, symMinus)));
        };
        // The operator that keeps its place when a number moves into the group: / and DIV under
        // a product, - under a sum.
        auto isInverse = [op](TSymbol s) {
            return (op == symTimes && IsQuotientLike(s)) || (op == symPlus && s == symMinus);
        };

        if (groups(r) && IsNumberNode(l)) {
            ExprNode* c = l;
            ExprNode* r1 = r->Left;
            ExprNode* r2 = r->Right;
            const TSymbol rop = r->Symbol;
            if (rop == op) {
                if (IsNumberNode(r1)) {  // c op (c1 op r2) -> r2 op (c1 op c)
                    r->Left = r1;
                    r->Right = c;
                    n->Left = r2;
                    n->Right = r;
                } else if (IsNumberNode(r2)) {  // c op (r1 op c2) -> r1 op (c op c2)
                    r->Left = c;
                    r->Right = r2;
                    n->Left = r1;
                    n->Right = r;
                }
            } else if (isInverse(rop) && IsNumberNode(r1)) {  // c op (c1 rop r2) -> (c op c1) rop r2
                r->Symbol = op;
                r->Left = c;
                r->Right = r1;
                n->Symbol = rop;
                n->Left = r;
                n->Right = r2;
            }
            return true;
        }
        if (groups(l) && IsNumberNode(r)) {
            ExprNode* c = r;
            ExprNode* l1 = l->Left;
            ExprNode* l2 = l->Right;
            const TSymbol lop = l->Symbol;
            if (lop == op) {
                if (IsNumberNode(l2)) {  // (l1 op c2) op c -> (c op c2) op l1
                    l->Left = c;
                    l->Right = l2;
                    n->Left = l;
                    n->Right = l1;
                } else if (IsNumberNode(l1)) {  // (c1 op l2) op c -> (c1 op c) op l2
                    l->Left = l1;
                    l->Right = c;
                    n->Left = l;
                    n->Right = l2;
                }
            } else if (isInverse(lop) && IsNumberNode(l1)) {  // (c1 lop l2) op c -> (c1 op c) lop l2
                l->Symbol = op;
                l->Left = l1;
                l->Right = c;
                n->Symbol = lop;
                n->Left = l;
                n->Right = l2;
            }
            return true;
        }
        return false;
    }

    // Power merge and equal operands, after the grouping.
    void MergeRules(ExprNode* n) {
        ExprNode* l = n->Left;
        ExprNode* r = n->Right;
        if (Is(n, symTimes) && Is(r, symPower) && IsNumberNode(r->Right) && SameSubexpr(r->Left, l)) {
            ExprNode* exponent = r->Right;  // X*X^3 -> X^4
            exponent->Value = exponent->Value + 1;
            n->Symbol = symPower;
            n->Right = exponent;
            r = n->Right;
        }
        const TSymbol op = n->Symbol;
        if ((op == symPlus || op == symMinus || op == symTimes || op == symSlash || op == symDiv) &&
            SameSubexpr(r, l)) {
            switch (op) {
            case symPlus:
                n->Symbol = symTimes;
                MakeNumber(r, 2.0);
                break;
            case symMinus:
                MakeNumber(n, 0.0);
                break;
            case symTimes:
                n->Symbol = symPower;
                MakeNumber(r, 2.0);
                break;
            default:
                MakeNumber(n, 1.0);
                break;
            }
        }
    }

    ExprTree& tree_;
    TVarTable noVars_;  // folds see no variables
    bool foldFailed_ = false;
    std::uint64_t changes_ = 0;  // rule applications that changed the tree so far
};

}  // namespace

bool SimplifyTree(ExprTree& tree) { return Simplifier(tree).Run(); }

void SimplifyCode(TCode& code) {
    if (!code) {
        ValidResult = false;
        return;
    }
    ValidResult = true;
    try {
        ExprTree tree;
        if (!BuildTree(code, tree)) return;  // not one expression: nothing to simplify
        if (!SimplifyTree(tree)) {
            FreeCode(code);
            ValidResult = false;
            return;
        }
        TCode simplified = TreeToCode(tree.root);
        FreeCells(std::exchange(code.head()->Next, std::exchange(simplified.head()->Next, nullptr)));
        ValidResult = true;
    } catch (...) {
        // A fault of the number unit during a fold refuses the list like a rejected fold;
        // the caller reports the fault.
        FreeCode(code);
        ValidResult = false;
        throw;
    }
}

}  // namespace fg
