// The engine's caller as the menu commands use it, without a window: settings, the formula
// cycle through a scripted dialog, the analyses, the drawing, integrals and the three files,
// which must hold the bytes funktiograph-cli writes for the same formula and settings.
#include "shell/session.h"

#include <gtest/gtest.h>

#include <QImage>

#include <deque>
#include <sstream>

#include "cli/clirun.h"
#include "fake_prompter.h"
#include "formula/enginecontext.h"
#include "temp_dir.h"
#include "widget_app.h"

namespace fg {
namespace {

using test::FakePrompter;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// The formula dialog as a script: hands back the texts in order and records where the caret
// was asked to stand each time.
class ScriptedAsker : public FormulaAsker {
public:
    // The texts are handed out front first; running out throws, so a cycle that asks more often
    // than scripted fails the test.
    explicit ScriptedAsker(std::deque<std::string> texts) : texts_(std::move(texts)) {}
    std::vector<int> positions;
    std::string askFormula(int errorPosition) override {
        // The position is recorded before the empty check, so an extra call still shows up in
        // positions.
        positions.push_back(errorPosition);
        if (texts_.empty()) throw std::logic_error("the dialog was asked once too often");
        std::string t = texts_.front();
        texts_.pop_front();
        return t;
    }

private:
    std::deque<std::string> texts_;
};

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::EnsureWidgetApp();
    }

    std::string settingsFile() const { return (dir / "fgraph.ini").string(); }
    // The file starts with a "[]" section line, and each key needs its own "\r\n" ending in the
    // text passed in.
    void settings(const std::string& keys) { WriteBytes(dir / "fgraph.ini", "[]\r\n" + keys); }

    // funktiograph-cli with the same settings file; returns its standard error.
    std::string cli(std::vector<std::string> args) {
        // Prepending --settings makes the tool read the same file as the session, and ',' matches
        // the decimal comma the sessions are built with.
        args.insert(args.begin(), {"--settings", settingsFile()});
        std::ostringstream out, err;
        // The tool must exit with 0; otherwise its standard error is shown.
        EXPECT_EQ(RunCli(args, out, err, ','), 0) << err.str();
        return err.str();
    }

    TempDir dir;
    FakePrompter prompter;
};

TEST_F(SessionTest, WithoutSettingsFileTheDefaultsApply) {
    // The file does not exist, so loadSettings reports nothing and every value keeps its default.
    Session session(prompter, dir / "missing.ini", ',');
    EXPECT_TRUE(session.loadSettings().empty());
    const AnalysisSettings& a = session.analysisSettings();
    EXPECT_EQ(a.XFrom, -100.0);
    EXPECT_EQ(a.XTo, 100.0);
    EXPECT_EQ(a.StepWidth, 1.0);
    EXPECT_EQ(a.Epsilon, 1e-8);
    EXPECT_EQ(session.plotSettings().XMin, -10);
    EXPECT_FALSE(session.graphDrawn());
    EXPECT_EQ(session.caption(), "Funktiograph von: f(x)=");
}

TEST_F(SessionTest, ReplacedSettingsAreReportedAndTheRestIsCopied) {
    // "-" is not a usable step width, so the one message names schrittweite and StepWidth stays 1.
    // The other keys are copied, with "genauigkeit 10^-=-4" giving Epsilon 1e-4.
    settings("von=-2\r\nbis=3\r\nschrittweite=-\r\ngenauigkeit 10^-=-4\r\n");
    Session session(prompter, settingsFile(), ',');
    const auto messages = session.loadSettings();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("schrittweite"), std::string::npos);
    EXPECT_EQ(session.analysisSettings().XFrom, -2.0);
    EXPECT_EQ(session.analysisSettings().XTo, 3.0);
    EXPECT_EQ(session.analysisSettings().StepWidth, 1.0);
    EXPECT_EQ(session.analysisSettings().Epsilon, 1e-4);
}

