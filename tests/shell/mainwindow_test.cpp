// The main window driven as a user drives it: the real formula, options and integral dialogs
// are answered through their own controls while they run modally; the engine's boxes go to
// the scripted prompter.
#include "shell/mainwindow.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <algorithm>
#include <sstream>

#include "cli/clirun.h"
#include "fake_prompter.h"
#include "full_disk.h"
#include "formula/enginecontext.h"
#include "shell/aboutbox.h"
#include "shell/commandrunner.h"
#include "shell/discussionwindow.h"
#include "shell/floatedit.h"
#include "shell/formuladialog.h"
#include "shell/gridview.h"
#include "shell/integraldialog.h"
#include "shell/optionsdialog.h"
#include "shell/plotwidget.h"
#include "shell/session.h"
#include "pdf_text.h"
#include "temp_dir.h"
#include "widget_app.h"

namespace fg {
namespace {

using test::FakePrompter;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// Runs `act` on the modal dialog of type T as soon as it is shown (the caller then starts the
// command that shows it). Fails the test when it never comes.
template <typename T>
void WhenShown(std::function<void(T&)> act) {
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, act] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget()); dialog && dialog->isVisible()) {
            timer->stop();
            timer->deleteLater();
            act(*dialog);
        } else if (++*tries > 400) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "the dialog " << T::staticMetaObject.className() << " was not shown";
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        }
    });
    timer->start();
}

void TypeFormula(FormulaDialog& dialog, const QString& text) {
    dialog.edit()->selectAll();
    QTest::keyClicks(dialog.edit(), text);
    QTest::keyClick(dialog.edit(), Qt::Key_Return);
}

// Lets the event loop run until `done` holds or `ms` milliseconds have passed.
bool WaitFor(const std::function<bool()>& done, int ms = 5000) {
    for (int waited = 0; !done() && waited < ms; waited += 10) QTest::qWait(10);
    return done();
}

std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::EnsureWidgetApp();
    }
    void TearDown() override {
        window.reset();
        session.reset();
    }

    void settings(const std::string& keys) { WriteBytes(dir / "fgraph.ini", "[]\r\n" + keys); }

    // What each showing of the formula dialog held when it came up.
    struct Showing {
        QString text;
        int cursor;
    };

    // Answers the next showings of the formula dialog with `answers`, one per showing: the
    // text is typed and confirmed with Enter, or with a click on "OK" when it starts with
    // "<ok>"; an answer "<close>" closes the dialog with its window's close button.
    void answerFormulaDialog(QStringList answers, std::vector<Showing>& showings) {
        if (answers.isEmpty()) return;
        WhenShown<FormulaDialog>([this, answers, &showings](FormulaDialog& d) mutable {
            showings.push_back({d.edit()->text(), d.edit()->cursorPosition()});
            const QString answer = answers.takeFirst();
            answerFormulaDialog(answers, showings);
            if (answer == QStringLiteral("<close>")) {
                d.close();
            } else if (answer.startsWith(QStringLiteral("<paste>"))) {
                // As a paste from the clipboard: one insertion, cut at the field's length.
                d.edit()->selectAll();
                d.edit()->insert(answer.mid(7));
                QTest::keyClick(d.edit(), Qt::Key_Return);
            } else if (answer.startsWith(QStringLiteral("<ok>"))) {
                d.edit()->selectAll();
                QTest::keyClicks(d.edit(), answer.mid(4));
                QTest::mouseClick(d.okButton(), Qt::LeftButton);
            } else {
                TypeFormula(d, answer);
            }
        });
    }

    // The program as main() starts it, up to the first formula, which `answers` give.
    std::vector<Showing> start(QStringList answers = {QStringLiteral("x^2")}) {
        session = std::make_unique<Session>(prompter, dir / "fgraph.ini", ',');
        runner = std::make_unique<CommandRunner>(prompter);
        window = std::make_unique<MainWindow>(*session, *runner, prompter);
        std::vector<Showing> showings;
        const auto expected = static_cast<std::size_t>(answers.size());
        answerFormulaDialog(answers, showings);
        window->startUp();
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(WaitFor([&] { return showings.size() == expected && !runner->busy() && session->hasFormula(); }));
        if (!showings.empty()) {
            EXPECT_EQ(showings[0].text, QStringLiteral("x^2"));
        }
        return showings;
    }

    // Chooses a menu command by its object name, as a click on it does.
    void choose(const char* action) {
        QAction* a = window->findChild<QAction*>(QString::fromLatin1(action));
        ASSERT_NE(a, nullptr) << action;
        a->trigger();
    }

    std::string cell(int grid, int row, int column) {
        const auto* model = window->grid(grid)->model();
        return model->data(model->index(row, column)).toString().toStdString();
    }

    TempDir dir;
    FakePrompter prompter;
    std::unique_ptr<Session> session;
    std::unique_ptr<CommandRunner> runner;
    std::unique_ptr<MainWindow> window;
};

