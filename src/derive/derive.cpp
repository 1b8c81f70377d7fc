// Symbolic differentiation: one fixed tree per symbol, with copies of the operands and the
// derivatives of the operands in the places the rule gives. The tree is built unsimplified
// and then simplified once.
#include "derive/derive.h"

#include <string>
#include <utility>
#include <vector>

#include "derive/simplify.h"
#include "platform/ascii.h"

namespace fg {

namespace {

// pi/180 in double precision. Deliberately not the evaluator's RAD factor: the derivative of
// DEG and RAD has always been written with this constant.
constexpr double DegreeFactor = 0.017453292519943295;

// The rule applied to one node. The A and B variants are used when the other operand is a number,
// so its zero derivative is never built; Zero also covers operations whose derivative is taken as
// 0, and Fail stops the whole derivative.
enum class Rule {
    Zero, One, Fail,
    Neg,
    PlusA, PlusB, Plus,
    MinusA, MinusB, Minus,
    TimesA, TimesB, Times,
    QuotientA, Quotient,
    PowerNumberExponent, Power,
    Function,
};

// Which operand derivatives Run must finish before Build may apply the rule; with the defaults, a
// plan such as {Rule::Zero} needs none.
struct Plan {
    Rule rule;
    bool needLeft = false;   // a' (or u' for one-operand nodes, which keep their operand right)
    bool needRight = false;  // b'
};

// Walks the input tree without recursion and builds the derivative in out_. The input is only
// read: operands are copied into out_, never linked, and every derivative subtree is used exactly
// once, so the result shares no node.
class Deriver {
public:
    Deriver(const TVarTable& vars, std::string name, ExprTree& out)
        : vars_(vars), name_(std::move(name)), out_(out) {}

    // The derivative of the tree under `root`, built in `out`; nullptr when some node has no rule.
    ExprNode* Run(const ExprNode* root) {
        // An empty tree has no derivative node; Derive counts this as built because input.root is
        // null too.
        if (!root) return nullptr;
        struct Step {
            const ExprNode* node;
            bool operandsDone;
        };
        // Each node is taken twice: first to schedule the derivatives of its operands, then, once
        // these lie on results, to combine them.
        std::vector<Step> todo{{root, false}};
        std::vector<ExprNode*> results;  // derivatives of finished nodes, in order of finishing
        while (!todo.empty()) {
            Step s = todo.back();
            todo.pop_back();
            const Plan plan = Choose(s.node);
            // Choose runs on both visits; on the first visit a Fail returns at once, and nodes
            // already built stay unused in out_.
            if (plan.rule == Rule::Fail) return nullptr;
            if (!s.operandsDone) {
                // Pushed again beneath its operands, so it is taken only after their derivatives
                // are finished.
                todo.push_back({s.node, true});
                // The left operand's derivative is finished first, so it lies below the right one's.
                if (plan.needRight) todo.push_back({s.node->Right, false});
                if (plan.needLeft) todo.push_back({OperandForLeft(s.node), false});
                continue;
            }
            ExprNode* db = nullptr;
            ExprNode* da = nullptr;
            // The right derivative is popped first because it was finished last. Example: for A+B,
            // A is taken first, then B, so results holds A' then B'.
            if (plan.needRight) {
                db = results.back();
                results.pop_back();
            }
            if (plan.needLeft) {
                da = results.back();
                results.pop_back();
            }
            // Each finished node leaves exactly one entry, so after the root only its derivative
            // remains.
            results.push_back(Build(s.node, plan.rule, da, db));
        }
        return results.back();
    }

private:
    // For one-operand nodes the only derivative needed is the operand's; it is planned as the
    // "left" one so that a' and u' are handled alike.
    static const ExprNode* OperandForLeft(const ExprNode* n) {
        return Arity(n->Symbol) == 1 ? n->Right : n->Left;
    }

    bool IsVariableOfDerivation(const ExprNode* n) const {
        if (!n || n->Symbol != symVar || !vars_) return false;
        const int index = n->VarIndex;
        if (index < 1 || index > VarCount(vars_)) return false;
        // name_ was already cut and upper-cased by PrepareName; the comparison with the table's
        // name is exact.
        return (*vars_)[static_cast<std::size_t>(index)].Name == name_;
    }

