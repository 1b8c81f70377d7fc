// Checks over a corpus of formulas that use every function and operator, independent of how
// the derivatives print:
// - f', f'' and f''' evaluate to what central differences of f give, wherever f is smooth;
// - every printed formula compiles again to code with the same values, and to the same tree
//   (sums aside, whose grouping the printer leaves open);
// - the simplified formula evaluates like the compiled one;
// - Derive and CodeToText leave their input list as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "derive/exprtree.h"
#include "derive_fixture.h"

namespace fg {
namespace {

using test::Cells;
using test::DeriveFixture;

struct Formula {
    const char* text;
    std::vector<double> points;  // empty: the default points
};

const std::vector<double> kDefaultPoints = {-1.7, -0.6, 0.35, 0.8, 1.3, 1.9, 2.6};
const std::vector<double> kPositive = {0.35, 0.8, 1.3, 1.9, 2.6};

const Formula kCorpus[] = {
    // polynomials and quotients
    {"X^2", {}}, {"X^3-2*X+1", {}}, {"3*X^4-X^2+7", {}}, {"(X+1)^2", {}}, {"(2*X-1)^3", {}},
    {"X^5/20", {}}, {"1/X", {}}, {"1/(X+1)", {}}, {"X/(X^2+1)", {}}, {"(X^2-1)/(X^2+1)", {}},
    {"(X-1)/(X+2)", {}}, {"X*X*X", {}}, {"2*X*3", {}}, {"X/2*3", {}}, {"8/X/2", {}},
    // A fractional power has no real value left of 0: positive points only.
    {"X^(-2)", {}}, {"X^0.5", kPositive}, {"X^1.5", kPositive}, {"X^(1/3)", kPositive}, {"-X^2", {}},
    {"-(X-1)*(X+2)", {}}, {"X-(-X)", {}}, {"(-X)*(-X)", {}}, {"X*(1/(X+1))", {}},
    {"X*(-1/(X+1))", {}}, {"2+X+3", {}}, {"2*(6/X)", {}}, {"(6/X)*2", {}}, {"2+(5-X)", {}},
    {"X+X+X", {}}, {"X*X^3", {}}, {"(X+1)*(X+1)", {}}, {"-(X*2)", {}}, {"X-(-SIN(X))", {}},
    {"(X-1)*(X-2)*(X-3)", {}}, {"X^4-4*X^3+6*X^2-4*X+1", {}}, {"1/(1+X^2)^2", {}},
    {"(X/2)*3", {}}, {"(X/3)/X", {}}, {"X/(X/2+1)/3", {}}, {"2*X+2*X", {}}, {"X*Y+X", {}},
    // chains of products and quotients, read from the left
    {"1/2*X^2", {}}, {"1/3*X^3-X", {}}, {"-2/4*X^2", {}}, {"X^2/2^2", {}}, {"2*X^2/4*X", {}},
    {"X*6/3", {}}, {"X/2/3", {}}, {"2/X*3", {}}, {"X/(X+1)*(X-1)", {}}, {"SIN(X)/X*COS(X)", {}},
    {"X*(X DIV 2)*X", {}}, {"X*X/(X^2+1)/2", {}},
    // the functions, alone and composed
    {"SQR(X)+SQR(X-1)", {}}, {"SQR(SIN(X))", {}}, {"SQRT(X)", {}}, {"SQRT(X^2+1)", {}},
    {"1/SQRT(X)", {}}, {"SQRT(X)*LN(X)", {}}, {"EXP(X)", {}}, {"EXP(-X^2)", {}},
    {"X*EXP(-X)", {}}, {"EXP(X)/(1+EXP(X))", {}}, {"EXP(SIN(X))", {}}, {"LN(X)", {}},
    {"LN(X^2+1)", {}}, {"LN(X)/X", {}}, {"X^2*LN(X)", {}}, {"LN(COSH(X))", {}}, {"LG(X)", {}},
    {"LG(X^2+3)", {}}, {"LD(X+3)", {}}, {"X*LD(X)", {}}, {"SIN(X)", {}}, {"SIN(X^2)", {}},
    {"SIN(X)*COS(X)", {}}, {"SIN(X)/X", {}}, {"SIN(COS(X))", {}}, {"COS(X)", {}},
    {"COS(2*X+1)", {}}, {"COS(X)^3", {}}, {"TAN(X)", {-0.6, 0.35, 0.8, 2.6}}, {"TAN(X/2)", {}},
    {"COT(X)", {}}, {"COT(X^2+1)", {}}, {"ARCSIN(X)", {-0.6, 0.35, 0.8}}, {"ARCSIN(X/2)", {}},
    {"ARCCOS(X/3)", {}}, {"ARCCOS(X)", {-0.6, 0.35, 0.8}}, {"ARCTAN(X)", {}},
    {"ARCTAN(X^2)", {}}, {"ARCTAN(EXP(X))", {}}, {"X*ARCTAN(X)", {}}, {"ARCCOT(X)", {}},
    {"ARCCOT(2*X)", {}}, {"SINH(X)", {}}, {"SINH(X/2)", {}}, {"X*SINH(X)-COSH(X)", {}},
    {"COSH(X)", {}}, {"COSH(SIN(X))", {}}, {"TANH(X)", {}}, {"TANH(SIN(X))", {}},
    {"COTH(X)", {}}, {"COTH(X+3)", {}}, {"ARSINH(X)", {}}, {"ARSINH(X^2)", {}},
    {"ARCOSH(X+2)", {}}, {"ARCOSH(X^2+1.5)", {}}, {"ARTANH(X/3)", {}}, {"ARTANH(SIN(X)/2)", {}},
    {"ARCOTH(X+3)", {}}, {"ARCOTH(X^2+1.5)", {}}, {"DEG(X)", {}}, {"DEG(SIN(X))", {}},
    {"RAD(X^2)", {}}, {"SIN(RAD(X*30))", {}}, {"ABS(X)*X", {}}, {"ABS(X^2-1)", {}},
    {"ABS(SIN(X))", {}}, {"SQRT(1+SQR(SIN(X)))", {}},
    // piecewise constant parts, away from their steps
    {"INT(X)+X^2", {}}, {"SIGN(X)*X^2", {}}, {"FAK(X)+X", {}}, {"FAK(X)*X^3", {}},
    {"X*(X DIV 2)", {}}, {"X^2+(X MOD 3)", {}}, {"X*(X GGT 4)", {}}, {"X+(X KGV 3)", {}},
    {"(7 MOD X)*X", {}}, {"REZ(X) MOD 3+X^2", {}}, {"REZ(4)*X^3", {}}, {"INT(REZ(X))+SIN(X)", {}},
    // powers
    {"X^X", {}}, {"2^X", {}}, {"X^SIN(X)", {}}, {"(X^2+1)^X", {}}, {"E^X", {}}, {"PI^X", {}},
    {"X^PI", {}}, {"(X+1)^(X-1)", {}}, {"X^X^2", {}}, {"SIN(X)^2", {}}, {"EXP(X)^2", {}},
    {"-2^X", {}}, {"0.5^X", {}}, {"X^Y", {}}, {"Y^X", {}}, {"SQRT(X)^SQRT(X)", {}},
};

class Corpus : public DeriveFixture {
protected:
    void SetUp() override {
        DeriveFixture::SetUp();
        engine.ShowErrors = false;  // undefined points are expected; they are skipped silently
        SetVar(engine, vars, 5, 1.25);  // Y, a variable other than X
    }

