// The worksheet as a PDF, read back with poppler's tools as a reader (or a teacher's search
// for a number) sees it: every formula, verdict, zero and extremum of the report is on it.
#include "report/worksheet.h"

#include <QDate>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/analyses.h"
#include "fake_prompter.h"
#include "formula/enginecontext.h"
#include "function_fixture.h"
#include "gui_app.h"
#include "pdf_text.h"
#include "platform/fileerror.h"
#include "platform/fpfault.h"
#include "platform/numtext.h"
#include "plot/graph.h"
#include "report/resultsreport.h"
#include "report_lines.h"
#include "temp_dir.h"

namespace fg::test {
namespace {

// Lines of the report file, as the program writes it, in UTF-8 without line ends.
std::vector<std::string> ReportLines(const ReportContents& contents) {
    // The TextFile lives in its own block and is closed before the bytes are read and split into
    // lines.
    std::ostringstream bytes;
    {
        TextFile out(bytes, "Bericht");
        WriteResultsReport(out, contents);
        out.close();
    }
    return test::ReportLines(bytes.str());
}

// The report's zeros: the lines between "Nullstellen:" and the empty line after them.
std::vector<std::string> ReportZeros(const std::vector<std::string>& lines) {
    std::vector<std::string> zeros;
    // Collecting starts on the line after the heading and stops at the first empty line or the
    // end.
    auto it = std::find(lines.begin(), lines.end(), "Nullstellen:");
    for (++it; it != lines.end() && !it->empty(); ++it) zeros.push_back(*it);
    return zeros;
}

// SetUp skips every test when the poppler tools are missing, since each test reads its PDF back
// with them; errors of the engine go to the fake prompter and are not shown.
class Worksheet : public ::testing::Test {
protected:
    EngineContext engine;
    void SetUp() override {
        EnsureGuiApp();
        if (!PdfToolsPresent()) GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo, pdftoppm) are not installed";
        engine.setPrompter(&prompter);
        engine.ShowErrors = false;
    }

    // The contents as the program fills them for a function with hand-written derivatives.
    WorksheetContents discuss(FunctionState& fn, const std::array<std::string, 4>& printed, const std::string& typed,
                              const AnalysisSettings& analysis = {}) {
        // The analyses run with ',' as the decimal separator, and the typed formula gets a
        // trailing ";" before the contents are built.
        const auto results = std::make_shared<const AnalysisResults>(RunAnalyses(engine, fn, analysis, ','));
        WorksheetContents c = WorksheetOf(engine, fn, typed + ";", printed, results, analysis, ',');
        // A fixed date makes the footer text known: "07.03.2024".
        c.date = WorksheetDateText(QDate(2024, 3, 7));
        // The painter captures fn by reference, so fn must outlive every save of these contents;
        // each call counts itself and records the size it was given.
        c.drawGraph = [&fn, analysis, this](QPainter& painter, QSize size) {
            ++graphsDrawn;
            drawnAt = size;
            PlotSettings plot;
            PaintGraph(painter, size, engine, fn, analysis, plot);
        };
        return c;
    }

    // The report is built from the sheet's own formulas, symmetry, zeros and grids, so both come
    // from the same results.
    static ReportContents Report(const WorksheetContents& c) {
        return {c.formulas, c.symmetry, c.zeros, c.monotony, c.curvature};
    }

    // Writes into the test's temporary folder, under "blatt.pdf" unless a name is given.
    std::filesystem::path save(const WorksheetContents& c, const std::string& name = "blatt.pdf") {
        const auto file = dir / name;
        SaveWorksheetPdf(file, c);
        return file;
    }

