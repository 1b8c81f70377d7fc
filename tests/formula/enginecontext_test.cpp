// Run-time error reporting through an engine context: the composed question, the Ja/Nein
// switch, ValidResult, and contexts that keep their state to themselves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_prompter.h"
#include "formula/enginecontext.h"

namespace fg {
namespace {

using test::FakePrompter;

const std::string Question = "\n\rWollen sie eventuelle weitere Fehler sehen ?";

class MathErrorTest : public ::testing::Test {
protected:
    EngineContext engine;
    void SetUp() override {
        engine.setPrompter(&prompter);
        engine.setShowErrorsHook([this](bool on) { hookCalls.push_back(on); });
    }

    FakePrompter prompter;
    std::vector<bool> hookCalls;
};

struct TextCase {
    MathErrorKind kind;
    const char* text;
    const char* shown;  // without the question
};

TEST_F(MathErrorTest, ComposesPrefixBlankTextAndQuestion) {
    const TextCase cases[] = {
        {MathErrorKind::None, "Stackueberlauf", " Stackueberlauf"},
        {MathErrorKind::None, "ungueltiger Ausdruck", " ungueltiger Ausdruck"},
        {MathErrorKind::DivisionByZero, "", "Division durch Null "},
        {MathErrorKind::Argument, "lg(x): x <= 0", "Argumentfehler in  lg(x): x <= 0"},
        {MathErrorKind::Derivative, "Die Ableitung der Funktion kann nicht ermittelt werden",
         " Die Ableitung der Funktion kann nicht ermittelt werden"},
    };
    for (const TextCase& c : cases) {
        prompter.clear();
        engine.ValidResult = true;
        engine.MathError(c.kind, c.text);
        ASSERT_EQ(prompter.boxes.size(), 1u) << c.shown;
        EXPECT_EQ(prompter.boxes[0].kind, FakePrompter::Kind::Question);
        EXPECT_EQ(prompter.boxes[0].text, c.shown + Question) << c.shown;
        EXPECT_FALSE(engine.ValidResult) << c.shown;
        EXPECT_TRUE(engine.ShowErrors) << c.shown;
    }
}

TEST_F(MathErrorTest, AnsweringNeinSilencesFurtherErrors) {
    prompter.answers = {false};
    prompter.defaultAnswer = true;
    engine.MathError(MathErrorKind::DivisionByZero, "");
    EXPECT_FALSE(engine.ShowErrors);
    EXPECT_EQ(hookCalls, std::vector<bool>{false});
    engine.ValidResult = true;
    engine.MathError(MathErrorKind::Argument, "ln(x): x <= 0");
    engine.MathError(MathErrorKind::None, "Stackueberlauf");
    EXPECT_EQ(prompter.boxes.size(), 1u);
    EXPECT_FALSE(engine.ValidResult);
    EXPECT_EQ(hookCalls.size(), 1u);
}

TEST_F(MathErrorTest, AnsweringJaKeepsAskingUntilNein) {
    prompter.answers = {true, true, false};
    for (int i = 0; i < 5; ++i) engine.MathError(MathErrorKind::DivisionByZero, "");
    EXPECT_EQ(prompter.boxes.size(), 3u);
    EXPECT_FALSE(engine.ShowErrors);
    EXPECT_EQ(hookCalls, (std::vector<bool>{true, true, false}));
}

// The menu item turns the boxes on again after a Nein.
TEST_F(MathErrorTest, SwitchingShowErrorsOnAgainShowsTheNextError) {
    prompter.answers = {false};
    engine.MathError(MathErrorKind::None, "a");
    ASSERT_FALSE(engine.ShowErrors);
    engine.ShowErrors = true;
    engine.MathError(MathErrorKind::None, "b");
    ASSERT_EQ(prompter.boxes.size(), 2u);
    EXPECT_EQ(prompter.boxes[1].text, " b" + Question);
}

TEST_F(MathErrorTest, SilentErrorStillClearsValidResult) {
    engine.ShowErrors = false;
    engine.ValidResult = true;
    engine.MathError(MathErrorKind::Argument, "x");
    EXPECT_FALSE(engine.ValidResult);
    EXPECT_TRUE(prompter.boxes.empty());
    EXPECT_TRUE(hookCalls.empty());
}

// Without a prompter (the engine on its own) nothing is shown and the switch stays.
TEST_F(MathErrorTest, WithoutPrompterOnlyValidResultChanges) {
    engine.setPrompter(nullptr);
    engine.MathError(MathErrorKind::None, "x");
    EXPECT_FALSE(engine.ValidResult);
    EXPECT_TRUE(engine.ShowErrors);
    EXPECT_TRUE(hookCalls.empty());
}

// A new context is the start-up state: errors shown, result valid, every name accepted,
// no boxes; an error then changes only ValidResult.
TEST(EngineContextTest, ANewContextIsTheStartState) {
    EngineContext engine;
    EXPECT_TRUE(engine.ShowErrors);
    EXPECT_TRUE(engine.ValidResult);
    EXPECT_FALSE(engine.OnlyKnownVars);
    EXPECT_EQ(engine.prompter(), nullptr);
    engine.MathError(MathErrorKind::None, "x");
    EXPECT_FALSE(engine.ValidResult);
    EXPECT_TRUE(engine.ShowErrors);
}

// The quiet copy starts where its original stands but shows nothing and calls no hook, and
// nothing it records reaches the original.
TEST_F(MathErrorTest, QuietCopyShowsNothingAndLeaksNothingBack) {
    engine.OnlyKnownVars = true;
    struct Case {
        bool showErrors;
        bool validResult;
    };
    const Case cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const Case& c : cases) {
        engine.ShowErrors = c.showErrors;
        engine.ValidResult = c.validResult;
        EngineContext quiet = engine.quiet();
        EXPECT_EQ(quiet.ShowErrors, c.showErrors);
        EXPECT_EQ(quiet.ValidResult, c.validResult);
        EXPECT_TRUE(quiet.OnlyKnownVars);
        EXPECT_EQ(quiet.prompter(), nullptr);
        quiet.MathError(MathErrorKind::DivisionByZero, "");
        EXPECT_FALSE(quiet.ValidResult);
        EXPECT_EQ(quiet.ShowErrors, c.showErrors);
        quiet.ShowErrors = !c.showErrors;
        EXPECT_EQ(engine.ShowErrors, c.showErrors);
        EXPECT_EQ(engine.ValidResult, c.validResult);
    }
    EXPECT_TRUE(prompter.boxes.empty());
    EXPECT_TRUE(hookCalls.empty());
}

// Two contexts side by side: a Nein in one silences only that one.
TEST(EngineContextTest, TwoContextsKeepTheirOwnSwitches) {
    test::FakePrompter first, second;
    first.answers = {false};
    second.defaultAnswer = true;
    EngineContext a(&first), b(&second);
    for (int i = 0; i < 3; ++i) {
        a.MathError(MathErrorKind::None, "a");
        b.ValidResult = true;
        b.MathError(MathErrorKind::None, "b");
    }
    EXPECT_FALSE(a.ShowErrors);
    EXPECT_TRUE(b.ShowErrors);
    EXPECT_EQ(first.boxes.size(), 1u);
    EXPECT_EQ(second.boxes.size(), 3u);
    EXPECT_FALSE(b.ValidResult);
}

}  // namespace
}  // namespace fg
