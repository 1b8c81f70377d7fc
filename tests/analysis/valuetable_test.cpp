// The value table: x and the four values at every sample point of the interval.
#include <gtest/gtest.h>

#include <ostream>

#include "analysis/analyses.h"
#include "analysis_support.h"
#include "fake_prompter.h"
#include "formula/matherror.h"
#include "function_fixture.h"
#include "platform/fpfault.h"

namespace fg {
namespace {

using test::Interval;
using test::MakeFunction;
using test::Row;
using test::Texts;

class ValueTableTest : public ::testing::Test {
protected:
    void SetUp() override { ResetErrorReporting(); }
    void TearDown() override { ResetErrorReporting(); }
};

TEST_F(ValueTableTest, LabelsAndAllFourValuesPerSample) {
    auto fn = MakeFunction("X*X*X/4", "3*X*X/4", "1.5*X", "1.5");
    const TextGrid grid = ValueTable(fn, Interval(-2, 2, 1, 1e-8), ',');
    EXPECT_EQ(grid.rows, 5);
    ASSERT_EQ(grid.columnCount(), 6);
    EXPECT_EQ(grid.columns[0], (Texts{"x=", "f(x)=", "f'(x)=", "f''(x)=", "f'''(x)="}));
    EXPECT_EQ(Row(grid, 0), (Texts{"x=", "-2", "-1", "0", "1", "2"}));
    EXPECT_EQ(Row(grid, 1), (Texts{"f(x)=", "-2", "-0,25", "0", "0,25", "2"}));
    EXPECT_EQ(Row(grid, 2), (Texts{"f'(x)=", "3", "0,75", "0", "0,75", "3"}));
    EXPECT_EQ(Row(grid, 3), (Texts{"f''(x)=", "-3", "-1,5", "0", "1,5", "3"}));
    EXPECT_EQ(Row(grid, 4), (Texts{"f'''(x)=", "1,5", "1,5", "1,5", "1,5", "1,5"}));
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

TEST_P(ValueTableAbscissas, SamplesByRepeatedAddition) {
    const AbscissaCase& c = GetParam();
    auto fn = MakeFunction("X", "1", "0", "0");
    const TextGrid grid = ValueTable(fn, c.settings, ',');
    ASSERT_EQ(grid.columnCount(), c.columns);
    EXPECT_EQ(grid.cell(c.column, 0), c.x);
    EXPECT_EQ(grid.cell(c.column, 1), c.x);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ValueTableAbscissas,
    ::testing::Values(
        // Ten additions of 0,1 give 0,9999999999999999, which shows as 1.
        AbscissaCase{"TenthsUpToOne", Interval(0, 1, 0.1, 1e-8), 12, 11, "1"},
        AbscissaCase{"TenthsPassingZero", Interval(-1, 1, 0.1, 1e-8), 22, 11, "-1,38777878078145E-16"},
        AbscissaCase{"CrossedEndsGiveOneSample", Interval(3, -3, 1, 1e-8), 2, 1, "3"},
        AbscissaCase{"ZeroStepGivesOneSample", Interval(-3, 3, 0, 1e-8), 2, 1, "-3"},
        AbscissaCase{"NegativeStepGivesOneSample", Interval(-3, 3, -1, 1e-8), 2, 1, "-3"},
        AbscissaCase{"EndNotOnTheGrid", Interval(0, 1, 0.3, 1e-8), 5, 4, "0,9"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ValueTableTest, DomainGapShowsSubstitutesAndReportsEachFailure) {
    test::FakePrompter prompter;
    SetPrompter(&prompter);
    auto fn = MakeFunction("LN(X)", "1/X", "-1/(X*X)", "2/(X*X*X)");
    const TextGrid grid = ValueTable(fn, Interval(-2, 2, 1, 1e-8), ',');
    ASSERT_EQ(grid.columnCount(), 6);
    // LN yields its argument where it fails, the divisions yield 0.
    EXPECT_EQ(Row(grid, 1), (Texts{"f(x)=", "-2", "-1", "0", "0", "0,693147180559945"}));
    EXPECT_EQ(Row(grid, 2), (Texts{"f'(x)=", "-0,5", "-1", "0", "1", "0,5"}));
    EXPECT_EQ(Row(grid, 4), (Texts{"f'''(x)=", "-0,25", "-2", "0", "2", "0,25"}));
    // LN at -2, -1 and 0, and the three divisions at 0.
    EXPECT_EQ(prompter.texts(test::FakePrompter::Kind::Question).size(), 6u);
}

TEST_F(ValueTableTest, FloatingPointFaultEndsTheTable) {
    auto fn = MakeFunction("EXP(X)", "EXP(X)", "EXP(X)", "EXP(X)");
    EXPECT_THROW(ValueTable(fn, Interval(700, 720, 1, 1e-8), ','), FloatingPointFault);
}

TEST_F(ValueTableTest, RootHasNoValueAtNegativeX) {
    // X^0.5 is SQRT(X): at x = -4 the cell shows the power's substitute value, not 2.
    auto fn = MakeFunction("X^0.5", "0.5*X^(-0.5)", "0", "0");
    const TextGrid grid = ValueTable(fn, Interval(-5, 5, 1, 1e-8), ',');
    ASSERT_EQ(grid.columnCount(), 12);
    EXPECT_EQ(grid.cell(2, 0), "-4");
    EXPECT_EQ(grid.cell(2, 1), "10000000");
    EXPECT_EQ(grid.cell(2, 2), "10000000");
    EXPECT_EQ(grid.cell(10, 0), "4");
    EXPECT_EQ(grid.cell(10, 1), "2");
    // At 0 the root is 0, its derivative 0^(-0.5) divides by zero.
    EXPECT_EQ(grid.cell(6, 0), "0");
    EXPECT_EQ(grid.cell(6, 1), "0");
    EXPECT_EQ(grid.cell(6, 2), "0");
}

TEST_F(ValueTableTest, ColumnsOneAtATimeAreTheGridsColumns) {
    auto fn = MakeFunction("X*X*X-3*X", "3*X*X-3", "6*X", "6");
    for (const auto& settings : {Interval(-2, 2, 0.1, 1e-8), Interval(5, 5, 1, 1e-8), Interval(0, 1, 0.3, 1e-8)}) {
        std::vector<std::vector<std::string>> handed;
        ForEachValueColumn(fn, settings, ',', [&](ValueColumn& c) { handed.emplace_back(c.begin(), c.end()); });
        const TextGrid grid = ValueTable(fn, settings, ',');
        EXPECT_EQ(handed, std::vector<std::vector<std::string>>(grid.columns.begin() + 1, grid.columns.end()));
    }

    // A fault ends the walk; what came before it has been handed on.
    auto growing = MakeFunction("EXP(X)", "EXP(X)", "EXP(X)", "EXP(X)");
    std::vector<std::string> xs;
    EXPECT_THROW(ForEachValueColumn(growing, Interval(700, 720, 1, 1e-8), ',',
                                    [&](ValueColumn& c) { xs.push_back(c[0]); }),
                 FloatingPointFault);
    EXPECT_EQ(xs, (Texts{"700", "701", "702", "703", "704", "705", "706", "707", "708", "709"}));
}

}  // namespace
}  // namespace fg
