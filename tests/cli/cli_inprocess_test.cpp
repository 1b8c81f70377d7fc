// The tool's entry point run inside the test program: every run has an engine context of
// its own, so nothing a run before it did carries over.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cliargs.h"
#include "cli/cliprompter.h"
#include "cli/clirun.h"
#include "formula/compiler.h"
#include "temp_dir.h"

namespace fg {
namespace {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

Outcome RunIt(std::vector<std::string> args, char separator = ',') {
    std::ostringstream out, err;
    const int status = RunCli(args, out, err, separator);
    return {status, out.str(), err.str()};
}

TEST(CliInProcess, RunsAreIndependent) {
    test::TempDir dir;
    test::WriteBytes(dir / "fgraph.ini", "[]\r\nvon=-2\r\nbis=2\r\n");
    const std::string settings = (dir / "fgraph.ini").string();

    // The first run silences its errors after the first one ("Nein")...
    const Outcome silent = RunIt({"--settings", settings, "--at", "-1", "ln(x)"});
    EXPECT_EQ(silent.status, 0);
    EXPECT_EQ(silent.err, "");
    // ...which must not keep the second run from showing all of its own.
    const Outcome shown = RunIt({"--settings", settings, "--show-errors", "--at", "-1", "ln(x)"});
    EXPECT_EQ(shown.status, 0);
    EXPECT_NE(shown.err.find("Argumentfehler in "), std::string::npos);
    EXPECT_EQ(silent.out, shown.out);

    // A refused formula leaves no state behind either.
    EXPECT_EQ(RunIt({"--settings", settings, "1/0"}).status, cliWrongUsage);
    EXPECT_EQ(RunIt({"--settings", settings, "--at", "2", "x^2"}).out, "2\t4\t4\t2\t0\n");
    EXPECT_EQ(RunIt({"--settings", settings, "--at", "2", "x^2"}, '.').out, "2\t4\t4\t2\t0\n");
    EXPECT_EQ(RunIt({"--settings", settings, "--at", "2.5", "x^2"}, '.').out, "2.5\t6.25\t5\t2\t0\n");
}

// The picture and the worksheet in one run share the one application that draws them, and
// a second run (the tool as a library) draws the same again.
TEST(CliInProcess, GraphAndWorksheetInOneRun) {
    test::TempDir dir;
    test::WriteBytes(dir / "fgraph.ini", "[]\r\nvon=-2\r\nbis=2\r\n");
    const std::string settings = (dir / "fgraph.ini").string();
    for (int run = 0; run < 2; ++run) {
        const auto pdf = dir / "blatt.pdf";
        const auto png = dir / "graph.png";
        const Outcome o = RunIt({"--settings", settings, "--graph", png.string(), "--worksheet", pdf.string(), "x^3-3*x"});
        EXPECT_EQ(o.status, cliDone) << o.err;
        EXPECT_EQ(test::ReadBytes(pdf).substr(0, 5), "%PDF-");
        EXPECT_EQ(test::ReadBytes(png).substr(1, 3), "PNG");
        std::filesystem::remove(pdf);
    }
}

// The discussion as text: UTF-8 with plain line ends on a terminal; in a pipe the report's
// Windows-1252 and CR LF, with the signs that code page lacks spelt out.
TEST(CliInProcess, DiscussionOnATerminalAndInAPipe) {
    test::TempDir dir;
    test::WriteBytes(dir / "fgraph.ini", "");
    const std::string settings = (dir / "fgraph.ini").string();
    const std::vector<std::string> args = {"--settings", settings, "--discussion", "--", "(X+1)/(X-2)"};
    std::ostringstream terminal, pipe, err;
    ASSERT_EQ(RunCli(args, terminal, err, ',', true), cliDone) << err.str();
    ASSERT_EQ(RunCli(args, pipe, err, ',', false), cliDone) << err.str();
    const std::string t = terminal.str();
    for (const char* line : {"Definitionsbereich\n  D = [-100; 100] \\ {2}\n",
                             "  f(x) → 1 für x → ±∞\n",
                             "  f(x) → -∞ für x → 2⁻, f(x) → ∞ für x → 2⁺: Pol mit Vorzeichenwechsel\n",
                             "Asymptoten\n  senkrecht: x = 2\n  waagerecht: y = 1\n",
                             "  N(-1 | 0) einfach\n  S_y(0 | -0,5)\n", "Extrempunkte\n  keine Extrempunkte\n",
                             "Wendepunkte\n  keine Wendepunkte\n"})
        EXPECT_NE(t.find(line), std::string::npos) << line << "\n" << t;
    EXPECT_EQ(t.find('\r'), std::string::npos);
    // No report unless asked for.
    EXPECT_EQ(t.find("FUNKTIOGRAPH"), std::string::npos);

    const std::string p = pipe.str();
    EXPECT_NE(p.find("Verhalten an den R\xE4ndern\r\n  f(x) -> 1 f\xFCr x -> \xB1unendlich\r\n"), std::string::npos) << p;
    EXPECT_NE(p.find("f(x) -> -unendlich f\xFCr x -> 2-, f(x) -> unendlich f\xFCr x -> 2+: Pol mit Vorzeichenwechsel\r\n"),
              std::string::npos);
    EXPECT_EQ(p.find('?'), std::string::npos) << "a sign the code page lacks";
}

TEST(CliPrompter, QuestionLosesItsQuestion) {
    std::ostringstream err;
    CliPrompter shown(err, true);
    EXPECT_TRUE(shown.askErrorQuestion("Division durch Null \n\rWollen sie eventuelle weitere Fehler sehen ?"));
    EXPECT_TRUE(shown.askErrorQuestion(" Stackueberlauf\n\rWollen sie eventuelle weitere Fehler sehen ?"));
    shown.showError("Fehler bei Flie\xC3\x9F" "kommaoperation");
    EXPECT_EQ(err.str(), "Division durch Null \n Stackueberlauf\nFehler bei Flie\xC3\x9F" "kommaoperation\n");
    EXPECT_TRUE(shown.takeSilenced().empty());

    std::ostringstream quiet;
    CliPrompter silent(quiet, false);
    EXPECT_FALSE(silent.askErrorQuestion("Argumentfehler in  ln(x): x <= 0\n\rWollen sie eventuelle weitere Fehler sehen ?"));
    EXPECT_EQ(quiet.str(), "");
    EXPECT_EQ(silent.takeSilenced(), std::vector<std::string>{"Argumentfehler in  ln(x): x <= 0"});
    EXPECT_TRUE(silent.takeSilenced().empty());
    // A multi-line box keeps its lines, ended the terminal's way.
    silent.showInformation("Integral", "Integral: I = 1\rRelativer Fehler: dI = 0");
    EXPECT_EQ(quiet.str(), "Integral: I = 1\nRelativer Fehler: dI = 0\n");
}

TEST(CliArguments, Parsing) {
    const CliOptions o = ParseCliArguments({"--report=r.txt", "--at", "-1.5", "--at=2", "--integral", "MantelFlaeche",
                                            "--from", "-1e1", "--size", "640x480", "--", "-x^2"});
    EXPECT_EQ(o.reportFile, "r.txt");
    EXPECT_EQ(o.at, (std::vector<double>{-1.5, 2.0}));
    EXPECT_EQ(o.integralKind, IntegralKind::Surface);
    EXPECT_EQ(o.integralFrom, -10.0);
    EXPECT_EQ(o.integralTo, 5.0);
    EXPECT_EQ(o.integralTolerance, 0.001);
    EXPECT_EQ(o.graphWidth, 640);
    EXPECT_EQ(o.graphHeight, 480);
    EXPECT_EQ(o.formula, "-x^2");
    EXPECT_TRUE(o.anyOutput());
    EXPECT_FALSE(ParseCliArguments({"x"}).anyOutput());
    const CliOptions sheet = ParseCliArguments({"--worksheet=blatt.pdf", "x"});
    EXPECT_EQ(sheet.worksheetFile, "blatt.pdf");
    EXPECT_TRUE(sheet.anyOutput());
    EXPECT_TRUE(ParseCliArguments({"--discussion", "x"}).discussion);
    EXPECT_TRUE(ParseCliArguments({"--discussion", "x"}).anyOutput());
    // Help needs no formula.
    EXPECT_TRUE(ParseCliArguments({"--help"}).help);
}

}  // namespace
}  // namespace fg