TEST_F(SessionTest, FormulaCycleShowsTheFormulasAndAnalyses) {
    settings("von=-2\r\nbis=2\r\n");
    Session session(prompter, settingsFile(), ',');
    session.loadSettings();
    int changes = 0;
    // Counts each onFormulasChanged call during the cycle.
    session.onFormulasChanged = [&] { ++changes; };
    ScriptedAsker asker({"x^2"});
    session.enterFormula(asker);
    session.analyse();

    EXPECT_EQ(session.caption(), "Funktiograph von: f(x)=X^2");
    const std::array<std::string, 4> expected = {"X^2", "2*X", "2", "0"};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(session.formula(k), expected[static_cast<std::size_t>(k)]);
    EXPECT_EQ(changes, 5);  // the caption and the four fields
    const auto results = session.results();
    EXPECT_EQ(results->symmetry, "Die Funktion ist achsensymmetrisch zur y-Achse");
    ASSERT_EQ(results->zeros.columnCount(), 1);
    EXPECT_EQ(results->zeros.cell(0, 0), "0");
    EXPECT_EQ(results->valueTable.columnCount(), 6);  // labels and -2 .. 2
    // The first x column stands for -2, and 4 is (-2)^2.
    EXPECT_EQ(ValueTableCell(results->valueTable, 1, 1, ','), "4");
}

TEST_F(SessionTest, RefusedFormulaPutsTheCaretWhereTheCompilerPointed) {
    Session session(prompter, dir / "missing.ini", ',');
    session.loadSettings();
    // "x^2+*3" is refused at the '*', the fifth character. "1/0" is refused next, and "x^3" is
    // accepted, so the dialog is asked exactly three times.
    ScriptedAsker asker({"x^2+*3", "1/0", "x^3"});
    session.enterFormula(asker);
    session.analyse();

    ASSERT_EQ(asker.positions.size(), 3u);
    // The first call has no earlier error, so the caret is asked to stand at 0.
    EXPECT_EQ(asker.positions[0], 0);
    const auto messages = prompter.texts(FakePrompter::Kind::Message);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0], "Fehler in x^2+*3; position:5hier unerwartet");
    // The second call puts the caret at 5, the position named in the message.
    EXPECT_EQ(asker.positions[1], 5);
    // 1/0 is refused by its fold, not by the compiler: no position to point at.
    EXPECT_EQ(asker.positions[2], 0);
    // The accepted formula is stored with an upper-case X.
    EXPECT_EQ(session.formula(0), "X^3");
}

TEST_F(SessionTest, FilesHoldTheBytesOfTheCommandLineTool) {
    // "0,5" uses the decimal comma the session and the tool both read.
    settings("von=-3\r\nbis=3\r\nschrittweite=0,5\r\nautozoom=1\r\n");
    Session session(prompter, settingsFile(), ',');
    session.loadSettings();
    ScriptedAsker asker({"x^3-3*x"});
    session.enterFormula(asker);
    session.analyse();
    // The graph is drawn before saving, so the saved files hold the drawing of this formula.
    session.renderGraph(QSize(385, 385));

    session.saveReport(dir / "bericht.txt");
    session.saveValueTable(dir / "tabelle.txt");
    session.saveGraph(dir / "graph.bmp", QSize(385, 385));
    session.saveGraph(dir / "graph.png", QSize(385, 385));
    // One tool run writes the report, the table and the BMP; the PNG comes from a second run.
    cli({"--report", (dir / "cli-bericht.txt").string(), "--table", (dir / "cli-tabelle.txt").string(), "--graph",
         (dir / "cli-graph.bmp").string(), "x^3-3*x"});
    cli({"--graph", (dir / "cli-graph.png").string(), "x^3-3*x"});

    for (const char* name : {"bericht.txt", "tabelle.txt", "graph.bmp", "graph.png"}) {
        const std::string ours = ReadBytes(dir / name);
        // Requiring content stops two empty files from passing as equal.
        EXPECT_FALSE(ours.empty()) << name;
        EXPECT_EQ(ours, ReadBytes(dir / (std::string("cli-") + name))) << name;
    }
}

TEST_F(SessionTest, PictureBeforeTheFirstDrawingIsTheEmptyPaintBox) {
    Session session(prompter, dir / "missing.ini", ',');
    session.loadSettings();
    ScriptedAsker asker({"x^2"});
    session.enterFormula(asker);
    session.analyse();
    // No renderGraph was called, so the saved picture has the requested size and is white
    // throughout; the loop checks every seventh pixel in both directions.
    session.saveGraph(dir / "leer.png", QSize(200, 150));
    const QImage picture(QString::fromStdString((dir / "leer.png").string()));
    ASSERT_EQ(picture.size(), QSize(200, 150));
    for (int y = 0; y < picture.height(); y += 7)
        for (int x = 0; x < picture.width(); x += 7) ASSERT_EQ(picture.pixel(x, y), qRgb(255, 255, 255));
}