TEST_F(MainWindowTest, StartUpAsksForAFormulaAndShowsTheDiscussion) {
    settings("von=-2\r\nbis=2\r\n");
    start();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Funktiograph von: f(x)=X^2"));
    const char* expected[4] = {"X^2", "2*X", "2", "0"};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(Text(window->formulaField(k)), expected[k]);
    EXPECT_EQ(window->symmetryLabel()->text(), QStringLiteral("Die Funktion ist achsensymmetrisch zur y-Achse"));
    EXPECT_EQ(cell(1, 0, 0), "x=");
    EXPECT_EQ(cell(1, 0, 1), "-2");
    EXPECT_EQ(cell(1, 1, 1), "4");
    EXPECT_EQ(window->grid(1)->model()->columnCount(), 6);
    EXPECT_EQ(cell(3, 0, 0), "0");
    EXPECT_EQ(cell(2, 0, 2), "{0}");
    EXPECT_TRUE(prompter.boxes.empty());
    EXPECT_TRUE(window->errorsAction()->isChecked());
    EXPECT_TRUE(window->paintBox()->image().isNull());  // nothing drawn before "Zeichnen"
}

// SIN(1000*X) at step 0,001 has 63,662 zeros: the tables stop after 10,000 points, and the
// window says so in the status bar and on each cut grid; the next formula's tables are whole.
TEST_F(MainWindowTest, CutTablesAreNamedInTheStatusBarAndOnTheirGrids) {
    settings("von=-100\r\nbis=100\r\nschrittweite=0,001\r\n");
    start({QStringLiteral("sin(1000*x)")});
    auto* notes = window->findChild<QLabel*>(QStringLiteral("Listenhinweis"));
    ASSERT_NE(notes, nullptr);
    EXPECT_TRUE(notes->isVisible());
    const QStringList lines = notes->text().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("Nullstellen: Liste nach 10.000 Einträgen bei x = -68,58410922 abgebrochen"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Monotonie: Liste nach 10.000 Einträgen bei x = "))) << notes->text().toStdString();
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Krümmungsverhalten: Liste nach 10.000 Einträgen bei x = "))) << notes->text().toStdString();
    EXPECT_EQ(window->grid(3)->toolTip(), QStringLiteral("Liste nach 10.000 Einträgen bei x = -68,58410922 abgebrochen"));
    EXPECT_EQ(window->grid(3)->accessibleDescription(), window->grid(3)->toolTip());
    ASSERT_EQ(session->results()->zeros.columnCount(), 10001);
    EXPECT_EQ(session->results()->zeros.columns.back()[0], "…");

    std::vector<Showing> showings;
    answerFormulaDialog({QStringLiteral("x^2")}, showings);
    choose("eingeben1");
    EXPECT_TRUE(WaitFor([&] { return !runner->busy() && session->formula(0) == "X^2"; }));
    EXPECT_FALSE(notes->isVisible());
    EXPECT_TRUE(window->grid(3)->toolTip().isEmpty());
    EXPECT_EQ(cell(3, 0, 0), "0");
}

TEST_F(MainWindowTest, ReplacedSettingsAreShownOnceTheWindowIsThere) {
    settings("schrittweite=0\r\n");
    start();
    const auto errors = prompter.texts(FakePrompter::Kind::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("schrittweite"), std::string::npos);
    EXPECT_EQ(session->analysisSettings().StepWidth, 1.0);
}

// A settings file of more than 1 MB is not read; the box at start-up names it and says why.
TEST_F(MainWindowTest, SettingsFileBeyondOneMegabyteIsNamedAtStartUp) {
    settings("von=-2\r\nbis=2\r\n;" + std::string(1024 * 1024, '-') + "\r\n");
    start();
    EXPECT_EQ(prompter.texts(FakePrompter::Kind::Error),
              std::vector<std::string>{"Die Datei \"" + (dir / "fgraph.ini").string() +
                                       "\" kann nicht gelesen werden: sie ist größer als 1 MB; es gelten die "
                                       "Standardwerte"});
    EXPECT_EQ(session->analysisSettings().XFrom, -100.0);
    EXPECT_EQ(session->analysisSettings().XTo, 100.0);
    EXPECT_EQ(session->fields().text(OptionsField::Von), "-100");
}

TEST_F(MainWindowTest, RefusedFormulaAsksAgainWithTheCaretAtTheFault) {
    const auto showings = start({QStringLiteral("x^2+*3"), QStringLiteral("x^3")});
    ASSERT_EQ(showings.size(), 2u);
    // The second showing holds the refused text with the caret before the "*" the compiler
    // named (position 5).
    EXPECT_EQ(showings[1].text, QStringLiteral("x^2+*3"));
    EXPECT_EQ(showings[1].cursor, 4);
    const auto messages = prompter.texts(FakePrompter::Kind::Message);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("position:5"), std::string::npos) << messages[0];
    EXPECT_EQ(Text(window->formulaField(0)), "X^3");
}