    // f(x), or nothing when the evaluator rejects it there
    std::optional<double> Value(const TCode& code, double x) {
        const double v = Eval(code, x);
        if (!engine.ValidResult || !std::isfinite(v)) return std::nullopt;
        return v;
    }

    // Central difference of order k with step h; nothing when f is undefined on the stencil.
    std::optional<double> Difference(const TCode& f, int k, double x, double h) {
        auto at = [&](double t) { return Value(f, x + t * h); };
        std::optional<double> p1 = at(1), m1 = at(-1);
        if (!p1 || !m1) return std::nullopt;
        if (k == 1) return (*p1 - *m1) / (2 * h);
        if (k == 2) {
            auto c = at(0);
            if (!c) return std::nullopt;
            return (*p1 - 2 * *c + *m1) / (h * h);
        }
        auto p2 = at(2), m2 = at(-2);
        if (!p2 || !m2) return std::nullopt;
        return (*p2 - 2 * *p1 + 2 * *m1 - *m2) / (2 * h * h * h);
    }

    // The k-th derivative of f at x by Richardson-extrapolated central differences, with an
    // estimate of its error; nothing when f is undefined or not smooth enough there.
    struct Estimate {
        double value;
        double error;
    };
    std::optional<Estimate> NumericDerivative(const TCode& f, int k, double x) {
        const double h = k == 1 ? 2e-3 : k == 2 ? 1e-2 : 2e-2;
        auto richardson = [&](double step) -> std::optional<double> {
            auto coarse = Difference(f, k, x, step), fine = Difference(f, k, x, step / 2);
            if (!coarse || !fine) return std::nullopt;
            return (4 * *fine - *coarse) / 3;
        };
        auto r1 = richardson(h), r2 = richardson(h / 2);
        if (!r1 || !r2) return std::nullopt;
        return Estimate{*r2, std::fabs(*r1 - *r2)};
    }

