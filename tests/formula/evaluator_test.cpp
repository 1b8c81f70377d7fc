// The stack machine and its guarded function library: results, guards, messages, substitute
// values, the stack limit and the faults of the number unit.
#include "case_name.h"
#include "formula/evaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "code_builder.h"
#include "fake_prompter.h"
#include "formula/enginecontext.h"
#include "platform/fpfault.h"

namespace fg {
namespace {

using test::FakePrompter;
using test::Rpn;

const std::string kQuestion = "\n\rWollen sie eventuelle weitere Fehler sehen ?";

class EvaluatorTest : public ::testing::Test {
protected:
    EngineContext engine;
    void SetUp() override {
        engine.setPrompter(&prompter);
        vars = NewVarTable();
        ASSERT_EQ(AddVar(vars, "X"), 1);
    }

    double Eval(const std::string& rpn, double x = 0) {
        SetVar(engine, vars, 1, x);
        TCode code = Rpn(rpn);
        return EvalCode(engine, code, vars);
    }

    // The first line of the only question box shown, or "" when none was shown.
    std::string OnlyBoxLine() const {
        auto texts = prompter.texts(FakePrompter::Kind::Question);
        if (texts.empty()) return "";
        EXPECT_EQ(texts.size(), 1u) << "more than one box";
        const std::string& t = texts.front();
        auto pos = t.find(kQuestion);
        EXPECT_NE(pos, std::string::npos) << t;
        EXPECT_EQ(pos + kQuestion.size(), t.size()) << t;
        return t.substr(0, pos);
    }

