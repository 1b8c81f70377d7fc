// The formula compiler: emitted code, every message with its position, and what a failed
// compilation leaves behind.
#include <gtest/gtest.h>

#include <charconv>
#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "case_name.h"
#include "fake_prompter.h"
#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "formula/enginecontext.h"

namespace fg {
namespace {

using test::FakePrompter;

// Code as "VAR 1, CONST 2, ^": constants in their shortest round-trip form.
std::string CodeText(const TCode& code) {
    if (!code) return "nil";
    std::string out;
    for (const TCodeCell* c = code.first(); c; c = c->Next) {
        if (!out.empty()) out += ", ";
        if (c->Symbol == symConst) {
            char buf[64];
            auto r = std::to_chars(buf, buf + sizeof buf, c->Value);
            out += "CONST ";
            out.append(buf, r.ptr);
        } else if (c->Symbol == symVar) {
            out += "VAR " + std::to_string(c->VarIndex);
        } else {
            out += SymbolTable[c->Symbol];
        }
    }
    return out;
}

class CompilerTest : public ::testing::Test {
protected:
    EngineContext engine;
    void SetUp() override {
        engine.setPrompter(&prompter);
        engine.OnlyKnownVars = false;
    }
    void TearDown() override {
        engine.OnlyKnownVars = false;
    }

    // The program's situation: a table holding only X, unknown names refused.
    TVarTable XTable() {
        TVarTable table = NewVarTable();
        EXPECT_EQ(AddVar(table, "X"), 1);
        return table;
    }

    std::string Compile(std::string_view text, TVarTable& table) {
        TCode code;
        CompileExpression(engine, text, table, code);
        EXPECT_EQ(engine.ValidResult, static_cast<bool>(code)) << text;
        return CodeText(code);
    }

    std::string CompileWithX(std::string_view text, bool onlyKnown = true) {
        engine.OnlyKnownVars = onlyKnown;
        TVarTable table = XTable();
        return Compile(text, table);
    }

