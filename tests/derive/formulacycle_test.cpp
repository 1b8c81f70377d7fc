// The formula cycle: asking until a formula is accepted, the derivative chain and what the
// window shows, through a scripted formula source and a recording display.
#include "case_name.h"
#include "derive/formulacycle.h"

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>

#include "derive_fixture.h"
#include "platform/fpfault.h"

namespace fg {
namespace {

using test::FakePrompter;

// Plays the user: it returns the queued texts in order, counts the questions, records each
// refusal, and notes whether any FCode list still existed when a question was asked.
class ScriptedSource : public FormulaSource {
public:
    ScriptedSource(FunctionState& state, std::deque<std::string> texts)
        : state_(state), texts_(std::move(texts)) {}

    std::string askFormula() override {
        ++asked;
        // The flag is set if any of the state's lists is non-nil at the moment of asking;
        // OldListsAreFreedBeforeTheDialogShows expects it to stay false.
        for (const TCode& code : state_.FCode)
            if (code) listsWhileAsked = true;
        // A cycle that asks more often than the script allows fails here with an exception instead
        // of reading past the queue.
        if (texts_.empty()) throw std::runtime_error("the cycle asked once more than scripted");
        std::string text = texts_.front();
        texts_.pop_front();
        return text;
    }

    void formulaRefused(const CompileDiagnostic& diagnostic) override {
        // The position and message are joined with no separator, so the second question refused at
        // position 3 is stored as "2:3hier unerwartet".
        refusals.push_back(std::to_string(asked) + ":" + std::to_string(diagnostic.position) + diagnostic.message);
    }

    int asked = 0;
    std::vector<std::string> refusals;  // "<question>:<position><message>"
    bool listsWhileAsked = false;

private:
    FunctionState& state_;
    std::deque<std::string> texts_;
};

// Keeps the last caption and the last text of each field. Every field starts as "unset", so a test
// can tell a field written with "" from one never written; writes counts the setFormulaField
// calls.
class RecordingDisplay : public FormulaDisplay {
public:
    void setCaption(const std::string& text) override { caption = text; }
    void setFormulaField(int field, const std::string& text) override {
        // at() throws for a field index outside 0..3 instead of writing past the array.
        fields.at(static_cast<std::size_t>(field)) = text;
        ++writes;
    }
    std::string caption = "unset";
    std::array<std::string, 4> fields{"unset", "unset", "unset", "unset"};
    int writes = 0;
};

// Engine, state and display live as long as the test, so a second Enter sees what the first one
// left.
class FormulaCycle : public ::testing::Test {
protected:
    EngineContext engine;
    void SetUp() override {
        // The engine's boxes go to the FakePrompter, which records their kind and text instead of
        // showing them.
        engine.setPrompter(&prompter);
        engine.OnlyKnownVars = true;  // as the main window has it: formulas use X only
    }
    void TearDown() override {
        // Undoes the flag that SetUp set.
        engine.OnlyKnownVars = false;
    }

    // Each call makes a new source, so asked and refusals count only this call's questions. State
    // and display carry over between calls.
    void Enter(std::deque<std::string> texts) {
        source = std::make_unique<ScriptedSource>(state, std::move(texts));
        EnterFormula(engine, state, *source, display);
    }

    // The kinds of the recorded boxes, in the order they were raised.
    std::vector<FakePrompter::Kind> BoxKinds() const {
        std::vector<FakePrompter::Kind> kinds;
        for (const auto& b : prompter.boxes) kinds.push_back(b.kind);
        return kinds;
    }