    FakePrompter prompter;
    TempDir dir;
    int graphsDrawn = 0;
    QSize drawnAt;
};

// Every word of `expected` among the words of the PDF.
void ExpectWords(const std::vector<std::string>& pdfWords, const std::vector<std::string>& expected,
                 const std::string& what) {
    // Checks only that each word occurs somewhere, not its order or how often.
    for (const auto& w : expected)
        EXPECT_TRUE(std::find(pdfWords.begin(), pdfWords.end(), w) != pdfWords.end()) << what << ": \"" << w << "\"";
}

// Every cell of a grid but the row labels, as words.
std::vector<std::string> CellWords(const TextGrid& grid) {
    // Column 0 holds the row labels and is skipped; the other cells are split into words, column
    // by column.
    std::vector<std::string> words;
    for (int c = 1; c < grid.columnCount(); ++c)
        for (int r = 0; r < grid.rows; ++r)
            for (const auto& w : Words(grid.cell(c, r))) words.push_back(w);
    return words;
}

struct DiscussionCase {
    const char* name;
    const char* typed;
    std::array<std::string, 4> printed;
    // minPages is a lower bound on the PDF's page count.
    int minPages;
};

TEST_F(Worksheet, HoldsEveryResultOfTheReport) {
    const DiscussionCase cases[] = {
        {"cubic", "x^3-3*x", {"X^3-3*X", "3*X^2-3", "6*X", "6"}, 1},
        // 635 zeros and as many extrema: they flow over many pages.
        {"many zeros", "sin(10*x)", {"SIN(10*X)", "10*COS(10*X)", "100*(-SIN(10*X))", "(-1000)*COS(10*X)"}, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto fn = MakeFunction(c.printed[0], c.printed[1], c.printed[2], c.printed[3]);
        const WorksheetContents contents = discuss(fn, c.printed, c.typed);
        const auto file = save(contents);
        const std::vector<std::string> report = ReportLines(Report(contents));
        const std::string text = PdfText(file);
        const std::string line = OneLine(text);
        const std::vector<std::string> words = Words(text);

        EXPECT_NE(line.find(std::string("Kurvendiskussion f(x) = ") + c.typed + " "), std::string::npos);
        // The four formulas as the report has them, "f'(x)=3*X^2-3" there, "f'(x) = 3*X^2-3" here.
        for (int k = 0; k < 4; ++k) {
            const std::string& r = report[4 + static_cast<std::size_t>(k)];
            const auto eq = r.find('=');
            EXPECT_NE(line.find(r.substr(0, eq) + " = " + r.substr(eq + 1) + " "), std::string::npos) << r;
        }
        EXPECT_NE(line.find(OneLine(contents.symmetry)), std::string::npos);

        // Every zero as a point of the discussion, "N₁₇(x | 0) einfach", to the precision 10^-8.
        // The text of a page with columns comes row by row: compared in order of size.
        const std::vector<std::string> zeros = ReportZeros(report);
        ASSERT_EQ(static_cast<int>(zeros.size()), contents.zeros.columnCount());
        std::vector<double> sheetZeros;
        // The group captures the x of each "N…(x | 0)"; texts that ReadDecimal cannot read with
        // ',' are left out, and the count check below catches them.
        const std::regex point(R"(N\S*\(([^ ]+) \| 0\))");
        for (std::sregex_iterator m(line.begin(), line.end(), point), end; m != end; ++m)
            if (const auto x = ReadDecimal((*m)[1].str(), ',')) sheetZeros.push_back(*x);
        std::sort(sheetZeros.begin(), sheetZeros.end());
        ASSERT_EQ(sheetZeros.size(), zeros.size());
        for (std::size_t i = 0; i < zeros.size(); ++i)
            EXPECT_NEAR(sheetZeros[i], ReadDecimal(zeros[i], ',').value_or(1e300), 2e-8) << "zero " << i + 1;
        // With more than one zero the first point carries the subscript, "N₁(", otherwise it is
        // plain "N(".
        EXPECT_NE(line.find("Schnittpunkte mit den Achsen N" + std::string(zeros.size() > 1 ? "₁(" : "(")),
                  std::string::npos);

        // The cells of the monotony and curvature grids, the report's rows of them (where a
        // cell of more than ten characters runs into the next) and the row of the points'
        // verdicts that the report leaves out: the extrema and inflection points with them.
        ExpectWords(words, CellWords(contents.monotony), "monotony");
        ExpectWords(words, CellWords(contents.curvature), "curvature");
        for (const char* heading : {"Monotonie", "Krümmung:"})
            EXPECT_NE(std::find(report.begin(), report.end(), heading), report.end()) << heading;

        // Each page, read on its own, must carry the date and "Seite p von n" with the real page
        // count.
        const int pages = PdfPageCount(file);
        EXPECT_GE(pages, c.minPages);
        for (int p = 1; p <= pages; ++p)
            EXPECT_NE(OneLine(PdfText(file, p, p)).find("07.03.2024 · Seite " + std::to_string(p) + " von " +
                                                         std::to_string(pages)),
                      std::string::npos)
                << "footer of page " << p;
        // Default analysis settings give the interval [-100; 100], step 1 and precision 10⁻⁸ in
        // the footer.
        EXPECT_NE(line.find("Intervall [-100; 100] · Schrittweite 1 · Genauigkeit 10⁻⁸"), std::string::npos);
        // One save draws the graph once; the counter is reset for the next case.
        EXPECT_EQ(graphsDrawn, 1);
        graphsDrawn = 0;
    }
}

TEST_F(Worksheet, NamesTheExtremaAndInflectionPoints) {
    // For x^3-3*x, f' = 0 at x = ±1: f(-1) = 2 is a maximum and f(1) = -2 a minimum; f'' = 0 at x
    // = 0 with slope f'(0) = -3, hence the tangent y = -3·x.
    auto fn = MakeFunction("X^3-3*X", "3*X^2-3", "6*X", "6");
    const auto file = save(discuss(fn, {"X^3-3*X", "3*X^2-3", "6*X", "6"}, "x^3-3*x"));
    const std::string line = OneLine(PdfText(file));
    for (const char* sentence : {"Hochpunkt H(-1 | 2) ", "Tiefpunkt T(1 | -2) ",
                                 "Wendepunkt W(0 | 0), Wendetangente: y = -3·x ", "HOP: Hochpunkt", "TIP: Tiefpunkt",
                                 "WEP: Wendepunkt"})
        EXPECT_NE(line.find(sentence), std::string::npos) << sentence;
    // No terrace point, no doubtful point: their words are not explained either.
    EXPECT_EQ(line.find("Terrassenpunkt"), std::string::npos);
    EXPECT_EQ(line.find("S??"), std::string::npos);
}

TEST_F(Worksheet, HasEverySectionOfTheDiscussionInItsOrder) {
    auto fn = MakeFunction("X^3-3*X", "3*X^2-3", "6*X", "6");
    const WorksheetContents contents = discuss(fn, {"X^3-3*X", "3*X^2-3", "6*X", "6"}, "x^3-3*x");
    // The sheet must have one section for each entry of DiscussionHeadings.
    ASSERT_EQ(contents.discussion.sections.size(), std::size(DiscussionHeadings));
    std::string line = OneLine(PdfText(save(contents)));
    // The PDF's font sets "fi" as one ligature glyph, which the text comes back as.
    for (std::size_t at; (at = line.find("\xEF\xAC\x81")) != std::string::npos;) line.replace(at, 3, "fi");
    // Each heading is searched from where the one before was found, so they must appear in this
    // order.
    std::size_t at = 0;
    for (const char* heading : {"Definitionsbereich D = [-100; 100]", "Symmetrie", "Verhalten an den Rändern",
                                "Asymptoten keine Asymptoten", "Schnittpunkte mit den Achsen",
                                "Monotonie und Extrempunkte", "Hochpunkt H(-1 | 2)", "Krümmung und Wendepunkte",
                                "Wendepunkt W(0 | 0)", "Graph", "Wertetabelle"}) {
        const std::size_t found = line.find(heading, at);
        ASSERT_NE(found, std::string::npos) << heading << " after " << line.substr(at, 200);
        at = found;
    }
}

TEST_F(Worksheet, StartsWithTheDomainAndNamesItsPlaces) {
    // A narrower range than the default, -5 to 5 in steps of 0.1.
    AnalysisSettings school;
    school.XFrom = -5;
    school.XTo = 5;
    school.StepWidth = 0.1;
    struct Case {
        const char* f;
        const char* domain;
        std::vector<const char*> legend;
    };
    // A pole at 0, a removable gap at 1, a root that shrinks the domain to [-2; 2] with a sentence
    // for each side, and x^2 with its whole range and no legend entry.
    for (const Case& c : {Case{"1/X", "D = [-5; 5] \\ {0}", {"Pol: Polstelle"}},
                          Case{"(X^2-1)/(X-1)", "D = [-5; 5] \\ {1}", {"Lücke: hebbare Definitionslücke"}},
                          Case{"SQRT(4-X^2)",
                               "D = [-2; 2] f ist für x < -2 nicht definiert f ist für x > 2 nicht definiert",
                               {"Rand: Rand des Definitionsbereichs"}},
                          Case{"X^2", "D = [-5; 5]", {}}}) {
        // The derivatives are given as "0"; only the domain and its legend are checked.
        auto fn = MakeFunction(c.f, "0", "0", "0");
        const auto file = save(discuss(fn, {c.f, "0", "0", "0"}, c.f, school));
        std::string line = OneLine(PdfText(file));
        // The PDF's font sets "fi" as one ligature glyph, which the text comes back as.
        for (std::size_t at; (at = line.find("\xEF\xAC\x81")) != std::string::npos;) line.replace(at, 3, "fi");
        // The domain text must be followed directly by the symmetry heading.
        EXPECT_NE(line.find(std::string("Definitionsbereich ") + c.domain + " Symmetrie"), std::string::npos)
            << c.f << ": " << line.substr(0, 400);
        // Before the symmetry, as a discussion starts.
        EXPECT_LT(line.find("Definitionsbereich"), line.find("Symmetrie")) << c.f;
        for (const char* entry : c.legend) EXPECT_NE(line.find(entry), std::string::npos) << c.f << ": " << entry;
    }
}

TEST_F(Worksheet, PdfIsA4WithItsTitleAndTheGraphAsVectors) {
    auto fn = MakeFunction("X^3-3*X", "3*X^2-3", "6*X", "6");
    const auto file = save(discuss(fn, {"X^3-3*X", "3*X^2-3", "6*X", "6"}, "x^3-3*x"));
    EXPECT_EQ(ReadBytes(file).substr(0, 5), "%PDF-");
    EXPECT_NE(PdfInfo(file, "Page size").find("(A4)"), std::string::npos) << PdfInfo(file, "Page size");
    EXPECT_EQ(PdfInfo(file, "Title"), "Funktiograph: f(x) = x^3-3*x");
    EXPECT_EQ(PdfInfo(file, "Creator"), "Funktiograph");
    // The graph's painter is handed a square of 385 by 385.
    EXPECT_EQ(drawnAt, QSize(385, 385));
    // No picture inside: the curves are lines of the page itself.
    EXPECT_EQ(PdfImageCount(file), 0);

    // f''' = 6 is a red line across the graph; without a graph there is no red on the page.
    auto redPixels = [](const QImage& page) {
        int n = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QColor c = page.pixelColor(x, y);
                if (c.red() > 200 && c.green() < 80 && c.blue() < 80) ++n;
            }
        return n;
    };
    // The discussion fills the first page; the graph follows.
    const QImage page = PdfPageImage(file, 2, 60);
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(redPixels(page), 150);

    WorksheetContents withoutGraph = discuss(fn, {"X^3-3*X", "3*X^2-3", "6*X", "6"}, "x^3-3*x");
    // Without a painter neither page shows red, and no "Graph" heading is printed.
    withoutGraph.drawGraph = nullptr;
    const auto plain = save(withoutGraph, "ohne.pdf");
    EXPECT_EQ(redPixels(PdfPageImage(plain, 1, 60)), 0);
    EXPECT_EQ(redPixels(PdfPageImage(plain, 2, 60)), 0);
    auto headings = [](const std::string& text) {
        std::istringstream lines(text);
        int n = 0;
        // A heading at the top of a page comes after the form feed that ends the page before.
        for (std::string line; std::getline(lines, line);) n += line == "Graph" || line == "\fGraph";
        return n;
    };
    EXPECT_EQ(headings(PdfText(file)), 1);
    EXPECT_EQ(headings(PdfText(plain)), 0);
}

// Builds a grid column by column, asking cell(c, r) for every cell of each column.
TextGrid Grid(int rows, int columns, const std::function<std::string(int c, int r)>& cell) {
    TextGrid g;
    g.rows = rows;
    for (int c = 0; c < columns; ++c) {
        auto& column = g.addColumn();
        for (int r = 0; r < rows; ++r) column[static_cast<std::size_t>(r)] = cell(c, r);
    }
    return g;
}

TEST_F(Worksheet, ValueTableUpTo201SamplesElseHowToSaveIt) {
    struct Case {
        int samples;
        bool table;
        char separator;
    };
    // 201 samples still print as a table, 202 and more get the sentence instead; '.' is checked as
    // well as ','.
    const Case cases[] = {{5, true, ','}, {5, true, '.'}, {201, true, ','}, {202, false, ','}, {200001, false, ','}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.samples) + c.separator);
        WorksheetContents contents;
        contents.formulas = {"X", "1", "0", "0"};
        contents.separator = c.separator;
        // Numbers that differ in every cell, among them a negative zero and a huge exponent.
        auto table = std::make_shared<ValueTable>();
        for (int i = 0; i < c.samples; ++i) {
            table->x.push_back(i + 0.5);
            // The first sample's f is -0.0, which must survive the formatting.
            table->f[0].push_back(i == 0 ? -0.0 : 1000.25 + i);
            table->f[1].push_back(-2000.125 - i);
            table->f[2].push_back(3e300 * (i + 1));
            table->f[3].push_back((i + 1) / 4096.0);
            table->fDefined.push_back(true);
        }
        contents.valueTable = table;
        const auto file = save(contents);
        const std::string text = PdfText(file);
        const std::vector<std::string> words = Words(text);
        const std::string sentence = "Die Wertetabelle hat " + std::to_string(c.samples) +
                                     " Stützstellen; speichern Sie sie mit „Datei > Wertetabelle speichern“ oder "
                                     "funktiograph-cli --table.";
        EXPECT_EQ(OneLine(text).find(sentence) != std::string::npos, !c.table);
        if (c.table) {
            // The cells as the table's texts with the sheet's separator.
            const TextGrid texts = ValueTableTexts(*table, c.separator);
            // Column 1 is the first sample and row 2 its f', -2000.125, written with the sheet's
            // separator.
            ASSERT_EQ(texts.cell(1, 2), c.separator == ',' ? "-2000,125" : "-2000.125");
            ExpectWords(words, CellWords(texts), "value table");
            // Each block of columns repeats the row labels in front.
            const auto blocks = std::count(words.begin(), words.end(), "f'''(x)=");
            if (c.samples == 5)
                EXPECT_EQ(blocks, 1);
            else
                EXPECT_GT(blocks, 5);
        } else {
            EXPECT_EQ(std::count(words.begin(), words.end(), "f'''(x)="), 0);
        }
    }
}