// 100 KB pasted into the field: cut one character beyond the compiler's limit, refused at once
// with a message that names the limit and quotes only a little of the text.
TEST_F(MainWindowTest, PastedHundredKilobytesAreRefusedWithAShortMessage) {
    const auto showings = start({QStringLiteral("<paste>") + QString(100000, QChar('(')), QStringLiteral("x^3")});
    ASSERT_EQ(showings.size(), 2u);
    EXPECT_EQ(showings[1].text.size(), 32768);
    EXPECT_EQ(showings[1].cursor, 32767);
    const auto messages = prompter.texts(FakePrompter::Kind::Message);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_LT(messages[0].size(), 300u);
    EXPECT_NE(messages[0].find("Ausdruck zu lang (h\u00f6chstens 32767 Zeichen)"), std::string::npos) << messages[0];
    EXPECT_EQ(Text(window->formulaField(0)), "X^3");
}

TEST_F(MainWindowTest, ClosingTheDialogHandsBackTheLastConfirmedText) {
    // At the first showing nothing was confirmed yet: the empty text is refused, and the
    // dialog comes again still holding what was typed.
    const auto showings = start({QStringLiteral("<close>"), QStringLiteral("<ok>x-1")});
    ASSERT_EQ(showings.size(), 2u);
    EXPECT_EQ(showings[1].text, QStringLiteral("x^2"));
    EXPECT_EQ(prompter.texts(FakePrompter::Kind::Message).size(), 1u);
    EXPECT_EQ(Text(window->formulaField(0)), "X-1");

    // Later, closing reuses the confirmed "x-1"; the new showing starts with the typed text.
    std::vector<Showing> again;
    answerFormulaDialog({QStringLiteral("<close>")}, again);
    choose("eingeben1");
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].text, QStringLiteral("x-1"));
    EXPECT_EQ(Text(window->formulaField(0)), "X-1");
    EXPECT_EQ(cell(3, 0, 0), "1");
}

TEST_F(MainWindowTest, DesignedLayout) {
    start();
    struct Case {
        const char* name;
        QRect rect;
    } cases[] = {
        {"ScrollBox1", {8, 8, 353, 113}},  {"StringGrid1", {376, 4, 401, 107}}, {"StringGrid3", {16, 184, 353, 41}},
        {"StringGrid2", {16, 272, 353, 106}}, {"StringGrid4", {16, 424, 353, 104}}, {"Bevel1", {376, 120, 401, 401}},
        {"PaintBox1", {384, 128, 385, 385}},
    };
    for (const Case& c : cases) {
        auto* w = window->findChild<QWidget*>(QString::fromLatin1(c.name));
        ASSERT_NE(w, nullptr) << c.name;
        EXPECT_EQ(w->geometry(), c.rect) << c.name;
    }
    EXPECT_EQ(window->symmetryLabel()->pos(), QPoint(8, 136));
    EXPECT_EQ(window->centralWidget()->size(), QSize(MainWindow::DesignedWidth, MainWindow::DesignedHeight));
    QStringList menus;
    for (QAction* a : window->menuBar()->actions()) menus << a->text();
    EXPECT_EQ(menus, (QStringList{"&Datei", "&Formel", "&Hilfe"}));
    EXPECT_EQ(window->errorsAction()->statusTip(), QStringLiteral("bei Definitionslücken"));
}

TEST_F(MainWindowTest, DrawingStartsWithZeichnenAndFollowsFormulaOptionsAndSize) {
    start();
    EXPECT_TRUE(window->paintBox()->image().isNull());
    choose("zeichnen1");
    const QImage first = window->paintBox()->image();
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.deviceIndependentSize().toSize(), QSize(385, 385));
    EXPECT_TRUE(session->graphDrawn());

    // A new formula is drawn at once, since a graph is on screen.
    std::vector<Showing> showings;
    answerFormulaDialog({QStringLiteral("x^3")}, showings);
    choose("eingeben1");
    const QImage cubic = window->paintBox()->image();
    EXPECT_NE(cubic, first);
    EXPECT_EQ(cubic, session->renderGraph(QSize(385, 385), window->paintBox()->devicePixelRatioF()));

    // "Abbrechen" after a changed xmin: the graph follows the field although nothing is saved.
    WhenShown<OptionsDialog>([](OptionsDialog& d) {
        auto* xmin = d.findChild<QLineEdit*>(QStringLiteral("Edit4"));
        xmin->selectAll();
        QTest::keyClicks(xmin, QStringLiteral("3"));
        d.findChild<QPushButton*>(QStringLiteral("CancelBtn"))->click();
    });
    choose("Optionen1");
    EXPECT_EQ(session->plotSettings().XMin, 3);
    EXPECT_NE(window->paintBox()->image(), cubic);
    EXPECT_EQ(ReadBytes(dir / "fgraph.ini").find("xmin"), std::string::npos);

    // A bigger window gives the graph the room.
    window->resize(window->width() + 100, window->height() + 60);
    QTRY_COMPARE_WITH_TIMEOUT(window->paintBox()->image().deviceIndependentSize().toSize(), QSize(485, 445), 3000);
    EXPECT_EQ(window->bevel()->size(), QSize(501, 461));
    EXPECT_EQ(window->grid(1)->width(), 501);
    EXPECT_EQ(window->grid(2)->geometry(), QRect(16, 272, 353, 106));
}