    // The rule depends only on the kind of node and whether its operands are numbers. The right
    // operand is tested first, so 2+3 gets PlusA.
    Plan Choose(const ExprNode* n) const {
        const ExprNode* a = n->Left;
        const ExprNode* b = n->Right;
        switch (n->Symbol) {
        case symConst: return {Rule::Zero};
        case symVar: return {IsVariableOfDerivation(n) ? Rule::One : Rule::Zero};
        case symNeg: return {Rule::Neg, true};
        case symPlus:
            if (IsNumberNode(b)) return {Rule::PlusA, true};
            if (IsNumberNode(a)) return {Rule::PlusB, false, true};
            return {Rule::Plus, true, true};
        case symMinus:
            if (IsNumberNode(b)) return {Rule::MinusA, true};
            if (IsNumberNode(a)) return {Rule::MinusB, false, true};
            return {Rule::Minus, true, true};
        case symTimes:
            if (IsNumberNode(b)) return {Rule::TimesA, true};
            if (IsNumberNode(a)) return {Rule::TimesB, false, true};
            return {Rule::Times, true, true};
        case symSlash:
            if (IsNumberNode(b)) return {Rule::QuotientA, true};
            return {Rule::Quotient, true, true};
        case symDiv:
        case symMod:
        case symGgt:
        case symKgv:
            return {Rule::Zero};
        case symPower:
            // Tested before the exponent, so a number base below zero is refused whatever the
            // exponent: (-2)^3 fails as well as (-2)^X.
            if (IsNumberNode(a) && a->Value < 0) return {Rule::Fail};
            // A number exponent, or a variable other than the one of derivation, counts as
            // constant and gets the power rule; any other exponent needs the general rule with LN
            // of the base.
            if (IsNumberNode(b) || (b->Symbol == symVar && !IsVariableOfDerivation(b)))
                return {Rule::PowerNumberExponent, true};
            return {Rule::Power, true, true};
        // INT, SIGN and FAK get derivative 0 everywhere, like DIV, MOD, GGT and KGV above.
        case symInt:
        case symSign:
        case symFak:
            return {Rule::Zero};
        // REZ has no rule, so no formula containing it can be derived.
        case symRez:
            return {Rule::Fail};
        default:
            if (IsFunction(n->Symbol)) return {Rule::Function, true};
            return {Rule::Fail};
        }
    }

    ExprNode* Num(double v) { return out_.NewNumber(v); }
    ExprNode* Op(TSymbol s, ExprNode* l, ExprNode* r) { return out_.New(s, l, r); }
    // One-operand nodes keep their operand in Right, as BuildTree makes them.
    ExprNode* Fn(TSymbol s, ExprNode* u) { return out_.New(s, nullptr, u); }
    ExprNode* Neg(ExprNode* u) { return Fn(symNeg, u); }
    ExprNode* Copy(const ExprNode* n) { return out_.Copy(n); }

    // da and db are already built in out_ and are linked once each; a and b belong to the input
    // tree and are copied every time they appear.
    ExprNode* Build(const ExprNode* n, Rule rule, ExprNode* da, ExprNode* db) {
        const ExprNode* a = n->Left;
        const ExprNode* b = n->Right;
        switch (rule) {
        case Rule::Zero: return Num(0);
        case Rule::One: return Num(1);
        case Rule::Neg: return Neg(da);
        case Rule::PlusA:
        // (a+c)' and (a-c)' are both a'.
        case Rule::MinusA: return da;
        case Rule::PlusB: return db;
        // (c-b)' is -b'.
        case Rule::MinusB: return Neg(db);
        case Rule::Plus: return Op(symPlus, da, db);
        case Rule::Minus: return Op(symMinus, da, db);
        case Rule::TimesA: return Op(symTimes, da, Copy(b));
        case Rule::TimesB: return Op(symTimes, db, Copy(a));
        case Rule::Times:
            // Product rule: a'*b + a*b'.
            return Op(symPlus, Op(symTimes, da, Copy(b)), Op(symTimes, Copy(a), db));
        // (a/c)' is a'/c.
        case Rule::QuotientA: return Op(symSlash, da, Copy(b));
        case Rule::Quotient:
            // Quotient rule: (a'*b - a*b') / SQR(b).
            return Op(symSlash,
                      Op(symMinus, Op(symTimes, da, Copy(b)), Op(symTimes, Copy(a), db)),
                      Fn(symSqr, Copy(b)));
        case Rule::PowerNumberExponent:
            // a' * (b * a^(b-1))
            return Op(symTimes, da,
                      Op(symTimes, Copy(b), Op(symPower, Copy(a), Op(symMinus, Copy(b), Num(1)))));
        case Rule::Power:
            // (LN(a)*b' + a'*b/a) * a^b
            return Op(symTimes,
                      Op(symPlus, Op(symTimes, Fn(symLn, Copy(a)), db),
                         Op(symSlash, Op(symTimes, da, Copy(b)), Copy(a))),
                      Op(symPower, Copy(a), Copy(b)));
        // A function's operand is its Right, so b is u here and da is u'.
        case Rule::Function: return BuildFunction(n->Symbol, b, da);
        case Rule::Fail: break;
        }
        return nullptr;
    }