    FakePrompter prompter;
};

// ---------------------------------------------------------------------------------------------
// Emitted code

struct CodeCase {
    const char* text;
    const char* code;
};

class CompilerCodeTest : public CompilerTest, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(CompilerCodeTest, EmitsPostfixCode) {
    const CodeCase& c = GetParam();
    EXPECT_EQ(CompileWithX(c.text), c.code) << c.text;
    EXPECT_TRUE(engine.ValidResult);
    EXPECT_TRUE(prompter.boxes.empty()) << prompter.boxes.front().text;
}

INSTANTIATE_TEST_SUITE_P(Examples, CompilerCodeTest, ::testing::Values(
    CodeCase{"x^2;", "VAR 1, CONST 2, ^"},
    CodeCase{"X^2;", "VAR 1, CONST 2, ^"},
    CodeCase{"-X^2;", "VAR 1, CONST 2, ^, NEG"},
    CodeCase{"SIN(X)^2;", "VAR 1, SIN, CONST 2, ^"},
    CodeCase{"2^3^2;", "CONST 2, CONST 3, CONST 2, ^, ^"},
    CodeCase{"2*X+1;", "CONST 2, VAR 1, *, CONST 1, +"},
    // Additive and multiplicative operators group from the left, "^" from the right.
    CodeCase{"X-2+3;", "VAR 1, CONST 2, -, CONST 3, +"},
    CodeCase{"8/4/2;", "CONST 8, CONST 4, /, CONST 2, /"},
    CodeCase{"X/2*3;", "VAR 1, CONST 2, /, CONST 3, *"},
    CodeCase{"1/2*X^2;", "CONST 1, CONST 2, /, VAR 1, CONST 2, ^, *"},
    CodeCase{"X DIV 2 MOD 3;", "VAR 1, CONST 2, DIV, CONST 3, MOD"},
    CodeCase{"12 GGT X KGV 4;", "CONST 12, VAR 1, GGT, CONST 4, KGV"},
    CodeCase{"2*X^2/4*X;", "CONST 2, VAR 1, CONST 2, ^, *, CONST 4, /, VAR 1, *"},
    CodeCase{"X^2/2^2;", "VAR 1, CONST 2, ^, CONST 2, CONST 2, ^, /"},
    // The sign binds weaker than "*" and "^", stronger than a following "+".
    CodeCase{"-2*X;", "CONST 2, VAR 1, *, NEG"},
    CodeCase{"-X+1;", "VAR 1, NEG, CONST 1, +"},
    CodeCase{"+X;", "VAR 1"},
    CodeCase{"2^(-1);", "CONST 2, CONST 1, NEG, ^"},
    CodeCase{"2*(-3);", "CONST 2, CONST 3, NEG, *"},
    CodeCase{"(X+1)^2;", "VAR 1, CONST 1, +, CONST 2, ^"},
    CodeCase{"PI^2;", "CONST 3.141592654, CONST 2, ^"},
    CodeCase{"E^X;", "CONST 2.718281829, VAR 1, ^"},
    CodeCase{"SQRT(ABS(X))*LN(X*X+1);",
             "VAR 1, ABS, SQRT, VAR 1, VAR 1, *, CONST 1, +, LN, *"},
    CodeCase{"FAK(3)^2^X;", "CONST 3, FAK, CONST 2, VAR 1, ^, ^"},
    // Lower case and blanks anywhere between tokens.
    CodeCase{"Sin(x);", "VAR 1, SIN"},
    CodeCase{"sin(X);", "VAR 1, SIN"},
    CodeCase{"  arcTan ( x ) div 2 ;", "VAR 1, ARCTAN, CONST 2, DIV"},
    // "E" right after a mantissa is the exponent, anywhere else it is the constant e.
    CodeCase{"2e3;", "CONST 2000"},
    CodeCase{"2E+3;", "CONST 2000"},
    CodeCase{"2.5e-1;", "CONST 0.25"},
    CodeCase{"2*EXP(X);", "CONST 2, VAR 1, EXP, *"},
    CodeCase{"3*X+E;", "CONST 3, VAR 1, *, CONST 2.718281829, +"},
    CodeCase{"2*E;", "CONST 2, CONST 2.718281829, *"},
    // Numbers: a mantissa needs no digit on either side of its point.
    CodeCase{".5;", "CONST 0.5"},
    CodeCase{"5.;", "CONST 5"},
    CodeCase{".;", "CONST 0"},
    CodeCase{"0.1;", "CONST 0.1"},
    CodeCase{"1E36;", "CONST 1e+36"},
    CodeCase{"1E5;", "CONST 1e+05"},
    CodeCase{"1E308;", "CONST 1e+308"},
    CodeCase{"1E-308;", "CONST 1e-308"},
    CodeCase{"1E300;", "CONST 1e+300"},
    CodeCase{"1E00000000000000000000005;", "CONST 1e+05"},
    CodeCase{"1.7976931348623157E308;", "CONST 1.7976931348623157e+308"},
    // Nothing after the ";" that ends the formula is read.
    CodeCase{"X;Y", "VAR 1"},
    CodeCase{"X;?,(", "VAR 1"},
    // The typed word CONST stands for the number last read: 0 at the start, and the index
    // after a name (the scanner keeps a name's index in the same place).
    CodeCase{"CONST;", "CONST 0"},
    CodeCase{"2+CONST;", "CONST 2, CONST 2, +"},
    CodeCase{"X+CONST;", "VAR 1, CONST 1, +"}),
                         test::NameBy<&CodeCase::text>());

// Below the smallest subnormal the stored double is 0; that is no error.
TEST_F(CompilerTest, NumbersBelowTheDoubleRangeBecomeZero) {
    EXPECT_EQ(CompileWithX("1E-369;"), "CONST 0");
    EXPECT_EQ(CompileWithX("1E-320;"), "CONST " + [] {
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, 1E-320);
        return std::string(buf, r.ptr);
    }());
    EXPECT_TRUE(prompter.boxes.empty());
}

// The decimal text is converted to the nearest extended value, however many digits it has,
// and that is stored as a double: mostly the nearest double, but a text just past the middle
// between two doubles lands on the middle in extended and then goes to the even neighbour.
TEST_F(CompilerTest, NumberValueIsTheNearestDouble) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"0.1;", 0.1},
        {"3.141592654;", 3.141592654},
        {"123456789012345678901234567890;", 123456789012345678901234567890.0},
        {"0.000000000000000000000000000000000123456789;", 0.000000000000000000000000000000000123456789},
        {"9007199254740993;", 9007199254740993.0},  // halfway between two doubles: ties to even
        {"2.2250738585072011E-308;", 2.2250738585072011E-308},
        {"9007199254740993.0000001;", 9007199254740992.0},
        {"1.0000000000000001110223024625156541;", 1.0},
        {"1.00000000000000007105427357601001859E2;", 100.0},
    };
    for (const Case& c : cases) {
        TVarTable table;
        TCode code;
        CompileExpression(engine, c.text, table, code);
        ASSERT_TRUE(code) << c.text;
        ASSERT_EQ(CodeLength(code), 1u);
        EXPECT_EQ(code.first()->Symbol, symConst);
        EXPECT_EQ(code.first()->Value, c.value) << c.text;
    }
}