TEST_F(Worksheet, WideTablesAndLongFormulasAreBrokenNeverCut) {
    WorksheetContents contents;
    std::string longFormula;
    // Sixty terms, "1*X^1+2*X^2+…+60*X^60", far wider than a line.
    for (int i = 1; i <= 60; ++i) longFormula += (i > 1 ? "+" : "") + std::to_string(i) + "*X^" + std::to_string(i);
    contents.formulaText = longFormula;
    contents.formulas = {longFormula, "1", "0", "0"};
    contents.symmetry = "Die Funktion ist nicht symmetrisch";
    contents.zeros = Grid(1, 1, [](int, int) { return "Keine Nullstelle gefunden!"; });
    contents.discussion.sections = {{"Schnittpunkte mit den Achsen", {"keine Nullstellen", "S_y(0 | 0)"}, {}}};
    // 300 intervals and points: blocks over several pages.
    contents.monotony = Grid(3, 601, [](int c, int r) -> std::string {
        if (c == 0) return r == 0 ? "" : r == 1 ? "f'(x)=" : "Graph  f";
        if (r == 0) return (c % 2 ? "]" : "{") + std::to_string(c) + (c % 2 ? ";" + std::to_string(c + 1) + "[" : "}");
        if (r == 1) return c % 2 ? ">0" : "=0";
        return c % 2 ? "steigt" : "wTTEP";
    });
    // One interval over the whole range, with no point.
    contents.curvature = Grid(3, 2, [](int c, int r) -> std::string {
        static const char* cells[2][3] = {{"", "f''(x)=", "Graph  f"}, {"]-100;100[", "=0", ""}};
        return cells[c][r];
    });
    const auto file = save(contents);
    const std::string text = PdfText(file);
    const std::vector<std::string> words = Words(text);

    // The formula broken over lines, whole: title and f(x) each once.
    std::string joined;
    for (const auto& w : words) joined += w;
    std::size_t found = 0;
    for (std::size_t at = joined.find(longFormula); at != std::string::npos; at = joined.find(longFormula, at + 1))
        ++found;
    EXPECT_EQ(found, 2u);

    EXPECT_NE(OneLine(text).find("Schnittpunkte mit den Achsen keine Nullstellen S_y(0 | 0)"), std::string::npos);
    ExpectWords(words, CellWords(contents.monotony), "monotony");
    // The label "f'(x)=" repeats in front of every block, more than ten of them, and the continued
    // table gets "(Fortsetzung)".
    EXPECT_GT(std::count(words.begin(), words.end(), "f'(x)="), 10);
    EXPECT_GT(PdfPageCount(file), 2);
    EXPECT_NE(OneLine(text).find("Monotonie und Extrempunkte (Fortsetzung)"), std::string::npos);
    // The "TEP" in the grid's cells brings its legend entry.
    EXPECT_NE(OneLine(text).find("TEP: Terrassenpunkt"), std::string::npos);
}

