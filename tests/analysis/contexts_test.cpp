// Engine contexts side by side: each keeps its own ShowErrors, ValidResult, OnlyKnownVars and
// boxes, whether they take turns on one thread or run on two threads at once. The engine has
// no state of its own besides: a fault of the number unit is found by testing results and
// thrown as an exception, never through the floating-point environment, so threads may
// evaluate side by side.
#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "analysis/analyses.h"
#include "analysis/sampling.h"
#include "analysis_support.h"
#include "derive/simplify.h"
#include "fake_prompter.h"
#include "formula/compiler.h"
#include "formula/enginecontext.h"
#include "formula/evaluator.h"
#include "function_fixture.h"

namespace fg {
namespace {

using test::FakePrompter;

std::size_t Questions(const FakePrompter& prompter) {
    return prompter.texts(FakePrompter::Kind::Question).size();
}

// One context shows its errors through a prompter and accepts only known names, the other is
// quiet and accepts any name; compilations, evaluations and simplifications take turns.
TEST(EngineContexts, TwoContextsTakingTurnsKeepTheirOwnState) {
    FakePrompter prompter;
    EngineContext shown(&prompter);
    shown.OnlyKnownVars = true;
    EngineContext quiet;

    FunctionState shownFn, quietFn;
    CompileExpression(shown, "LN(X);", shownFn.Vars, shownFn.FCode[0]);
    ASSERT_TRUE(shown.ValidResult);
    CompileExpression(quiet, "LN(X)+Y;", quietFn.Vars, quietFn.FCode[0]);
    ASSERT_TRUE(quiet.ValidResult);  // Y is a new variable here, not "unbekanntes Symbol"
    TCode refused;
    CompileExpression(shown, "LN(X)+Y;", shownFn.Vars, refused);
    EXPECT_FALSE(shown.ValidResult);
    EXPECT_FALSE(refused);
    EXPECT_TRUE(quiet.ValidResult);
    ASSERT_EQ(prompter.texts(FakePrompter::Kind::Message).size(), 1u);  // the compiler's box

    // An evaluation's validity belongs to the context that ran it.
    struct Step {
        EngineContext* engine;
        const FunctionState* fn;
        double x;
        bool valid;          // the ValidResult of that context afterwards
        bool otherValid;     // the other context's, unchanged by this step
        std::size_t questions;
    };
    const Step steps[] = {
        {&shown, &shownFn, -1.0, false, true, 1},
        {&quiet, &quietFn, 2.0, true, false, 1},
        {&quiet, &quietFn, -1.0, false, false, 1},
        {&shown, &shownFn, 2.0, true, false, 1},
        {&shown, &shownFn, 0.0, false, false, 2},
        {&quiet, &quietFn, 3.0, true, false, 2},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& s = steps[i];
        EngineContext& other = s.engine == &shown ? quiet : shown;
        FValue(*s.engine, *s.fn, 0, s.x);
        EXPECT_EQ(s.engine->ValidResult, s.valid) << "step " << i;
        EXPECT_EQ(other.ValidResult, s.otherValid) << "step " << i;
        EXPECT_EQ(Questions(prompter), s.questions) << "step " << i;
    }

    // A "Nein" silences only the context it was given to.
    prompter.answers = {false};
    FValue(shown, shownFn, 0, -2.0);
    EXPECT_FALSE(shown.ShowErrors);
    EXPECT_TRUE(quiet.ShowErrors);

    // The simplifier's refused fold stays with its context too.
    TCode folded;
    CompileExpression(quiet, "1/0+X;", quietFn.Vars, folded);
    quiet.ShowErrors = true;
    shown.ValidResult = true;
    SimplifyCode(quiet, folded);
    EXPECT_FALSE(quiet.ValidResult);
    EXPECT_FALSE(folded);
    EXPECT_TRUE(shown.ValidResult);
    EXPECT_EQ(Questions(prompter), 3u);  // the quiet context has no prompter to ask
}

// A quiet copy evaluates without a box and hands nothing back, as the status bar's readout,
// the domain scan's looks between the samples and the drawing's pole search use it.
TEST(EngineContexts, QuietCopyLeavesTheOriginalAsItWas) {
    FakePrompter prompter;
    EngineContext engine(&prompter);
    const FunctionState fn = test::MakeFunction("LN(X)", "1/X", "-1/X^2", "2/X^3");
    FValue(engine, fn, 0, 2.0);
    ASSERT_TRUE(engine.ValidResult);
    {
        EngineContext quiet = engine.quiet();
        FValue(quiet, fn, 0, -1.0);
        EXPECT_FALSE(quiet.ValidResult);
    }
    EXPECT_TRUE(engine.ValidResult);
    EXPECT_TRUE(prompter.boxes.empty());
    // The domain scan looks quietly, the value table it starts from reports.
    const Domain domain = ScanDomain(engine, fn, test::Interval(-2, 2, 0.5, 1e-8));
    EXPECT_FALSE(domain.whole());
    EXPECT_TRUE(prompter.boxes.empty());
}

// What one curve discussion leaves behind in its own context.
struct Discussion {
    AnalysisResults results;
    std::size_t questions = 0;
    bool showErrors = true;
};

Discussion Discuss(const std::string& formula, bool answerNein, const AnalysisSettings& settings) {
    FakePrompter prompter;
    if (answerNein) prompter.answers = {false};
    EngineContext engine(&prompter);
    engine.OnlyKnownVars = true;
    FunctionState state;
    test::OneFormula source(formula);
    test::NoDisplay display;
    EnterFormula(engine, state, source, display);
    Discussion d;
    d.results = RunAnalyses(engine, state, settings, ',');
    d.questions = Questions(prompter);
    d.showErrors = engine.ShowErrors;
    return d;
}

void ExpectSame(const Discussion& got, const Discussion& expected, const std::string& what) {
    EXPECT_EQ(got.questions, expected.questions) << what;
    EXPECT_EQ(got.showErrors, expected.showErrors) << what;
    EXPECT_EQ(got.results.symmetry, expected.results.symmetry) << what;
    EXPECT_EQ(got.results.zeros.columns, expected.results.zeros.columns) << what;
    EXPECT_EQ(got.results.monotony.columns, expected.results.monotony.columns) << what;
    EXPECT_EQ(got.results.curvature.columns, expected.results.curvature.columns) << what;
    EXPECT_EQ(got.results.valueTable.fDefined, expected.results.valueTable.fDefined) << what;
    EXPECT_EQ(got.results.valueTable.f, expected.results.valueTable.f) << what;
    EXPECT_EQ(got.results.domain.places.size(), expected.results.domain.places.size()) << what;
}

// Two threads discuss two functions with undefined stretches at the same time, one answering
// every question "Ja", the other "Nein" to the first: each gets exactly what it gets alone.
// Shared error state would mix the questions, the switches and the samples' validity.
TEST(EngineContexts, TwoThreadsWithTheirOwnContextsGetWhatEachGetsAlone) {
    const AnalysisSettings settings = test::Interval(-5, 5, 0.002, 1e-8);
    struct Case {
        const char* formula;
        bool answerNein;
    };
    const Case cases[2] = {{"LN(X)", false}, {"SQRT(4-X^2)/(X-1)", true}};
    Discussion alone[2];
    for (int i = 0; i < 2; ++i) alone[i] = Discuss(cases[i].formula, cases[i].answerNein, settings);
    ASSERT_GT(alone[0].questions, 100u);
    ASSERT_EQ(alone[1].questions, 1u);
    ASSERT_FALSE(alone[1].showErrors);

    constexpr int kRounds = 6;
    std::vector<Discussion> together[2];
    std::vector<std::thread> threads;
    for (int i = 0; i < 2; ++i) {
        threads.emplace_back([&, i] {
            for (int round = 0; round < kRounds; ++round)
                together[i].push_back(Discuss(cases[i].formula, cases[i].answerNein, settings));
        });
    }
    for (std::thread& t : threads) t.join();
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(together[i].size(), static_cast<std::size_t>(kRounds));
        for (int round = 0; round < kRounds; ++round)
            ExpectSame(together[i][static_cast<std::size_t>(round)], alone[i],
                       std::string(cases[i].formula) + ", round " + std::to_string(round));
    }
}

}  // namespace
}  // namespace fg