// PI and E are the engine's rounded constants, not the full-precision ones.
TEST_F(CompilerTest, NamedConstantsAreTheShortValues) {
    TVarTable table;
    TCode code;
    CompileExpression(engine, "PI+E;", table, code);
    ASSERT_TRUE(code);
    const TCodeCell* pi = code.first();
    const TCodeCell* e = pi->Next;
    EXPECT_EQ(pi->Value, 3.141592654);
    EXPECT_NE(pi->Value, std::acos(-1.0));
    EXPECT_EQ(e->Value, 2.718281829);
    EXPECT_NE(e->Value, std::exp(1.0));
}

// ---------------------------------------------------------------------------------------------
// Variables

TEST_F(CompilerTest, NewNamesGoIntoThePassedTableWhenUnknownNamesAreAllowed) {
    TVarTable table = NewVarTable();
    EXPECT_EQ(Compile("A/B*C;", table), "VAR 1, VAR 2, /, VAR 3, *");
    EXPECT_EQ(VarCount(table), 3);
    EXPECT_EQ((*table)[1].Name, "A");
    EXPECT_EQ((*table)[3].Name, "C");
    // A known name keeps its index; lower case is the same name.
    EXPECT_EQ(Compile("c-a+d;", table), "VAR 3, VAR 1, -, VAR 4, +");
    EXPECT_EQ(VarCount(table), 4);
}

TEST_F(CompilerTest, NamesMayHoldDigitsAndAreCutToTenCharacters) {
    TVarTable table = NewVarTable();
    EXPECT_EQ(Compile("E2*PI2+SINX+ABCDEFGHIJK-ABCDEFGHIJZ;", table),
              "VAR 1, VAR 2, *, VAR 3, +, VAR 4, +, VAR 4, -");
    EXPECT_EQ((*table)[1].Name, "E2");
    EXPECT_EQ((*table)[2].Name, "PI2");
    EXPECT_EQ((*table)[3].Name, "SINX");
    EXPECT_EQ((*table)[4].Name, "ABCDEFGHIJ");
}

// "VAR" is the written form of a symbol, but typed it is just a name.
TEST_F(CompilerTest, TypedWordVarIsAName) {
    TVarTable table = NewVarTable();
    EXPECT_EQ(Compile("VAR*2;", table), "VAR 1, CONST 2, *");
    EXPECT_EQ((*table)[1].Name, "VAR");
}

TEST_F(CompilerTest, NilTableIsCreatedAndHandedBackOnSuccess) {
    TVarTable table;
    EXPECT_EQ(Compile("T*U;", table), "VAR 1, VAR 2, *");
    ASSERT_TRUE(table);
    EXPECT_EQ(VarCount(table), 2);
}

TEST_F(CompilerTest, NilTableIsFreedAgainOnFailure) {
    TVarTable table;
    TCode code;
    CompileExpression(engine, "T*;", table, code);
    EXPECT_FALSE(table);
    EXPECT_FALSE(code);
}

// Names read before an error stay in a table that was passed in.
TEST_F(CompilerTest, NamesReadBeforeAnErrorStayInThePassedTable) {
    TVarTable table = NewVarTable();
    TCode code;
    CompileExpression(engine, "A+B+?;", table, code);
    EXPECT_FALSE(code);
    EXPECT_EQ(VarCount(table), 2);
}

TEST_F(CompilerTest, EleventhNameIsTooMany) {
    TVarTable table = NewVarTable();
    const std::string ten = "A+B+C+D+E1+F+G+H+I+J";
    EXPECT_NE(Compile(ten + ";", table), "nil");
    EXPECT_EQ(VarCount(table), 10);
    // Reusing the ten names is fine; an eleventh is not, and the table stays at 10.
    EXPECT_NE(Compile(ten + "*J;", table), "nil");
    TCode code;
    CompileExpression(engine, ten + "+K;", table, code);
    EXPECT_FALSE(code);
    EXPECT_FALSE(engine.ValidResult);
    EXPECT_EQ(VarCount(table), 10);
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].text, "Fehler in " + ten + "+K; position:22Zu viel Variable im Ausdruck");
}

TEST_F(CompilerTest, WithOnlyKnownVarsEveryOtherNameIsUnknown) {
    for (const char* text : {"Y;", "SINUS(X);", "X+XX;", "ERR;"}) {
        prompter.clear();
        EXPECT_EQ(CompileWithX(text, true), "nil") << text;
        ASSERT_EQ(prompter.boxes.size(), 1u) << text;
        EXPECT_NE(prompter.boxes[0].text.find("unbekanntes Symbol"), std::string::npos) << text;
    }
    // With new names allowed they are variables.
    for (const char* text : {"Y;", "SINUS*X;", "X+XX;", "ERR;"})
        EXPECT_NE(CompileWithX(text, false), "nil") << text;
}