namespace fg {
namespace {

// Ctrl+C (the flag its handler sets) stops the work at the next checkpoint: the run ends with
// 130, and the files it was about to write are not there, not even as temporary files.
TEST(CliInProcess, InterruptLeavesNoFileBehind) {
    test::TempDir dir;
    test::WriteBytes(dir / "fgraph.ini", "[]\r\nvon=-1000\r\nbis=1000\r\nschrittweite=0,01\r\n");
    struct Case {
        const char* option;
        const char* file;
    } cases[] = {{"--report", "bericht.txt"}, {"--table", "tabelle.txt"}, {"--worksheet", "blatt.pdf"}};
    for (const auto& c : cases) {
        volatile std::sig_atomic_t interrupted = 1;
        std::ostringstream out, err;
        const auto file = dir / c.file;
        const int status = RunCli({"--settings", (dir / "fgraph.ini").string(), c.option, file.string(), "sin(x)*x"},
                                  out, err, ',', false, CliWatch{false, &interrupted});
        EXPECT_EQ(status, cliInterrupted) << c.option << ": " << err.str();
        EXPECT_EQ(err.str(), "Abgebrochen\n") << c.option;
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            left.push_back(entry.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{"fgraph.ini"}) << c.option;
    }
    // Without the flag the same run writes its file.
    volatile std::sig_atomic_t calm = 0;
    std::ostringstream out, err;
    EXPECT_EQ(RunCli({"--settings", (dir / "fgraph.ini").string(), "--table", (dir / "tabelle.txt").string(), "sin(x)*x"},
                     out, err, ',', false, CliWatch{false, &calm}),
              cliDone)
        << err.str();
    EXPECT_TRUE(std::filesystem::exists(dir / "tabelle.txt"));
}

}  // namespace
}  // namespace fg