TEST_F(MainWindowTest, OptionsOkSavesAppliesAndAnalysesAgain) {
    settings("von=-2\r\nbis=2\r\n");
    start();
    ASSERT_EQ(window->grid(1)->model()->columnCount(), 6);
    WhenShown<OptionsDialog>([](OptionsDialog& d) {
        auto* step = d.findChild<QLineEdit*>(QStringLiteral("Edit8"));
        step->selectAll();
        QTest::keyClicks(step, QStringLiteral("0,5"));
        d.findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
    });
    choose("Optionen1");
    EXPECT_EQ(session->analysisSettings().StepWidth, 0.5);
    EXPECT_EQ(window->grid(1)->model()->columnCount(), 10);  // labels and -2, -1.5, ..., 2
    EXPECT_NE(ReadBytes(dir / "fgraph.ini").find("schrittweite=0,5\r\n"), std::string::npos);

    // "Abbrechen" with a changed "von": the analyses run again with the old interval.
    WhenShown<OptionsDialog>([](OptionsDialog& d) {
        auto* von = d.findChild<QLineEdit*>(QStringLiteral("Edit1"));
        von->selectAll();
        QTest::keyClicks(von, QStringLiteral("-1"));
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    choose("Optionen1");
    EXPECT_EQ(session->analysisSettings().XFrom, -2.0);
    EXPECT_EQ(cell(1, 0, 1), "-2");
    EXPECT_EQ(window->grid(1)->model()->columnCount(), 10);
    EXPECT_EQ(session->fields().text(OptionsField::Von), "-1");  // the field keeps the edit
}

// Ten million samples take seconds: the progress dialog comes up, and "Abbrechen" ends the
// command with everything as it was before it, the graph included.
TEST_F(MainWindowTest, CancelledEingebenLeavesThePreviousResults) {
    start();
    choose("zeichnen1");
    const auto results = session->results();
    const QImage graph = window->paintBox()->image();
    const std::string caption = session->caption();
    const std::string table = cell(1, 1, 1);
    session->fields().setText(OptionsField::Von, "0");
    session->fields().setText(OptionsField::Bis, "9999999");
    session->applyOptions();  // 10.000.000 samples for the next analyses

    QProgressDialog* progress = nullptr;
    bool cancelled = false;
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [&] {
        progress = window->findChild<QProgressDialog*>(QStringLiteral("Fortschritt"));
        if (!progress || !progress->isVisible() || cancelled) return;
        EXPECT_EQ(progress->labelText(), QStringLiteral("Berechnung läuft …"));
        auto* button = progress->findChild<QPushButton*>();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QStringLiteral("Abbrechen"));
        cancelled = true;
        button->click();
    });
    timer->start();
    std::vector<Showing> showings;
    answerFormulaDialog({QStringLiteral("x^3")}, showings);
    choose("eingeben1");
    timer->stop();
    delete timer;

    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(runner->busy());
    EXPECT_EQ(window->findChild<QProgressDialog*>(QStringLiteral("Fortschritt")), nullptr);  // gone with the command
    EXPECT_EQ(session->results(), results);
    EXPECT_EQ(session->caption(), caption);
    EXPECT_EQ(session->formula(0), "X^2");
    EXPECT_EQ(Text(window->formulaField(0)), "X^2");
    EXPECT_EQ(cell(1, 1, 1), table);
    EXPECT_EQ(window->paintBox()->image(), graph);
    EXPECT_TRUE(prompter.boxes.empty()) << prompter.boxes.front().text;
    // The old function is whole again: it evaluates.
    EXPECT_EQ(session->quietValue(3.0).value_or(0.0), 9.0);
}