// Where a table or a list of the discussion was cut, the sheet says so after it.
TEST_F(Worksheet, SaysWhereAListWasCut) {
    WorksheetContents contents;
    contents.symmetry = "Die Funktion ist nicht symmetrisch";
    // One row of zeros, "0", "1" and "…" marking the cut.
    contents.zeros = Grid(1, 3, [](int c, int) -> std::string { return c == 2 ? "…" : std::to_string(c); });
    contents.zeros.note = "Liste nach 2 Einträgen bei x = 1 abgebrochen";
    contents.discussion.sections = {{"Schnittpunkte mit den Achsen", {"N₁(0 | 0) einfach", "N₂(1 | 0) einfach", "S_y(0 | 0)"},
                                     contents.zeros.note}};
    contents.monotony = Grid(4, 4, [](int c, int r) -> std::string {
        static const char* cells[4][4] = {{"", "f'(x)=", "Graph  f", "f(x)="},
                                          {"]-5;0,5[", ">0", "steigt", ""},
                                          {"{0,5}", "=0", "wTHOP", "1"},
                                          {"…", "", "", ""}};
        return cells[c][r];
    });
    contents.monotony.note = "Liste nach 1 Eintrag bei x = 0,5 abgebrochen";
    contents.curvature = Grid(4, 2, [](int c, int r) -> std::string {
        static const char* cells[2][4] = {{"", "f''(x)=", "Graph  f", "f(x)="}, {"]-5;5[", "<0", "rechts", ""}};
        return cells[c][r];
    });
    const std::string text = OneLine(PdfText(save(contents)));
    // The zeros' note follows right after the last point of their section.
    EXPECT_NE(text.find("S_y(0 | 0) Liste nach 2 Einträgen bei x = 1 abgebrochen"), std::string::npos) << text;
    const std::size_t monotony = text.find("Monotonie und Extrempunkte");
    // The monotony note must stand between the monotony and curvature headings.
    const std::size_t note = text.find("Liste nach 1 Eintrag bei x = 0,5 abgebrochen");
    const std::size_t curvature = text.find("Krümmung und Wendepunkte");
    ASSERT_NE(note, std::string::npos) << text;
    EXPECT_LT(monotony, note);
    EXPECT_LT(note, curvature);
    // The curvature grid has no note, so nothing after its heading says "abgebrochen".
    EXPECT_EQ(text.find("abgebrochen", curvature), std::string::npos);
}