// ---------------------------------------------------------------------------------------------
// Errors: one box, exact text, exact position

struct ErrorCase {
    const char* text;
    int position;
    const char* message;
};

class CompilerErrorTest : public CompilerTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(CompilerErrorTest, ShowsOneBoxWithPositionAndMessage) {
    const ErrorCase& c = GetParam();
    engine.OnlyKnownVars = true;
    TVarTable table = XTable();
    TCode code = TCode::NewEmpty();
    CompileExpression(engine, c.text, table, code);
    EXPECT_FALSE(code);
    EXPECT_FALSE(engine.ValidResult);
    ASSERT_EQ(prompter.boxes.size(), 1u) << c.text;
    EXPECT_EQ(prompter.boxes[0].kind, FakePrompter::Kind::Message);
    EXPECT_EQ(prompter.boxes[0].caption, "*** Fehler in CompileExpression:");
    EXPECT_EQ(prompter.boxes[0].text, std::string("Fehler in ") + c.text + " position:" +
                                          std::to_string(c.position) + c.message);
    EXPECT_EQ(VarCount(table), 1);
}

INSTANTIATE_TEST_SUITE_P(Messages, CompilerErrorTest, ::testing::Values(
    ErrorCase{"x^;", 3, "hier unerwartet"},
    // Nothing typed, or only blanks.
    ErrorCase{";", 0, "hier unerwartet"},
    ErrorCase{"   ;", 0, "hier unerwartet"},
    // Characters and words that are no symbol.
    ErrorCase{"?;", 0, "unbekanntes Symbol"},
    ErrorCase{"X+?;", 3, "unbekanntes Symbol"},
    ErrorCase{"X+ ?;", 3, "unbekanntes Symbol"},
    ErrorCase{"2,5;", 2, "unbekanntes Symbol"},
    ErrorCase{"X=1;", 2, "unbekanntes Symbol"},
    ErrorCase{"X_1;", 2, "unbekanntes Symbol"},
    ErrorCase{"X\t+1;", 2, "unbekanntes Symbol"},
    ErrorCase{"Y;", 0, "unbekanntes Symbol"},
    ErrorCase{"2*Y;", 3, "unbekanntes Symbol"},
    // Exponents.
    ErrorCase{"1E400;", 3, "ausserhalb des double-Bereichs"},
    ErrorCase{"1E37;", 3, "ausserhalb des double-Bereichs"},
    ErrorCase{"1E-37;", 4, "ausserhalb des double-Bereichs"},
    ErrorCase{"1E40;", 3, "ausserhalb des double-Bereichs"},
    ErrorCase{"X+2.5e+99;", 8, "ausserhalb des double-Bereichs"},
    ErrorCase{"1E;", 3, "unvollstaendiger Ausdruck"},
    ErrorCase{"1E+;", 4, "unvollstaendiger Ausdruck"},
    ErrorCase{"X*3e-X;", 6, "unvollstaendiger Ausdruck"},
    // An E right after a mantissa always starts an exponent.
    ErrorCase{"2EXP(X);", 3, "unvollstaendiger Ausdruck"},
    // Numbers the exponent test lets through but no double can hold.
    ErrorCase{"1E309;", 3, "ausserhalb des double-Bereichs"},
    ErrorCase{"X-99999E305;", 9, "ausserhalb des double-Bereichs"},
    ErrorCase{"1.8E308;", 5, "ausserhalb des double-Bereichs"},
    // Tokens that cannot begin a factor.
    ErrorCase{"2^-1;", 3, "hier unerwartet"},
    ErrorCase{"2*-3;", 3, "hier unerwartet"},
    ErrorCase{"X+;", 3, "hier unerwartet"},
    ErrorCase{"X+*2;", 3, "hier unerwartet"},
    ErrorCase{"();", 2, "hier unerwartet"},
    ErrorCase{"NEG X;", 0, "hier unerwartet"},
    ErrorCase{"X DIV MOD 2;", 6, "hier unerwartet"},
    // "^" after something other than a number, name, PI, E or ")".
    ErrorCase{"^2;", 1, "hier unerwartet"},
    ErrorCase{"X*^2;", 3, "hier unerwartet"},
    ErrorCase{"(^2);", 2, "hier unerwartet"},
    ErrorCase{"X* ^2;", 4, "hier unerwartet"},
    // A factor expected where the text has run out.
    ErrorCase{"X+", 3, "unvollstaendiger Ausdruck"},
    ErrorCase{"SIN(", 5, "unvollstaendiger Ausdruck"},
    // Brackets.
    ErrorCase{"SIN X;", 4, "( erwartet"},
    ErrorCase{"SIN;", 4, "( erwartet"},
    ErrorCase{"(X+1;", 6, ") erwartet"},
    ErrorCase{"(X 2);", 4, ") erwartet"},
    ErrorCase{"SIN(X;", 7, ") erwartet"},
    ErrorCase{"(X+1", 6, ") erwartet"},
    // Two operands in a row.
    ErrorCase{"X Y;", 2, "Operator erwartet"},
    ErrorCase{"2 X;", 2, "\";\" erwartet"},
    ErrorCase{"2(3);", 2, "\";\" erwartet"},
    ErrorCase{"X(1);", 2, "\";\" erwartet"},
    ErrorCase{"(X)2;", 4, "\";\" erwartet"},
    ErrorCase{"X)", 2, "\";\" erwartet"},
    // A second name that ends the text is not "Operator erwartet"; the missing ";" is reported.
    ErrorCase{"X Y", 2, "\";\" erwartet"},
    // Only the first error of a text is shown.
    ErrorCase{"?+?+(;", 0, "unbekanntes Symbol"},
    ErrorCase{"SIN X + 1E400 + ?;", 4, "( erwartet"}),
                         test::NameBy<&ErrorCase::text>());