    FakePrompter prompter;
    TVarTable vars;
};

// ---------------------------------------------------------------------------------------------
// Operations that succeed.

struct ValueCase {
    const char* rpn;
    double x;
    double expected;
    double tolerance;  // absolute; 0 means bit-exact
};

class EvaluatorValues : public EvaluatorTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(EvaluatorValues, GivesTheValueWithoutMessage) {
    const ValueCase& c = GetParam();
    const double v = Eval(c.rpn, c.x);
    if (c.tolerance == 0)
        EXPECT_EQ(v, c.expected) << c.rpn;
    else
        EXPECT_NEAR(v, c.expected, c.tolerance) << c.rpn;
    EXPECT_TRUE(engine.ValidResult) << c.rpn;
    EXPECT_EQ(OnlyBoxLine(), "") << c.rpn;
}

const ValueCase kValueCases[] = {
    {"", 0, 0, 0},  // empty list
    {"2 X * 1 +", 3, 7, 0},
    {"X NEG", 2.5, -2.5, 0},
    {"10 X -", 4, 6, 0},
    {"1 3 /", 0, 1.0 / 3, 0},
    // DIV and MOD cut their operands toward zero; the remainder has the sign of the dividend.
    {"7 NEG 2 DIV", 0, -3, 0},
    {"7 NEG 3 MOD", 0, -1, 0},
    {"7 3 NEG MOD", 0, 1, 0},
    {"7.9 2.5 DIV", 0, 3, 0},
    {"7.9 2.5 MOD", 0, 1, 0},
    // Results beyond 32 bits wrap around.
    {"-2147483648 1 NEG DIV", 0, -2147483648.0, 0},
    {"-2147483648 1 NEG MOD", 0, 0, 0},
    {"12 18 GGT", 0, 6, 0},
    {"12 NEG 18 GGT", 0, 6, 0},
    {"0 0 GGT", 0, 0, 0},
    {"5 NEG 0 GGT", 0, 5, 0},
    {"0 7 GGT", 0, 7, 0},
    {"-2147483648 0 GGT", 0, 2147483648.0, 0},
    {"4 6 KGV", 0, 12, 0},
    {"0 5 KGV", 0, 0, 0},
    {"4 NEG 6 KGV", 0, -12, 0},
    {"4 6 NEG KGV", 0, -12, 0},
    {"0 0 KGV", 0, 0, 0},
    {"65536 65537 KGV", 0, 65536, 0},            // 2^32 + 65536 wraps
    {"46341 46343 KGV", 0, -2147386333.0, 0},   // 2147580963 wraps
    // Powers.
    {"0 0 ^", 0, 1, 0},
    {"0 2.5 ^", 0, 0, 0},
    {"2 NEG 3 ^", 0, -8, 1e-14},
    {"2 NEG 1 NEG ^", 0, -0.5, 1e-16},
    {"2 NEG 3 NEG ^", 0, -0.125, 0},
    {"2 NEG 2 ^", 0, 4, 0},
    {"0 NEG 0.5 ^", 0, 0, 0},  // -0 is zero: 0 to a positive power
    {"2 0.5 ^", 0, 1.4142135623730951, 2e-16},
    {"2 1000 ^", 0, 1.0715086071862673e301, 1e286},
    {"2 1023.5 ^", 0, 1.2711610061536462e308, 1e294},  // b*ln(a) just below the double limit
    // Functions.
    {"9 SQR", 0, 81, 0},
    {"2 SQRT", 0, 1.4142135623730951, 0},
    {"0 SQRT", 0, 0, 0},
    {"1 EXP", 0, 2.718281828459045, 0},
    {"1000 NEG EXP", 0, 0, 0},  // underflow is no fault
    {"1 LN", 0, 0, 0},
    {"100 LG", 0, 1.99999999584037166, 2e-16},
    {"8 LD", 0, 3.00000000023089390, 5e-16},
    {"0.5 SIN", 0, 0.479425538604203, 1e-15},
    {"0 COS", 0, 1, 0},
    {"1E20 SIN", 0, 0, 0},
    {"1E20 COS", 0, 0, 0},
    {"9223372036854775808 NEG SIN", 0, 0, 0},  // -2^63
    {"1 TAN", 0, 1.5574077246549023, 1e-15},
    // PI/2 of the formula constant: cos(1.570796327) is -2.05E-10, not 0.
    {"3.141592654 2 / TAN", 0, -4875588902.8215, 0.05},
    {"1 COT", 0, 0.6420926159343306, 1e-15},
    {"1 ARCSIN", 0, 1.570796327, 0},
    {"1 NEG ARCSIN", 0, -1.570796327, 0},
    {"0.5 ARCSIN", 0, 0.5235987755982989, 1e-15},
    {"1 ARCCOS", 0, 0, 0},
    {"0 ARCCOS", 0, 1.570796327, 0},
    {"1 NEG ARCCOS", 0, 3.141592654, 0},
    {"1 ARCTAN", 0, 0.7853981633974483, 1e-16},
    {"0 ARCCOT", 0, 1.570796327, 0},
    {"1 ARCCOT", 0, 0.78539816360255174, 2e-16},
    {"1 SINH", 0, 1.1752011936438014, 1e-15},
    {"0 COSH", 0, 1, 0},
    {"710 NEG COSH", 0, 1.1169973830808557e308, 1e293},  // E is tiny, 1/E still fits
    {"0 TANH", 0, 0, 0},
    {"1 TANH", 0, 0.7615941559557649, 1e-15},
    {"6000 NEG TANH", 0, -1, 0},
    {"1 COTH", 0, 1.3130352854993313, 1e-15},
    {"1 ARSINH", 0, 0.881373587019543, 1e-15},
    {"1 ARCOSH", 0, 0, 0},
    {"2 ARCOSH", 0, 1.3169578969248166, 1e-15},
    {"0.5 ARTANH", 0, 0.5493061443340549, 1e-15},
    {"2 ARCOTH", 0, 0.5493061443340549, 1e-15},
    {"2.5 NEG INT", 0, -2, 0},
    {"3E9 INT", 0, 3e9, 0},  // no 32-bit limit
    {"0.1 NEG SIGN", 0, -1, 0},
    {"0 SIGN", 0, 0, 0},
    {"1E-300 SIGN", 0, 1, 0},
    {"3 NEG ABS", 0, 3, 0},
    {"1 DEG", 0, 57.29577951, 0},
    {"180 RAD", 0, 3.14159256, 0},
    {"4 REZ", 0, 0.25, 0},
    // FAK rounds its argument, halves to the even neighbour.
    {"0 FAK", 0, 1, 0},
    {"5 FAK", 0, 120, 0},
    {"2.5 FAK", 0, 2, 0},
    {"3.5 FAK", 0, 24, 0},
    {"0.5 NEG FAK", 0, 1, 0},
    {"15 FAK", 0, 1307674368000, 0},
    {"16 FAK", 0, 20922789890000, 0},
    {"40 FAK", 0, 8.15915283e47, 1e39},
    {"170 FAK", 0, 7.257415615e306, 1e298},
};

INSTANTIATE_TEST_SUITE_P(Table, EvaluatorValues, ::testing::ValuesIn(kValueCases),
                         test::NameBy<&ValueCase::rpn>());

// ---------------------------------------------------------------------------------------------
// Guards: message, substitute value, engine.ValidResult false, evaluation stopped.

struct GuardCase {
    const char* rpn;
    double substitute;
    const char* boxLine;  // first line of the question box
};

class EvaluatorGuards : public EvaluatorTest, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(EvaluatorGuards, ReportsAndYieldsTheSubstitute) {
    const GuardCase& c = GetParam();
    const double v = Eval(c.rpn);
    EXPECT_EQ(v, c.substitute) << c.rpn;
    EXPECT_FALSE(engine.ValidResult) << c.rpn;
    EXPECT_EQ(OnlyBoxLine(), c.boxLine) << c.rpn;
}

const GuardCase kGuardCases[] = {
    {"1 0 /", 0, "Division durch Null "},
    {"7 0.5 DIV", 0.5, "Division durch Null "},
    {"7 0 MOD", 0, "Division durch Null "},
    {"7 0.9 NEG MOD", -0.9, "Division durch Null "},
    {"2 1100 ^", 10000000, "Argumentfehler in  x_hoch_y(x,y): ABS(y*ln(X)) > 712.0"},
    {"2 1100 NEG ^", 10000000, "Argumentfehler in  x_hoch_y(x,y): ABS(y*ln(X)) > 712.0"},
    {"2 NEG 1100 ^", 10000000, "Argumentfehler in  x_hoch_y(x,y): ABS(y*ln(X)) > 712.0"},
    // A negative base has no real power with a fractional exponent, however close to whole.
    {"8 NEG 1 3 / ^", 10000000, "Argumentfehler in  x_hoch_y(x,y): x < 0 und y nicht ganzzahlig"},
    {"2 NEG 2.5 ^", 10000000, "Argumentfehler in  x_hoch_y(x,y): x < 0 und y nicht ganzzahlig"},
    {"2 NEG 2.0000000001 ^", 10000000, "Argumentfehler in  x_hoch_y(x,y): x < 0 und y nicht ganzzahlig"},
    {"0.001 NEG 0.5 NEG ^", 10000000, "Argumentfehler in  x_hoch_y(x,y): x < 0 und y nicht ganzzahlig"},
    {"2 NEG 0.5 ^ 5 +", 10000000, "Argumentfehler in  x_hoch_y(x,y): x < 0 und y nicht ganzzahlig"},
    // 0 to a negative power divides by zero, and says so like "/".
    {"0 1 NEG ^", 0, "Division durch Null "},
    {"0 3 NEG ^", 0, "Division durch Null "},
    {"0 NEG 3 NEG ^", 0, "Division durch Null "},
    {"0 0.5 NEG ^ 5 +", 0, "Division durch Null "},
    {"1 NEG SQRT", -1, "Argumentfehler in  Sqrt(x): x <= 0"},
    {"0 LN", 0, "Argumentfehler in  ln(x): x <= 0"},
    {"1 NEG LN", -1, "Argumentfehler in  ln(x): x <= 0"},
    {"0 LG", 100000, "Argumentfehler in  lg(x): x <= 0"},
    {"1 NEG LD", 10000, "Argumentfehler in  ld(x): x <= 0"},
    {"0 COT", 10000000, "Argumentfehler in  cot(x): x = Vielfaches von Pi/2"},
    {"1.0000001 ARCSIN", 0, "Argumentfehler in  arcsin(x): x < -1 oder x > 1"},
    {"2 ARCCOS", 1000000, "Argumentfehler in  arccos(x): x < -1 oder x > 1"},
    {"0.5 ARCOSH", 1000000, "Argumentfehler in  arcosh(x): x < 1"},
    {"1 ARTANH", 10000, "Argumentfehler in  artanh(x): x <= -1 oder x >= 1"},
    {"1 NEG ARTANH", 10000, "Argumentfehler in  artanh(x): x <= -1 oder x >= 1"},
    {"1 ARCOTH", 10000, "Argumentfehler in  arcoth(x): -1 <= x <= 1"},
    {"0 ARCOTH", 10000, "Argumentfehler in  arcoth(x): -1 <= x <= 1"},
    {"0 REZ", 10000, "Argumentfehler in  in Kehrwert(x): x = 0"},
    {"1 NEG FAK", 1, "Argumentfehler in  Fakultaet(x) für x < 0"},
    {"1.5 NEG FAK", 1, "Argumentfehler in  Fakultaet(x) für x < 0"},
    // Codes the evaluator does not execute leave the accumulator as it is.
    {"5 ERR", 5, " Funktion nicht verfuegbar"},
    {"5 ;", 5, " Funktion nicht verfuegbar"},
    {"5 PI", 5, " Funktion nicht verfuegbar"},
    {"5 E", 5, " Funktion nicht verfuegbar"},
    {"5 (", 5, " Funktion nicht verfuegbar"},
    {"5 )", 5, " Funktion nicht verfuegbar"},
    {"5 @end@", 5, " Funktion nicht verfuegbar"},
    {"5 #200", 5, " Funktion nicht verfuegbar"},
    // The evaluation stops at the first error: the rest of the list is not run.
    {"1 0 / 5 +", 0, "Division durch Null "},
    {"1 NEG SQRT 7 * EXP", -1, "Argumentfehler in  Sqrt(x): x <= 0"},
};

INSTANTIATE_TEST_SUITE_P(Table, EvaluatorGuards, ::testing::ValuesIn(kGuardCases),
                         test::NameBy<&GuardCase::rpn>());

TEST_F(EvaluatorTest, DivisionByZeroBoxHasTheFullText) {
    EXPECT_EQ(Eval("1 0 /"), 0);
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].caption, "Fehler");
    EXPECT_EQ(prompter.boxes[0].text,
              "Division durch Null \n\rWollen sie eventuelle weitere Fehler sehen ?");
}

