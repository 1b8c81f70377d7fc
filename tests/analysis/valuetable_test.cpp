// The value table: x and the four values at every sample point of the interval, kept as
// numbers, and the texts of its cells.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>

#include "analysis/analyses.h"
#include "analysis/samplegrid.h"
#include "analysis/sampling.h"
#include "analysis_support.h"
#include "fake_prompter.h"
#include "formula/enginecontext.h"
#include "function_fixture.h"
#include "platform/fpfault.h"
#include "platform/numtext.h"

namespace fg {
namespace {

using test::Interval;
using test::MakeFunction;
using test::Row;
using test::Texts;

class ValueTableTest : public ::testing::Test {
protected:
    EngineContext engine;
};

TextGrid TableTexts(FunctionState& fn, const AnalysisSettings& settings, char separator = ',') {
    EngineContext engine;
    return ValueTableTexts(ComputeValueTable(engine, fn, settings), separator);
}

// The grid of texts as the table used to be built, cell by cell while sampling: the samples of
// the user's grid, then f, f', f'', f''' evaluated and printed with 15 digits, or "n.d." where
// the evaluation failed or, for a derivative, f did.
TextGrid TextsWhileSampling(FunctionState& fn, const AnalysisSettings& s, char separator) {
    EngineContext engine;
    TextGrid grid;
    grid.rows = 5;
    grid.addColumn() = {"x=", "f(x)=", "f'(x)=", "f''(x)=", "f'''(x)="};
    const SampleGrid samples(s);
    for (std::int64_t i = 0; i < samples.count(); ++i) {
        const double x = samples.at(i);
        auto& column = grid.addColumn();
        column[0] = FormatGeneral(x, 15, separator);
        bool fDefined = true;
        for (int k = 0; k < 4; ++k) {
            const double y = FValue(engine, fn, k, x);
            if (k == 0) fDefined = engine.ValidResult;
            column[static_cast<std::size_t>(k) + 1] =
                fDefined && engine.ValidResult ? FormatGeneral(y, 15, separator) : "n.d.";
        }
    }
    return grid;
}

TEST_F(ValueTableTest, LabelsAndAllFourValuesPerSample) {
    auto fn = MakeFunction("X*X*X/4", "3*X*X/4", "1.5*X", "1.5");
    const TextGrid grid = TableTexts(fn, Interval(-2, 2, 1, 1e-8));
    EXPECT_EQ(grid.rows, 5);
    ASSERT_EQ(grid.columnCount(), 6);
    EXPECT_EQ(grid.columns[0], (Texts{"x=", "f(x)=", "f'(x)=", "f''(x)=", "f'''(x)="}));
    EXPECT_EQ(Row(grid, 0), (Texts{"x=", "-2", "-1", "0", "1", "2"}));
    EXPECT_EQ(Row(grid, 1), (Texts{"f(x)=", "-2", "-0,25", "0", "0,25", "2"}));
    EXPECT_EQ(Row(grid, 2), (Texts{"f'(x)=", "3", "0,75", "0", "0,75", "3"}));
    EXPECT_EQ(Row(grid, 3), (Texts{"f''(x)=", "-3", "-1,5", "0", "1,5", "3"}));
    EXPECT_EQ(Row(grid, 4), (Texts{"f'''(x)=", "1,5", "1,5", "1,5", "1,5", "1,5"}));
    // The same with a decimal point.
    EXPECT_EQ(Row(TableTexts(fn, Interval(-2, 2, 1, 1e-8), '.'), 1), (Texts{"f(x)=", "-2", "-0.25", "0", "0.25", "2"}));
}

struct AbscissaCase {
    const char* name;
    AnalysisSettings settings;
    int columns;  // label column included
    int column;   // a column to look at
    const char* x;
};
void PrintTo(const AbscissaCase& c, std::ostream* os) { *os << c.name; }

class ValueTableAbscissas : public ValueTableTest, public ::testing::WithParamInterface<AbscissaCase> {};

TEST_P(ValueTableAbscissas, SamplesOfTheUsersGrid) {
    const AbscissaCase& c = GetParam();
    auto fn = MakeFunction("X", "1", "0", "0");
    const ValueTable table = ComputeValueTable(engine, fn, c.settings);
    ASSERT_EQ(table.columnCount(), c.columns);
    EXPECT_EQ(ValueTableCell(table, c.column, 0, ','), c.x);
    EXPECT_EQ(ValueTableCell(table, c.column, 1, ','), c.x);
    // Each abscissa is the double nearest the decimal XFrom + i * StepWidth (all of these are
    // written with one decimal), not the sum of i steps.
    const double first = std::nearbyint(c.settings.XFrom * 10);
    const double units = std::nearbyint(c.settings.StepWidth * 10);
    for (std::size_t i = 0; i < table.size(); ++i)
        EXPECT_EQ(table.x[i], (first + static_cast<double>(i) * units) / 10) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ValueTableAbscissas,
    ::testing::Values(
        // The samples are 1 and 0, not the sums 0,9999999999999999 and -1,38777878078145E-16.
        AbscissaCase{"TenthsUpToOne", Interval(0, 1, 0.1, 1e-8), 12, 11, "1"},
        AbscissaCase{"TenthsPassingZero", Interval(-1, 1, 0.1, 1e-8), 22, 11, "0"},
        AbscissaCase{"TenthsBeforeZero", Interval(-1, 1, 0.1, 1e-8), 22, 2, "-0,9"},
        AbscissaCase{"CrossedEndsGiveOneSample", Interval(3, -3, 1, 1e-8), 2, 1, "3"},
        AbscissaCase{"ZeroStepGivesOneSample", Interval(-3, 3, 0, 1e-8), 2, 1, "-3"},
        AbscissaCase{"NegativeStepGivesOneSample", Interval(-3, 3, -1, 1e-8), 2, 1, "-3"},
        AbscissaCase{"EndNotOnTheGrid", Interval(0, 1, 0.3, 1e-8), 5, 4, "0,9"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ValueTableTest, DomainGapShowsNotDefinedAndReportsEachFailure) {
    test::FakePrompter prompter;
    engine.setPrompter(&prompter);
    auto fn = MakeFunction("LN(X)", "1/X", "-1/(X*X)", "2/(X*X*X)");
    const ValueTable table = ComputeValueTable(engine, fn, Interval(-2, 2, 1, 1e-8));
    const TextGrid grid = ValueTableTexts(table, ',');
    ASSERT_EQ(grid.columnCount(), 6);
    // No substitute values: where f fails it has no value, and its derivatives none either
    // (1/X at -2 is no value of f' where f is undefined).
    EXPECT_EQ(Row(grid, 1), (Texts{"f(x)=", "n.d.", "n.d.", "n.d.", "0", "0,693147180559945"}));
    EXPECT_EQ(Row(grid, 2), (Texts{"f'(x)=", "n.d.", "n.d.", "n.d.", "1", "0,5"}));
    EXPECT_EQ(Row(grid, 4), (Texts{"f'''(x)=", "n.d.", "n.d.", "n.d.", "2", "0,25"}));
    // LN at -2, -1 and 0, and the three divisions at 0.
    EXPECT_EQ(prompter.texts(test::FakePrompter::Kind::Question).size(), 6u);
    // Whether f itself was defined, not its derivatives: at 1 f' .. f''' are, at 0 they fail.
    EXPECT_EQ(table.fDefined, (std::vector<bool>{false, false, false, true, true}));
}

TEST_F(ValueTableTest, DefinedFlagFollowsOnlyF) {
    // f defined everywhere while its derivative fails at 0; f failing while f' is defined.
    auto everywhere = MakeFunction("X*X", "1/X", "1/X", "1/X");
    EXPECT_EQ(ComputeValueTable(engine, everywhere, Interval(-1, 1, 1, 1e-8)).fDefined, (std::vector<bool>{true, true, true}));
    auto gap = MakeFunction("1/X", "X", "X", "X");
    EXPECT_EQ(ComputeValueTable(engine, gap, Interval(-1, 1, 1, 1e-8)).fDefined, (std::vector<bool>{true, false, true}));
}

TEST_F(ValueTableTest, FloatingPointFaultEndsTheTable) {
    auto fn = MakeFunction("EXP(X)", "EXP(X)", "EXP(X)", "EXP(X)");
    EXPECT_THROW(ComputeValueTable(engine, fn, Interval(700, 720, 1, 1e-8)), FloatingPointFault);
}

TEST_F(ValueTableTest, RootHasNoValueAtNegativeX) {
    // X^0.5 is SQRT(X): at x = -4 it has no value, neither 2 nor the power's substitute.
    auto fn = MakeFunction("X^0.5", "0.5*X^(-0.5)", "0", "0");
    const TextGrid grid = TableTexts(fn, Interval(-5, 5, 1, 1e-8));
    ASSERT_EQ(grid.columnCount(), 12);
    EXPECT_EQ(grid.cell(2, 0), "-4");
    EXPECT_EQ(grid.cell(2, 1), "n.d.");
    EXPECT_EQ(grid.cell(2, 2), "n.d.");
    EXPECT_EQ(grid.cell(10, 0), "4");
    EXPECT_EQ(grid.cell(10, 1), "2");
    // At 0 the root is 0, its derivative 0^(-0.5) divides by zero.
    EXPECT_EQ(grid.cell(6, 0), "0");
    EXPECT_EQ(grid.cell(6, 1), "0");
    EXPECT_EQ(grid.cell(6, 2), "n.d.");
}

// Every text of the table is what printing each cell while sampling gave, for functions whose
// values are hard to print: substitutes of failed evaluations, negative zero, exponents at
// both ends of the double range, abscissas drifting from the decimal grid; with both separators.
TEST_F(ValueTableTest, TextsAreThoseOfPrintingWhileSampling) {
    struct Case {
        const char* name;
        const char* f[4];
        AnalysisSettings settings;
    };
    const Case cases[] = {
        {"gapsOfLnAndDivisions", {"LN(X)", "1/X", "-1/(X*X)", "2/(X*X*X)"}, Interval(-2, 2, 0.25, 1e-8)},
        {"rootSubstitutes", {"X^0.5", "0.5*X^(-0.5)", "SQRT(X)", "LN(-X)"}, Interval(-3, 3, 0.5, 1e-8)},
        {"negativeZero", {"-X*0", "0*(-X)", "-(X-X)", "X*0"}, Interval(-2, 2, 1, 1e-8)},
        {"hugeAndTiny", {"1E300*X", "1E-300*X", "X*1E-310", "-7.5E299*X*X"}, Interval(-3, 3, 0.75, 1e-8)},
        {"manyDigits", {"X/3", "X*X/7", "EXP(X)", "SIN(X)"}, Interval(-1, 1, 0.1, 1e-8)},
        {"wideAbscissas", {"X", "X+1", "X-1", "-X"}, Interval(-1e17, 1e17, 3.3e16, 1e-8)},
    };
    for (const Case& c : cases) {
        for (char separator : {',', '.'}) {
            SCOPED_TRACE(std::string(c.name) + " with " + separator);
            test::FakePrompter prompter;
            engine.setPrompter(&prompter);
            auto fn = MakeFunction(c.f[0], c.f[1], c.f[2], c.f[3]);
            const TextGrid expected = TextsWhileSampling(fn, c.settings, separator);
            const ValueTable table = ComputeValueTable(engine, fn, c.settings);
            EXPECT_EQ(ValueTableTexts(table, separator).columns, expected.columns);
            // Cell by cell too, as the window and --values ask for them.
            ASSERT_EQ(table.columnCount(), expected.columnCount());
            for (int col = 0; col < expected.columnCount(); ++col)
                for (int row = 0; row < 5; ++row) EXPECT_EQ(ValueTableCell(table, col, row, separator), expected.cell(col, row));
            engine.setPrompter(nullptr);
        }
    }
}

TEST_F(ValueTableTest, CellOfAStoredNumberIsItsFifteenDigitText) {
    const double values[] = {-0.0,
                             0.0,
                             1e300,
                             -1.7976931348623157e308,
                             2.2250738585072014e-308,
                             4.9406564584124654e-324,
                             0.1 + 0.2,
                             -123456789012345678.0,
                             1e15,
                             1e-5,
                             10000000.0};
    ValueTable table;
    for (double v : values) {
        table.x.push_back(v);
        for (std::size_t k = 0; k < 4; ++k) table.f[k].push_back(k % 2 == 0 ? v : -v);
        table.fDefined.push_back(true);
    }
    for (char separator : {',', '.'}) {
        for (std::size_t i = 0; i < std::size(values); ++i) {
            const int column = static_cast<int>(i) + 1;
            const double v = values[i];
            EXPECT_EQ(ValueTableCell(table, column, 0, separator), FormatGeneral(v, 15, separator)) << v;
            EXPECT_EQ(ValueTableCell(table, column, 1, separator), FormatGeneral(v, 15, separator)) << v;
            EXPECT_EQ(ValueTableCell(table, column, 2, separator), FormatGeneral(-v, 15, separator)) << v;
            EXPECT_EQ(ValueTableCell(table, column, 4, separator), FormatGeneral(-v, 15, separator)) << v;
        }
    }
    // The separator is the one handed in, not a locale's.
    EXPECT_EQ(ValueTableCell(table, 7, 0, ','), "0,3");
    EXPECT_EQ(ValueTableCell(table, 7, 0, '.'), "0.3");
    // Labels in column 0, nothing outside the grid.
    EXPECT_EQ(ValueTableCell(table, 0, 3, ','), "f''(x)=");
    EXPECT_EQ(ValueTableCell(table, 0, 5, ','), "");
    EXPECT_EQ(ValueTableCell(table, -1, 0, ','), "");
    EXPECT_EQ(ValueTableCell(table, table.columnCount(), 0, ','), "");
    EXPECT_EQ(ValueTableCell(table, 1, -1, ','), "");
}

// The samples as ForEachValueSample hands them on, gathered into a table.
ValueTable HandedOneAtATime(EngineContext& engine, const FunctionState& fn, const AnalysisSettings& settings) {
    ValueTable handed;
    ForEachValueSample(engine, fn, settings, [&](const ValueSample& s) {
        handed.x.push_back(s.x);
        for (std::size_t k = 0; k < 4; ++k) handed.f[k].push_back(s.f[k]);
        handed.fDefined.push_back(s.fDefined);
        for (std::size_t k = 0; k < 3; ++k) handed.derivativeDefined[k].push_back(s.derivativeDefined[k]);
    });
    return handed;
}

TEST_F(ValueTableTest, SamplesOneAtATimeAreTheTablesSamples) {
    auto fn = MakeFunction("X*X*X-3*X", "3*X*X-3", "6*X", "LN(X)");
    for (const auto& settings : {Interval(-2, 2, 0.1, 1e-8), Interval(5, 5, 1, 1e-8), Interval(0, 1, 0.3, 1e-8)}) {
        const ValueTable handed = HandedOneAtATime(engine, fn, settings);
        const ValueTable table = ComputeValueTable(engine, fn, settings);
        EXPECT_EQ(handed.x, table.x);
        EXPECT_EQ(handed.f, table.f);
        EXPECT_EQ(handed.fDefined, table.fDefined);
        EXPECT_EQ(handed.derivativeDefined, table.derivativeDefined);
        // A line of --values is the cells of the sample's column.
        for (std::size_t i = 0; i < table.size(); ++i) {
            std::string line, fromSample;
            AppendValueLine(line, table, i, ',');
            AppendValueLine(fromSample,
                            ValueSample{table.x[i],
                                        {table.f[0][i], table.f[1][i], table.f[2][i], table.f[3][i]},
                                        table.fDefined[i],
                                        {table.derivativeDefined[0][i], table.derivativeDefined[1][i],
                                         table.derivativeDefined[2][i]}},
                            ',');
            std::string expected;
            for (int row = 0; row < 5; ++row)
                expected += ValueTableCell(table, static_cast<int>(i) + 1, row, ',') + (row < 4 ? "\t" : "\n");
            EXPECT_EQ(line, expected);
            EXPECT_EQ(fromSample, expected);
        }
    }

    // A table large enough to be laid out in large pages, its f undefined on half of it:
    // the same samples as handed on one at a time, in every bit.
    auto ln = MakeFunction("LN(X)", "1/X", "-1/(X*X)", "2/(X*X*X)");
    const AnalysisSettings large = Interval(-3, 3, 1e-5, 1e-8);
    const ValueTable handed = HandedOneAtATime(engine, ln, large);
    const ValueTable table = ComputeValueTable(engine, ln, large);
    ASSERT_GT(table.size(), 550'000u);
    EXPECT_TRUE(handed.x == table.x);
    EXPECT_TRUE(handed.f == table.f);
    EXPECT_TRUE(handed.fDefined == table.fDefined);
    EXPECT_FALSE(table.fDefined.front());
    EXPECT_TRUE(table.fDefined.back());

    // A fault ends the walk; what came before it has been handed on.
    auto growing = MakeFunction("EXP(X)", "EXP(X)", "EXP(X)", "EXP(X)");
    std::vector<std::string> xs;
    EXPECT_THROW(ForEachValueSample(engine, growing, Interval(700, 720, 1, 1e-8),
                                    [&](const ValueSample& s) { xs.push_back(ValueTableNumber(s.x, ',')); }),
                 FloatingPointFault);
    EXPECT_EQ(xs, (Texts{"700", "701", "702", "703", "704", "705", "706", "707", "708", "709"}));
}

// The vectors are reserved once for all samples: growing by doubling would hold the table
// twice for a moment, and a capacity that came out short would do just that.
TEST_F(ValueTableTest, VectorsAreReservedForAllSamples) {
    auto fn = MakeFunction("X", "1", "0", "0");
    const AnalysisSettings cases[] = {
        Interval(0, 1, 0.1, 1e-8),          // 0.1 summed falls short of 1: one more sample
        Interval(-100, 100, 0.001, 1e-8),   // drifts past 100 before the last step
        Interval(-1, 1, 0.3, 1e-8),         // end not on the grid
        Interval(0, 7, 0.7, 1e-8),
        Interval(3, -3, 1, 1e-8),           // crossed ends
        Interval(-3, 3, 0, 1e-8),           // no step
        Interval(5, 5, 1, 1e-8),
    };
    for (const AnalysisSettings& s : cases) {
        SCOPED_TRACE(std::to_string(s.XFrom) + ".." + std::to_string(s.XTo) + " step " + std::to_string(s.StepWidth));
        const std::size_t capacity = ValueTableCapacity(s);
        const ValueTable table = ComputeValueTable(engine, fn, s);
        EXPECT_GE(capacity, table.size());
        EXPECT_LE(capacity, table.size() + 2);
        EXPECT_EQ(table.x.capacity(), capacity);
        for (const auto& values : table.f) EXPECT_EQ(values.capacity(), capacity);
    }
    // A count that could not be reserved is left to growth rather than asked of the heap.
    EXPECT_EQ(ValueTableCapacity(Interval(-1e300, 1e300, 1e-300, 1e-8)), 0u);
    EXPECT_EQ(ValueTableCapacity(Interval(0, 1000, 1, 1e-8), 500), 0u);
    EXPECT_EQ(ValueTableCapacity(Interval(0, 1000, 1, 1e-8), 5000), 1002u);
}

}  // namespace
}  // namespace fg