// Texts with several errors still show exactly one box, and a later compilation shows its own.
TEST_F(CompilerTest, EachCompilationShowsItsOwnFirstError) {
    CompileWithX("2,5,?;");
    CompileWithX("X+;");
    ASSERT_EQ(prompter.boxes.size(), 2u);
    EXPECT_EQ(prompter.boxes[0].text, "Fehler in 2,5,?; position:2unbekanntes Symbol");
    EXPECT_EQ(prompter.boxes[1].text, "Fehler in X+; position:3hier unerwartet");
}

// A failure leaves nil code and engine.ValidResult false; a later success makes both good again.
TEST_F(CompilerTest, FailureThenSuccessSetsCodeAndValidResult) {
    TVarTable table = XTable();
    TCode code = TCode::NewEmpty();
    CompileExpression(engine, "(;", table, code);
    EXPECT_TRUE(code.isNil());
    EXPECT_FALSE(engine.ValidResult);
    CompileExpression(engine, "X;", table, code);
    ASSERT_FALSE(code.isNil());
    EXPECT_GT(CodeLength(code), 0u);
    EXPECT_TRUE(engine.ValidResult);
}

// Without a prompter the compiler stays silent but still fails.
TEST_F(CompilerTest, FailsSilentlyWithoutPrompter) {
    engine.setPrompter(nullptr);
    EXPECT_EQ(CompileWithX("X+;"), "nil");
    EXPECT_FALSE(engine.ValidResult);
    EXPECT_TRUE(prompter.boxes.empty());
}

// A number without exponent can leave the double range too; it is refused at its first digit.
TEST_F(CompilerTest, LongIntegerBeyondTheDoubleRangeIsRefusedAtItsStart) {
    const std::string text = "X+1" + std::string(309, '0') + ";";
    EXPECT_EQ(CompileWithX(text), "nil");
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].text, "Fehler in " + text + " position:3ausserhalb des double-Bereichs");
    // One digit less still fits.
    EXPECT_NE(CompileWithX("1" + std::string(308, '0') + ";"), "nil");
}

// Compile errors are shown whatever the switch for run-time errors says, and leave it alone.
TEST_F(CompilerTest, CompileErrorsIgnoreShowErrors) {
    engine.ShowErrors = false;
    EXPECT_EQ(CompileWithX("X+;"), "nil");
    EXPECT_EQ(prompter.boxes.size(), 1u);
    EXPECT_FALSE(engine.ShowErrors);
}

// Non-ASCII bytes (an umlaut in UTF-8) are unknown symbols, never part of a name.
TEST_F(CompilerTest, UmlautIsAnUnknownSymbol) {
    EXPECT_EQ(CompileWithX("X+\xC3\xA4;", false), "nil");
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].text, "Fehler in X+\xC3\xA4; position:3unbekanntes Symbol");
}

// ---------------------------------------------------------------------------------------------
// Depth limit: the deepest tree allowed compiles, one level more is refused where it is
// exceeded, and texts far beyond it neither crash nor take long.

