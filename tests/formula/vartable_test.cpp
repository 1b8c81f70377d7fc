// The variable table's lookup rules and limits, and the code lists' ownership.
#include <gtest/gtest.h>

#include <string>

#include "fake_prompter.h"
#include "formula/code.h"
#include "formula/enginecontext.h"
#include "formula/vartable.h"

namespace fg {
namespace {

using test::FakePrompter;

class VarTableTest : public ::testing::Test {
protected:
    // The engine carries ValidResult and the prompter that SetVar reports its errors through.
    EngineContext engine;
    void SetUp() override {
        engine.setPrompter(&prompter);
    }

    FakePrompter prompter;
};

TEST_F(VarTableTest, NewTableIsEmpty) {
    TVarTable table = NewVarTable();
    ASSERT_TRUE(table);
    EXPECT_EQ(VarCount(table), 0);
    // FindVar answers 0 when no variable matches, since variables are numbered from 1.
    for (const char* name : {"X", "", "A", "ABCDEFGHIJ"}) EXPECT_EQ(FindVar(table, name), 0) << name;
}

struct NameCase {
    const char* added;
    const char* sought;
    bool same;
};

// Only "a" to "z" are capitalised and names count in their first 10 characters.
TEST_F(VarTableTest, NamesCompareCapitalisedAndCutToTen) {
    // Lower-case "a" to "z" alone are raised, so the UTF-8 bytes of an umlaut stay as they are.
    // Only the first ten characters count, so names differing in the eleventh match. A
    // nine-character name is still a different name.
    const NameCase cases[] = {
        {"x", "X", true},
        {"X", "x", true},
        {"Sin2", "SIN2", true},
        {"ABCDEFGHIJK", "ABCDEFGHIJZ", true},
        {"abcdefghijklmnop", "ABCDEFGHIJ", true},
        {"ABCDEFGHIJ", "ABCDEFGHI", false},
        {"X", "X1", false},
        {"\xC3\xA4", "\xC3\x84", false},  // umlauts keep their case
        {"\xC3\xA4", "\xC3\xA4", true},
    };
    for (const NameCase& c : cases) {
        TVarTable table = NewVarTable();
        // Adding "Q" first puts the tested name at index 2, so a hit on the wrong entry cannot
        // pass for a match.
        ASSERT_EQ(AddVar(table, "Q"), 1);
        ASSERT_EQ(AddVar(table, c.added), 2);
        EXPECT_EQ(FindVar(table, c.sought), c.same ? 2 : 0) << c.added << " / " << c.sought;
    }
}

TEST_F(VarTableTest, StoredNameIsCapitalisedAndCut) {
    TVarTable table = NewVarTable();
    EXPECT_EQ(AddVar(table, "abcdefghijk"), 1);
    EXPECT_EQ((*table)[1].Name, "ABCDEFGHIJ");
    EXPECT_EQ((*table)[1].Value, 0.0);
}

// Entry 0 holds the last sought name, capitalised and cut, but it is not a variable, so VarCount
// stays at the number added.
TEST_F(VarTableTest, FindVarLeavesTheSoughtNameInEntryZero) {
    TVarTable table = NewVarTable();
    AddVar(table, "X");
    AddVar(table, "Y");
    EXPECT_EQ(FindVar(table, "longer_than_ten"), 0);
    EXPECT_EQ((*table)[0].Name, "LONGER_THA");
    EXPECT_EQ(VarCount(table), 2);
    EXPECT_EQ(FindVar(table, "y"), 2);
    EXPECT_EQ((*table)[0].Name, "Y");
    EXPECT_EQ(VarCount(table), 2);
}

// AddVar does not look for an existing name; the search finds the most recent one.
TEST_F(VarTableTest, DuplicateNamesFindTheLatest) {
    TVarTable table = NewVarTable();
    EXPECT_EQ(AddVar(table, "X"), 1);
    EXPECT_EQ(AddVar(table, "x"), 2);
    EXPECT_EQ(FindVar(table, "X"), 2);
}

TEST_F(VarTableTest, TableHoldsTenVariables) {
    TVarTable table = NewVarTable();
    // Indexes run from 1 to MaxVars. The eleventh AddVar returns -1 and adds nothing.
    for (int i = 1; i <= MaxVars; ++i) EXPECT_EQ(AddVar(table, "V" + std::to_string(i)), i);
    EXPECT_EQ(AddVar(table, "V11"), -1);
    EXPECT_EQ(VarCount(table), 10);
    EXPECT_EQ(FindVar(table, "V11"), 0);
    EXPECT_EQ(FindVar(table, "V1"), 1);
    EXPECT_EQ(FindVar(table, "V10"), 10);
}

TEST_F(VarTableTest, NilTableFindsNothingAndTakesNothing) {
    // A default-constructed table is nil. Lookups on it find nothing, AddVar does not create a
    // table, and no error is reported.
    TVarTable table;
    EXPECT_EQ(FindVar(table, "X"), 0);
    EXPECT_EQ(AddVar(table, "X"), -1);
    EXPECT_FALSE(table);
    EXPECT_TRUE(prompter.boxes.empty());
    EXPECT_TRUE(engine.ValidResult);
}

TEST_F(VarTableTest, FreeVarTableMakesTheReferenceNil) {
    TVarTable table = NewVarTable();
    FreeVarTable(table);
    EXPECT_FALSE(table);
    // Freeing a table that is already nil leaves it nil.
    FreeVarTable(table);
    EXPECT_FALSE(table);
}

TEST_F(VarTableTest, SetVarStoresIntoAKnownVariable) {
    TVarTable table = NewVarTable();
    AddVar(table, "X");
    AddVar(table, "Y");
    // SetVar takes the index AddVar returned.
    SetVar(engine, table, 2, -2.5);
    SetVar(engine, table, 1, 7.0);
    EXPECT_EQ((*table)[2].Value, -2.5);
    EXPECT_EQ((*table)[1].Value, 7.0);
    EXPECT_TRUE(engine.ValidResult);
    EXPECT_TRUE(prompter.boxes.empty());
}

TEST_F(VarTableTest, SetVarOutsideTheTableReportsAndStoresNothing) {
    // 0 is entry zero and 3 lies past the two variables although below MaxVars. 11 lies past
    // MaxVars. The last value is the smallest int, written as a subtraction because 2147483648
    // does not fit an int.
    for (int index : {0, -1, 3, 11, -2147483647 - 1}) {
        prompter.clear();
        engine.ValidResult = true;
        TVarTable table = NewVarTable();
        AddVar(table, "X");
        AddVar(table, "Y");
        SetVar(engine, table, index, 42.0);
        EXPECT_FALSE(engine.ValidResult) << index;
        EXPECT_EQ((*table)[0].Value, 2.0) << index;
        EXPECT_EQ((*table)[1].Value, 0.0) << index;
        EXPECT_EQ((*table)[2].Value, 0.0) << index;
        ASSERT_EQ(prompter.boxes.size(), 1u) << index;
        EXPECT_EQ(prompter.boxes[0].text,
                  " Wertzuweisung an unbekannte Variable\n\rWollen sie eventuelle weitere Fehler sehen ?");
    }
    // A nil table is reported the same way as a bad index.
    TVarTable nil;
    prompter.clear();
    engine.ValidResult = true;
    SetVar(engine, nil, 1, 1.0);
    EXPECT_FALSE(engine.ValidResult);
    EXPECT_EQ(prompter.boxes.size(), 1u);
}

// ---------------------------------------------------------------------------------------------
// Code lists

TEST(CodeListTest, EmptyListIsNotNil) {
    // An empty list has a head cell with no successor, so it is not nil and counts 0 cells. A
    // default TCode has no head at all.
    TCode empty = TCode::NewEmpty();
    EXPECT_FALSE(empty.isNil());
    EXPECT_EQ(empty.first(), nullptr);
    EXPECT_EQ(CodeLength(empty), 0u);
    TCode nil;
    EXPECT_TRUE(nil.isNil());
    EXPECT_EQ(CodeLength(nil), 0u);
}

TEST(CodeListTest, FreeCodeMakesTheListNil) {
    TCode code = TCode::NewEmpty();
    // Cells hang off the head's Next, and CodeLength counts only the cells after the head.
    code.head()->Next = NewConstCell(2.0);
    code.head()->Next->Next = NewVarCell(1);
    EXPECT_EQ(CodeLength(code), 2u);
    FreeCode(code);
    EXPECT_TRUE(code.isNil());
    FreeCode(code);
    EXPECT_TRUE(code.isNil());
}

TEST(CodeListTest, CopyIsDeepAndEqual) {
    TCode code = TCode::NewEmpty();
    code.head()->Next = NewConstCell(2.5);
    code.head()->Next->Next = NewVarCell(3);
    code.head()->Next->Next->Next = NewCell(symTimes);
    TCode copy = CopyCode(code);
    ASSERT_EQ(CodeLength(copy), 3u);
    // Both lists are walked in step, and differing addresses show that each cell was allocated
    // anew.
    for (const TCodeCell *a = code.first(), *b = copy.first(); a; a = a->Next, b = b->Next) {
        EXPECT_NE(a, b);
        EXPECT_EQ(a->Symbol, b->Symbol);
    }
    EXPECT_EQ(copy.first()->Value, 2.5);
    EXPECT_EQ(copy.first()->Next->VarIndex, 3);
    // Copying a nil list gives a nil list, not an empty one.
    EXPECT_TRUE(CopyCode(TCode()).isNil());
}

}  // namespace
}  // namespace fg