TEST_F(MainWindowTest, IntegralOrdersTheBoundsAndShowsTheResult) {
    start(QStringList{QStringLiteral("x*x")});
    WhenShown<IntegralDialog>([](IntegralDialog& d) {
        d.findChild<TFloatEdit*>(QStringLiteral("FloatEdit1"))->setValue(5);
        d.findChild<TFloatEdit*>(QStringLiteral("FloatEdit2"))->setValue(-5);
        d.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    });
    choose("Integrale1");
    const auto info = prompter.texts(FakePrompter::Kind::Information);
    ASSERT_EQ(info.size(), 1u);
    EXPECT_EQ(info[0], "Integral:              I = 83,3333333333333\rRelativer Fehler:     dI = 0");
    EXPECT_EQ(window->integralDialog()->findChild<QLineEdit*>(QStringLiteral("FloatEdit1"))->text(), "-5,0");

    // Closed without "Berechnen": nothing is computed, nothing changes.
    prompter.clear();
    const std::string before = cell(1, 1, 1);
    WhenShown<IntegralDialog>([](IntegralDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
    choose("Integrale1");
    EXPECT_TRUE(prompter.boxes.empty());
    EXPECT_EQ(cell(1, 1, 1), before);
}

TEST_F(MainWindowTest, FileCommandsWriteWhatTheCommandLineToolWrites) {
    settings("von=-3\r\nbis=3\r\nschrittweite=0,5\r\n");
    start(QStringList{QStringLiteral("x^3-3*x")});
    choose("zeichnen1");
    std::vector<SaveDialogSettings> asked;
    QStringList answers = {QString::fromStdString((dir / "bericht.txt").string()),
                           QString::fromStdString((dir / "tabelle.txt").string()),
                           QString::fromStdString((dir / "graph.bmp").string()), QString()};
    window->setSaveNameAsker([&](const SaveDialogSettings& s) {
        asked.push_back(s);
        return answers.takeFirst();
    });
    choose("speichern");
    choose("Wertetabellespeichern1");
    choose("Graphspeichern1");
    choose("speichern");  // cancelled: nothing more is written
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[0].title, QStringLiteral("Dateinamen angeben "));
    EXPECT_EQ(asked[0].filters, QStringList{QStringLiteral("Textdateien (*.txt)")});
    EXPECT_EQ(asked[0].proposedName, QStringLiteral("fgraph.txt"));
    EXPECT_EQ(asked[1].proposedName, QString::fromStdString((dir / "bericht.txt").string()));
    EXPECT_EQ(asked[2].title, QStringLiteral("Bilddatei auswählen"));
    EXPECT_EQ(asked[2].filters, (QStringList{QStringLiteral("Bitmap (*.bmp)"), QStringLiteral("PNG-Bild (*.png)"),
                                             QStringLiteral("SVG-Grafik (*.svg)")}));
    EXPECT_EQ(asked[2].proposedName, QStringLiteral("Graph.bmp"));
    EXPECT_EQ(asked[3].proposedName, QString::fromStdString((dir / "tabelle.txt").string()));

    std::ostringstream out, err;
    ASSERT_EQ(RunCli({"--settings", (dir / "fgraph.ini").string(), "--report", (dir / "cli.txt").string(), "--table",
                      (dir / "cli-tabelle.txt").string(), "--graph", (dir / "cli.bmp").string(), "x^3-3*x"},
                     out, err, ','),
              0)
        << err.str();
    EXPECT_EQ(ReadBytes(dir / "bericht.txt"), ReadBytes(dir / "cli.txt"));
    EXPECT_EQ(ReadBytes(dir / "tabelle.txt"), ReadBytes(dir / "cli-tabelle.txt"));
    EXPECT_EQ(ReadBytes(dir / "graph.bmp"), ReadBytes(dir / "cli.bmp"));
    EXPECT_TRUE(prompter.boxes.empty());
}

TEST_F(MainWindowTest, AFileErrorEndsTheCommandWithTheErrorBox) {
    start();
    window->setSaveNameAsker([&](const SaveDialogSettings&) {
        return QString::fromStdString((dir / "gibt-es-nicht" / "x.txt").string());
    });
    choose("speichern");
    const auto errors = prompter.texts(FakePrompter::Kind::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("gibt-es-nicht"), std::string::npos) << errors[0];
    EXPECT_FALSE(runner->busy());
    // The program goes on.
    choose("zeichnen1");
    EXPECT_FALSE(window->paintBox()->image().isNull());
}

// A save over yesterday's file on a disk that runs full: the box says why, and yesterday's
// file is still there, byte for byte.
TEST_F(MainWindowTest, SaveOnAFullDiskKeepsThePreviousFile) {
    start();
    choose("zeichnen1");
    const std::string previous = "die Datei von gestern\r\n";
    struct Case {
        const char* action;
        const char* file;
    } cases[] = {{"speichern", "bericht.txt"}, {"Wertetabellespeichern1", "tabelle.txt"}, {"Graphspeichern1", "graph.bmp"}};
    for (const auto& c : cases) {
        const auto file = dir / c.file;
        WriteBytes(file, previous);
        window->setSaveNameAsker([&](const SaveDialogSettings&) { return QString::fromStdString(file.string()); });
        prompter.boxes.clear();
        {
            test::FullDisk disk(100);
            choose(c.action);
        }
        EXPECT_EQ(prompter.texts(FakePrompter::Kind::Error),
                  std::vector<std::string>{"Die Datei \"" + file.string() +
                                           "\" kann nicht geschrieben werden: kein Platz mehr auf dem Datenträger"})
            << c.action;
        EXPECT_EQ(ReadBytes(file), previous) << c.action;
        EXPECT_FALSE(runner->busy());
    }
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    // No temporary file is left behind (fgraph.ini holds the formula history).
    EXPECT_EQ(left, (std::vector<std::string>{"bericht.txt", "fgraph.ini", "graph.bmp", "tabelle.txt"}));
}

TEST_F(MainWindowTest, ErrorQuestionsAndTheirMenuItem) {
    settings("von=-2\r\nbis=2\r\n");
    prompter.answers = {false};  // the first question is answered "Nein"
    start(QStringList{QStringLiteral("ln(x)")});
    EXPECT_EQ(prompter.texts(FakePrompter::Kind::Question).size(), 1u);
    EXPECT_FALSE(session->engine().ShowErrors);
    EXPECT_FALSE(window->errorsAction()->isChecked());
    choose("Fehlerzeigen1");
    EXPECT_TRUE(session->engine().ShowErrors);
    EXPECT_TRUE(window->errorsAction()->isChecked());
    choose("Fehlerzeigen1");
    EXPECT_FALSE(session->engine().ShowErrors);
    choose("Fehlerzeigen1");
    EXPECT_TRUE(session->engine().ShowErrors);
}

// The questions belong to the commands: a drawing the window's size asks for evaluates as
// quietly as the readout, while "Zeichnen" still asks.
TEST_F(MainWindowTest, RedrawForANewSizeAsksNothing) {
    settings("von=-2\r\nbis=2\r\n");
    start({QStringLiteral("ln(x)")});  // the domain errors of the analyses are answered "Ja"
    choose("zeichnen1");
    ASSERT_FALSE(prompter.texts(FakePrompter::Kind::Question).empty());  // x <= 0 in the window
    const QImage before = window->paintBox()->image();
    prompter.clear();
    session->engine().ValidResult = true;
    for (int step = 1; step <= 3; ++step) {
        window->resize(window->width() + 40, window->height() + 20);
        const QSize expected = before.deviceIndependentSize().toSize() + QSize(40 * step, 20 * step);
        QTRY_COMPARE_WITH_TIMEOUT(window->paintBox()->image().deviceIndependentSize().toSize(), expected, 3000);
    }
    EXPECT_TRUE(prompter.boxes.empty()) << prompter.boxes.front().text;
    EXPECT_TRUE(session->engine().ShowErrors);
    EXPECT_TRUE(session->engine().ValidResult);
    EXPECT_TRUE(session->graphDrawn());

    choose("zeichnen1");
    EXPECT_FALSE(prompter.texts(FakePrompter::Kind::Question).empty());
}

TEST_F(MainWindowTest, AboutBoxIsModelessAndOkOnlyHidesIt) {
    start();
    choose("About1");
    AboutBox* about = window->aboutBox();
    EXPECT_TRUE(about->isVisible());
    EXPECT_FALSE(about->isModal());
    EXPECT_EQ(about->windowTitle(), QStringLiteral("Aboutform"));
    const QString text = about->memo()->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("GNU General Public License, Version 3"))) << text.toStdString();
    // The main window is still usable meanwhile.
    choose("zeichnen1");
    EXPECT_FALSE(window->paintBox()->image().isNull());
    about->okButton()->click();
    EXPECT_FALSE(about->isVisible());
    choose("About1");
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(about->memo()->toPlainText(), text);
}