std::string Repeat(std::string_view piece, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += piece;
    return out;
}

std::string NestedBrackets(int n) { return Repeat("(", n) + "X" + Repeat(")", n) + ";"; }
std::string Chain(std::string_view op, int operands) {
    return "X" + Repeat(std::string(op) + "X", operands - 1);
}
std::string NestedSines(int n) { return Repeat("SIN(", n) + "X" + Repeat(")", n) + ";"; }

struct DepthCase {
    const char* name;
    std::string text;    // the deepest text allowed
    std::string deeper;  // one level more
    int position;        // where the deeper text is refused
};

TEST_F(CompilerTest, DepthLimit) {
    const int max = MaxExpressionDepth;
    const DepthCase cases[] = {
        // n brackets around X: n+1 levels; the X inside the last bracket is too deep.
        {"brackets", NestedBrackets(max - 1), NestedBrackets(max), max + 1},
        // A sum or product of n operands has n levels; the operator that would add level max+1
        // is refused (the k-th operator stands at position 2k).
        {"sum", Chain("+", max) + ";", Chain("+", max + 1) + ";", 2 * max},
        {"difference", Chain("-", max) + ";", Chain("-", max + 1) + ";", 2 * max},
        {"product", Chain("*", max) + ";", Chain("*", max + 1) + ";", 2 * max},
        {"quotient", Chain("/", max) + ";", Chain("/", max + 1) + ";", 2 * max},
        // Powers group from the right: the last exponent is the deepest.
        {"powers", Chain("^", max) + ";", Chain("^", max + 1) + ";", 2 * max + 1},
        // A function and its bracket are two levels.
        {"functions", NestedSines((max - 1) / 2), NestedSines((max - 1) / 2 + 1),
         4 * ((max - 1) / 2 + 1) + 1},
        // A sign and its bracket are two levels too.
        {"signs", Repeat("-(", (max - 1) / 2) + "X" + Repeat(")", (max - 1) / 2) + ";",
         Repeat("-(", (max - 1) / 2 + 1) + "X" + Repeat(")", (max - 1) / 2 + 1) + ";",
         2 * ((max - 1) / 2 + 1) + 1},
        // A sum deep inside brackets: its levels add to those of the brackets around it.
        {"sum in brackets", Repeat("(", max / 2) + Chain("+", max / 2) + Repeat(")", max / 2) + ";",
         Repeat("(", max / 2) + Chain("+", max / 2 + 1) + Repeat(")", max / 2) + ";",
         max / 2 + 2 * (max / 2)},
    };
    for (const DepthCase& c : cases) {
        prompter.clear();
        TVarTable table = XTable();
        TCode code;
        CompileExpression(engine, c.text, table, code);
        EXPECT_TRUE(code) << c.name;
        EXPECT_TRUE(prompter.boxes.empty()) << c.name;

        CompileExpression(engine, c.deeper, table, code);
        EXPECT_FALSE(code) << c.name;
        EXPECT_FALSE(engine.ValidResult) << c.name;
        ASSERT_EQ(prompter.boxes.size(), 1u) << c.name;
        EXPECT_EQ(prompter.boxes[0].text, "Fehler in " + c.deeper + " position:" +
                                              std::to_string(c.position) +
                                              "Ausdruck zu tief verschachtelt")
            << c.name;
    }
}

// Random formulas around the limit, built together with their number of levels: the compiler
// accepts exactly those with at most MaxExpressionDepth levels, and the code of an accepted one
// is never deeper than that.
class RandomFormula {
public:
    explicit RandomFormula(unsigned seed) : rng_(seed) {}

    struct Result {
        std::string text;
        int levels;
    };

    // An operand that needs no brackets anywhere: a leaf, a bracket or a function.
    Result Atom(int budget) {
        if (budget <= 1) {
            static const char* const leaves[] = {"X", "2", "PI", "E", ".5", "3.25e1"};
            return {leaves[Pick(6)], 1};
        }
        switch (Pick(6)) {
        case 0: {
            Result inner = Expression(budget - 1);
            return {"(" + inner.text + ")", inner.levels + 1};
        }
        case 1: {
            Result inner = Expression(budget - 1);
            return {"SIN(" + inner.text + ")", inner.levels + 2};
        }
        case 2: {
            Result inner = Atom(budget - 1);
            return {"(-" + inner.text + ")", inner.levels + 2};
        }
        default: {
            Result inner = Expression(budget - 1);
            return {"( " + inner.text + " )", inner.levels + 1};
        }
        }
    }

