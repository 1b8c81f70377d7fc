// The formula printer: number texts, the bracket rules (with which a printed chain of
// products and quotients reads back as the same tree) and the nil list.
#include <gtest/gtest.h>

#include <cmath>

#include "case_name.h"
#include "derive_fixture.h"

namespace fg {
namespace {

using test::Cells;
using test::DeriveFixture;
using test::Rpn;

struct NumberCase {
    double value;
    const char* text;
};

class PrinterNumbers : public DeriveFixture, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(PrinterNumbers, PrintsTheNumberText) {
    TCode code = TCode::NewEmpty();
    code.head()->Next = NewConstCell(GetParam().value);
    EXPECT_EQ(Print(code), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PrinterNumbers,
    ::testing::Values(NumberCase{2, "2"}, NumberCase{10, "10"}, NumberCase{0.5, "0.5"},
                      NumberCase{1.0 / 3, "0.3333333333"}, NumberCase{2.0 / 3, "0.6666666667"},
                      NumberCase{3.141592654, "3.141592654"}, NumberCase{0, "0"},
                      NumberCase{-1.5, "(-1.5)"},
                      // the derivative constant of DEG and RAD
                      NumberCase{0.017453292519943295, "0.0174532925"},
                      // a tie at the 10th decimal goes to the even neighbour
                      NumberCase{0.00048828125, "0.0004882812"},
                      NumberCase{-0.00048828125, "(-0.0004882812)"},
                      // a negative number that rounds to zero keeps its sign and brackets
                      NumberCase{-1e-12, "(-0)"},
                      // -0 is no negative number and prints like 0
                      NumberCase{-0.0, "0"}, NumberCase{1e-11, "0"},
                      // beyond 8 integer digits the 18 significant digits decide
                      NumberCase{12345678.123456789, "12345678.1234567892"},
                      NumberCase{123456789.123456789, "123456789.123456791"},
                      NumberCase{1e20, "100000000000000000000"},
                      NumberCase{1e30, "1000000000000000020000000000000"},
                      NumberCase{-2.5e7, "(-25000000)"}),
                         test::NameBy<&NumberCase::value>());

struct TreeCase {
    const char* rpn;
    const char* text;
};

class PrinterTrees : public DeriveFixture, public ::testing::WithParamInterface<TreeCase> {};

TEST_P(PrinterTrees, PrintsTheTreeAndLeavesTheListAlone) {
    TCode code = Rpn(GetParam().rpn);
    const auto before = Cells(code);
    EXPECT_EQ(Print(code), GetParam().text) << GetParam().rpn;
    EXPECT_EQ(Cells(code), before);
    EXPECT_TRUE(prompter.boxes.empty());
}

// X is variable 1, A, B, C are 2, 3, 4.
INSTANTIATE_TEST_SUITE_P(
    Table, PrinterTrees,
    ::testing::Values(
        TreeCase{"X NEG", "(-X)"}, TreeCase{"X 1 + NEG", "(-(X+1))"},
        TreeCase{"X SIN NEG", "(-SIN(X))"}, TreeCase{"X -2 *", "X*(-2)"},
        TreeCase{"-2 X *", "(-2)*X"}, TreeCase{"-1 X SQR /", "(-1)/SQR(X)"},
        TreeCase{"3 X 2 ^ * 2 -", "3*X^2-2"}, TreeCase{"X SIN X X COS * +", "SIN(X)+X*COS(X)"},
        TreeCase{"V2 V3 V4 / *", "A*(B/C)"}, TreeCase{"V2 V3 V4 * -", "A-B*C"},
        TreeCase{"V2 V3 V4 * /", "A/(B*C)"}, TreeCase{"X 1 + 2 ^", "(X+1)^2"},
        TreeCase{"2 X 2 ^ ^", "2^(X^2)"}, TreeCase{"2 X ^ 2 ^", "(2^X)^2"},
        TreeCase{"X LN 1 + X X ^ *", "(LN(X)+1)*X^X"}, TreeCase{"1 X SQRT 2 * /", "1/(SQRT(X)*2)"},
        TreeCase{"7 2 DIV", "7 DIV 2"}, TreeCase{"X 3 MOD", "X MOD 3"},
        // * / DIV MOD GGT KGV group from the left: a chain leaning left needs no brackets
        TreeCase{"X 2 / 3 *", "X/2*3"}, TreeCase{"X 3 / X /", "X/3/X"},
        TreeCase{"X 2 * 3 DIV", "X*2 DIV 3"}, TreeCase{"X 2 DIV 3 *", "X DIV 2*3"},
        TreeCase{"X 2 MOD 3 GGT", "X MOD 2 GGT 3"}, TreeCase{"X 2 GGT 3 /", "X GGT 2/3"},
        TreeCase{"X 2 KGV 3 MOD", "X KGV 2 MOD 3"}, TreeCase{"X 2 * 3 KGV", "X*2 KGV 3"},
        TreeCase{"X 2 * 3 *", "X*2*3"}, TreeCase{"V2 V3 * V4 /", "A*B/C"},
        TreeCase{"1 2 / X 2 ^ *", "1/2*X^2"},
        // ... while one leaning right keeps them, also where the value would be the same
        TreeCase{"V2 V3 V4 * * X /", "A*(B*C)/X"}, TreeCase{"V2 V3 V4 / * X /", "A*(B/C)/X"},
        TreeCase{"V2 V3 V4 / * X *", "A*(B/C)*X"}, TreeCase{"V2 V3 V4 X / * * 2 /", "A*(B*(C/X))/2"},
        TreeCase{"V2 V3 V4 MOD * X *", "A*(B MOD C)*X"}, TreeCase{"V2 V3 V4 DIV *", "A*(B DIV C)"},
        TreeCase{"V2 V3 V4 * DIV", "A DIV (B*C)"}, TreeCase{"V2 V3 V4 GGT KGV", "A KGV (B GGT C)"},
        TreeCase{"X 2 3 / *", "X*(2/3)"}, TreeCase{"V2 V3 V4 + /", "A/(B+C)"},
        // "^" binds more strongly than all of them: no brackets on either side
        TreeCase{"X X 2 ^ /", "X/X^2"}, TreeCase{"X 2 X ^ MOD", "X MOD 2^X"},
        TreeCase{"X 2 ^ 3 /", "X^2/3"}, TreeCase{"X 1 - 2 3 + *", "(X-1)*(2+3)"},
        TreeCase{"X 1 + 2 3 - -", "X+1-(2-3)"}, TreeCase{"X 1 - 2 3 - +", "X-1+2-3"},
        TreeCase{"X 2 ^ 2 *", "X^2*2"}, TreeCase{"X SIN 2 ^", "SIN(X)^2"},
        TreeCase{"X NEG 2 ^", "(-X)^2"}, TreeCase{"2 X NEG ^", "2^(-X)"},
        TreeCase{"-2 X ^", "(-2)^X"}, TreeCase{"-2 NEG", "(-(-2))"},
        TreeCase{"X 1 + 2 * NEG", "(-((X+1)*2))"}, TreeCase{"X 1 + ARCTAN", "ARCTAN(X+1)"},
        TreeCase{"V5 FAK", "FAK(Y)"}, TreeCase{"", ""}),
                         test::NameBy<&TreeCase::rpn>());

TEST_F(DeriveFixture, NilListHasNoTextAndShowsNothing) {
    TCode nil;
    EXPECT_FALSE(CodeToText(nil, vars).has_value());
    EXPECT_TRUE(prompter.boxes.empty()) << "the caller tells the user";
    const TCode empty = TCode::NewEmpty();
    EXPECT_EQ(CodeToText(empty, vars), std::optional<std::string>(""));
}

TEST_F(DeriveFixture, LowerCaseInputPrintsInCapitals) {
    EXPECT_EQ(Print(Compile("x^2")), "X^2");
    EXPECT_EQ(Print(Compile("sin(x)*Arctan(x)")), "SIN(X)*ARCTAN(X)");
}

TEST_F(DeriveFixture, DeepAndLongFormulasPrintWithoutRecursion) {
    // 200000 nested functions and a sum of 200000 terms: far beyond what the compiler accepts,
    // so built by hand.
    const int n = 200000;
    TCode nested = Rpn("X");
    TCodeCell* tail = nested.first();
    for (int i = 0; i < n; ++i) tail = tail->Next = NewCell(symSin);
    std::string expected;
    for (int i = 0; i < n; ++i) expected += "SIN(";
    expected += 'X';
    expected.append(n, ')');
    EXPECT_EQ(Print(nested), expected);

    TCode sum = Rpn("X");
    tail = sum.first();
    for (int i = 0; i < n; ++i) {
        tail = tail->Next = NewVarCell(1);
        tail = tail->Next = NewCell(symPlus);
    }
    EXPECT_EQ(Print(sum).size(), 1 + n * 2u);
}

}  // namespace
}  // namespace fg