TEST_F(EvaluatorTest, EachEvaluationStartsValid) {
    Eval("0 LN");
    EXPECT_FALSE(engine.ValidResult);
    EXPECT_EQ(Eval("2 3 *"), 6);
    EXPECT_TRUE(engine.ValidResult);
}

TEST_F(EvaluatorTest, SilentErrorsStillClearValidResult) {
    engine.ShowErrors = false;
    EXPECT_EQ(Eval("0 REZ"), 10000);
    EXPECT_FALSE(engine.ValidResult);
    EXPECT_TRUE(prompter.boxes.empty());
}

TEST_F(EvaluatorTest, ReadsTheVariableAtItsIndex) {
    ASSERT_EQ(AddVar(vars, "Y"), 2);
    SetVar(engine, vars, 1, 3);
    SetVar(engine, vars, 2, 10);
    TCode code = Rpn("V2 X -");
    EXPECT_EQ(EvalCode(engine, code, vars), 7);
    EXPECT_TRUE(engine.ValidResult);
}

TEST_F(EvaluatorTest, NilCodeOrTableIsAnInvalidExpression) {
    TCode nilCode;
    EXPECT_EQ(EvalCode(engine, nilCode, vars), 1000000);
    EXPECT_FALSE(engine.ValidResult);
    TCode code = Rpn("1 2 +");
    TVarTable nilTable;
    EXPECT_EQ(EvalCode(engine, code, nilTable), 1000000);
    EXPECT_FALSE(engine.ValidResult);
    auto lines = prompter.texts(FakePrompter::Kind::Question);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], " ungueltiger Ausdruck" + kQuestion);
    EXPECT_EQ(lines[1], " ungueltiger Ausdruck" + kQuestion);
}