    // A chain of atoms: "^" groups from the right, the others from the left.
    Result Expression(int budget) {
        if (budget <= 2 || Pick(3) == 0) return Atom(budget);
        static const char* const ops[] = {"+", "-", "*", "/", " MOD ", "^"};
        int op = Pick(6);
        int count = 2 + Pick(budget < 40 ? 3 : 40);
        int heavy = Pick(count);
        std::vector<Result> atoms;
        for (int i = 0; i < count; ++i) atoms.push_back(Atom(i == heavy ? budget - count : 1));
        std::string text = atoms[0].text;
        for (int i = 1; i < count; ++i) text += ops[op] + atoms[i].text;
        int levels = 0;
        if (op < 5) {
            levels = atoms[0].levels;
            for (int i = 1; i < count; ++i) levels = 1 + std::max(levels, atoms[i].levels);
        } else {
            levels = atoms[count - 1].levels;
            for (int i = count - 2; i >= 0; --i) levels = 1 + std::max(levels, atoms[i].levels);
        }
        return {text, levels};
    }

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    std::mt19937 rng_;
};

// Height of the tree that the postfix code stands for, found without recursion.
int CodeHeight(const TCode& code) {
    std::vector<int> stack;
    for (const TCodeCell* c = code.first(); c; c = c->Next) {
        if (IsOperand(c->Symbol)) {
            stack.push_back(1);
        } else if (IsBinary(c->Symbol)) {
            int right = stack.back();
            stack.pop_back();
            stack.back() = 1 + std::max(stack.back(), right);
        } else {
            stack.back() += 1;
        }
    }
    return stack.size() == 1 ? stack.back() : -1;
}

TEST_F(CompilerTest, DepthLimitOnRandomFormulas) {
    int accepted = 0;
    int refused = 0;
    for (unsigned seed = 1; seed <= 400; ++seed) {
        RandomFormula generator(seed);
        RandomFormula::Result formula = generator.Expression(1690);
        std::string text = formula.text + ";";
        prompter.clear();
        TVarTable table = XTable();
        TCode code;
        CompileExpression(engine, text, table, code);
        if (formula.levels <= MaxExpressionDepth) {
            ++accepted;
            ASSERT_TRUE(code) << "seed " << seed << ": " << prompter.boxes.front().text.substr(0, 300);
            EXPECT_LE(CodeHeight(code), formula.levels) << "seed " << seed;
        } else {
            ++refused;
            EXPECT_FALSE(code) << "seed " << seed;
            ASSERT_EQ(prompter.boxes.size(), 1u) << "seed " << seed;
            EXPECT_NE(prompter.boxes[0].text.find("Ausdruck zu tief verschachtelt"), std::string::npos)
                << "seed " << seed;
        }
    }
    // The generator must have produced both sides of the limit for the test to mean anything.
    EXPECT_GT(accepted, 20);
    EXPECT_GT(refused, 20);
}

// Texts far beyond the limit: no stack overflow, one message.
TEST_F(CompilerTest, PathologicalTextsAreRefusedWithoutCrash) {
    const std::string texts[] = {
        NestedBrackets(100000),
        Repeat("(", 200000) + ";",
        Chain("+", 200000) + ";",
        Chain("*", 200000) + ";",
        Chain("^", 200000) + ";",
        NestedSines(100000),
        Repeat("-(", 100000) + "X" + Repeat(")", 100000) + ";",
    };
    for (const std::string& text : texts) {
        prompter.clear();
        TVarTable table = XTable();
        TCode code;
        CompileExpression(engine, text, table, code);
        EXPECT_FALSE(code);
        ASSERT_EQ(prompter.boxes.size(), 1u);
        EXPECT_NE(prompter.boxes[0].text.find("Ausdruck zu tief verschachtelt"), std::string::npos);
    }
}

// Length alone is no depth: a product of 401 bracketed sums is about 400 levels deep.
TEST_F(CompilerTest, LongShallowFormulaCompiles) {
    std::string text = "(X+1)" + Repeat("*(X+1)", 400) + ";";
    TVarTable table = XTable();
    TCode code;
    CompileExpression(engine, text, table, code);
    ASSERT_TRUE(code);
    EXPECT_EQ(CodeLength(code), 401u * 3 + 400);
}

}  // namespace
}  // namespace fg

// ---------------------------------------------------------------------------------------------
// What the grouping rules mean for the values (through the evaluator).