    // u' times, or divided by, the derivative of the function at u.
    ExprNode* BuildFunction(TSymbol f, const ExprNode* u, ExprNode* du) {
        // Builds a new 1-SQR(u) on every call, so ARCSIN, ARCCOS, ARTANH and ARCOTH each get their
        // own copy of u.
        auto oneMinusSqr = [&] { return Op(symMinus, Num(1), Fn(symSqr, Copy(u))); };
        switch (f) {
        // (SQR u)' is 2*(u'*u).
        case symSqr: return Op(symTimes, Num(2), Op(symTimes, du, Copy(u)));
        case symSqrt: return Op(symSlash, du, Op(symTimes, Fn(symSqrt, Copy(u)), Num(2)));
        case symExp: return Op(symTimes, du, Fn(symExp, Copy(u)));
        case symLn: return Op(symSlash, du, Copy(u));
        // LG and LD divide by u times LN(10) or LN(2), left as nodes for the simplifier.
        case symLg: return Op(symSlash, du, Op(symTimes, Copy(u), Fn(symLn, Num(10))));
        case symLd: return Op(symSlash, du, Op(symTimes, Copy(u), Fn(symLn, Num(2))));
        case symSin: return Op(symTimes, du, Fn(symCos, Copy(u)));
        case symCos: return Op(symTimes, du, Neg(Fn(symSin, Copy(u))));
        case symTan: return Op(symSlash, du, Fn(symSqr, Fn(symCos, Copy(u))));
        case symCot: return Neg(Op(symSlash, du, Fn(symSqr, Fn(symSin, Copy(u)))));
        case symArcsin: return Op(symSlash, du, Fn(symSqrt, oneMinusSqr()));
        case symArccos: return Neg(Op(symSlash, du, Fn(symSqrt, oneMinusSqr())));
        case symArctan: return Op(symSlash, du, Op(symPlus, Num(1), Fn(symSqr, Copy(u))));
        case symArccot: return Neg(Op(symSlash, du, Op(symPlus, Num(1), Fn(symSqr, Copy(u)))));
        case symSinh: return Op(symTimes, du, Fn(symCosh, Copy(u)));
        case symCosh: return Op(symTimes, du, Fn(symSinh, Copy(u)));
        case symTanh: return Op(symSlash, du, Fn(symSqr, Fn(symCosh, Copy(u))));
        case symCoth: return Neg(Op(symSlash, du, Fn(symSqr, Fn(symSinh, Copy(u)))));
        case symArsinh:
            return Op(symSlash, du, Fn(symSqrt, Op(symPlus, Fn(symSqr, Copy(u)), Num(1))));
        case symArcosh:
            return Op(symSlash, du, Fn(symSqrt, Op(symMinus, Fn(symSqr, Copy(u)), Num(1))));
        case symArtanh:
        // ARTANH and ARCOTH share the formula u'/(1-SQR(u)).
        case symArcoth: return Op(symSlash, du, oneMinusSqr());
        case symAbs: return Op(symTimes, du, Fn(symSign, Copy(u)));
        // DEG divides u' by DegreeFactor and RAD multiplies it, so RAD(X) gives
        // 1*0.017453292519943295 before simplification.
        case symDeg: return Op(symSlash, du, Num(DegreeFactor));
        case symRad: return Op(symTimes, du, Num(DegreeFactor));
        // A function symbol listed here nowhere gives no derivative.
        default: return nullptr;
        }
    }

    const TVarTable& vars_;
    std::string name_;
    ExprTree& out_;
};

// The name is cut to MaxVarNameLength characters and then upper-cased, so "x" and "X" select the
// same variable.
std::string PrepareName(std::string_view name) {
    return AsciiUpper(name.substr(0, MaxVarNameLength));
}

}  // namespace

TCode Derive(EngineContext& engine, const TCode& code, const TVarTable& vars, std::string_view name) {
    // A nil list is refused without a MathError report.
    if (!code) {
        engine.ValidResult = false;
        return TCode();
    }
    engine.ValidResult = true;
    ExprTree input;
    // Only the derivative is limited; the input tree may be of any size.
    ExprTree output(MaxDerivativeCells);
    output.watchProgress(engine);
    ExprNode* derivative = nullptr;
    bool built = false;
    try {
        // A malformed list leaves built false and is reported like a missing rule.
        if (BuildTree(code, input)) {
            derivative = Deriver(vars, PrepareName(name), output).Run(input.root);
            // An empty list derives to an empty list: built is true with derivative null, and
            // TreeToCode of null gives an empty list.
            built = derivative || !input.root;
        }
    } catch (const TreeTooLarge&) {
        built = false;
    }
    if (!built) {
        engine.MathError(MathErrorKind::Derivative, "Die Ableitung der Funktion kann nicht ermittelt werden");
        return TCode();
    }
    output.root = derivative;
    try {
        // A refused simplification leaves ValidResult false here; no message is added.
        if (!SimplifyTree(engine, output)) {
            engine.ValidResult = false;
            return TCode();
        }
    } catch (...) {
        engine.ValidResult = false;
        throw;
    }
    TCode result = TreeToCode(output.root);
    // Set again after SimplifyTree, which received the engine and may have changed it.
    engine.ValidResult = true;
    return result;
}

}  // namespace fg
