// The order of the steps inside each rule is part of the printed result; keep it.
#include "derive/rearrange.h"

#include <cmath>

namespace fg::rearrange {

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
        } else if (op == symTimes && lop == symSlash && IsNumberNode(l2) && l2->Value != 0) {
            // (l1 / c2) * c -> l1 * (c / c2)
            l->Left = c;
            l->Right = l2;
            n->Left = l1;
            n->Right = l;
        }
        return true;
    }
    // A quotient of a product or quotient by a number, as X*6/3 and 8/X/2 are read. A division
    // by 0 is left where it stands: moving it next to a number would make the fold fail
    // earlier than the formula as written does.
    if (op == symSlash && (Is(l, symTimes) || Is(l, symSlash)) && IsNumberNode(r) && r->Value != 0) {
        ExprNode* c = r;
        ExprNode* l1 = l->Left;
        ExprNode* l2 = l->Right;
        if (Is(l, symTimes)) {
            if (IsNumberNode(l2)) {  // (l1 * c2) / c -> l1 * (c2 / c)
                l->Symbol = symSlash;
                l->Right = c;
                n->Symbol = symTimes;
                n->Left = l1;
                n->Right = l;
                l->Left = l2;
            } else if (IsNumberNode(l1)) {  // (c1 * l2) / c -> (c1 / c) * l2
                l->Symbol = symSlash;
                l->Right = c;
                n->Symbol = symTimes;
                n->Right = l2;
            }
        } else if (IsNumberNode(l2)) {  // (l1 / c2) / c -> l1 / (c2 * c)
            l->Symbol = symTimes;
            l->Left = l2;
            l->Right = c;
            n->Left = l1;
            n->Right = l;
        } else if (IsNumberNode(l1)) {  // (c1 / l2) / c -> (c1 / c) / l2
            l->Right = c;
            n->Right = l2;
        }
        return true;
    }
    return false;
}

bool LeanLeft(ExprNode* n) {
    ExprNode* r = n->Right;
    if (!Is(n, symTimes) || !(Is(r, symTimes) || Is(r, symSlash))) return false;
    ExprNode* r1 = r->Left;  // a * (r1 rop r2) -> (a * r1) rop r2
    ExprNode* r2 = r->Right;
    n->Symbol = r->Symbol;
    r->Symbol = symTimes;
    r->Left = n->Left;
    r->Right = r1;
    n->Left = r;
    n->Right = r2;
    return true;
}

void MergeRules(ExprNode* n) {
    ExprNode* l = n->Left;
    ExprNode* r = n->Right;
    if (Is(n, symTimes) && Is(r, symPower) && IsNumberNode(r->Right) && SameSubexpr(r->Left, l)) {
        ExprNode* exponent = r->Right;  // X*X^3 -> X^4
        exponent->Value = exponent->Value + 1;
        n->Symbol = symPower;
        n->Right = exponent;
        r = n->Right;
    } else if (Is(n, symTimes) && Is(l, symPower) && IsNumberNode(l->Right) && SameSubexpr(l->Left, r)) {
        ExprNode* exponent = l->Right;  // X^3*X -> X^4, and so X*X*X -> X^2*X -> X^3
        exponent->Value = exponent->Value + 1;
        n->Symbol = symPower;
        n->Left = l->Left;
        n->Right = exponent;
        r = n->Right;
        l = n->Left;
    } else if (Is(n, symTimes) && Is(l, symTimes) && SameSubexpr(l->Right, r)) {
        ExprNode* factor = l->Right;  // p*X*X -> p*X^2, as p*(X*X) gives
        n->Left = l->Left;
        n->Right = l;
        l->Symbol = symPower;
        l->Left = factor;
        l->Right = r;
        MakeNumber(r, 2.0);
        l = n->Left;
        r = n->Right;
    } else if (Is(n, symTimes) && Is(l, symTimes) && Is(l->Right, symPower) && IsNumberNode(l->Right->Right) &&
               SameSubexpr(l->Right->Left, r)) {
        ExprNode* power = l->Right;  // p*X^2*X -> p*X^3, as p*(X^2*X) gives
        power->Right->Value = power->Right->Value + 1;
        n->Left = l->Left;
        n->Right = power;
        l = n->Left;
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

}  // namespace fg::rearrange