    FakePrompter prompter;
    FunctionState state;
    std::unique_ptr<ScriptedSource> source;
    RecordingDisplay display;
};

struct ChainCase {
    const char* entered;
    // The expected texts of the fields for f and its first, second and third derivatives.
    std::array<const char*, 4> fields;
};

class AcceptedFormulas : public FormulaCycle, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(AcceptedFormulas, ShowAllFourFormulas) {
    Enter({GetParam().entered});
    // The accepted text is stored with ";" appended.
    EXPECT_EQ(state.FormulaText, std::string(GetParam().entered) + ";");
    EXPECT_EQ(display.caption, std::string("Funktiograph von: f(x)=") + GetParam().fields[0]);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(display.fields[k], GetParam().fields[k]) << k;
        // An accepted formula leaves all four lists non-nil, shows no box and needs exactly one
        // question.
        EXPECT_TRUE(state.FCode[k]) << k;
    }
    EXPECT_TRUE(engine.ValidResult);
    EXPECT_TRUE(prompter.boxes.empty());
    EXPECT_EQ(source->asked, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AcceptedFormulas,
    ::testing::Values(ChainCase{"x^2", {"X^2", "2*X", "2", "0"}},
                      ChainCase{"SIN(X)", {"SIN(X)", "COS(X)", "(-SIN(X))", "(-COS(X))"}},
                      ChainCase{"x^3-2*x", {"X^3-2*X", "3*X^2-2", "6*X", "6"}},
                      // f shows what one pass leaves; its derivatives fold further
                      ChainCase{"2*X^2+2*X^2", {"2*X^2*2", "8*X", "8", "0"}},
                      ChainCase{"EXP(-x)", {"EXP((-X))", "(-EXP((-X)))", "EXP((-X))", "(-EXP((-X)))"}}),
                         test::NameBy<&ChainCase::entered>());

// REZ(X) has no derivative. f keeps its list and its field, the three derivative lists stay nil
// with their fields written as "", and ValidResult ends false.
TEST_F(FormulaCycle, UnderivableFormulaShowsOneReportAndThreeUndefinedFields) {
    Enter({"REZ(X)"});
    EXPECT_EQ(display.caption, "Funktiograph von: f(x)=REZ(X)");
    EXPECT_EQ(display.fields[0], "REZ(X)");
    for (int k = 1; k < 4; ++k) {
        EXPECT_FALSE(state.FCode[k]) << k;
        EXPECT_EQ(display.fields[k], "") << k;
    }
    EXPECT_FALSE(engine.ValidResult);
    EXPECT_EQ(prompter.texts(FakePrompter::Kind::Question), std::vector<std::string>{test::kNoDerivative});
    EXPECT_EQ(prompter.texts(FakePrompter::Kind::Message), std::vector<std::string>(3, test::kUndefined));
    // the derivative's report comes first, then one message per empty field
    EXPECT_EQ(BoxKinds().front(), FakePrompter::Kind::Question);
}

TEST_F(FormulaCycle, WithoutErrorBoxesOnlyTheUndefinedFieldsAreShown) {
    // With ShowErrors off, the question about the missing derivative is not shown, but the three
    // undefined-field messages still are.
    engine.ShowErrors = false;
    Enter({"(-2)^X"});
    EXPECT_TRUE(prompter.texts(FakePrompter::Kind::Question).empty());
    EXPECT_EQ(prompter.texts(FakePrompter::Kind::Message), std::vector<std::string>(3, test::kUndefined));
    EXPECT_EQ(display.fields[0], "(-2)^X");
}

struct LateFailure {
    const char* entered;
    // How many derivative lists exist before the one whose fold divides by zero.
    int derivativesBuilt;
};

class LateFailures : public FormulaCycle, public ::testing::WithParamInterface<LateFailure> {};

TEST_P(LateFailures, LeaveTheFieldsAfterTheFailingDerivativeEmpty) {
    // The derivative that divides two folded numbers by 0 is refused by its fold
    Enter({GetParam().entered});
    // For "X^2/0", built is 1: the first derivative still holds X, and the second folds 2/0 and is
    // refused. That leaves fields 2 and 3 empty and gives 3 - 1 = 2 undefined messages.
    const int built = GetParam().derivativesBuilt;
    for (int k = 1; k < 4; ++k) {
        EXPECT_EQ(static_cast<bool>(state.FCode[k]), k <= built) << k;
        EXPECT_EQ(display.fields[k].empty(), k > built) << k;
    }
    EXPECT_EQ(prompter.texts(FakePrompter::Kind::Question), std::vector<std::string>{test::kDivisionByZero});
    EXPECT_EQ(prompter.texts(FakePrompter::Kind::Message),
              std::vector<std::string>(static_cast<std::size_t>(3 - built), test::kUndefined));
    EXPECT_FALSE(engine.ValidResult);
}

INSTANTIATE_TEST_SUITE_P(Table, LateFailures,
                         ::testing::Values(LateFailure{"X/0", 0}, LateFailure{"X^2/0", 1},
                                           LateFailure{"X^3/0", 2}),
                         test::NameBy<&LateFailure::entered>());

TEST_F(FormulaCycle, RejectedFoldAsksAgain) {
    // "1/0" folds while f itself is simplified and is refused with one question, so the cycle asks
    // again. "x" then gives X, 1, 0, 0.
    Enter({"1/0", "x"});
    EXPECT_EQ(source->asked, 2);
    EXPECT_EQ(prompter.texts(FakePrompter::Kind::Question), std::vector<std::string>{test::kDivisionByZero});
    EXPECT_EQ(display.fields, (std::array<std::string, 4>{"X", "1", "0", "0"}));
    EXPECT_TRUE(engine.ValidResult);
}

TEST_F(FormulaCycle, RootOfANegativeNumberIsRefusedByItsFold) {
    // A root of a negative number folds through the power routine, whose argument error is shown
    // as a question; the cycle then asks again.
    Enter({"(-8)^(1/3)", "x"});
    EXPECT_EQ(source->asked, 2);
    EXPECT_EQ(prompter.texts(FakePrompter::Kind::Question),
              std::vector<std::string>{"Argumentfehler in  x_hoch_y(x,y): x < 0 und y nicht ganzzahlig" +
                                       test::kQuestionTail});
    EXPECT_EQ(display.fields[0], "X");
}

TEST_F(FormulaCycle, SyntaxErrorAndEmptyTextAskAgain) {
    Enter({"", "x^", "SQRT(X)"});
    EXPECT_EQ(source->asked, 3);
    const auto messages = prompter.texts(FakePrompter::Kind::Message);
    ASSERT_EQ(messages.size(), 2u);
    // An empty text is compiled as ";", so its message names "; " and position 0.
    EXPECT_EQ(messages[0], "Fehler in ; position:0hier unerwartet");
    EXPECT_EQ(messages[1], "Fehler in x^; position:3hier unerwartet");
    // The second derivative of SQRT(X), as one simplify pass per derivative leaves it.
    EXPECT_EQ(display.fields[2], "(-2)/(SQRT(X)*2)/SQR(SQRT(X)*2)");
    // Only the compile errors of questions 1 and 2 reach the source; the third text is accepted.
    EXPECT_EQ(source->refusals, (std::vector<std::string>{"1:0hier unerwartet", "2:3hier unerwartet"}));
}

TEST_F(FormulaCycle, OnlyTheCompilerTellsTheSourceWhereTheTextWentWrong) {
    Enter({"x+?", "1/0", "(x", "x"});
    // Only compile errors are passed to formulaRefused. The refused fold of "1/0" (question 2)
    // adds nothing, so only questions 1 and 3 appear.
    EXPECT_EQ(source->refusals, (std::vector<std::string>{"1:3unbekanntes Symbol", "3:4) erwartet"}));
}

TEST_F(FormulaCycle, FaultDuringTheFoldOfTheFormulaIsReportedAndAsksAgain) {
    // Both overflows happen in the fold of f, and each is shown as an Error box before the next
    // question. "x^2" is then accepted.
    Enter({"1E300*1E300*X", "X+EXP(710)", "x^2"});
    EXPECT_EQ(source->asked, 3);
    EXPECT_EQ(prompter.texts(FakePrompter::Kind::Error),
              std::vector<std::string>(2, FloatingPointFault::message(FloatingPointFault::Kind::Overflow)));
    EXPECT_EQ(display.fields[1], "2*X");
}

TEST_F(FormulaCycle, FaultDuringADerivativeRefusesItAndTheLaterOnes) {
    // f passes, but a floating-point fault while folding its first derivative refuses that
    // derivative and stops the chain: one Error box, then one undefined message per empty field.
    Enter({"SQR(1E200*X)"});
    EXPECT_TRUE(state.FCode[0]);
    for (int k = 1; k < 4; ++k) EXPECT_FALSE(state.FCode[k]) << k;
    EXPECT_EQ(BoxKinds(), (std::vector<FakePrompter::Kind>{FakePrompter::Kind::Error, FakePrompter::Kind::Message,
                                                           FakePrompter::Kind::Message,
                                                           FakePrompter::Kind::Message}));
    EXPECT_FALSE(engine.ValidResult);
}

TEST_F(FormulaCycle, OldListsAreFreedBeforeTheDialogShows) {
    // Fills every list, so the second Enter starts with lists that must be freed before its first
    // question.
    Enter({"x^2"});
    ASSERT_TRUE(state.FCode[3]);
    Enter({"SIN(X)"});
    EXPECT_FALSE(source->listsWhileAsked);
    EXPECT_EQ(display.fields[1], "COS(X)");
}

TEST_F(FormulaCycle, ShowFormulasPrintsTheFormulaTwiceAndEveryField) {
    Enter({"x"});
    prompter.clear();
    // Frees the second derivative by hand; writes is reset afterwards so it counts only the calls
    // made by ShowFormulas.
    FreeCode(state.FCode[2]);
    display.writes = 0;
    ShowFormulas(engine, state, display);
    EXPECT_EQ(display.caption, "Funktiograph von: f(x)=X");
    // Caption and all four fields are rewritten. The freed field shows "" and raises one undefined
    // message.
    EXPECT_EQ(display.writes, 4);
    EXPECT_EQ(display.fields, (std::array<std::string, 4>{"X", "1", "", "0"}));
    EXPECT_EQ(prompter.texts(FakePrompter::Kind::Message), std::vector<std::string>{test::kUndefined});
}

}  // namespace
}  // namespace fg
