// The five analyses as "Eingeben" runs them.
#include <gtest/gtest.h>

#include "analysis/analyses.h"
#include "analysis_support.h"
#include "formula/enginecontext.h"
#include "function_fixture.h"

namespace fg {
namespace {

using test::Interval;
using test::MakeFunction;

// One engine per test, shared by the combined run and by each analysis run alone.
class RunAnalysesTest : public ::testing::Test {
protected:
    EngineContext engine;
};

TEST_F(RunAnalysesTest, GivesWhatEachAnalysisGivesAlone) {
    // f = x³-3x, with its three derivatives written out, is odd and has points at -1, 0 and 1.
    auto fn = MakeFunction("X*X*X-3*X", "3*X*X-3", "6*X", "6");
    const auto settings = Interval(-4, 4, 0.5, 1e-8);
    // ',' is the decimal comma used in the texts of the grids.
    const AnalysisResults all = RunAnalyses(engine, fn, settings, ',');
    EXPECT_EQ(all.symmetry, Symmetry(engine, fn, settings));
    // Only the columns of the grids are compared.
    EXPECT_EQ(all.zeros.columns, Zeros(engine, fn, settings, ',').columns);
    EXPECT_EQ(all.monotony.columns, Monotony(engine, fn, settings, ',').columns);
    EXPECT_EQ(all.curvature.columns, Curvature(engine, fn, settings, ',').columns);
    const ValueTable alone = ComputeValueTable(engine, fn, settings);
    EXPECT_EQ(all.valueTable.x, alone.x);
    EXPECT_EQ(all.valueTable.f, alone.f);
    EXPECT_EQ(all.valueTable.fDefined, alone.fDefined);
    EXPECT_EQ(all.symmetry, "Die Funktion ist punktsymmetrisch zum Ursprung");
    // One label column plus the 17 samples from -4 to 4 at step 0,5: (4-(-4))/0,5 + 1 = 17.
    EXPECT_EQ(all.valueTable.columnCount(), 1 + 17);
}

}  // namespace
}  // namespace fg