TEST_F(MainWindowTest, ControlsHaveGermanAccessibleNames) {
    start();
    struct Case {
        QWidget* widget;
        const char* name;
    } cases[] = {
        {window->formulaField(0), "f(x)="},
        {window->formulaField(1), "f'(x)="},
        {window->formulaField(2), "f''(x)="},
        {window->formulaField(3), "f'''(x)="},
        {window->grid(1), "Wertetabelle"},
        {window->grid(3), "Nullstellen"},
        {window->grid(2), "Monotonie"},
        {window->grid(4), "Krümmungsverhalten"},
        {window->paintBox(), "Graph"},
        {window->symmetryLabel(), "Die Funktion ist achsensymmetrisch zur y-Achse"},
    };
    for (const Case& c : cases) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c.widget);
        ASSERT_NE(a, nullptr) << c.name;
        EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8(c.name));
    }
    // The grids give their cells to a screen reader.
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(window->grid(1));
    ASSERT_NE(table->tableInterface(), nullptr);
    EXPECT_EQ(table->tableInterface()->cellAt(1, 0)->text(QAccessible::Name), QStringLiteral("f(x)="));
}

TEST_F(MainWindowTest, FormulaHistoryStepsBackThroughAcceptedFormulas) {
    start();
    std::vector<Showing> showings;
    answerFormulaDialog({QStringLiteral("sin(x)")}, showings);
    choose("eingeben1");

    // After a restart of the program the dialog offers them again, newest first.
    window.reset();
    runner.reset();
    session.reset();
    session = std::make_unique<Session>(prompter, dir / "fgraph.ini", ',');
    runner = std::make_unique<CommandRunner>(prompter);
    window = std::make_unique<MainWindow>(*session, *runner, prompter);
    QStringList seen;
    WhenShown<FormulaDialog>([&](FormulaDialog& d) {
        QTest::keyClicks(d.edit(), QStringLiteral("cos"));  // over the selected "x^2"
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(d.edit(), Qt::Key_Up);
            seen << d.edit()->text();
        }
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(d.edit(), Qt::Key_Down);
            seen << d.edit()->text();
        }
        QTest::keyClick(d.edit(), Qt::Key_Up);
        QTest::keyClick(d.edit(), Qt::Key_Return);
    });
    window->startUp();
    EXPECT_TRUE(WaitFor([&] { return session->hasFormula() && !runner->busy(); }));
    // Up stops at the oldest, Down comes back to what was typed.
    EXPECT_EQ(seen, (QStringList{"sin(x)", "x^2", "x^2", "sin(x)", "cos", "cos"}));
    EXPECT_EQ(Text(window->formulaField(0)), "SIN(X)");
}

