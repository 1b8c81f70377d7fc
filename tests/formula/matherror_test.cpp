// Run-time error reporting: the composed question, the Ja/Nein switch and ValidResult.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_prompter.h"
#include "formula/matherror.h"

namespace fg {
namespace {

using test::FakePrompter;

// Every shown box ends with this question, so each expected text below is the shown part followed
// by it.
const std::string Question = "\n\rWollen sie eventuelle weitere Fehler sehen ?";

class MathErrorTest : public ::testing::Test {
protected:
    // Resetting first puts ShowErrors and ValidResult back to true and drops any prompter, so the
    // fake prompter and hook installed next meet the start state.
    void SetUp() override {
        ResetErrorReporting();
        SetPrompter(&prompter);
        // The hook records each value ShowErrors takes after an answered box, in order.
        SetShowErrorsHook([this](bool on) { hookCalls.push_back(on); });
    }
    // ShowErrors, ValidResult and the prompter outlive a test, so they are reset here as well as
    // in SetUp.
    void TearDown() override { ResetErrorReporting(); }

    FakePrompter prompter;
    std::vector<bool> hookCalls;
};

struct TextCase {
    MathErrorKind kind;
    const char* text;
    const char* shown;  // without the question
};

TEST_F(MathErrorTest, ComposesPrefixBlankTextAndQuestion) {
    // The text is a prefix chosen by the kind, then a blank, then the text. None has an empty
    // prefix, giving " Stackueberlauf". DivisionByZero with an empty text leaves a trailing blank.
    // The Argument prefix ends in a blank itself, which gives two blanks before "lg".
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
        // Setting ValidResult to true before each call shows that this call cleared it.
        ValidResult = true;
        MathError(c.kind, c.text);
        ASSERT_EQ(prompter.boxes.size(), 1u) << c.shown;
        EXPECT_EQ(prompter.boxes[0].kind, FakePrompter::Kind::Question);
        EXPECT_EQ(prompter.boxes[0].text, c.shown + Question) << c.shown;
        EXPECT_FALSE(ValidResult) << c.shown;
        // No answers are queued here, and ShowErrors is expected to stay on after each box.
        EXPECT_TRUE(ShowErrors) << c.shown;
    }
}

TEST_F(MathErrorTest, AnsweringNeinSilencesFurtherErrors) {
    prompter.answers = {false};
    // A later box would be answered Ja, so only the cleared switch can be what keeps the two later
    // errors silent.
    prompter.defaultAnswer = true;
    MathError(MathErrorKind::DivisionByZero, "");
    EXPECT_FALSE(ShowErrors);
    EXPECT_EQ(hookCalls, std::vector<bool>{false});
    // After a Nein, errors still clear ValidResult, but they show no box and leave the hook alone.
    ValidResult = true;
    MathError(MathErrorKind::Argument, "ln(x): x <= 0");
    MathError(MathErrorKind::None, "Stackueberlauf");
    EXPECT_EQ(prompter.boxes.size(), 1u);
    EXPECT_FALSE(ValidResult);
    EXPECT_EQ(hookCalls.size(), 1u);
}

TEST_F(MathErrorTest, AnsweringJaKeepsAskingUntilNein) {
    prompter.answers = {true, true, false};
    // Five errors give only three boxes. The two Ja answers keep the boxes coming, the Nein stops
    // them, and the last two errors pass silently.
    for (int i = 0; i < 5; ++i) MathError(MathErrorKind::DivisionByZero, "");
    EXPECT_EQ(prompter.boxes.size(), 3u);
    EXPECT_FALSE(ShowErrors);
    EXPECT_EQ(hookCalls, (std::vector<bool>{true, true, false}));
}

// The menu item turns the boxes on again after a Nein.
TEST_F(MathErrorTest, SwitchingShowErrorsOnAgainShowsTheNextError) {
    prompter.answers = {false};
    MathError(MathErrorKind::None, "a");
    ASSERT_FALSE(ShowErrors);
    // Setting the switch directly makes no hook call.
    ShowErrors = true;
    MathError(MathErrorKind::None, "b");
    ASSERT_EQ(prompter.boxes.size(), 2u);
    EXPECT_EQ(prompter.boxes[1].text, " b" + Question);
}

TEST_F(MathErrorTest, SilentErrorStillClearsValidResult) {
    // With the switch off no box is shown and the hook is not called, yet the result is still
    // marked invalid.
    ShowErrors = false;
    ValidResult = true;
    MathError(MathErrorKind::Argument, "x");
    EXPECT_FALSE(ValidResult);
    EXPECT_TRUE(prompter.boxes.empty());
    EXPECT_TRUE(hookCalls.empty());
}

// Without a prompter (the engine on its own) nothing is shown and the switch stays.
TEST_F(MathErrorTest, WithoutPrompterOnlyValidResultChanges) {
    // With no box there is no answer, so the switch cannot change.
    SetPrompter(nullptr);
    MathError(MathErrorKind::None, "x");
    EXPECT_FALSE(ValidResult);
    EXPECT_TRUE(ShowErrors);
    EXPECT_TRUE(hookCalls.empty());
}

TEST_F(MathErrorTest, ResetRestoresTheStartState) {
    ShowErrors = false;
    ValidResult = false;
    // Reset also removes the prompter, which is why the MathError below reaches neither the fake
    // prompter nor the hook.
    ResetErrorReporting();
    EXPECT_TRUE(ShowErrors);
    EXPECT_TRUE(ValidResult);
    EXPECT_EQ(CurrentPrompter(), nullptr);
    MathError(MathErrorKind::None, "x");
    EXPECT_TRUE(prompter.boxes.empty());
    EXPECT_TRUE(hookCalls.empty());
}

}  // namespace
}  // namespace fg
