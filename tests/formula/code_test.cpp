// Code lists: the builder that appends cells at the end, the deep copy and the length.
#include "formula/code.h"

#include <gtest/gtest.h>

#include <string>

#include "code_builder.h"

namespace fg {
namespace {

// The cells after the head as "SYMBOL[operand]" joined by blanks.
std::string Listing(const TCode& code) {
    std::string out;
    for (const TCodeCell* c = code.first(); c; c = c->Next) {
        if (!out.empty()) out += ' ';
        out += SymbolTable[c->Symbol];
        if (c->Symbol == symConst) out += '[' + std::to_string(c->Value) + ']';
        if (c->Symbol == symVar) out += '[' + std::to_string(c->VarIndex) + ']';
    }
    return out;
}

TEST(CodeBuilder, AppendsEveryKindOfCellInOrder) {
    CodeBuilder b;
    b.appendConst(2.5);
    b.appendVar(3);
    b.appendOperation(symTimes);
    b.appendOperation(symSin);
    const TCode code = b.finish();
    ASSERT_TRUE(code);
    EXPECT_EQ(code.head()->Symbol, symErr);
    EXPECT_EQ(Listing(code), "CONST[2.500000] VAR[3] * SIN");
    EXPECT_EQ(CodeLength(code), 4u);
}

TEST(CodeBuilder, WithoutCellsGivesAnEmptyListNotANilOne) {
    CodeBuilder b;
    const TCode code = b.finish();
    ASSERT_TRUE(code);
    EXPECT_EQ(code.first(), nullptr);
    EXPECT_EQ(CodeLength(code), 0u);
}

TEST(CodeBuilder, AnAppendedCellEndsTheList) {
    // A cell that still points somewhere must not drag that chain into the list.
    TCode other = test::Rpn("1 2 +");
    CodeBuilder b;
    b.appendOperation(symNeg);
    b.appendCopy(*other.first());
    const TCode code = b.finish();
    EXPECT_EQ(Listing(code), "NEG CONST[1.000000]");
    EXPECT_EQ(Listing(other), "CONST[1.000000] CONST[2.000000] +") << "the original is untouched";
}

TEST(CopyCode, IsDeepAndKeepsTheHeadSymbol) {
    TCode original = test::Rpn("X 2 ^ V4 -");
    original.head()->Symbol = symEndMark;
    TCode copy = CopyCode(original);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy.head()->Symbol, symEndMark);
    EXPECT_EQ(Listing(copy), Listing(original));
    for (const TCodeCell *a = original.head(), *b = copy.head(); a && b; a = a->Next, b = b->Next)
        EXPECT_NE(a, b) << "a cell is shared";
    original.first()->VarIndex = 7;
    EXPECT_EQ(copy.first()->VarIndex, 1);
}

TEST(CopyCode, OfNilIsNil) {
    const TCode nil;
    EXPECT_FALSE(CopyCode(nil));
    EXPECT_EQ(CodeLength(nil), 0u);
}

}  // namespace
}  // namespace fg