namespace fg {
namespace {

struct ValueCase {
    const char* text;
    double x;
    double value;
};

class CompiledValueTest : public CompilerTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(CompiledValueTest, EvaluatesToTheGroupedValue) {
    const ValueCase& c = GetParam();
    engine.OnlyKnownVars = true;
    TVarTable table = XTable();
    TCode code;
    CompileExpression(engine, c.text, table, code);
    ASSERT_TRUE(code) << c.text;
    SetVar(engine, table, 1, c.x);
    EXPECT_DOUBLE_EQ(EvalCode(engine, code, table), c.value) << c.text;
    EXPECT_TRUE(engine.ValidResult) << c.text;
    EXPECT_TRUE(prompter.boxes.empty()) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Grouping, CompiledValueTest, ::testing::Values(
    ValueCase{"8/4/2;", 0, 1},          // (8/4)/2, not 8/(4/2) = 4
    ValueCase{"X/2*3;", 6, 9},          // (X/2)*3, not X/6
    ValueCase{"1/2*X^2;", 3, 4.5},      // X^2/2, not 1/(2*X^2)
    ValueCase{"1/3*X^3;", 3, 9},
    ValueCase{"X/2/2;", 8, 2},
    ValueCase{"12 MOD 5*2;", 0, 4},     // (12 MOD 5)*2, not 12 MOD 10
    ValueCase{"12 DIV 5 MOD 2;", 0, 0}, // (12 DIV 5) MOD 2, not 12 DIV 1
    ValueCase{"100 DIV 7 DIV 2;", 0, 7},
    ValueCase{"2 GGT 12 KGV 9;", 0, 18},  // (2 GGT 12) KGV 9, not 2 GGT 36
    ValueCase{"7 MOD 4*3;", 0, 9},
    ValueCase{"2*X MOD 3;", 5, 1},
    ValueCase{"-2/4*X^2;", 2, -2},      // -((2/4)*X^2)
    ValueCase{"-2*X^2/4;", 2, -2},
    ValueCase{"X^2/2^2;", 3, 2.25},
    ValueCase{"2*X^2/4*X;", 2, 4},      // ((2*X^2)/4)*X
    ValueCase{"2^3^2;", 0, 512},        // 2^9, not 64
    ValueCase{"-X^2;", 3, -9},          // -(X^2), not 9
    ValueCase{"-X+1;", 3, -2},          // (-X)+1, not -4
    ValueCase{"-2*X;", 3, -6},
    ValueCase{"1-2+3;", 0, 2},          // (1-2)+3, not -4
    ValueCase{"2^(-1);", 0, 0.5},
    ValueCase{"2*(-3);", 0, -6},
    ValueCase{"SIN(X)^2;", 0.5, std::sin(0.5) * std::sin(0.5)},
    ValueCase{"2*X+1;", 4, 9},
    ValueCase{".5+5.+.;", 0, 5.5},
    ValueCase{"2e3;", 0, 2000},
    ValueCase{"x^2;", -1.5, 2.25}),
                         test::NameBy<&ValueCase::text>());

// A left-grouped chain keeps two values waiting in the evaluator however long it is; what still
// nests to the right (powers, brackets) fills the 49 places as before.
TEST_F(CompilerTest, OnlyRightNestedChainsFillTheEvaluatorStack) {
    struct Case {
        const char* name;
        std::string text;
        bool overflows;
    };
    const Case cases[] = {
        {"product of 500", Chain("*", 500) + ";", false},
        {"quotient of 500", Chain("/", 500) + ";", false},
        {"mixed chain of 500", "X" + Repeat("*X/X MOD 7", 166) + ";", false},
        {"powers of 49", Chain("^", 49) + ";", false},
        {"powers of 50", Chain("^", 50) + ";", true},
        {"bracketed products of 49", Repeat("X*(", 48) + "X" + Repeat(")", 48) + ";", false},
        {"bracketed products of 50", Repeat("X*(", 49) + "X" + Repeat(")", 49) + ";", true},
    };
    for (const Case& c : cases) {
        prompter.clear();
        TVarTable table = XTable();
        TCode code;
        CompileExpression(engine, c.text, table, code);
        ASSERT_TRUE(code) << c.name;
        SetVar(engine, table, 1, 1.0);
        const double value = EvalCode(engine, code, table);
        if (c.overflows) {
            EXPECT_FALSE(engine.ValidResult) << c.name;
            ASSERT_EQ(prompter.boxes.size(), 1u) << c.name;
            EXPECT_NE(prompter.boxes[0].text.find("Stackueberlauf"), std::string::npos) << c.name;
        } else {
            EXPECT_TRUE(engine.ValidResult) << c.name;
            EXPECT_TRUE(prompter.boxes.empty()) << c.name;
            EXPECT_EQ(value, 1.0) << c.name;
        }
    }
}

}  // namespace
}  // namespace fg
