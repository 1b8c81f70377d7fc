// Differentiation: every rule by the printed derivative of a formula that takes it, the rows
// that cannot be differentiated, the size limit, and the input list left as it was.
#include <gtest/gtest.h>

#include <cmath>

#include "case_name.h"
#include "derive_fixture.h"
#include "platform/fpfault.h"

namespace fg {
namespace {

using test::Cells;
using test::DeriveFixture;
using test::Rpn;

struct Case {
    const char* formula;
    const char* derivative;
};

class DeriveRules : public DeriveFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(DeriveRules, PrintsTheDerivativeAndKeepsTheInput) {
    TCode f = CompileSimplified(GetParam().formula);
    const auto before = Cells(f);
    const double valueBefore = Eval(f, 0.7);
    prompter.clear();  // some formulas are undefined at 0.7; only Derive's boxes count
    TCode d = Derive(engine, f, vars, "X");
    EXPECT_TRUE(engine.ValidResult);
    EXPECT_TRUE(prompter.boxes.empty());
    ASSERT_TRUE(d) << GetParam().formula;
    EXPECT_EQ(Print(d), GetParam().derivative) << GetParam().formula;
    EXPECT_EQ(Cells(f), before);
    EXPECT_EQ(Eval(f, 0.7), valueBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Operands, DeriveRules,
    ::testing::Values(Case{"5", "0"}, Case{"X", "1"}, Case{"x", "1"}, Case{"Y", "0"},
                      Case{"-X", "(-1)"}, Case{"-SIN(X)", "(-COS(X))"}),
                         test::NameBy<&Case::formula>());

INSTANTIATE_TEST_SUITE_P(
    Operators, DeriveRules,
    ::testing::Values(
        Case{"X+3", "1"}, Case{"3+X", "1"}, Case{"X+SIN(X)", "1+COS(X)"},
        Case{"X-3", "1"}, Case{"3-X", "(-1)"}, Case{"X-SIN(X)", "1-COS(X)"},
        Case{"X+(INT(X)-COS(X))", "1+SIN(X)"},
        Case{"SIN(X)*3", "COS(X)*3"}, Case{"3*SIN(X)", "COS(X)*3"},
        Case{"X*SIN(X)", "SIN(X)+X*COS(X)"}, Case{"SIN(X)/2", "COS(X)/2"},
        Case{"1/X", "(-1)/SQR(X)"}, Case{"X/SIN(X)", "(SIN(X)-X*COS(X))/SQR(SIN(X))"},
        Case{"X DIV 2", "0"}, Case{"X MOD 3", "0"}, Case{"X GGT 4", "0"}, Case{"X KGV 4", "0"},
        Case{"REZ(X) MOD 3", "0"}, Case{"X^2", "2*X"}, Case{"X^3", "3*X^2"},
        Case{"X^Y", "Y*X^(Y-1)"}, Case{"X^X", "(LN(X)+1)*X^X"},
        Case{"2^X", "0.6931471806*2^X"}, Case{"0^X", "0"}, Case{"Y^X", "LN(Y)*Y^X"},
        Case{"-2^X", "(-0.6931471806)*2^X"}, Case{"2*X", "2"}, Case{"X*Y", "Y"},
        Case{"REZ(2)*X", "0.5"}),
                         test::NameBy<&Case::formula>());

INSTANTIATE_TEST_SUITE_P(
    Functions, DeriveRules,
    ::testing::Values(
        Case{"SQR(X)", "2*X"}, Case{"SQRT(X)", "1/(SQRT(X)*2)"}, Case{"EXP(X)", "EXP(X)"},
        Case{"LN(X)", "1/X"}, Case{"LG(X)", "1/(X*2.302585093)"},
        Case{"LD(X)", "1/(X*0.6931471806)"}, Case{"SIN(X)", "COS(X)"}, Case{"COS(X)", "(-SIN(X))"},
        Case{"TAN(X)", "1/SQR(COS(X))"}, Case{"COT(X)", "(-1)/SQR(SIN(X))"},
        Case{"ARCSIN(X)", "1/SQRT(1-SQR(X))"}, Case{"ARCCOS(X)", "(-1)/SQRT(1-SQR(X))"},
        Case{"ARCTAN(X)", "1/(1+SQR(X))"}, Case{"ARCCOT(X)", "(-1)/(1+SQR(X))"},
        Case{"SINH(X)", "COSH(X)"}, Case{"COSH(X)", "SINH(X)"},
        Case{"TANH(X)", "1/SQR(COSH(X))"}, Case{"COTH(X)", "(-1)/SQR(SINH(X))"},
        Case{"ARSINH(X)", "1/SQRT(SQR(X)+1)"}, Case{"ARCOSH(X)", "1/SQRT(SQR(X)-1)"},
        Case{"ARTANH(X)", "1/(1-SQR(X))"}, Case{"ARCOTH(X)", "1/(1-SQR(X))"},
        Case{"INT(X)", "0"}, Case{"SIGN(X)", "0"}, Case{"FAK(X)", "0"}, Case{"INT(REZ(X))", "0"},
        Case{"ABS(X)", "SIGN(X)"}, Case{"DEG(X)", "57.2957795131"}, Case{"RAD(X)", "0.0174532925"},
        Case{"DEG(X^2)", "114.5915590262*X"}, Case{"SIN(X^2)", "2*X*COS(X^2)"},
        Case{"EXP(2*X)", "2*EXP(2*X)"}),
                         test::NameBy<&Case::formula>());

// The chain of derivatives that the formula cycle builds, each simplified once more.
struct ChainCase {
    const char* formula;
    std::vector<const char*> derivatives;
};

class DeriveChains : public DeriveFixture, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(DeriveChains, PrintEachDerivative) {
    TCode code = CompileSimplified(GetParam().formula);
    for (const char* expected : GetParam().derivatives) {
        TCode next = Derive(engine, code, vars, "X");
        SimplifyCode(engine, next);
        ASSERT_TRUE(next) << GetParam().formula;
        EXPECT_EQ(Print(next), expected) << GetParam().formula;
        code = std::move(next);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DeriveChains,
    ::testing::Values(ChainCase{"X^2", {"2*X", "2", "0"}},
                      ChainCase{"SIN(X)", {"COS(X)", "(-SIN(X))", "(-COS(X))"}},
                      ChainCase{"SQRT(X)", {"1/(SQRT(X)*2)", "(-2)/(SQRT(X)*2)/SQR(SQRT(X)*2)"}}),
                         test::NameBy<&ChainCase::formula>());

struct FailCase {
    const char* rpn;  // code as Derive gets it: numbers already folded
};

class DeriveFailures : public DeriveFixture, public ::testing::WithParamInterface<FailCase> {};

TEST_P(DeriveFailures, ReportOnceAndGiveNil) {
    TCode f = Rpn(GetParam().rpn);
    const auto before = Cells(f);
    TCode d = Derive(engine, f, vars, "X");
    EXPECT_FALSE(d);
    EXPECT_FALSE(engine.ValidResult);
    EXPECT_EQ(Questions(), std::vector<std::string>{test::kNoDerivative});
    EXPECT_EQ(Cells(f), before);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DeriveFailures,
    ::testing::Values(FailCase{"X REZ"}, FailCase{"X X REZ *"}, FailCase{"X REZ SIN 1 +"},
                      FailCase{"-2 X ^"}, FailCase{"-2 3 ^"}, FailCase{"-0.5 X ^ 1 +"},
                      // symbols that never stand in compiled code have no rule
                      FailCase{"X PI +"}, FailCase{"#60"},
                      // not one expression
                      FailCase{"X +"}, FailCase{"1 2"}),
                         test::NameBy<&FailCase::rpn>());

TEST_F(DeriveFixture, NilInputGivesNilWithoutMessage) {
    TCode nil;
    EXPECT_FALSE(Derive(engine, nil, vars, "X"));
    EXPECT_FALSE(engine.ValidResult);
    EXPECT_TRUE(prompter.boxes.empty());
}

TEST_F(DeriveFixture, MessageOnlyWhileErrorsAreShown) {
    engine.ShowErrors = false;
    TCode f = Rpn("X REZ");
    EXPECT_FALSE(Derive(engine, f, vars, "X"));
    EXPECT_FALSE(engine.ValidResult);
    EXPECT_TRUE(prompter.boxes.empty());
}

TEST_F(DeriveFixture, EmptyListHasAnEmptyDerivative) {
    TCode f = Rpn("");
    TCode d = Derive(engine, f, vars, "X");
    EXPECT_TRUE(engine.ValidResult);
    ASSERT_TRUE(d);
    EXPECT_EQ(CodeLength(d), 0u);
}

TEST_F(DeriveFixture, NameIsCapitalisedAndCutToTenCharacters) {
    TCode f = Compile("Y^2+X");
    EXPECT_EQ(Print(Derive(engine, f, vars, "y")), "2*Y");
    TVarTable longNames = NewVarTable();
    AddVar(longNames, "ABCDEFGHIJK");
    TCode g = TCode::NewEmpty();
    g.head()->Next = NewVarCell(1);
    EXPECT_EQ(Print(Derive(engine, g, longNames, "abcdefghijXYZ")), "1");
    EXPECT_EQ(Print(Derive(engine, g, longNames, "ABCDEFGHI")), "0");
}

TEST_F(DeriveFixture, RejectedFoldOfTheDerivativeGivesNilWithTheEvaluatorsMessageOnly) {
    // X/0 stays as it is (nothing folds), but its derivative 1/0 is a fold
    TCode f = CompileSimplified("X/0");
    ASSERT_EQ(Print(f), "X/0");
    EXPECT_FALSE(Derive(engine, f, vars, "X"));
    EXPECT_FALSE(engine.ValidResult);
    EXPECT_EQ(Questions(), std::vector<std::string>{test::kDivisionByZero});
}

TEST_F(DeriveFixture, FaultWhileSimplifyingTheDerivativePropagatesWithTheInputIntact) {
    TCode f = CompileSimplified("SQR(1E200*X)");
    const auto before = Cells(f);
    EXPECT_THROW(Derive(engine, f, vars, "X"), FloatingPointFault);
    EXPECT_FALSE(engine.ValidResult);
    EXPECT_EQ(Cells(f), before);
}

TEST_F(DeriveFixture, DerivativesBeyondTheSizeLimitCannotBeBuilt) {
    // Each derivative of 60 nested sines multiplies its size: the second has some 83000
    // cells, the third would need far more than the limit. The chain ends in "cannot be
    // built" instead of exhausting memory.
    std::string formula = "X";
    for (int i = 0; i < 60; ++i) formula = "SIN(" + formula + ")";
    TCode code = CompileSimplified(formula);
    std::vector<std::size_t> sizes;
    for (int k = 1; k <= 3 && code; ++k) {
        TCode next = Derive(engine, code, vars, "X");
        if (next) sizes.push_back(CodeLength(next));
        code = std::move(next);
    }
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_GT(sizes[1], 20 * sizes[0]);
    EXPECT_EQ(Questions(), std::vector<std::string>{test::kNoDerivative});

    // 20000 nested sines: the first derivative already copies far too much
    TCode nested = Rpn("X");
    TCodeCell* tail = nested.first();
    for (int i = 0; i < 20000; ++i) tail = tail->Next = NewCell(symSin);
    prompter.clear();
    EXPECT_FALSE(Derive(engine, nested, vars, "X"));
    EXPECT_FALSE(engine.ValidResult);
    EXPECT_EQ(Questions(), std::vector<std::string>{test::kNoDerivative});
}

TEST_F(DeriveFixture, NestedPowersAndRegroupedProductsStayFast) {
    // Chains whose simplification regroups numbers at every level simplify their operands a
    // second time; without skipping subtrees that are simplified already this doubles the
    // work per level. A hang here is the failure.
    std::string products = "X", powers = "X";
    for (int i = 0; i < 120; ++i) products = "2*(X*(" + products + "))";
    for (int i = 0; i < 5; ++i) powers = "X^" + powers;
    for (const std::string& formula : {products, powers}) {
        TCode code = CompileSimplified(formula);
        int built = 0;
        for (int k = 1; k <= 3 && code; ++k) {
            TCode next = Derive(engine, code, vars, "X");
            SimplifyCode(engine, next);
            if (next) ++built;
            code = std::move(next);
        }
        // both stay far below the limit: the product, leaning left, gathers its factors of X
        // into powers
        EXPECT_EQ(built, 3) << formula;
    }
}

TEST_F(DeriveFixture, DeepSumsDeriveWithoutRecursion) {
    const int n = 100000;
    TCode sum = Rpn("X SIN");
    TCodeCell* tail = sum.first()->Next;
    for (int i = 0; i < n; ++i) {
        tail = tail->Next = NewVarCell(1);
        tail = tail->Next = NewCell(symSin);
        tail = tail->Next = NewCell(symPlus);
    }
    TCode d = Derive(engine, sum, vars, "X");
    ASSERT_TRUE(d);
    EXPECT_NEAR(Eval(d, 0.5), (n + 1) * std::cos(0.5), 1e-6 * n);
}

}  // namespace
}  // namespace fg