TEST_F(Worksheet, FooterUsesTheDecimalSeparatorAndThePrecision) {
    struct Case {
        char separator;
        AnalysisSettings analysis;
        const char* footer;
    };
    // The fourth field is the precision: 1e-4 and 1e-12 are written as powers of ten, 3e-5 is not
    // one and is written as "3E-5".
    const Case cases[] = {
        {',', {-2.5, 7.25, 0.05, 1e-4}, "Intervall [-2,5; 7,25] · Schrittweite 0,05 · Genauigkeit 10⁻⁴"},
        {'.', {-2.5, 7.25, 0.05, 1e-12}, "Intervall [-2.5; 7.25] · Schrittweite 0.05 · Genauigkeit 10⁻¹²"},
        {',', {0, 1, 1, 3e-5}, "Intervall [0; 1] · Schrittweite 1 · Genauigkeit 3E-5"},
    };
    for (const auto& c : cases) {
        WorksheetContents contents;
        contents.analysis = c.analysis;
        contents.separator = c.separator;
        // Setting the date directly makes the whole footer known.
        contents.date = "01.02.2025";
        const auto file = save(contents);
        EXPECT_NE(OneLine(PdfText(file)).find(std::string(c.footer) + " Funktiograph · 01.02.2025 · Seite 1 von 1"),
                  std::string::npos)
            << c.footer << "\n" << PdfText(file);
    }
}

