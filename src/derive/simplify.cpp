// The simplifier: one bottom-up pass of a fixed rule chain. The order of the rules is part of
// the result (nothing is repeated until it stops changing), so the printed derivatives depend
// on it; keep the steps in this order.
#include <array>
#include <cmath>
#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

#include "derive/rearrange.h"
#include "derive/simplify.h"
#include "formula/evaluator.h"
#include "platform/bitcast.h"

namespace fg {

namespace {

using rearrange::GroupNumbers;
using rearrange::Is;
using rearrange::IsProductLike;
using rearrange::LeanLeft;
using rearrange::MergeRules;
using rearrange::SignRules;

class Simplifier {
public:
    Simplifier(EngineContext& engine, ExprTree& tree) : engine_(engine), tree_(tree), noVars_(NewVarTable()) {}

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
                const bool leaned = !grouped && LeanLeft(n);
                NoteChanges(n, before);
                if (grouped) {
                    // The regrouped numbers fold when both operands are simplified again.
                    todo.push_back({n, Stage::AfterGrouping, step.changesBefore});
                    simplifyOperands(n);
                } else {
                    Finish(n, step.changesBefore);
                    if (leaned) todo.push_back({n->Left, Stage::Operands, 0});
                }
                break;
            }
            case Stage::AfterGrouping: {
                const Snapshot before(n);
                MergeRules(n);
                const bool leaned = LeanLeft(n);
                NoteChanges(n, before);
                Finish(n, step.changesBefore);
                // The product that leaning left made is simplified like any other.
                if (leaned) todo.push_back({n->Left, Stage::Operands, 0});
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
            fields_[slot] = {n, n->Symbol, BitCast<std::uint64_t>(n->Value), n->VarIndex, n->Left, n->Right};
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
        const double value = EvalCode(engine_, &head, noVars_.get());
        if (!engine_.ValidResult) foldFailed_ = true;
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

    EngineContext& engine_;
    ExprTree& tree_;
    TVarTable noVars_;  // folds see no variables
    bool foldFailed_ = false;
    std::uint64_t changes_ = 0;  // rule applications that changed the tree so far
};

}  // namespace

bool SimplifyTree(EngineContext& engine, ExprTree& tree) { return Simplifier(engine, tree).Run(); }

void SimplifyCode(EngineContext& engine, TCode& code) {
    if (!code) {
        engine.ValidResult = false;
        return;
    }
    engine.ValidResult = true;
    try {
        ExprTree tree;
        tree.watchProgress(engine);
        if (!BuildTree(code, tree)) return;  // not one expression: nothing to simplify
        if (!SimplifyTree(engine, tree)) {
            FreeCode(code);
            engine.ValidResult = false;
            return;
        }
        TCode simplified = TreeToCode(tree.root);
        FreeCells(std::exchange(code.head()->Next, std::exchange(simplified.head()->Next, nullptr)));
        engine.ValidResult = true;
    } catch (...) {
        // A fault of the number unit during a fold refuses the list like a rejected fold;
        // the caller reports the fault.
        FreeCode(code);
        engine.ValidResult = false;
        throw;
    }
}

}  // namespace fg