TEST_F(MainWindowTest, GraphKopierenPutsThePictureOnTheClipboard) {
    start();
    choose("zeichnen1");
    choose("GraphKopieren");
    const QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_FALSE(copied.isNull());
    EXPECT_EQ(copied.size(), QSize(385, 385));
    EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32), session->graphPicture(QSize(385, 385)));
    EXPECT_EQ(window->findChild<QAction*>(QStringLiteral("GraphKopieren"))->shortcut(),
              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
}

TEST_F(MainWindowTest, WorksheetAsPdfAndPrinted) {
    if (!test::PdfToolsPresent()) GTEST_SKIP() << "poppler-utils missing";
    settings("von=-5\r\nbis=5\r\nschrittweite=0,1\r\n");
    start({QStringLiteral("x^3-3*x")});
    const auto pdf = dir / "blatt.pdf";
    std::vector<SaveDialogSettings> asked;
    window->setSaveNameAsker([&](const SaveDialogSettings& s) {
        asked.push_back(s);
        return QString::fromStdString(pdf.string());
    });
    choose("Arbeitsblatt");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].filters, QStringList{QStringLiteral("PDF-Dokument (*.pdf)")});
    EXPECT_EQ(asked[0].proposedName, QStringLiteral("Arbeitsblatt.pdf"));
    EXPECT_TRUE(prompter.texts(FakePrompter::Kind::Error).empty());

    // Printed through the print dialog onto a PDF printer, the same sheet.
    const auto printed = dir / "gedruckt.pdf";
    window->setPrintAsker([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(printed.string()));
        return true;
    });
    choose("Drucken");
    for (const auto& file : {pdf, printed}) {
        const std::string text = test::PdfText(file);
        for (const char* expected : {"X^3-3*X", "3*X^2-3", "6*X", "punktsymmetrisch"})
            EXPECT_NE(text.find(expected), std::string::npos) << file << ": " << expected;
        // Every zero as the discussion writes it, one point for each the window lists.
        const Discussion discussion = session->discussion();
        const DiscussionSection* intercepts = discussion.section("Schnittpunkte mit den Achsen");
        ASSERT_NE(intercepts, nullptr);
        EXPECT_EQ(static_cast<int>(intercepts->lines.size()), window->grid(3)->model()->columnCount() + 1);
        for (const std::string& line : intercepts->lines)
            EXPECT_NE(text.find(line), std::string::npos) << file << ": " << line;
        EXPECT_GE(test::PdfPageCount(file), 1);
    }

    // A cancelled print dialog prints nothing.
    std::filesystem::remove(printed);
    window->setPrintAsker([](QPrinter&) { return false; });
    choose("Drucken");
    EXPECT_FALSE(std::filesystem::exists(printed));
}