// Lists the compiler never makes must not read outside the stack or the table.
TEST_F(EvaluatorTest, MalformedListsAreInvalidExpressions) {
    for (const char* rpn : {"+", "3 SIN * *", "3 GGT GGT", "2 ^ ^", "V11", "V-1"}) {
        prompter.clear();
        Eval(rpn);
        EXPECT_FALSE(engine.ValidResult) << rpn;
        EXPECT_EQ(OnlyBoxLine(), " ungueltiger Ausdruck") << rpn;
    }
}

// COT runs TAN and REZ with their own guards. Beyond 2^63 the cosine is 0, so the inner TAN
// reports and hands on its substitute 10000; COT finishes with 1/10000 and the evaluation stops.
TEST_F(EvaluatorTest, CotFinishesAfterTheInnerTanFailed) {
    EXPECT_EQ(Eval("1E20 COT"), 1.0 / 10000);
    EXPECT_FALSE(engine.ValidResult);
    EXPECT_EQ(OnlyBoxLine(), "Argumentfehler in  tan(x): x = (Pi/2)");
}

TEST_F(EvaluatorTest, CotFailsOnExactMultiplesOfItsHalfPi) {
    for (const char* rpn : {"1.570796327 COT", "1.570796327 NEG COT", "3.141592654 COT"}) {
        prompter.clear();
        EXPECT_EQ(Eval(rpn), 10000000) << rpn;
        EXPECT_FALSE(engine.ValidResult) << rpn;
        EXPECT_EQ(OnlyBoxLine(), "Argumentfehler in  cot(x): x = Vielfaches von Pi/2") << rpn;
    }
}

