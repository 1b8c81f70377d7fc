// The five analyses as "Eingeben" runs them.
#include <gtest/gtest.h>

#include "analysis/analyses.h"
#include "analysis_support.h"
#include "formula/matherror.h"
#include "function_fixture.h"

namespace fg {
namespace {

using test::Interval;
using test::MakeFunction;

class RunAnalysesTest : public ::testing::Test {
protected:
    void SetUp() override { ResetErrorReporting(); }
    void TearDown() override { ResetErrorReporting(); }
};

TEST_F(RunAnalysesTest, GivesWhatEachAnalysisGivesAlone) {
    auto fn = MakeFunction("X*X*X-3*X", "3*X*X-3", "6*X", "6");
    const auto settings = Interval(-4, 4, 0.5, 1e-8);
    const AnalysisResults all = RunAnalyses(fn, settings, ',');
    EXPECT_EQ(all.symmetry, Symmetry(fn, settings));
    EXPECT_EQ(all.zeros.columns, Zeros(fn, settings, ',').columns);
    EXPECT_EQ(all.monotony.columns, Monotony(fn, settings, ',').columns);
    EXPECT_EQ(all.curvature.columns, Curvature(fn, settings, ',').columns);
    const ValueTable alone = ComputeValueTable(fn, settings);
    EXPECT_EQ(all.valueTable.x, alone.x);
    EXPECT_EQ(all.valueTable.f, alone.f);
    EXPECT_EQ(all.valueTable.fDefined, alone.fDefined);
    EXPECT_EQ(all.symmetry, "Die Funktion ist punktsymmetrisch zum Ursprung");
    EXPECT_EQ(all.valueTable.columnCount(), 1 + 17);
}

}  // namespace
}  // namespace fg