// "Kurvendiskussion" opens a window beside the main window that follows the formula and the
// settings, prints and copies its text.
TEST_F(MainWindowTest, DiscussionWindowFollowsFormulaAndSettings) {
    settings("");
    start();
    std::vector<Showing> showings;
    answerFormulaDialog({QStringLiteral("(x+1)/(x-2)")}, showings);
    choose("eingeben1");
    ASSERT_TRUE(WaitFor([&] { return !runner->busy() && showings.size() == 1; }));
    // The value table asks about f(2); the discussion itself asks nothing.
    prompter.boxes.clear();
    choose("Kurvendiskussion1");
    EXPECT_TRUE(prompter.boxes.empty());
    DiscussionWindow* w = window->discussionWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->isModal());
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Kurvendiskussion"));
    auto shown = [w] { return w->view()->toPlainText(); };
    for (const char* line : {"D = [-100; 100] \\ {2}", "f(x) → 1 für x → ±∞",
                             "f(x) → -∞ für x → 2⁻, f(x) → ∞ für x → 2⁺: Pol mit Vorzeichenwechsel",
                             "senkrecht: x = 2", "waagerecht: y = 1", "N(-1 | 0) einfach", "S_y(0 | -0,5)",
                             "keine Extrempunkte", "keine Wendepunkte"})
        EXPECT_TRUE(shown().contains(QString::fromUtf8(line))) << line << "\n" << shown().toStdString();

    // Copied as plain text, with the formula.
    QTest::mouseClick(w->copyButton(), Qt::LeftButton);
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(copied.startsWith(QStringLiteral("f(x) = (X+1)/(X-2)\n"))) << copied.toStdString();
    EXPECT_TRUE(copied.contains(QStringLiteral("Asymptoten\n  senkrecht: x = 2\n  waagerecht: y = 1\n")));

    // New settings: the open window follows.
    WhenShown<OptionsDialog>([](OptionsDialog& d) {
        auto* von = d.findChild<QLineEdit*>(QStringLiteral("Edit1"));
        von->selectAll();
        QTest::keyClicks(von, QStringLiteral("-5"));
        d.findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
    });
    choose("Optionen1");
    EXPECT_TRUE(shown().contains(QStringLiteral("D = [-5; 100] \\ {2}"))) << shown().toStdString();
    // A new formula too.
    answerFormulaDialog({QStringLiteral("x^3-3*x")}, showings);
    choose("eingeben1");
    ASSERT_TRUE(WaitFor([&] { return !runner->busy() && showings.size() == 2; }));
    EXPECT_TRUE(shown().contains(QStringLiteral("Hochpunkt H(-1 | 2)"))) << shown().toStdString();
    EXPECT_TRUE(shown().contains(QStringLiteral("Wendepunkt W(0 | 0), Wendetangente: y = -3·x")));

    if (test::PdfToolsPresent()) {
        const auto printed = dir / "diskussion.pdf";
        w->setPrintAsker([&](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(printed.string()));
            return true;
        });
        QTest::mouseClick(w->printButton(), Qt::LeftButton);
        EXPECT_NE(test::PdfText(printed).find("Tiefpunkt T(1 | -2)"), std::string::npos);
    }
    EXPECT_EQ(w->printButton()->accessibleName(), QStringLiteral("Drucken…"));
    EXPECT_EQ(w->copyButton()->accessibleName(), QStringLiteral("Kopieren"));
    EXPECT_FALSE(w->view()->accessibleName().isEmpty());
}

TEST_F(MainWindowTest, GraphCanBeSavedAsSvg) {
    start();
    choose("zeichnen1");
    std::vector<SaveDialogSettings> asked;
    window->setSaveNameAsker([&](const SaveDialogSettings& s) {
        asked.push_back(s);
        return QString::fromStdString((dir / "graph.svg").string());
    });
    choose("Graphspeichern1");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].filters.size(), 3);
    EXPECT_EQ(asked[0].filters.at(2), QStringLiteral("SVG-Grafik (*.svg)"));
    const std::string svg = ReadBytes(dir / "graph.svg");
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("viewBox=\"0 0 385 385\""), std::string::npos);
    EXPECT_NE(svg.find("<polyline"), std::string::npos);
}

TEST_F(MainWindowTest, StatusBarReadsThePointUnderTheMouse) {
    start();
    PlotWidget* box = window->paintBox();
    // Nothing before the first drawing.
    QTest::mouseMove(box, QPoint(100, 100));
    EXPECT_EQ(window->readout(), QString());
    choose("zeichnen1");
    // The manual window -10..10 in both directions over 385 pixels: the pixel 231 from the
    // left is x = -10 + 231 * 20 / 385 = 2, the pixel 154 from the top y = 10 - 154 * 20 / 385 = 2.
    QTest::mouseMove(box, QPoint(231, 154));
    EXPECT_EQ(window->readout(), QStringLiteral("x = 2   y = 2   f(x) = 4"));
    QTest::mouseMove(box, QPoint(77, 308));
    EXPECT_EQ(window->readout(), QStringLiteral("x = -6   y = -6   f(x) = 36"));
}

TEST_F(MainWindowTest, ReadoutNeverAsksAndNeverChangesAResult) {
    settings("von=-2\r\nbis=2\r\n");
    start({QStringLiteral("ln(x)")});
    choose("zeichnen1");
    prompter.clear();
    session->engine().ValidResult = true;
    QTest::mouseMove(window->paintBox(), QPoint(77, 100));  // x = -6: ln is undefined
    EXPECT_TRUE(window->readout().endsWith(QStringLiteral("f(x) = "))) << window->readout().toStdString();
    QTest::mouseMove(window->paintBox(), QPoint(231, 100));  // x = 2
    EXPECT_TRUE(window->readout().endsWith(QStringLiteral("f(x) = 0,693147"))) << window->readout().toStdString();
    EXPECT_TRUE(prompter.boxes.empty());
    EXPECT_TRUE(session->engine().ShowErrors);
    EXPECT_TRUE(session->engine().ValidResult);
}

}  // namespace
}  // namespace fg
