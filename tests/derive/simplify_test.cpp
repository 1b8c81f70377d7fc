// The simplifier: the worked examples of the rule chain, folds through the evaluator, refused
// folds and faults of the number unit during a fold.
#include <gtest/gtest.h>

#include "case_name.h"
#include "derive_fixture.h"
#include "platform/fpfault.h"

namespace fg {
namespace {

using test::Cells;
using test::DeriveFixture;
using test::FakePrompter;
using test::Rpn;

// A formula and its printed text after a single SimplifyCode pass.
struct Case {
    const char* formula;
    const char* printed;
};

class SimplifierExamples : public DeriveFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(SimplifierExamples, PrintsTheSimplifiedFormula) {
    // One pass over a compiled formula must keep ValidResult, leave a list and raise no box.
    TCode code = Compile(GetParam().formula);
    SimplifyCode(engine, code);
    EXPECT_TRUE(engine.ValidResult);
    ASSERT_TRUE(code);
    EXPECT_EQ(Print(code), GetParam().printed) << GetParam().formula;
    EXPECT_TRUE(prompter.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, SimplifierExamples,
    ::testing::Values(
        Case{"X+0", "X"}, Case{"0+X", "X"}, Case{"X-0", "X"}, Case{"X*1", "X"}, Case{"1*X", "X"},
        Case{"X/1", "X"}, Case{"X^1", "X"}, Case{"0-X", "(-X)"}, Case{"X*0", "0"}, Case{"0*X", "0"},
        Case{"0/X", "0"}, Case{"0^X", "0"}, Case{"X^0", "1"}, Case{"1^X", "1"}, Case{"X/X", "1"},
        Case{"X MOD 1", "X MOD 1"}, Case{"0 MOD X", "0 MOD X"}, Case{"2*3", "6"},
        Case{"SIN(0)", "0"}, Case{"-0", "0"}, Case{"-(-X)", "X"}, Case{"-(X*2)", "X*(-2)"},
        Case{"X*(1/(X+1))", "X/(X+1)"}, Case{"X*(-1/(X+1))", "(-(X/(X+1)))"},
        Case{"(-X)*(-X)", "X^2"}, Case{"(-2)*(-X)", "2*X"}, Case{"X*(-1)", "(-X)"},
        Case{"(-1)*X", "(-X)"}, Case{"X/(-1)", "(-X)"}, Case{"X+(-SIN(X))", "X-SIN(X)"},
        Case{"X-(-SIN(X))", "X+SIN(X)"}, Case{"2+X+3", "5+X"}, Case{"2*(3*X)", "X*6"},
        Case{"2*X*3", "6*X"}, Case{"2*(6/X)", "12/X"}, Case{"(6/X)*2", "12/X"},
        Case{"2+(5-X)", "7-X"}, Case{"(X-5)+2", "X-5+2"}, Case{"X*X", "X^2"}, Case{"X+X", "X*2"},
        Case{"X-X", "0"}, Case{"X*X^3", "X^4"}, Case{"X*X*X", "X^3"}, Case{"X^3*X", "X^4"},
        Case{"2*X+2*X", "2*X*2"}, Case{"SIN(X)-SIN(X)", "0"}, Case{"(X+1)-(X+1)", "0"},
        Case{"(X+1)*(X+1)", "(X+1)^2"}),
                         test::NameBy<&Case::formula>());

INSTANTIATE_TEST_SUITE_P(
    Folds, SimplifierExamples,
    ::testing::Values(
        // folded values are what the evaluator gives
        Case{"FAK(3)", "6"}, Case{"INT(2.5)", "2"}, Case{"LN(2)", "0.6931471806"},
        Case{"PI", "3.141592654"}, Case{"2*PI", "6.283185308"}, Case{"E", "2.718281829"},
        Case{"LG(100)", "1.9999999958"}, Case{"RAD(180)", "3.14159256"},
        Case{"7 DIV 2", "3"}, Case{"(-7) MOD 3", "(-1)"}, Case{"12 GGT 18", "6"},
        Case{"REZ(2)*X", "0.5*X"}, Case{"2^3^2", "512"},
        // a folded negation or function of zero is +0, a folded operator is left alone
        Case{"-(0*(-1))", "0"}, Case{"X+0*(-1)", "X"}, Case{"SIN(-0)", "0"},
        // other variables are no numbers
        Case{"Y*0+A", "A"}, Case{"Y-Y", "0"}, Case{"X*Y*2", "X*Y*2"},
        // the sign rules
        Case{"(-X)/(-1)", "X/1"}, Case{"(-X)*2", "(-X)*2"}, Case{"(-X)*(-2)", "X*2"},
        Case{"(-2)/(-X)", "2/X"}, Case{"(-X) DIV (-Y)", "X DIV Y"},
        Case{"-(X DIV 2)", "X DIV (-2)"}, Case{"-(2/X)", "(-2)/X"},
        Case{"X*(1 DIV (X+1))", "X DIV (X+1)"}, Case{"X*(-1 DIV X)", "(-(X DIV X))"},
        Case{"X-(-1)*X", "X*2"}, Case{"0-(X+1)", "(-(X+1))"},
        // a sum whose right operand is a double negation takes both sign steps in turn; a
        // difference takes only the second, which comes after the first
        Case{"X+(0-(-X))", "X*2"}, Case{"X-(0-(-X))", "X+(-X)"},
        // the grouping of numbers
        Case{"2*(X/3)", "2*X/3"}, Case{"2*(X*3)", "X*6"}, Case{"(X*3)*2", "6*X"},
        Case{"(3*X)*2", "6*X"}, Case{"(X+3)+2", "5+X"}, Case{"2+(X+3)", "X+5"},
        Case{"2+(3+X)", "X+5"}, Case{"(3-X)+2", "5-X"}, Case{"2*(3 DIV X)", "6 DIV X"},
        Case{"(6 DIV X)*2", "12 DIV X"},
        // ... in chains that lean left, as products and quotients are read
        Case{"1/2*X^2", "0.5*X^2"}, Case{"X/2*4", "X*2"}, Case{"X*6/3", "X*2"},
        Case{"2*X^2/4", "0.5*X^2"}, Case{"X/2/4", "X/8"}, Case{"8/X/2", "4/X"},
        Case{"2/X*3", "6/X"}, Case{"-2/4*X^2", "(-0.5)*X^2"}, Case{"X^2/2^2", "X^2/4"},
        Case{"X DIV 2*4", "X DIV 2*4"}, Case{"X/0*3", "X/0*3"}, Case{"X*2/0", "X*2/0"},
        // a product whose right operand is a product or quotient leans left
        Case{"SIN(X)*(COS(X)*X)", "SIN(X)*COS(X)*X"}, Case{"X*(SIN(X)/COS(X))", "X*SIN(X)/COS(X)"},
        Case{"X*(X*SIN(X))", "X^2*SIN(X)"}, Case{"X*(SIN(X) DIV 2)", "X*(SIN(X) DIV 2)"},
        Case{"X/(SIN(X)*2)", "X/(SIN(X)*2)"},
        // a factor equal to the last one of a product chain joins it as a power
        Case{"2*X*X", "2*X^2"}, Case{"2*X^2/4*X", "0.5*X^3"}, Case{"X*(X+1)*(X+1)", "X*(X+1)^2"},
        Case{"SIN(X)*X^2*X", "SIN(X)*X^3"}, Case{"X*SIN(X)*X", "X*SIN(X)*X"}),
                         test::NameBy<&Case::formula>());

TEST_F(DeriveFixture, RulesRunOncePerPass) {
    TCode code = Compile("2*X+2*X");
    // The first pass joins the equal terms 2*X into (2*X)*2. Only the second pass groups the
    // numbers of that chain into 4*X.
    SimplifyCode(engine, code);
    EXPECT_EQ(Print(code), "2*X*2");
    SimplifyCode(engine, code);
    EXPECT_EQ(Print(code), "4*X");
}

TEST_F(DeriveFixture, SimplifiedListIsPostfixAndEvaluatesLikeTheFormula) {
    for (const char* formula : {"2*X+2*X", "X*(-1/(X+1))", "2+(5-X)*3", "SQR(X-1)*(X-1)"}) {
        TCode original = Compile(formula);
        // The formula is compiled twice so that the unsimplified list stays available for
        // comparison. Both are evaluated at three x values, and EXPECT_DOUBLE_EQ allows a few
        // units in the last place.
        TCode simplified = Compile(formula);
        SimplifyCode(engine, simplified);
        ASSERT_TRUE(simplified);
        for (double x : {-1.5, 0.25, 2.0}) EXPECT_DOUBLE_EQ(Eval(simplified, x), Eval(original, x)) << formula;
    }
}

TEST_F(DeriveFixture, NilListOnlyClearsValidResult) {
    TCode nil;
    // A nil list clears ValidResult, stays nil and raises no box.
    SimplifyCode(engine, nil);
    EXPECT_FALSE(engine.ValidResult);
    EXPECT_FALSE(nil);
    EXPECT_TRUE(prompter.boxes.empty());
}

struct RefusedCase {
    const char* formula;
    // The questions expected, in the order they are raised.
    std::vector<std::string> questions;
};

class RefusedFolds : public DeriveFixture, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedFolds, DiscardTheListAfterTheEvaluatorsReports) {
    TCode code = Compile(GetParam().formula);
    // A refused fold frees the whole list, leaving code nil, and clears ValidResult.
    SimplifyCode(engine, code);
    EXPECT_FALSE(engine.ValidResult);
    EXPECT_FALSE(code) << "the list must be discarded";
    EXPECT_EQ(Questions(), GetParam().questions);
}

const std::string kSqrt = "Argumentfehler in  Sqrt(x): x <= 0" + test::kQuestionTail;
const std::string kLn = "Argumentfehler in  ln(x): x <= 0" + test::kQuestionTail;

INSTANTIATE_TEST_SUITE_P(
    Table, RefusedFolds,
    ::testing::Values(RefusedCase{"1/0", {test::kDivisionByZero}},
                      RefusedCase{"X+SQRT(-1)", {kSqrt}},
                      RefusedCase{"LN(0)*X", {kLn}},
                      RefusedCase{"LN(0*X)", {kLn}},
                      // the pass goes on after a rejected fold: every fold reports its own error
                      RefusedCase{"1/0+LN(0)", {kLn, test::kDivisionByZero}}),
                         test::NameBy<&RefusedCase::formula>());

TEST_F(DeriveFixture, AnsweringNoSilencesTheFurtherFolds) {
    // Answering no to the first question stops the questions for the two later refused folds,
    // while the list is still discarded.
    prompter.answers = {false};
    TCode code = Compile("1/0+LN(0)+SQRT(-1)");
    SimplifyCode(engine, code);
    EXPECT_FALSE(code);
    EXPECT_FALSE(engine.ValidResult);
    EXPECT_EQ(Questions().size(), 1u);
}

TEST_F(DeriveFixture, FaultDuringAFoldFreesTheListAndPropagates) {
    for (const char* formula : {"1E300*1E300*X", "X+EXP(710)", "X*FAK(200)", "X+(3E9 DIV 2)"}) {
        // Cleared for each formula, so the box check covers only that formula's pass.
        prompter.clear();
        TCode code = Compile(formula);
        // Faults of the number unit leave SimplifyCode as FloatingPointFault exceptions. The list
        // is freed and ValidResult cleared first, and the box is shown by the caller, as the
        // formula cycle's Error boxes show.
        EXPECT_THROW(SimplifyCode(engine, code), FloatingPointFault) << formula;
        EXPECT_FALSE(code) << formula;
        EXPECT_FALSE(engine.ValidResult) << formula;
        EXPECT_TRUE(prompter.boxes.empty()) << "the caller reports the fault";
    }
}

TEST_F(DeriveFixture, ListsThatAreNoSingleExpressionAreLeftAlone) {
    // Lists that are not one expression are not simplified. They stay non-nil with the same cells.
    for (const char* rpn : {"1 2", "X +", ""}) {
        TCode code = Rpn(rpn);
        const auto before = Cells(code);
        SimplifyCode(engine, code);
        ASSERT_TRUE(code) << rpn;
        EXPECT_EQ(Cells(code), before) << rpn;
    }
}

TEST_F(DeriveFixture, DeepFormulasSimplifyWithoutRecursion) {
    // NEG(NEG(...(X + 0)...)), 200001 deep, and a sum of 100000 terms X+1+1+...
    const int n = 200000;
    TCode nested = Rpn("X 0 +");
    // The third cell of "X 0 +" is the "+", so the NEG cells are appended after the whole sum.
    TCodeCell* tail = nested.first()->Next->Next;
    for (int i = 0; i < n; ++i) tail = tail->Next = NewCell(symNeg);
    SimplifyCode(engine, nested);
    ASSERT_TRUE(nested);
    // 200000 NEG cells cancel in pairs, and X+0 becomes X, so only "X" remains.
    EXPECT_EQ(Print(nested), "X");

    TCode sum = Rpn("X");
    tail = sum.first();
    for (int i = 0; i < n / 2; ++i) {
        // Appends 100000 pairs of "1 +", a sum leaning left 100000 terms long, which folds to
        // 100000+X.
        tail = tail->Next = NewConstCell(1);
        tail = tail->Next = NewCell(symPlus);
    }
    SimplifyCode(engine, sum);
    ASSERT_TRUE(sum);
    EXPECT_EQ(Print(sum), "100000+X");
}

}  // namespace
}  // namespace fg