TEST_F(Worksheet, SavingReplacesTheFileWholeOrReportsTheFile) {
    WorksheetContents contents;
    contents.formulas = {"X", "1", "0", "0"};
    const auto file = dir / "blatt.pdf";
    // An existing file must be replaced by the PDF.
    WriteBytes(file, "altes Blatt");
    SaveWorksheetPdf(file, contents);
    EXPECT_EQ(ReadBytes(file).substr(0, 5), "%PDF-");
    // Nothing else is left in the folder: the temporary file became the PDF.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);

    // The folder "fehlt" does not exist: the error carries the path and this exact message.
    const auto missing = dir / "fehlt" / "blatt.pdf";
    try {
        SaveWorksheetPdf(missing, contents);
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(e.file(), missing);
        EXPECT_EQ(std::string(e.what()),
                  "Die Datei \"" + missing.string() + "\" kann nicht geschrieben werden: der Ordner existiert nicht");
    }
    try {
        // The folder itself as the file name gives an error that says the name belongs to a
        // folder.
        SaveWorksheetPdf(dir.path(), contents);
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("der Name gehört zu einem Ordner"), std::string::npos) << e.what();
    }
}

TEST_F(Worksheet, FaultWhileDrawingTheGraphWritesNoFile) {
    // 1E307*X passes the largest double, about 1.8E308, for |x| above about 18, so drawing the
    // graph raises a FloatingPointFault.
    auto fn = MakeFunction("1E307*X", "1E307", "0", "0");
    WorksheetContents contents;
    contents.formulas = {"1E307*X", "1E307", "0", "0"};
    contents.drawGraph = [this, &fn](QPainter& painter, QSize size) {
        PaintGraph(painter, size, engine, fn, AnalysisSettings{}, PlotSettings{false, false, false, -100, 100, -10, 10});
    };
    const auto file = dir / "blatt.pdf";
    WriteBytes(file, "altes Blatt");
    EXPECT_THROW(SaveWorksheetPdf(file, contents), FloatingPointFault);
    // The fault escapes the save, leaving the old file as it was and no other file in the folder.
    EXPECT_EQ(ReadBytes(file), "altes Blatt");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

}  // namespace
}  // namespace fg::test