// ---------------------------------------------------------------------------------------------
// The stack: a product nested to the right, X*(X*(...)), puts its n factors on the stack
// before the first multiplication, as a chain of powers does.

std::string Product(int factors) {
    std::string s;
    for (int i = 0; i < factors; ++i) s += "X ";
    for (int i = 1; i < factors; ++i) s += "* ";
    return s;
}

TEST_F(EvaluatorTest, FortyNineFactorsEvaluate) {
    EXPECT_EQ(Eval(Product(49), 2), std::ldexp(1.0, 49));
    EXPECT_TRUE(engine.ValidResult);
    EXPECT_TRUE(prompter.boxes.empty());
}

TEST_F(EvaluatorTest, FiftyFactorsOverflowTheStack) {
    EXPECT_EQ(Eval(Product(50), 2), 2);  // stops right after loading the 50th factor
    EXPECT_FALSE(engine.ValidResult);
    EXPECT_EQ(OnlyBoxLine(), " Stackueberlauf");
}

TEST_F(EvaluatorTest, ALongSumDoesNotOverflowTheStack) {
    std::string sum = "X ";
    for (int i = 1; i < 5000; ++i) sum += "X + ";
    EXPECT_EQ(Eval(sum, 0.5), 2500);
    EXPECT_TRUE(engine.ValidResult);
}

