// The command wrapper: every error ends the command with the general error box, nothing
// escapes into the event loop, and no second command starts while one runs.
#include "shell/commandrunner.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <new>

#include "fake_prompter.h"
#include "formula/enginecontext.h"
#include "platform/fileerror.h"
#include "platform/fpfault.h"
#include "settings/settingsfile.h"
#include "widget_app.h"

namespace fg {
namespace {

using test::FakePrompter;

// Drives CommandRunner::run with work that throws each kind of error, with work that cancels, and
// with a nested run, then checks the return value, busy(), the boxes recorded by FakePrompter and
// the finished signal. Each case builds its own prompter and runner, so box lists and signal
// counts never carry over between cases. The second argument of finished is read as whether the
// command completed, and it is false for every throwing or cancelled command here.
TEST(CommandRunner, ErrorsEndTheCommandWithTheGeneralErrorBox) {
    test::EnsureWidgetApp();
    struct Case {
        std::function<void()> work;
        const char* box;
    } cases[] = {
        {[] { throw FloatingPointFault(FloatingPointFault::Kind::DivisionByZero); }, "Fließkommadivision durch Null"},
        {[] { throw FloatingPointFault(FloatingPointFault::Kind::Overflow); }, "Überlauf bei Fließkommaoperation"},
        {[] { throw MakeFileError("/nirgends/x.txt", "geschrieben", ENOENT); }, nullptr},
        {[] { throw SettingsError("Ungültiger Wert"); }, "Ungültiger Wert"},
        {[] { throw std::bad_alloc(); }, "Zu wenig Arbeitsspeicher"},
        {[] { throw 42; }, "Unbekannter Fehler"},
    };
    for (const Case& c : cases) {
        FakePrompter prompter;
        CommandRunner runner(prompter);
        QSignalSpy finished(&runner, &CommandRunner::finished);
        bool after = false;
        // run returns false when the work throws, and after stays false, so the throw left the
        // work at once and was caught inside run rather than escaping to the test.
        EXPECT_FALSE(runner.run("Befehl", [&] {
            c.work();
            after = true;
        }));
        EXPECT_FALSE(after);
        EXPECT_FALSE(runner.busy());
        const auto errors = prompter.texts(FakePrompter::Kind::Error);
        ASSERT_EQ(errors.size(), 1u);
        // A null box marks the file error, whose full text is not fixed here; only the path has to
        // appear in it.
        if (c.box) {
            EXPECT_EQ(errors[0], c.box);
        } else {
            EXPECT_NE(errors[0].find("/nirgends/x.txt"), std::string::npos) << errors[0];
        }
        // finished is emitted exactly once per run, even when the work throws.
        ASSERT_EQ(finished.count(), 1);
        EXPECT_EQ(finished.at(0).at(1).toBool(), false);
    }
}

// A command the user cancelled ends quietly: no box, and it counts as not completed.
TEST(CommandRunner, CancelledCommandShowsNothing) {
    test::EnsureWidgetApp();
    FakePrompter prompter;
    CommandRunner runner(prompter);
    QSignalSpy finished(&runner, &CommandRunner::finished);
    EXPECT_FALSE(runner.run("Eingeben", [] { throw Cancelled(); }));
    EXPECT_FALSE(runner.busy());
    EXPECT_TRUE(prompter.boxes.empty());
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(1).toBool(), false);
}

TEST(CommandRunner, NoSecondCommandWhileOneRuns) {
    test::EnsureWidgetApp();
    FakePrompter prompter;
    CommandRunner runner(prompter);
    bool innerRan = false;
    bool refused = false;
    EXPECT_TRUE(runner.run("Eingeben", [&] {
        EXPECT_TRUE(runner.busy());
        // The nested run is refused while the outer one is busy: it returns false, never calls its
        // work and shows no box.
        refused = !runner.run("Zeichnen", [&] { innerRan = true; });
    }));
    EXPECT_TRUE(refused);
    EXPECT_FALSE(innerRan);
    EXPECT_TRUE(prompter.boxes.empty());
    // Once the outer run has returned, busy is cleared and the same command is accepted.
    EXPECT_TRUE(runner.run("Zeichnen", [&] { innerRan = true; }));
    EXPECT_TRUE(innerRan);
}

}  // namespace
}  // namespace fg
