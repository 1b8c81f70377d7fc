// funktiograph-cli as a user runs it: a separate process with its own environment, real
// files, standard output, standard error and the exit status.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "pdf_text.h"
#include "platform/numtext.h"
#include "report_lines.h"
#include "temp_dir.h"

namespace {

using fg::test::ReadBytes;
using fg::test::ReportLines;
using fg::test::TempDir;
using fg::test::WriteBytes;

struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

class Cli : public ::testing::Test {
protected:
    // Runs the tool with its own (empty) configuration folder, so the user's settings never
    // take part, and with the locale given.
    // Standard output goes to `outTarget` when one is given. A run that has not ended after a
    // minute is stopped (status 124) instead of holding up the tests.
    Result run(const std::vector<std::string>& args, const std::string& locale = "de_DE.UTF-8",
               const std::string& outTarget = "") {
        // No display either: the tool must never need one.
        std::string command = shellPrefix + "timeout 60 env -u LANG -u LC_NUMERIC -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY "
                              "LC_ALL=" + locale +
                              " XDG_CONFIG_HOME=" + Quote(config.path().string()) + " " +
                              Quote(std::string(FG_BINARY_DIR) + "/funktiograph-cli");
        for (const auto& a : args) command += " " + Quote(a);
        const std::string out = outTarget.empty() ? (files / "stdout").string() : outTarget;
        command += " >" + Quote(out) + " 2>" + Quote((files / "stderr").string());
        const int raw = std::system(command.c_str());
        Result r;
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        if (outTarget.empty()) r.out = ReadBytes(files / "stdout");
        r.err = ReadBytes(files / "stderr");
        return r;
    }

    // A settings file in the tool's default place.
    void settings(const std::string& keys) { WriteBytes(config / "fgraph.ini", "[]\r\n" + keys); }