// ---------------------------------------------------------------------------------------------
// Faults of the number unit: thrown, no box, engine.ValidResult untouched.

struct FaultCase {
    const char* rpn;
    FloatingPointFault::Kind kind;
};

class EvaluatorFaults : public EvaluatorTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(EvaluatorFaults, ThrowsTheFaultOfItsKind) {
    const FaultCase& c = GetParam();
    engine.ValidResult = false;  // EvalCode sets it true when it starts; a fault must leave it so
    try {
        Eval(c.rpn);
        ADD_FAILURE() << c.rpn << ": no fault";
    } catch (const FloatingPointFault& f) {
        EXPECT_EQ(f.kind(), c.kind) << c.rpn;
        EXPECT_STREQ(f.what(), FloatingPointFault::message(c.kind)) << c.rpn;
    }
    EXPECT_TRUE(engine.ValidResult) << c.rpn;
    EXPECT_TRUE(prompter.boxes.empty()) << c.rpn;
}

using K = FloatingPointFault::Kind;
const FaultCase kFaultCases[] = {
    {"1E300 1E300 *", K::Overflow},
    {"1E308 1E308 +", K::Overflow},
    {"1E308 NEG 1E308 -", K::Overflow},
    {"1E300 1E-300 /", K::Overflow},
    {"1E200 SQR", K::Overflow},
    {"710 EXP", K::Overflow},
    {"710 SINH", K::Overflow},
    {"710 COSH", K::Overflow},
    {"720 NEG COSH", K::Overflow},  // 1/E leaves the double range
    {"746 NEG SINH", K::DivisionByZero},  // E underflows to 0
    {"2 1025 ^", K::Overflow},      // b*ln(a) = 710.5: within the limit, beyond the double range
    {"2 NEG 1025 ^", K::Overflow},
    {"6000 TANH", K::Overflow},     // e^(2a) leaves the extended range
    {"0 COTH", K::DivisionByZero},
    {"1E-30 COTH", K::DivisionByZero},  // TANH cancels to 0
    {"1E10 NEG ARSINH", K::DivisionByZero},  // a + sqrt(a*a+1) cancels to 0
    {"171 FAK", K::Overflow},
    {"1E9 FAK", K::Overflow},
    {"3E9 FAK", K::InvalidOperation},
    {"2147483647.5 FAK", K::InvalidOperation},  // rounds to 2^31
    {"1E308 DEG", K::Overflow},
    {"3E9 2 DIV", K::InvalidOperation},
    {"2 3E9 DIV", K::InvalidOperation},
    {"3E9 NEG 2 MOD", K::InvalidOperation},
    {"2 3E9 GGT", K::InvalidOperation},
    {"3E9 2 KGV", K::InvalidOperation},
    {"2 NEG 3E9 ^", K::InvalidOperation},
    {"0 3E9 ^", K::InvalidOperation},
    {"2147483648 1 DIV", K::InvalidOperation},
};

INSTANTIATE_TEST_SUITE_P(Table, EvaluatorFaults, ::testing::ValuesIn(kFaultCases),
                         test::NameBy<&FaultCase::rpn>());

TEST_F(EvaluatorTest, CutsJustInsideTheIntegerRangeAreNoFault) {
    EXPECT_EQ(Eval("2147483647.9 1 DIV"), 2147483647);
    EXPECT_EQ(Eval("2147483648.9 NEG 1 DIV"), -2147483648.0);
    EXPECT_TRUE(engine.ValidResult);
}

// A variable that already holds inf or NaN passes through quietly, as on the number unit;
// only an operation that makes them from finite operands is a fault.
TEST_F(EvaluatorTest, NonFiniteOperandsPassQuietly) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(Eval("X 1 +", inf), inf);
    EXPECT_TRUE(std::isnan(Eval("X 1 *", std::nan(""))));
    EXPECT_THROW(Eval("X X -", inf), FloatingPointFault);
}

}  // namespace
}  // namespace fg