    std::vector<double> PointsOf(const Formula& formula) const {
        return formula.points.empty() ? kDefaultPoints : formula.points;
    }
};

TEST_F(Corpus, CoversEveryFunctionAndOperator) {
    std::string all;
    for (const Formula& f : kCorpus) all += std::string(f.text) + " ";
    for (int s = symPlus; s <= symFak; ++s) {
        const std::string name(SymbolTable[static_cast<std::size_t>(s)]);
        EXPECT_NE(all.find(name), std::string::npos) << name;
    }
    EXPECT_GE(std::size(kCorpus), 100u);
}

TEST_F(Corpus, DerivativesAgreeWithDifferencesOfTheFunction) {
    const double tolerance[4] = {0, 1e-6, 1e-5, 1e-4};
    for (const Formula& formula : kCorpus) {
        SCOPED_TRACE(formula.text);
        TCode f = CompileSimplified(formula.text);
        ASSERT_TRUE(f);
        std::array<TCode, 4> codes;
        codes[0] = CopyCode(f);
        for (int k = 1; k <= 3; ++k) {
            codes[k] = Derive(engine, codes[k - 1], vars, "X");
            SimplifyCode(engine, codes[k]);
            ASSERT_TRUE(codes[k]) << "derivative " << k;
        }
        for (int k = 1; k <= 3; ++k) {
            int checked = 0;
            for (double x : PointsOf(formula)) {
                auto exact = Value(codes[k], x);
                auto numeric = NumericDerivative(f, k, x);
                if (!exact || !numeric) continue;
                const double scale = 1 + std::fabs(*exact);
                if (numeric->error > 1e-3 * scale) continue;  // not smooth enough here to judge
                ++checked;
                EXPECT_NEAR(*exact, numeric->value, tolerance[k] * scale + 4 * numeric->error)
                    << "derivative " << k << " at " << x << ": " << Print(codes[k]);
            }
            EXPECT_GE(checked, 2) << "derivative " << k << " checked at too few points";
        }
    }
}

TEST_F(Corpus, PrintedFormulasReadBackAsTheSameFunction) {
    for (const Formula& formula : kCorpus) {
        SCOPED_TRACE(formula.text);
        TCode code = CompileSimplified(formula.text);
        for (int k = 0; k <= 3 && code; ++k) {
            const std::string text = Print(code);
            TCode reread;
            CompileExpression(engine, text + ";", vars, reread);
            ASSERT_TRUE(engine.ValidResult && reread) << "does not compile: " << text;
            int compared = 0;
            for (double x : PointsOf(formula)) {
                auto a = Value(code, x);
                auto b = Value(reread, x);
                if (!a) continue;
                ASSERT_TRUE(b) << text << " at " << x;
                ++compared;
                EXPECT_NEAR(*a, *b, 1e-8 * (1 + std::fabs(*a))) << "derivative " << k << ": " << text << " at " << x;
            }
            EXPECT_GE(compared, 1) << text;
            TCode next = Derive(engine, code, vars, "X");
            SimplifyCode(engine, next);
            code = std::move(next);
        }
    }
}

// The terms of a sum with their signs, however the sum is grouped: a+(b-c) and (a+b)-c both
// give +a, +b, -c. The right operand of "-" is one term (the printer brackets a sum there).
void Terms(const ExprNode* n, bool negative, std::vector<std::pair<bool, const ExprNode*>>& out) {
    if (n->Symbol == symPlus) {
        Terms(n->Left, negative, out);
        Terms(n->Right, negative, out);
    } else if (n->Symbol == symMinus) {
        Terms(n->Left, negative, out);
        out.emplace_back(!negative, n->Right);
    } else {
        out.emplace_back(negative, n);
    }
}

// A number as the printer writes it: a negative one reads back as NEG of its magnitude.
std::optional<double> NumberOf(const ExprNode* n) {
    if (n->Symbol == symConst) return n->Value;
    if (n->Symbol == symNeg && n->Right->Symbol == symConst) return -n->Right->Value;
    return std::nullopt;
}

// The same tree, up to the grouping of sums and the 10 decimals of printed numbers.
bool SameTree(const ExprNode* a, const ExprNode* b) {
    const auto x = NumberOf(a), y = NumberOf(b);
    if (x || y) return x && y && std::fabs(*x - *y) <= 1e-9 * (1 + std::fabs(*x));
    if (IsAdditive(a->Symbol) || IsAdditive(b->Symbol)) {
        std::vector<std::pair<bool, const ExprNode*>> ta, tb;
        Terms(a, false, ta);
        Terms(b, false, tb);
        if (ta.size() != tb.size()) return false;
        for (std::size_t i = 0; i < ta.size(); ++i)
            if (ta[i].first != tb[i].first || !SameTree(ta[i].second, tb[i].second)) return false;
        return true;
    }
    if (a->Symbol != b->Symbol) return false;
    if (a->Symbol == symVar) return a->VarIndex == b->VarIndex;
    if (Arity(a->Symbol) == 2 && !SameTree(a->Left, b->Left)) return false;
    return Arity(a->Symbol) == 0 || SameTree(a->Right, b->Right);
}

TEST_F(Corpus, PrintedFormulasReadBackAsTheSameTree) {
    for (const Formula& formula : kCorpus) {
        SCOPED_TRACE(formula.text);
        TCode code = CompileSimplified(formula.text);
        for (int k = 0; k <= 3 && code; ++k) {
            const std::string text = Print(code);
            TCode reread;
            CompileExpression(engine, text + ";", vars, reread);
            ASSERT_TRUE(engine.ValidResult && reread) << "does not compile: " << text;
            ExprTree printed, read;
            ASSERT_TRUE(BuildTree(code, printed) && BuildTree(reread, read));
            EXPECT_TRUE(SameTree(printed.root, read.root)) << "derivative " << k << ": " << text;
            TCode next = Derive(engine, code, vars, "X");
            SimplifyCode(engine, next);
            code = std::move(next);
        }
    }
}

TEST_F(Corpus, SimplifiedFormulaEvaluatesLikeTheCompiledOne) {
    for (const Formula& formula : kCorpus) {
        SCOPED_TRACE(formula.text);
        TCode compiled = Compile(formula.text);
        TCode simplified = CompileSimplified(formula.text);
        for (double x : PointsOf(formula)) {
            auto a = Value(compiled, x);
            auto b = Value(simplified, x);
            if (!a || !b) continue;
            EXPECT_NEAR(*a, *b, 1e-12 * (1 + std::fabs(*a))) << x;
        }
    }
}

TEST_F(Corpus, DeriveAndPrintLeaveTheirInputAsItWas) {
    for (const Formula& formula : kCorpus) {
        SCOPED_TRACE(formula.text);
        TCode code = CompileSimplified(formula.text);
        for (int k = 0; k <= 3 && code; ++k) {
            const auto cells = Cells(code);
            std::vector<std::optional<double>> values;
            for (double x : PointsOf(formula)) values.push_back(Value(code, x));
            Print(code);
            TCode next = Derive(engine, code, vars, "X");
            EXPECT_EQ(Cells(code), cells);
            for (std::size_t i = 0; i < values.size(); ++i) {
                auto v = Value(code, PointsOf(formula)[i]);
                EXPECT_EQ(v.has_value(), values[i].has_value());
                if (v && values[i]) {
                    EXPECT_EQ(*v, *values[i]);
                }
            }
            SimplifyCode(engine, next);
            code = std::move(next);
        }
    }
}

}  // namespace
}  // namespace fg