    TempDir config;
    TempDir files;
    // Shell commands before the tool's, such as a file-size limit.
    std::string shellPrefix;
};

const std::string kHeader =
    "          FUNKTIOGRAPH\r\n"
    "Kurvendiskussion mit Funktiograph\r\n"
    "Ableitungen symbolisch, alle Werte numerisch berechnet und gerundet\r\n"
    "----------------------------------------------------------------------\r\n";

// x^2 on -10..10, step 1, precision 10^-4: one zero at 0 (the next search starts 0.1 further,
// where x^2 is no longer within 10^-4 of zero), a low point at 0 with f(0) = 0, no inflection
// point.
TEST_F(Cli, ReportOfTheSquareByteForByte) {
    settings("von=-10\r\nbis=10\r\ngenauigkeit 10^-=-4\r\n");
    const Result r = run({"--", "x^2"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, kHeader +
                         "f(x)=X^2\r\n"
                         "f'(x)=2*X\r\n"
                         "f''(x)=2\r\n"
                         "f'''(x)=0\r\n"
                         "\r\n"
                         "Die Funktion ist achsensymmetrisch zur y-Achse\r\n"
                         "Nullstellen:\r\n"
                         "0\r\n"
                         "\r\n"
                         "Monotonie\r\n"
                         "             ]-10;0[       {0}    ]0;10[\r\n"
                         "    f'(x)=        <0        =0        >0\r\n"
                         "  Graph  f     f\xE4llt     wTTIP    steigt\r\n"
                         "     f(x)=                   0          \r\n"
                         "Kr\xFCmmung:\r\n"
                         "            ]-10;10[\r\n"
                         "   f''(x)=        >0\r\n"
                         "  Graph  f     links\r\n"
                         "     f(x)=          \r\n");

    // The same bytes into a file, and the same again when saved twice.
    const auto file = files / "bericht.txt";
    EXPECT_EQ(run({"--report", file.string(), "x^2"}).status, 0);
    EXPECT_EQ(ReadBytes(file), r.out);
    EXPECT_EQ(run({"--report", file.string(), "x^2"}).out, "");
    EXPECT_EQ(ReadBytes(file), r.out);
}

// One half x squared, typed as students type it: products and quotients group from the left,
// so the report discusses x^2/2 (zero and low point at 0), and 8/4/2 is 1.
TEST_F(Cli, ProductsAndQuotientsGroupFromTheLeft) {
    settings("von=-10\r\nbis=10\r\ngenauigkeit 10^-=-4\r\n");
    const Result r = run({"--", "1/2*x^2"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, kHeader +
                         "f(x)=0.5*X^2\r\n"
                         "f'(x)=X\r\n"
                         "f''(x)=1\r\n"
                         "f'''(x)=0\r\n"
                         "\r\n"
                         "Die Funktion ist achsensymmetrisch zur y-Achse\r\n"
                         "Nullstellen:\r\n"
                         "0\r\n"
                         "\r\n"
                         "Monotonie\r\n"
                         "             ]-10;0[       {0}    ]0;10[\r\n"
                         "    f'(x)=        <0        =0        >0\r\n"
                         "  Graph  f     f\xE4llt     wTTIP    steigt\r\n"
                         "     f(x)=                   0          \r\n"
                         "Kr\xFCmmung:\r\n"
                         "            ]-10;10[\r\n"
                         "   f''(x)=        >0\r\n"
                         "  Graph  f     links\r\n"
                         "     f(x)=          \r\n");
    const Result at = run({"--at", "0", "--at", "3", "--", "8/4/2*X"});
    EXPECT_EQ(at.status, 0) << at.err;
    EXPECT_EQ(at.out, "0\t0\t1\t0\t0\n3\t3\t1\t0\t0\n");
    EXPECT_EQ(run({"--at", "0", "--", "8/4/2"}).out, "0\t1\t0\t0\t0\n");
}

// x^4 - 2x^2 at the default settings: the extrema -1, 0 and 1 lie one step width apart, and
// each is classified by its own neighbourhood (low, high, low point). The double zero 0, a
// sample of the grid, is listed. The zeros are shown to the precision, symmetric as the
// function is.
TEST_F(Cli, ReportOfNeighbouringExtremaByteForByte) {
    const Result r = run({"--", "X^4-2*X^2"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, kHeader +
                         "f(x)=X^4-2*X^2\r\n"
                         "f'(x)=4*X^3-4*X\r\n"
                         "f''(x)=12*X^2-4\r\n"
                         "f'''(x)=24*X\r\n"
                         "\r\n"
                         "Die Funktion ist achsensymmetrisch zur y-Achse\r\n"
                         "Nullstellen:\r\n"
                         "-1,41421356\r\n"
                         "0\r\n"
                         "1,41421356\r\n"
                         "\r\n"
                         "Monotonie\r\n"
                         "           ]-100;-1[      {-1}    ]-1;0[       {0}     ]0;1[       {1}   ]1;100[\r\n"
                         "    f'(x)=        <0        =0        >0        =0        <0        =0        >0\r\n"
                         "  Graph  f     f\xE4llt     wTTIP    steigt     wTHOP     f\xE4llt     wTTIP    steigt\r\n"
                         "     f(x)=                  -1                   0                  -1          \r\n"
                         "Kr\xFCmmung:\r\n"
                         "          ]-100;-0,5774[ {-0,5774}]-0,5774;0,5774[  {0,5774}]0,5774;100[\r\n"
                         "   f''(x)=        >0        =0        <0        =0        >0\r\n"
                         "  Graph  f     links       WEP    rechts       WEP     links\r\n"
                         "     f(x)=             -0,5556             -0,5556          \r\n");
}

// On the school interval the poles of 1/x, tan(x) and (x+1)/(x-2) are no zeros; the edges of
// the domain of sqrt(4 - x^2) are.
TEST_F(Cli, ReportListsNoPoleAmongTheZeros) {
    settings("von=-5\r\nbis=5\r\nschrittweite=0,1\r\n");
    struct Case {
        const char* f;
        const char* zeros;
    };
    for (const Case& c : {Case{"1/X", "Keine Nullstelle gefunden!\r\n"},
                          Case{"TAN(X)", "-3,14159265\r\n0\r\n3,14159265\r\n"},
                          Case{"(X+1)/(X-2)", "-1\r\n"}, Case{"SQRT(4-X^2)", "-2\r\n2\r\n"}}) {
        const Result r = run({"--", c.f});
        EXPECT_EQ(r.status, 0) << c.f << ": " << r.err;
        EXPECT_NE(r.out.find(std::string("Nullstellen:\r\n") + c.zeros + "\r\nMonotonie\r\n"), std::string::npos)
            << c.f << ":\n"
            << r.out;
    }
}

TEST_F(Cli, ReportTablesEndTheirIntervalsAtPolesGapsAndEdges) {
    settings("von=-5\r\nbis=5\r\nschrittweite=0,1\r\n");
    // The report keeps its layout; the places are columns of their own.
    struct Case {
        const char* f;
        const char* monotony;
    };
    for (const Case& c : {Case{"(X+1)/(X-2)", "              ]-5;2[       {2}     ]2;5[\r\n"
                                             "    f'(x)=        <0      n.d.        <0\r\n"
                                             "  Graph  f     f\xE4llt       Pol     f\xE4llt\r\n"
                                             "     f(x)=                n.d.          \r\n"},
                          Case{"(X^2-1)/(X-1)", "              ]-5;1[       {1}     ]1;5[\r\n"
                                               "    f'(x)=        >0      n.d.        >0\r\n"
                                               "  Graph  f    steigt     L\xFC" "cke    steigt\r\n"
                                               "     f(x)=                n.d.          \r\n"}}) {
        const Result r = run({"--", c.f});
        EXPECT_EQ(r.status, 0) << c.f << ": " << r.err;
        EXPECT_NE(r.out.find(std::string("Monotonie\r\n") + c.monotony + "Kr\xFCmmung:\r\n"), std::string::npos)
            << c.f << ":\n"
            << r.out;
    }
}

TEST_F(Cli, ValueTableFileOfTheSquareOnTheDefaultInterval) {
    const auto file = files / "tabelle.txt";
    const Result r = run({"--table", file.string(), "x^2"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");  // an output option was given, so no report on standard output
    std::string expected = kHeader + "f(x)=X^2\r\n\r\n\r\n" +
                           "      X          f(x)       f'(x)         f''(x)       f'''(x)\r\n";
    for (int x = -100; x < 100; ++x) {
        char line[80];
        std::snprintf(line, sizeof line, "%12.4f%12.4f%12.4f%12.4f%12.4f\r\n", double(x), double(x) * x, 2.0 * x, 2.0,
                      0.0);
        expected += line;
    }
    EXPECT_EQ(ReadBytes(file), expected);
}

TEST_F(Cli, ValueTableFileEdgeCases) {
    const std::string header = kHeader + "f(x)=X^2\r\n\r\n\r\n" +
                               "      X          f(x)       f'(x)         f''(x)       f'''(x)\r\n";
    settings("von=5\r\nbis=5\r\n");
    EXPECT_EQ(run({"--table", "-", "x^2"}).out, header);

    settings("von=0\r\nbis=1\r\nschrittweite=0,3\r\n");
    EXPECT_EQ(run({"--table", "-", "x^2"}).out,
              header +
                  "      0.0000      0.0000      0.0000      2.0000      0.0000\r\n"
                  "      0.3000      0.0900      0.6000      2.0000      0.0000\r\n"
                  "      0.6000      0.3600      1.2000      2.0000      0.0000\r\n"
                  "      0.9000      0.8100      1.8000      2.0000      0.0000\r\n");
}

TEST_F(Cli, ValuesAndPointsFollowTheLocale) {
    settings("von=-1\r\nbis=1\r\nschrittweite=0,5\r\n");
    EXPECT_EQ(run({"--values", "x^2"}).out,
              "-1\t1\t-2\t2\t0\n-0,5\t0,25\t-1\t2\t0\n0\t0\t0\t2\t0\n0,5\t0,25\t1\t2\t0\n1\t1\t2\t2\t0\n");
    EXPECT_EQ(run({"--at", "0.5", "--at", "-3", "x^3"}).out, "0,5\t0,125\t0,75\t3\t6\n-3\t-27\t27\t-18\t6\n");
    EXPECT_EQ(run({"--at", "0.5", "x^3"}, "C.UTF-8").out, "0.5\t0.125\t0.75\t3\t6\n");
    EXPECT_EQ(run({"--at", "0.1", "x"}, "en_US.UTF-8").out, "0.1\t0.1\t1\t0\t0\n");
}

TEST_F(Cli, Integrals) {
    const std::string square = "Integral:              I = 83,3333333333333\nRelativer Fehler:     dI = 0\n";
    EXPECT_EQ(run({"--integral", "flaeche", "x^2"}).out, square);
    // The bounds are put in order first.
    EXPECT_EQ(run({"--integral", "0", "--from", "5", "--to", "-5", "x^2"}).out, square);
    EXPECT_EQ(run({"--integral=rotationsvolumen", "--from=0", "--to=1", "1"}).out,
              "Integral:              I = 3,141592654\nRelativer Fehler:     dI = 0\n");
    const Result r = run({"--integral", "Bogenlaenge", "--tolerance", "0", "sin(x)*x^3"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("Maximale Anzahl von Iterationen ueberschritten!\nIntegral ungefaehr:     I = ", 0), 0u)
        << r.out;
}

TEST_F(Cli, OutputsComeInTheOrderOfTheHelp) {
    settings("von=0\r\nbis=1\r\n");
    const Result r = run({"--integral", "0", "--at", "2", "--values", "--report", "-", "x^2"});
    const auto report = r.out.find("FUNKTIOGRAPH");
    const auto values = r.out.find("\n0\t0\t0\t2\t0\n1\t1\t2\t2\t0\n");
    const auto at = r.out.find("\n2\t4\t4\t2\t0\n");
    const auto integral = r.out.find("Integral:");
    ASSERT_NE(report, std::string::npos);
    ASSERT_NE(values, std::string::npos);
    ASSERT_NE(at, std::string::npos);
    ASSERT_NE(integral, std::string::npos);
    EXPECT_LT(report, values);
    EXPECT_LT(values, at);
    EXPECT_LT(at, integral);
}

struct ErrorCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string err;  // standard error exactly
    bool outEmpty;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class CliErrors : public Cli, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(CliErrors, StatusAndMessages) {
    const auto& c = GetParam();
    settings("von=-2\r\nbis=2\r\n");
    const Result r = run(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    if (c.outEmpty) {
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(r.err.find("Wollen sie"), std::string::npos);
}

const char kUsage[] = "Aufruf: funktiograph-cli [OPTIONEN] [--] FORMEL (mehr mit --help)\n";

const ErrorCase kErrorCases[] = {
    {"compileError", {"x^"}, 2, "Fehler in x^; position:3hier unerwartet\n", true},
    {"rejectedFold", {"1/0"}, 2, "Division durch Null \n", true},
    {"rejectedFoldShownOnce", {"--show-errors", "1/0"}, 2, "Division durch Null \n", true},
    {"overflowInAnalysis", {"--settings", "/nonexistent/fgraph.ini", "x^150*x^150"}, 1,
     "\xC3\x9C" "berlauf bei Flie\xC3\x9F" "kommaoperation\n", true},
    {"missingDerivatives", {"--at", "1", "rez(x)"}, 0,
     "Funktion ist nicht definiert !\nFunktion ist nicht definiert !\nFunktion ist nicht definiert !\n"
     "Die Ableitungen f'(x), f''(x), f'''(x) konnten nicht gebildet werden; ihre Werte stehen als \"n.d.\" da\n",
     false},
    {"domainGapsSilent", {"--values", "ln(x)"}, 0, "", false},
    {"noFormula", {"--values"}, 2, std::string("funktiograph-cli: keine Formel angegeben\n") + kUsage, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, CliErrors, ::testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

// exp(exp(x*x)) is harmless on 0..1, but the symmetry test evaluates it at x = 2 .. 20, where
// it leaves the double range: only the report and the worksheet, which need all five analyses,
// can meet that.
struct PrintedCase {
    const char* name;
    std::vector<std::string> args;
    int status;
};

void PrintTo(const PrintedCase& c, std::ostream* os) { *os << c.name; }

class CliOnlyPrintedAnalysesRun : public Cli, public ::testing::WithParamInterface<PrintedCase> {};

TEST_P(CliOnlyPrintedAnalysesRun, AFaultElsewhereCannotEndTheRun) {
    const auto& c = GetParam();
    settings("von=0\r\nbis=1\r\nschrittweite=0,25\r\n");
    std::vector<std::string> args = c.args;
    args.push_back("exp(exp(x*x))");
    const Result r = run(args);
    EXPECT_EQ(r.status, c.status);
    if (c.status == 0) {
        EXPECT_EQ(r.err, "");
        EXPECT_NE(r.out, "");
    } else {
        EXPECT_EQ(r.err, "\xC3\x9C" "berlauf bei Flie\xC3\x9F" "kommaoperation\n");
        EXPECT_EQ(r.out, "");  // the analyses run before anything is written
    }
}

const PrintedCase kPrintedCases[] = {
    {"report", {}, 1},
    {"reportNamed", {"--report", "-"}, 1},
    {"reportWithValues", {"--values", "--report", "-"}, 1},
    {"values", {"--values"}, 0},
    {"at", {"--at", "0.5"}, 0},
    {"integral", {"--integral", "flaeche", "--from", "0", "--to", "1"}, 0},
    {"tableFile", {"--table", "-"}, 0},
    {"worksheet", {"--worksheet", "-"}, 1},
};

INSTANTIATE_TEST_SUITE_P(Cases, CliOnlyPrintedAnalysesRun, ::testing::ValuesIn(kPrintedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Cli, ValuesNeedOnlyTheValueTable) {
    settings("von=0\r\nbis=1\r\nschrittweite=0,25\r\n");
    const Result r = run({"--values", "exp(exp(x*x))"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "0\t2,71828182845905\t0\t5,43656365691809\t0\n"
              "0,25\t2,89937286140436\t1,54318317265088\t7,76567924512003\t21,1703508058695\n"
              "0,5\t3,6111468782181\t4,63680437502464\t19,8641877948145\t93,6864006540159\n"
              "0,75\t5,78376385626924\t15,226232536056\t83,2252976660401\t571,858235514104\n"
              "1\t15,1542622414793\t82,3871113494322\t695,064109409084\t7290,04804210061\n");

    // Where the value table itself leaves the double range (exp(exp(9)) at x = 3), the lines
    // computed before stand, and the fault ends the run.
    settings("von=0\r\nbis=3\r\nschrittweite=0,5\r\n");
    const Result faulted = run({"--values", "exp(exp(x*x))"});
    EXPECT_EQ(faulted.status, 1);
    EXPECT_EQ(faulted.err, "\xC3\x9C" "berlauf bei Flie\xC3\x9F" "kommaoperation\n");
    std::vector<std::string> xs;
    std::istringstream lines(faulted.out);
    for (std::string line; std::getline(lines, line);) xs.push_back(line.substr(0, line.find('\t')));
    EXPECT_EQ(xs, (std::vector<std::string>{"0", "0,5", "1", "1,5", "2", "2,5"}));
}

// --values prints the same bytes whether the value table is kept for the report (all five
// analyses run) or its lines are printed while sampling, with either locale's separator:
// values that cannot be evaluated, the samples of the user's grid and wide exponents alike.
TEST_F(Cli, ValuesAreTheSameFromTheKeptTableAndWhileSampling) {
    settings("von=-1\r\nbis=1\r\nschrittweite=0,1\r\n");
    struct Case {
        const char* locale;
        const char* beforeZero;  // the sample -0,1: the double nearest it, not -1 + 9 * 0,1
    };
    for (const Case& c : {Case{"de_DE.UTF-8", "-0,1"}, Case{"C.UTF-8", "-0.1"}}) {
        SCOPED_TRACE(c.locale);
        const Result streamed = run({"--values", "ln(x)*1E-300"}, c.locale);
        const Result kept = run({"--values", "--report", (files / "report.txt").string(), "ln(x)*1E-300"}, c.locale);
        ASSERT_EQ(streamed.status, 0);
        ASSERT_EQ(kept.status, 0);
        EXPECT_EQ(kept.out, streamed.out);
        std::vector<std::string> lines;
        std::istringstream in(streamed.out);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        ASSERT_EQ(lines.size(), 21u);
        EXPECT_EQ(lines[9].substr(0, lines[9].find('\t')), c.beforeZero);
        EXPECT_EQ(lines[10].substr(0, lines[10].find('\t')), "0");
        EXPECT_EQ(lines[10], "0\tn.d.\tn.d.\tn.d.\tn.d.");
        EXPECT_EQ(std::count(lines[10].begin(), lines[10].end(), '\t'), 4);
    }
}

TEST_F(Cli, MissingDerivativeWithShowErrors) {
    const Result r = run({"--show-errors", "--at", "1", "rez(x)"});
    EXPECT_EQ(r.status, 0);
    // The derivative's own report first, then the three empty fields, then whatever the
    // analyses meet when they evaluate the missing derivatives.
    EXPECT_EQ(r.err.rfind(" Die Ableitung der Funktion kann nicht ermittelt werden\n"
                          "Funktion ist nicht definiert !\nFunktion ist nicht definiert !\n"
                          "Funktion ist nicht definiert !\n",
                          0),
              0u)
        << r.err.substr(0, 300);
    EXPECT_EQ(r.out, "1\t1\tn.d.\tn.d.\tn.d.\n");
}

// SIN nested 60 deep: f' and f'' can be formed, f''' would need more cells than a derivative
// may have.
std::string NestedSine() {
    std::string f = "x";
    for (int i = 0; i < 60; ++i) f = "sin(" + f + ")";
    return f;
}

TEST_F(Cli, MissingDerivativeIsNotDefinedInEveryOutput) {
    settings("von=0\r\nbis=2\r\n");
    const auto table = files / "tabelle.txt";
    const Result r = run({"--table", table.string(), "--values", "--at", "1", NestedSine()});
    EXPECT_EQ(r.status, 0);
    const std::string remark = "Die Ableitung f'''(x) konnte nicht gebildet werden; ihre Werte stehen als \"n.d.\" da\n";
    EXPECT_NE(r.err.find(remark), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(remark), r.err.rfind(remark)) << "said once";

    // --values, then --at: f, f', f'' as numbers, f''' not there.
    std::vector<std::string> lines;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 4u) << r.out;
    for (const auto& line : lines) {
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 4) << line;
        EXPECT_TRUE(line.ends_with("\tn.d.")) << line;
        EXPECT_EQ(line.find("1000000"), std::string::npos) << line;
    }
    EXPECT_EQ(lines[1].rfind("1\t0,214948663474997\t", 0), 0u) << lines[1];
    EXPECT_EQ(lines[3], lines[1]);

    const auto tableLines = ReportLines(ReadBytes(table));
    ASSERT_EQ(tableLines.size(), 10u);
    for (std::size_t i = 8; i < tableLines.size(); ++i) {
        EXPECT_TRUE(tableLines[i].ends_with("        n.d.")) << tableLines[i];
        EXPECT_EQ(tableLines[i].size(), 60u) << tableLines[i];
    }
}

// A formula beyond the size limit is refused before it is read, with a short message; a long
// refused formula is quoted around its fault only.
TEST_F(Cli, LongFormulasGetShortMessages) {
    struct Case {
        const char* name;
        std::string formula;
        std::string err;
    } cases[] = {
        {"hundredKilobytes", std::string(100000, '('),
         "Fehler in \u2026" + std::string(200, '(') + "\u2026 position:32768Ausdruck zu lang (h\u00f6chstens 32767 Zeichen)\n"},
        {"faultAtTheEnd", "x" + std::string(5000, ' ') + "+",
         "Fehler in \u2026" + std::string(198, ' ') + "+; position:5003hier unerwartet\n"},
    };
    for (const auto& c : cases) {
        const Result r = run({"--at", "1", "--", c.formula});
        EXPECT_EQ(r.status, 2) << c.name;
        EXPECT_EQ(r.err, c.err) << c.name;
        EXPECT_EQ(r.out, "") << c.name;
    }
}

TEST_F(Cli, ShowErrorsPrintsEachDomainErrorAsItHappens) {
    settings("von=-2\r\nbis=2\r\n");
    const Result r = run({"--show-errors", "--values", "ln(x)"});
    EXPECT_EQ(r.status, 0);
    // One line per failed evaluation, each the message of its box without the question.
    std::size_t lines = 0, pos = 0;
    while ((pos = r.err.find('\n', pos)) != std::string::npos) ++lines, ++pos;
    EXPECT_GT(lines, 4u);
    EXPECT_EQ(r.err.rfind("Argumentfehler in  ", 0), 0u) << r.err;
    EXPECT_EQ(r.err.find("Wollen sie"), std::string::npos);
}

TEST_F(Cli, WrongArguments) {
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus", "x"},          {"-x"},
        {"x", "y"},                {"--at", "abc", "x"},
        {"--at", "1,5", "x"},      {"--integral", "volumen", "x"},
        {"--from", "1", "x"},      {"--report"},
        {"--values=1", "x"},       {"--size", "0x10", "--graph", "g.bmp", "x"},
        {"--size", "100", "x"},
    };
    for (const auto& args : cases) {
        const Result r = run(args);
        EXPECT_EQ(r.status, 2) << args.front();
        EXPECT_EQ(r.err.rfind("funktiograph-cli: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(kUsage), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
    // A formula that starts with a minus sign goes behind "--".
    EXPECT_EQ(run({"--at", "2", "--", "-x"}).out, "2\t-2\t-1\t0\t0\n");
}

TEST_F(Cli, FileErrorsNameTheFile) {
    const auto folder = files / "ordner";
    std::filesystem::create_directory(folder);
    for (const char* option : {"--report", "--table", "--worksheet"}) {
        const Result r = run({option, folder.string(), "x^2"});
        EXPECT_EQ(r.status, 1) << option;
        EXPECT_NE(r.err.find("\"" + folder.string() + "\""), std::string::npos) << r.err;
    }
    // The report is written before the table fails, and stays.
    const auto report = files / "bericht.txt";
    const Result r = run({"--report", report.string(), "--table", folder.string(), "x^2"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(ReadBytes(report).rfind("          FUNKTIOGRAPH\r\n", 0), 0u);
}

TEST_F(Cli, SettingsFile) {
    // A file named on the command line wins over the default place.
    settings("von=-1\r\nbis=1\r\n");
    const auto own = files / "eigene.ini";
    WriteBytes(own, "[]\r\nvon=0\r\nbis=2\r\n");
    EXPECT_EQ(run({"--values", "--settings", own.string(), "x"}).out, "0\t0\t1\t0\t0\n1\t1\t1\t0\t0\n2\t2\t1\t0\t0\n");

    // A missing file means all defaults, and is not created.
    const auto missing = files / "fehlt.ini";
    const Result r = run({"--values", "--settings", missing.string(), "x"});
    EXPECT_EQ(r.out.rfind("-100\t-100\t1\t0\t0\n", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(missing));

    // Values that cannot be used are reported and replaced; the work goes on.
    settings("von=-\r\nschrittweite=0\r\n");
    const Result bad = run({"--at", "1", "x"});
    EXPECT_EQ(bad.status, 0);
    const std::string ini = (config / "fgraph.ini").string();
    EXPECT_EQ(bad.err, "Ung\xC3\xBCltiger Wert \"-\" f\xC3\xBCr \"von\" in " + ini +
                           " (kein Dezimalwert); es gilt der Standardwert -100\n"
                           "Ung\xC3\xBCltiger Wert \"0\" f\xC3\xBCr \"schrittweite\" in " + ini +
                           " (die Schrittweite muss gr\xC3\xB6\xC3\x9F" "er als 0 sein); es gilt der Standardwert 1\n");
    EXPECT_EQ(bad.out, "1\t1\t1\t0\t0\n");
}

// Standard output on a full disk gets the reason a file on it gets, for every kind of output.
TEST_F(Cli, FullStandardOutputSaysWhy) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    const std::string expected =
        "Die Datei \"Standardausgabe\" kann nicht geschrieben werden: kein Platz mehr auf dem Datentr\xC3\xA4ger\n";
    const std::vector<std::vector<std::string>> cases = {
        {"--", "x^2"},
        {"--table", "-", "x^2"},
        {"--values", "x^2"},
        {"--at", "1", "x^2"},
        {"--graph", "-", "x^2"},
    };
    for (const auto& args : cases) {
        const Result r = run(args, "de_DE.UTF-8", "/dev/full");
        EXPECT_EQ(r.status, 1) << args.front();
        EXPECT_EQ(r.err, expected) << args.front();
    }
    // A file on the full disk says the same about the file.
    const Result file = run({"--report", "/dev/full", "x^2"});
    EXPECT_EQ(file.status, 1);
    EXPECT_EQ(file.err,
              "Die Datei \"/dev/full\" kann nicht geschrieben werden: kein Platz mehr auf dem Datentr\xC3\xA4ger\n");
}

// A stored interval above or below the designed one is the interval the tool works on.
TEST_F(Cli, StoredIntervalIsKept) {
    struct Case {
        const char* keys;
        const char* firstLine;
    } cases[] = {
        {"von=200\r\nbis=300\r\nschrittweite=1\r\n", "200\t200\t1\t0\t0"},
        {"bis=-200\r\nvon=-300\r\n", "-300\t-300\t1\t0\t0"},
        {"von=150\r\n", "150\t150\t1\t0\t0"},
    };
    for (const auto& c : cases) {
        settings(c.keys);
        const Result r = run({"--values", "x"});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out.substr(0, r.out.find('\n')), c.firstLine) << c.keys;
    }
}

// Every row of the value table file splits into the five numbers it holds, however wide.
TEST_F(Cli, ValueTableFileRowsSplitIntoFiveNumbers) {
    for (const char* formula : {"X^5", "EXP(X)"}) {
        const Result r = run({"--table", "-", "--", formula});
        EXPECT_EQ(r.status, 0) << formula;
        const auto lines = ReportLines(r.out);
        ASSERT_EQ(lines.size(), 208u) << formula;
        for (std::size_t i = 8; i < lines.size(); ++i) {
            std::istringstream in(lines[i]);
            std::vector<std::string> words;
            for (std::string w; in >> w;) words.push_back(w);
            ASSERT_EQ(words.size(), 5u) << formula << ": " << lines[i];
            for (const auto& w : words) EXPECT_TRUE(std::regex_match(w, std::regex(R"(-?\d+\.\d{4})"))) << w;
        }
    }
}

// Past a file-size limit, to a link whose file is not there yet, from a pipe: a German message
// or the file written through, and never a temporary file left behind.
TEST_F(Cli, FileEdgeCases) {
    const auto out = files / "aus";
    std::filesystem::create_directory(out);
    const auto folderEntries = [&] {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(out)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };

    // 8 blocks of 1 KB hold the report but not the value table file of 200 lines.
    shellPrefix = "ulimit -f 8; ";
    for (const char* option : {"--table", "--worksheet"}) {
        const auto file = out / "gross";
        const Result r = run({option, file.string(), "x^2"});
        EXPECT_EQ(r.status, 1) << option;
        EXPECT_EQ(r.err, "Die Datei \"" + file.string() + "\" kann nicht geschrieben werden: die Datei ist zu gro\xC3\x9F\n")
            << option;
        EXPECT_EQ(folderEntries(), std::vector<std::string>{}) << option;
    }
    const Result small = run({"--report", (out / "bericht.txt").string(), "x^2"});
    EXPECT_EQ(small.status, 0) << small.err;
    shellPrefix.clear();

    // A link to a file not made yet: the link stays and the file appears where it points.
    std::filesystem::create_symlink("bericht-neu.txt", out / "verweis.txt");
    const Result linked = run({"--report", (out / "verweis.txt").string(), "x^2"});
    EXPECT_EQ(linked.status, 0) << linked.err;
    EXPECT_TRUE(std::filesystem::is_symlink(out / "verweis.txt"));
    EXPECT_EQ(ReadBytes(out / "bericht-neu.txt"), ReadBytes(out / "bericht.txt"));
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"bericht-neu.txt", "bericht.txt", "verweis.txt"}));

    // A pipe without a writer as the settings file: refused at once, and the defaults apply.
    const auto pipe = files / "fgraph-pipe.ini";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const Result piped = run({"--settings", pipe.string(), "--at", "2", "x^2"});
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.err, "Die Datei \"" + pipe.string() +
                             "\" kann nicht gelesen werden: sie ist keine gew\xC3\xB6hnliche Datei; es gelten die "
                             "Standardwerte\n");
    EXPECT_EQ(piped.out, "2\t4\t4\t2\t0\n");
}

TEST_F(Cli, SettingsFileBeyondOneMegabyteIsNotRead) {
    std::string big = "[]\r\nvon=0\r\nbis=1\r\n;";
    big += std::string(1024 * 1024, '-');
    WriteBytes(files / "gross.ini", big);
    struct Case {
        std::string file;
        std::string reason;
    } cases[] = {
        {(files / "gross.ini").string(), "sie ist gr\xC3\xB6\xC3\x9F" "er als 1 MB"},
        // An endless device is no regular file and is not read at all.
        {"/dev/zero", "sie ist keine gew\xC3\xB6hnliche Datei"},
    };
    const std::vector<std::string> tooLarge = {cases[0].file};
    for (const auto& c : cases) {
        const Result r = run({"--settings", c.file, "--at", "2", "x^2"});
        EXPECT_EQ(r.status, 0) << c.file;
        EXPECT_EQ(r.err, "Die Datei \"" + c.file + "\" kann nicht gelesen werden: " + c.reason +
                             "; es gelten die Standardwerte\n");
        EXPECT_EQ(r.out, "2\t4\t4\t2\t0\n");
    }
    // The defaults apply: the value table runs from -100.
    EXPECT_EQ(run({"--settings", tooLarge[0], "--values", "x"}).out.rfind("-100\t-100\t1\t0\t0\n", 0), 0u);
}

TEST_F(Cli, GraphPicture) {
    const auto bmp = files / "graph.bmp";
    const Result r = run({"--graph", bmp.string(), "--size", "200x100", "x^2"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");  // nothing from the toolkit mixed into the program's messages
    const std::string bytes = ReadBytes(bmp);
    ASSERT_GT(bytes.size(), 54u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    auto le32 = [&](std::size_t at) {
        return int(static_cast<unsigned char>(bytes[at])) | int(static_cast<unsigned char>(bytes[at + 1])) << 8 |
               int(static_cast<unsigned char>(bytes[at + 2])) << 16 | int(static_cast<unsigned char>(bytes[at + 3])) << 24;
    };
    EXPECT_EQ(le32(18), 200);
    EXPECT_EQ(std::abs(le32(22)), 100);
    const auto png = files / "graph.png";
    EXPECT_EQ(run({"--graph", png.string(), "x^2"}).status, 0);
    EXPECT_EQ(ReadBytes(png).substr(1, 3), "PNG");
}

std::vector<std::string> Matches(const std::string& text, const std::regex& pattern) {
    std::vector<std::string> found;
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) found.push_back(it->str());
    std::sort(found.begin(), found.end());
    return found;
}

struct WorksheetCase {
    const char* formula;
    int zeros;
    int extrema;
};

// The worksheet next to the report of the same run: every formula, the verdict, every zero
// and every interval and extremum of the report is on it.
TEST_F(Cli, WorksheetHoldsWhatTheReportHolds) {
    if (!fg::test::PdfToolsPresent()) GTEST_SKIP() << "poppler-utils are not installed";
    const WorksheetCase cases[] = {{"x^3-3*x", 3, 2}, {"sin(x)", 63, 64}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        const auto pdf = files / "blatt.pdf";
        const auto report = files / "bericht.txt";
        const Result r = run({"--worksheet", pdf.string(), "--report", report.string(), c.formula});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        const std::vector<std::string> lines = ReportLines(ReadBytes(report));
        const std::string text = fg::test::PdfText(pdf);
        const std::string line = fg::test::OneLine(text);
        const std::vector<std::string> words = fg::test::Words(text);

        for (std::size_t k = 4; k < 8; ++k) {
            const auto eq = lines[k].find('=');
            EXPECT_NE(line.find(lines[k].substr(0, eq) + " = " + lines[k].substr(eq + 1) + " "), std::string::npos)
                << lines[k];
        }
        EXPECT_NE(line.find(lines[9]), std::string::npos) << lines[9];

        // The zeros as the discussion writes them, "N₂(0 | 0) einfach", to the precision 10^-8.
        std::vector<double> sheetZeros;
        const std::regex point(R"(N\S*\(([^ ]+) \| 0\))");
        for (std::sregex_iterator m(line.begin(), line.end(), point), end; m != end; ++m)
            if (const auto x = fg::ReadDecimal((*m)[1].str(), ',')) sheetZeros.push_back(*x);
        // The text of a page with columns comes row by row: compared in order of size.
        std::sort(sheetZeros.begin(), sheetZeros.end());
        auto zero = std::find(lines.begin(), lines.end(), "Nullstellen:");
        int zeros = 0;
        for (++zero; zero != lines.end() && !zero->empty(); ++zero, ++zeros) {
            const auto x = fg::ReadDecimal(*zero, ',');
            ASSERT_TRUE(x.has_value()) << *zero;
            ASSERT_LT(static_cast<std::size_t>(zeros), sheetZeros.size());
            EXPECT_NEAR(sheetZeros[static_cast<std::size_t>(zeros)], *x, 2e-8) << *zero;
        }
        EXPECT_EQ(zeros, c.zeros);
        EXPECT_EQ(sheetZeros.size(), static_cast<std::size_t>(c.zeros));

        // Intervals ]a;b[, points {p} and their verdicts, as often as the report has them.
        std::string monotony;
        for (auto it = std::find(lines.begin(), lines.end(), "Monotonie"); it != lines.end(); ++it) monotony += *it + " ";
        for (const std::regex& pattern : {std::regex(R"(\{[^}]*\})"), std::regex(R"(\][^\[]*\[)"), std::regex("wT[A-Z]{3}")}) {
            const std::vector<std::string> inReport = Matches(monotony, pattern);
            std::vector<std::string> inPdf;
            for (const auto& w : words)
                if (std::regex_match(w, pattern)) inPdf.push_back(w);
            std::sort(inPdf.begin(), inPdf.end());
            // Monotony and curvature both list their points and intervals.
            EXPECT_TRUE(std::includes(inPdf.begin(), inPdf.end(), inReport.begin(), inReport.end()));
        }
        EXPECT_EQ(static_cast<int>(Matches(monotony, std::regex("wT(HOP|TIP)")).size()), c.extrema);
        EXPECT_EQ(std::count_if(words.begin(), words.end(), [](const std::string& w) { return w == "wTHOP" || w == "wTTIP"; }),
                  c.extrema);

        const int pages = fg::test::PdfPageCount(pdf);
        EXPECT_NE(line.find("Seite " + std::to_string(pages) + " von " + std::to_string(pages)), std::string::npos);
        EXPECT_NE(line.find("Intervall [-100; 100] · Schrittweite 1 · Genauigkeit 10⁻⁸"), std::string::npos);
        EXPECT_EQ(fg::test::PdfImageCount(pdf), 0);
    }
}

TEST_F(Cli, WorksheetFollowsTheSettingsFile) {
    if (!fg::test::PdfToolsPresent()) GTEST_SKIP() << "poppler-utils are not installed";
    // A manual window of -3..7 by -2..30: the graph's tick labels are text on the page.
    settings("von=-5\r\nbis=5\r\ngenauigkeit 10^-=-4\r\nxmin=-3\r\nxmax=7\r\nymin=-2\r\nymax=30\r\n");
    const auto pdf = files / "blatt.pdf";
    const Result r = run({"--worksheet", pdf.string(), "x^2"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string text = fg::test::PdfText(pdf);
    const std::vector<std::string> words = fg::test::Words(text);
    EXPECT_NE(fg::test::OneLine(text).find("Intervall [-5; 5] · Schrittweite 1 · Genauigkeit 10⁻⁴"), std::string::npos);
    for (const char* tick : {"-3", "6", "1,2", "4,4", "7,6", "27"})
        EXPECT_NE(std::find(words.begin(), words.end(), tick), words.end()) << tick;
    // Eleven samples: the value table is on the sheet, with the locale's comma.
    for (const char* value : {"-5", "25", "-10", "10"})
        EXPECT_NE(std::find(words.begin(), words.end(), value), words.end()) << value;
    EXPECT_EQ(fg::test::PdfInfo(pdf, "Title"), "Funktiograph: f(x) = x^2");

    // To standard output, the same kind of file.
    const Result out = run({"--worksheet", "-", "x^2"});
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.out.substr(0, 5), "%PDF-");
    EXPECT_NE(out.out.find("%%EOF"), std::string::npos);
}

TEST_F(Cli, HelpAndVersion) {
    const Result help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* option : {"--settings", "--report", "--table", "--values", "--at", "--integral", "--from", "--to",
                               "--tolerance", "--show-errors", "--graph", "--size", "--worksheet", "--version"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    const Result version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("funktiograph-cli ", 0), 0u);
}

}  // namespace