TEST_F(SessionTest, GraphForADenseScreenHasMorePixelsAndTheSameDrawing) {
    Session session(prompter, dir / "missing.ini", ',');
    session.loadSettings();
    ScriptedAsker asker({"x^2"});
    session.enterFormula(asker);
    session.analyse();
    // The second argument is the pixel ratio: 2.0 doubles 385 to 770 and is kept in the image's
    // devicePixelRatio.
    const QImage normal = session.renderGraph(QSize(385, 385), 1.0);
    EXPECT_TRUE(session.graphDrawn());
    const QImage dense = session.renderGraph(QSize(385, 385), 2.0);
    EXPECT_EQ(normal.size(), QSize(385, 385));
    EXPECT_EQ(dense.size(), QSize(770, 770));
    EXPECT_EQ(dense.devicePixelRatio(), 2.0);
    // The legend bar of f (black, 10 by 4 at the lower left) lies at the same logical place.
    EXPECT_EQ(normal.pixel(5, 385 - 64 + 1), qRgb(0, 0, 0));
    EXPECT_EQ(dense.pixel(10, 2 * (385 - 64 + 1)), qRgb(0, 0, 0));
    // Row 636 is logical row 318, four rows above 322. A bar 4 rows high that covers row 322
    // cannot reach row 318, so white there shows the bar kept its logical height.
    EXPECT_EQ(dense.pixel(10, 2 * (385 - 64 - 3)), qRgb(255, 255, 255));
}

TEST_F(SessionTest, IntegralOfTheSquare) {
    settings("von=-5\r\nbis=5\r\n");
    Session session(prompter, settingsFile(), ',');
    session.loadSettings();
    ScriptedAsker asker({"x*x"});
    session.enterFormula(asker);
    session.analyse();
    // The integral of x² from -5 to 5 is 2·125/3 = 83.33…, printed with a decimal comma and "\r"
    // between the two lines.
    const IntegralResult r = session.integrate(IntegralKind::Area, -5, 5, 0.001);
    EXPECT_EQ(r.box, IntegralResult::Box::Information);
    EXPECT_EQ(r.text, "Integral:              I = 83,3333333333333\rRelativer Fehler:     dI = 0");
}

TEST_F(SessionTest, OptionsOkSavesAndCopiesTheAnalysisSettings) {
    Session session(prompter, settingsFile(), ',');
    session.loadSettings();
    // The typed texts sit in the fields until applyOptions takes them over.
    session.fields().setText(OptionsField::Schrittweite, "0,5");
    session.fields().setText(OptionsField::Von, "-4");
    // Before "OK" the analyses keep the old settings.
    EXPECT_EQ(session.analysisSettings().StepWidth, 1.0);
    // applyOptions copies the fields into the analysis settings and writes them to the file as
    // typed, "0,5" with its comma.
    session.applyOptions();
    EXPECT_EQ(session.analysisSettings().StepWidth, 0.5);
    EXPECT_EQ(session.analysisSettings().XFrom, -4.0);
    const std::string file = ReadBytes(dir / "fgraph.ini");
    EXPECT_NE(file.find("schrittweite=0,5\r\n"), std::string::npos);
    EXPECT_NE(file.find("von=-4\r\n"), std::string::npos);
}

TEST_F(SessionTest, WorksheetAsksTheGraphsQuestionsOnceAndLeavesTheFlags) {
    settings("von=-2\r\nbis=2\r\n");
    Session session(prompter, settingsFile(), ',');
    session.loadSettings();
    ScriptedAsker asker({"ln(x)"});
    session.enterFormula(asker);
    session.analyse();
    // Clearing first means only the questions of this drawing are counted.
    prompter.clear();
    session.renderGraph(QSize(385, 385));
    const auto drawing = prompter.texts(FakePrompter::Kind::Question).size();
    ASSERT_GT(drawing, 0u);
    prompter.clear();
    // The quiet trial drawing before the pages asks nothing; the real one asks as a drawing does.
    session.saveWorksheet(dir / "blatt.pdf");
    EXPECT_EQ(prompter.texts(FakePrompter::Kind::Question).size(), drawing);
    // After the quiet trial drawing, ShowErrors is true again.
    EXPECT_TRUE(session.engine().ShowErrors);
    // The PDF must have been written with content.
    EXPECT_FALSE(ReadBytes(dir / "blatt.pdf").empty());
}

}  // namespace
}  // namespace fg
