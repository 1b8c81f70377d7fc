/*
 * Checks the writer of the text value table, which prints x and f through f''' in fixed-width
 * columns after a fixed header, with CRLF line ends. Table runs the stream overload of
 * WriteValueTableFile over a range built by Range, with Square or a test's own callback as the
 * derivative source. DataLines splits what follows the header into data lines. The file overload
 * is checked for refused step widths, which leave an existing file untouched, and for an
 * unwritable path, whose error names it.
 */
#include "report/valuetablefile.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "analysis/sampling.h"
#include "formula/enginecontext.h"
#include "function_fixture.h"
#include "platform/fileerror.h"
#include "settings/settingsfile.h"
#include "temp_dir.h"

namespace fg {
namespace {

using test::ReadBytes;
using test::TempDir;

// Every table must start with exactly these bytes; the function line shows the formula text passed
// to the writer, here "X^2".
const std::string kHeaderBlock =
    "          FUNKTIOGRAPH\r\n"
    "Kurvendiskussion mit Funktiograph\r\n"
    "Ableitungen symbolisch, alle Werte numerisch berechnet und gerundet\r\n"
    "----------------------------------------------------------------------\r\n"
    "f(x)=X^2\r\n"
    "\r\n"
    "\r\n"
    "      X          f(x)       f'(x)         f''(x)       f'''(x)\r\n";

// x^2 and its derivatives.
double Square(int k, double x) {
    // k is the derivative order, so k 3 and above give 0.
    switch (k) {
    case 0: return x * x;
    case 1: return 2 * x;
    case 2: return 2;
    default: return 0;
    }
}

AnalysisSettings Range(double from, double to, double step) {
    AnalysisSettings s;
    s.XFrom = from;
    s.XTo = to;
    s.StepWidth = step;
    return s;
}

// The TextFile is closed before the stream's text is taken, so the result holds everything written
// through it.
std::string Table(const AnalysisSettings& s, const DerivativeValue& value = Square) {
    std::ostringstream out;
    TextFile file(out, "-");
    WriteValueTableFile(file, "X^2", s, value);
    file.close();
    return out.str();
}

// Each data line is expected to end in CRLF; the CRLF itself is left out of the returned lines.
std::vector<std::string> DataLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t pos = kHeaderBlock.size();
    while (pos < text.size()) {
        const auto end = text.find("\r\n", pos);
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    return lines;
}

// The end bound is excluded: -1 to 1 in steps of 1 prints x = -1 and x = 0 only, each value
// right-aligned in 12 characters with four decimals.
TEST(ValueTableFile, WholeFileByteForByte) {
    EXPECT_EQ(Table(Range(-1, 1, 1)), kHeaderBlock +
                                          "     -1.0000      1.0000     -2.0000      2.0000      0.0000\r\n"
                                          "      0.0000      0.0000      0.0000      2.0000      0.0000\r\n");
}

TEST(ValueTableFile, FullIntervalHasTwoHundredLines) {
    const auto lines = DataLines(Table(Range(-100, 100, 1)));
    ASSERT_EQ(lines.size(), 200u);
    EXPECT_EQ(lines.front(), "   -100.0000  10000.0000   -200.0000      2.0000      0.0000");
    EXPECT_EQ(lines.back(), "     99.0000   9801.0000    198.0000      2.0000      0.0000");
    for (const auto& l : lines) EXPECT_EQ(l.size(), 60u) << l;
}

// An empty range, equal bounds or a start above the end, prints the header and no data line.
TEST(ValueTableFile, EqualBoundsEndAfterTheHeader) {
    EXPECT_EQ(Table(Range(3, 3, 1)), kHeaderBlock);
    EXPECT_EQ(Table(Range(5, 3, 1)), kHeaderBlock);
}

// 0, 0.3, 0.6 and 0.9 lie below 1; the next step, 1.2, would pass the end, so four lines.
TEST(ValueTableFile, UnevenStepStopsBeforeTheEnd) {
    const auto lines = DataLines(Table(Range(0, 1, 0.3)));
    ASSERT_EQ(lines.size(), 4u);
    const char* x[] = {"      0.0000", "      0.3000", "      0.6000", "      0.9000"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(lines[i].substr(0, 12), x[i]);
}

// For each x the callback runs for k = 3, 2, 1, 0; x = 0 and x = 1 give eight calls.
TEST(ValueTableFile, EvaluatesHighestDerivativeFirst) {
    std::vector<int> order;
    Table(Range(0, 2, 1), [&](int k, double x) {
        order.push_back(k);
        return Square(k, x);
    });
    EXPECT_EQ(order, (std::vector<int>{3, 2, 1, 0, 3, 2, 1, 0}));
}

TEST(ValueTableFile, SignsAndWideValues) {
    const double values[] = {-0.00001, -0.0, 123456789012.0, 1e-300};
    const auto lines = DataLines(Table(Range(0, 1, 1), [&](int k, double) { return values[k]; }));
    ASSERT_EQ(lines.size(), 1u);
    // f = -0.00001 keeps its minus, f' = -0.0 has none, f'' is too wide and shifts f'''.
    EXPECT_EQ(lines[0], "      0.0000     -0.0000      0.0000123456789012.0000      0.0000");
}

// The callback gives each of the four columns its own hand-written formula.
TEST(ValueTableFile, ValuesThatCannotBeEvaluatedAreNotDefined) {
    // From the function: LN(X) has no value at -1, and neither have its derivatives there.
    EngineContext engine;
    engine.ShowErrors = false;
    auto fn = test::MakeFunction("LN(X)", "1/X", "-1/(X*X)", "2/(X*X*X)");
    const auto lines =
        DataLines(Table(Range(-1, 2, 1), [&](int k, double x) { return FValueOrNaN(engine, fn, k, x); }));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "     -1.0000        n.d.        n.d.        n.d.        n.d.");
    // The range gives x = -1, 0 and 1; the line for x = 1 shows LN(1) = 0, 1/1, -1/1 and 2/1.
    EXPECT_EQ(lines[2], "      1.0000      0.0000      1.0000     -1.0000      2.0000");
}

TEST(ValueTableFile, StepThatCannotReachTheEndIsRefused) {
    EngineContext engine;
    TempDir dir;
    const auto file = dir / "tabelle.txt";
    test::WriteBytes(file, "alte Tabelle");
    FunctionState state;
    // A step of 0 or -1 never moves x forward, and -100 + 1e-20 is still -100 as a double, so none
    // of them reaches 100.
    for (double step : {0.0, -1.0, 1e-20}) {
        EXPECT_THROW(WriteValueTableFile(file, "X^2", engine, state, Range(-100, 100, step)), SettingsError) << step;
        EXPECT_EQ(ReadBytes(file), "alte Tabelle");
    }
}

TEST(ValueTableFile, UnwritableFileNamesIt) {
    EngineContext engine;
    TempDir dir;
    // The folder "fehlt" is never created, so the file cannot be opened, and the error text must
    // contain the whole path.
    const auto file = dir / "fehlt" / "tabelle.txt";
    FunctionState state;
    try {
        WriteValueTableFile(file, "X^2", engine, state, Range(0, 1, 1));
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
}

// Evaluation throws at x = 2; the lines for x = 0 and x = 1 are already in the stream and stay
// there.
TEST(ValueTableFile, FaultDuringEvaluationKeepsTheLinesBefore) {
    std::ostringstream out;
    TextFile file(out, "-");
    EXPECT_THROW(WriteValueTableFile(file, "X^2", Range(0, 5, 1),
                                     [](int k, double x) {
                                         if (x == 2) throw std::overflow_error("Überlauf");
                                         return Square(k, x);
                                     }),
                 std::overflow_error);
    EXPECT_EQ(DataLines(out.str()).size(), 2u);
}

}  // namespace
}  // namespace fg
