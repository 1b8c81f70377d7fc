// The tree view of code lists: building it from postfix code, writing it back, comparing and
// copying subtrees.
#include "case_name.h"
#include "derive/exprtree.h"

#include <gtest/gtest.h>

#include "derive_fixture.h"

namespace fg {
namespace {

using test::Cells;
using test::Rpn;

// The list ends in "+", so "+" becomes the root. Its right operand is the last complete
// subexpression before it, the constant 1. Its left operand is the product built from 2 and X, and
// X is read as variable index 1.
TEST(ExprTree, OperandsOfTheRootOfTwoTimesXPlusOne) {
    ExprTree tree;
    TCode code = Rpn("2 X * 1 +");
    ASSERT_TRUE(BuildTree(code, tree));
    const ExprNode* root = tree.root;
    ASSERT_EQ(root->Symbol, symPlus);
    EXPECT_EQ(root->Right->Symbol, symConst);
    EXPECT_EQ(root->Right->Value, 1.0);
    ASSERT_EQ(root->Left->Symbol, symTimes);
    EXPECT_EQ(root->Left->Left->Value, 2.0);
    EXPECT_EQ(root->Left->Right->Symbol, symVar);
    EXPECT_EQ(root->Left->Right->VarIndex, 1);
}

// Each list is built into a tree and written back twice: once from the tree and once from a Copy
// of its root. Both must give the input cells exactly, so building, copying and writing keep
// operand order and constant values. The empty list from Rpn("") is accepted here.
TEST(ExprTree, WritesBackTheSameCells) {
    for (const char* rpn : {"", "X", "2 X * 1 +", "X NEG SIN 2 ^", "1 X SQRT 2 * /", "X 3 MOD V2 KGV FAK"}) {
        ExprTree tree;
        TCode code = Rpn(rpn);
        ASSERT_TRUE(BuildTree(code, tree)) << rpn;
        EXPECT_EQ(Cells(TreeToCode(tree.root)), Cells(code)) << rpn;
        EXPECT_EQ(Cells(TreeToCode(tree.Copy(tree.root))), Cells(code)) << rpn;
    }
}

// These texts either leave an operator short of operands ("+", "X +") or finish with more than one
// expression on the stack ("1 2", "X SIN 2"), so BuildTree reports false.
TEST(ExprTree, RejectsWhatIsNoSingleExpression) {
    for (const char* rpn : {"+", "X +", "1 2", "X SIN 2"}) {
        ExprTree tree;
        EXPECT_FALSE(BuildTree(Rpn(rpn), tree)) << rpn;
    }
    ExprTree tree;
    // A default TCode is the nil list and is refused, unlike the empty list that Rpn("") gives.
    EXPECT_FALSE(BuildTree(TCode(), tree));
}

TEST(ExprTree, NodeLimitStopsTheTree) {
    // A limit of 3 nodes: the number, the variable and the "+" fill it, and the fourth request
    // throws TreeTooLarge instead of returning a node.
    ExprTree tree(3);
    tree.NewNumber(1);
    tree.NewVar(1);
    tree.New(symPlus);
    EXPECT_THROW(tree.New(symSin), TreeTooLarge);
}

// One table row: two postfix texts and whether their trees must compare equal.
struct SameCase {
    const char* a;
    const char* b;
    bool same;
};

class SameSubexprCases : public ::testing::TestWithParam<SameCase> {};

TEST_P(SameSubexprCases, ComparesShapeSymbolsAndOperands) {
    ExprTree ta, tb;
    ASSERT_TRUE(BuildTree(Rpn(GetParam().a), ta));
    ASSERT_TRUE(BuildTree(Rpn(GetParam().b), tb));
    // Each pair is compared in both argument orders, so every row also checks that the comparison
    // is symmetric.
    EXPECT_EQ(SameSubexpr(ta.root, tb.root), GetParam().same) << GetParam().a << " / " << GetParam().b;
    EXPECT_EQ(SameSubexpr(tb.root, ta.root), GetParam().same);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SameSubexprCases,
    ::testing::Values(SameCase{"X SIN", "X SIN", true}, SameCase{"2", "2.0", true},
                      SameCase{"0", "-0", true}, SameCase{"X", "V2", false},
                      SameCase{"X 1 +", "1 X +", false}, SameCase{"X 1 +", "X 1 -", false},
                      SameCase{"X SIN", "X COS", false}, SameCase{"X 2 ^", "X 2.5 ^", false},
                      SameCase{"X 1 + SQR", "X 1 + SQR", true}, SameCase{"X NEG", "X", false}),
                         test::NameBy<&SameCase::a>());

TEST(ExprTree, NilIsNeverEqual) {
    ExprTree tree;
    ASSERT_TRUE(BuildTree(Rpn("X"), tree));
    // A nil node on either side gives false, and two nils give false as well.
    EXPECT_FALSE(SameSubexpr(tree.root, nullptr));
    EXPECT_FALSE(SameSubexpr(nullptr, tree.root));
    EXPECT_FALSE(SameSubexpr(nullptr, nullptr));
}

TEST(ExprTree, DeepListsBuildCompareAndWriteBackWithoutRecursion) {
    TCode code = Rpn("X");
    TCodeCell* tail = code.first();
    // Appends 300000 cells after X, alternating NEG (even i) and SIN (odd i), which gives a chain
    // 300001 nodes deep. The chained assignment links each new cell and advances tail in one step.
    for (int i = 0; i < 300000; ++i) tail = tail->Next = NewCell(i % 2 ? symSin : symNeg);
    ExprTree tree;
    ASSERT_TRUE(BuildTree(code, tree));
    ExprNode* copy = tree.Copy(tree.root);
    EXPECT_TRUE(SameSubexpr(tree.root, copy));
    EXPECT_EQ(Cells(TreeToCode(copy)), Cells(code));
}

}  // namespace
}  // namespace fg
