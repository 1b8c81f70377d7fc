// Poles, removable gaps and edges of the domain: the scan that finds them and the tables of a
// curve discussion that show them, as a textbook has them.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/analyses.h"
#include "analysis/domain.h"
#include "analysis_support.h"
#include "fake_prompter.h"
#include "formula/enginecontext.h"

namespace fg {
namespace {

using test::Defaults;
using test::Entered;
using test::Interval;
using test::Row;
using test::Texts;

AnalysisSettings School() { return Interval(-5, 5, 0.1, 1e-8); }

// One table as its three rows without the label column.
struct Table {
    Texts at;
    Texts values;
    Texts words;
};

Texts Cells(const TextGrid& grid, int row) {
    Texts all = Row(grid, row);
    return Texts(all.begin() + 1, all.end());
}

struct DomainCase {
    const char* name;
    const char* f;
    AnalysisSettings settings;
    Texts zeros;
    Table monotony;  // row 0 empty: not checked
    Table curvature;
    const char* symmetry = nullptr;  // not checked when null
};
void PrintTo(const DomainCase& c, std::ostream* os) { *os << c.f; }

const char* const kNone = "Keine Nullstelle gefunden!";
const char* const kPoint = "Die Funktion ist punktsymmetrisch zum Ursprung";
const char* const kAxial = "Die Funktion ist achsensymmetrisch zur y-Achse";
const char* const kNoSymmetry = "Die Funktion ist nicht symmetrisch";

class DomainTables : public ::testing::TestWithParam<DomainCase> {
protected:
    EngineContext engine;
};

TEST_P(DomainTables, AsATextbookHasThem) {
    const DomainCase& c = GetParam();
    FunctionState state = Entered(c.f);
    engine.ShowErrors = false;
    const AnalysisResults results = RunAnalyses(engine, state, c.settings, ',');
    EXPECT_EQ(Row(results.zeros, 0), c.zeros);
    for (const auto& [grid, table, name] : {std::tuple{&results.monotony, &c.monotony, "monotony"},
                                            std::tuple{&results.curvature, &c.curvature, "curvature"}}) {
        if (table->at.empty()) continue;
        SCOPED_TRACE(name);
        EXPECT_EQ(Cells(*grid, 0), table->at);
        EXPECT_EQ(Cells(*grid, 1), table->values);
        EXPECT_EQ(Cells(*grid, 2), table->words);
    }
    if (c.symmetry) {
        EXPECT_EQ(results.symmetry, c.symmetry);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DomainTables,
    ::testing::Values(
        DomainCase{"Hyperbola", "1/X", School(), {kNone},
                   {{"]-5;0[", "{0}", "]0;5["}, {"<0", "n.d.", "<0"}, {"fällt", "Pol", "fällt"}},
                   {{"]-5;0[", "{0}", "]0;5["}, {"<0", "n.d.", ">0"}, {"rechts", "Pol", "links"}},
                   kPoint},
        // At the start-up settings a sample lands on the pole and fails there.
        DomainCase{"HyperbolaHitBySample", "1/X", Defaults(), {kNone},
                   {{"]-100;0[", "{0}", "]0;100["}, {"<0", "n.d.", "<0"}, {"fällt", "Pol", "fällt"}},
                   {{"]-100;0[", "{0}", "]0;100["}, {"<0", "n.d.", ">0"}, {"rechts", "Pol", "links"}},
                   kPoint},
        // A pole of even order: no change of sign, |f| peaks between two samples.
        DomainCase{"EvenPole", "1/X^2", School(), {kNone},
                   {{"]-5;0[", "{0}", "]0;5["}, {">0", "n.d.", "<0"}, {"steigt", "Pol", "fällt"}},
                   {{"]-5;0[", "{0}", "]0;5["}, {">0", "n.d.", ">0"}, {"links", "Pol", "links"}},
                   kAxial},
        DomainCase{"PoleAndZero", "(X+1)/(X-2)", School(), {"-1"},
                   {{"]-5;2[", "{2}", "]2;5["}, {"<0", "n.d.", "<0"}, {"fällt", "Pol", "fällt"}},
                   {{"]-5;2[", "{2}", "]2;5["}, {"<0", "n.d.", ">0"}, {"rechts", "Pol", "links"}},
                   kNoSymmetry},
        // The samples pass 1 at 0,999999999999999, where f is 2: the divisor shows the gap.
        DomainCase{"RemovableGap", "(X^2-1)/(X-1)", School(), {"-1"},
                   {{"]-5;1[", "{1}", "]1;5["}, {">0", "n.d.", ">0"}, {"steigt", "Lücke", "steigt"}},
                   {},
                   kNoSymmetry},
        DomainCase{"SemicircleWithItsEdges", "SQRT(4-X^2)", School(), {"-2", "2"},
                   {{"]-5;-2[", "{-2}", "]-2;0[", "{0}", "]0;2[", "{2}", "]2;5["},
                    {"n.d.", "n.d.", ">0", "=0", "<0", "n.d.", "n.d."},
                    {"", "Rand", "steigt", "wTHOP", "fällt", "Rand", ""}},
                   {{"]-5;-2[", "{-2}", "]-2;2[", "{2}", "]2;5["},
                    {"n.d.", "n.d.", "<0", "n.d.", "n.d."},
                    {"", "Rand", "rechts", "Rand", ""}},
                   kAxial},
        DomainCase{"OddRootFunction", "X*SQRT(4-X^2)", School(), {"-2", "0", "2"},
                   {{"]-5;-2[", "{-2}", "]-2;-1,414[", "{-1,414}", "]-1,414;1,414[", "{1,414}", "]1,414;2[", "{2}",
                     "]2;5["},
                    {"n.d.", "n.d.", "<0", "=0", ">0", "=0", "<0", "n.d.", "n.d."},
                    {"", "Rand", "fällt", "wTTIP", "steigt", "wTHOP", "fällt", "Rand", ""}},
                   {{"]-5;-2[", "{-2}", "]-2;0[", "{0}", "]0;2[", "{2}", "]2;5["},
                    {"n.d.", "n.d.", ">0", "=0", "<0", "n.d.", "n.d."},
                    {"", "Rand", "links", "WEP", "rechts", "Rand", ""}},
                   kPoint},
        DomainCase{"LogarithmOnTheWholeDefaultRange", "LN(X)", Interval(-100, 100, 0.1, 1e-8), {"1"},
                   {{"]-100;0[", "{0}", "]0;100["}, {"n.d.", "n.d.", ">0"}, {"", "Rand", "steigt"}},
                   {{"]-100;0[", "{0}", "]0;100["}, {"n.d.", "n.d.", "<0"}, {"", "Rand", "rechts"}},
                   kNoSymmetry},
        // |f| grows like the logarithm only: still a pole by the growth test.
        DomainCase{"LogarithmicPole", "LN(ABS(X))", School(), {"-1", "1"},
                   {{"]-5;0[", "{0}", "]0;5["}, {"<0", "n.d.", ">0"}, {"fällt", "Pol", "steigt"}},
                   {{"]-5;0[", "{0}", "]0;5["}, {"<0", "n.d.", "<0"}, {"rechts", "Pol", "rechts"}},
                   kAxial},
        DomainCase{"TwoPoles", "1/(X^2-1)", School(), {kNone},
                   {{"]-5;-1[", "{-1}", "]-1;0[", "{0}", "]0;1[", "{1}", "]1;5["},
                    {">0", "n.d.", ">0", "=0", "<0", "n.d.", "<0"},
                    {"steigt", "Pol", "steigt", "wTHOP", "fällt", "Pol", "fällt"}},
                   {{"]-5;-1[", "{-1}", "]-1;1[", "{1}", "]1;5["},
                    {">0", "n.d.", "<0", "n.d.", ">0"},
                    {"links", "Pol", "rechts", "Pol", "links"}},
                   kAxial},
        // An undefined stretch inside the interval, wider than a step: two edges.
        DomainCase{"GapBetweenTwoEdges", "SQRT(X^2-1)", School(), {"-1", "1"},
                   {{"]-5;-1[", "{-1}", "]-1;1[", "{1}", "]1;5["},
                    {"<0", "n.d.", "n.d.", "n.d.", ">0"},
                    {"fällt", "Rand", "", "Rand", "steigt"}},
                   {{"]-5;-1[", "{-1}", "]-1;1[", "{1}", "]1;5["},
                    {"<0", "n.d.", "n.d.", "n.d.", "<0"},
                    {"rechts", "Rand", "", "Rand", "rechts"}},
                   kAxial},
        // Undefined everywhere: one stretch, no zero, no symmetry.
        DomainCase{"NowhereDefined", "SQRT(-1-X^2)", School(), {kNone},
                   {{"]-5;5["}, {"n.d."}, {""}},
                   {{"]-5;5["}, {"n.d."}, {""}},
                   kNoSymmetry}),
    [](const ::testing::TestParamInfo<DomainCase>& info) { return std::string(info.param.name); });

// The places the scan reports, with their kinds and positions on Epsilon's grid.
TEST(DomainScan, KindsOfPlaces) {
    EngineContext engine;
    struct Case {
        const char* f;
        AnalysisSettings settings;
        std::vector<std::pair<double, PlaceKind>> places;
    };
    for (const Case& c : {
             Case{"1/X", School(), {{0, PlaceKind::Pole}}},
             Case{"1/X", Defaults(), {{0, PlaceKind::Pole}}},
             Case{"(X^2-1)/(X-1)", School(), {{1, PlaceKind::Gap}}},
             // Hit by a sample of the default grid: the gap is one failed sample.
             Case{"(X^2-1)/(X-1)", Defaults(), {{1, PlaceKind::Gap}}},
             Case{"X/(1/X)", School(), {{0, PlaceKind::Gap}}},
             Case{"SIN(X)/X", School(), {{0, PlaceKind::Gap}}},
             Case{"LN(ABS(X))", Defaults(), {{0, PlaceKind::Pole}}},
             Case{"SQRT(4-X^2)", School(), {{-2, PlaceKind::Edge}, {2, PlaceKind::Edge}}},
             Case{"TAN(X)", School(),
                  {{-4.71238898, PlaceKind::Pole}, {-1.57079633, PlaceKind::Pole}, {1.57079633, PlaceKind::Pole},
                   {4.71238898, PlaceKind::Pole}}},
             // A pole on the interval's first point: the place stands at its start.
             Case{"1/X", Interval(0, 5, 0.1, 1e-8), {{0, PlaceKind::Pole}}},
             Case{"X^3-3*X", School(), {}},
             Case{"SIN(X)", Defaults(), {}},
         }) {
        FunctionState state = Entered(c.f);
        const Domain domain = ScanDomain(engine, state, c.settings);
        ASSERT_EQ(domain.places.size(), c.places.size()) << c.f;
        ASSERT_EQ(domain.stretches.size(), domain.places.size() + 1) << c.f;
        for (std::size_t i = 0; i < c.places.size(); ++i) {
            EXPECT_NEAR(domain.places[i].x, c.places[i].first, 1e-8) << c.f << " place " << i;
            EXPECT_EQ(domain.places[i].kind, c.places[i].second) << c.f << " place " << i;
            EXPECT_LE(domain.places[i].low, domain.places[i].high) << c.f;
        }
        EXPECT_EQ(domain.whole(), c.places.empty()) << c.f;
    }
}

// The domain scan reads the value table's samples of f and evaluates nothing for a function
// that has no change of sign, no peak of |f| and no divisor; what it does evaluate shows no
// box, so "Fehler zeigen" reports each failed sample once, from the value table.
TEST(DomainScan, CostsNothingBeyondTheSamplesWhereThereIsNothingToFind) {
    EngineContext engine;
    for (const char* f : {"X^2+1", "EXP(X)", "X^4+X^2+1", "SQRT(X^2+1)"}) {
        FunctionState state = Entered(f);
        const ValueTable table = ComputeValueTable(engine, state, Defaults());
        EXPECT_EQ(ScanDomain(engine, state, Defaults(), table).evaluations, 0) << f;
    }
    // A change of sign costs one evaluation: the secant's point shows the zero.
    FunctionState cubic = Entered("X^3+X+1");
    const ValueTable table = ComputeValueTable(engine, cubic, Defaults());
    EXPECT_EQ(ScanDomain(engine, cubic, Defaults(), table).evaluations, 1);
}

TEST(DomainScan, ErrorsOfItsOwnEvaluationsStayQuiet) {
    EngineContext engine;
    test::FakePrompter prompter;
    engine.setPrompter(&prompter);
    engine.ShowErrors = true;
    FunctionState state = Entered("SQRT(4-X^2)");
    const std::size_t afterEntering = prompter.boxes.size();
    const ValueTable table = ComputeValueTable(engine, state, School());
    const std::size_t afterTable = prompter.boxes.size();
    EXPECT_GT(afterTable, afterEntering);  // the table reports its failed samples
    const Domain domain = ScanDomain(engine, state, School(), table);
    EXPECT_EQ(domain.places.size(), 2u);
    EXPECT_EQ(prompter.boxes.size(), afterTable);
    EXPECT_TRUE(engine.ShowErrors);
}

TEST(DomainScan, TextOfTheWorksheet) {
    EngineContext engine;
    struct Case {
        const char* f;
        const char* text;
    };
    for (const Case& c : {Case{"1/X", "Pol bei 0"}, Case{"(X^2-1)/(X-1)", "Lücke bei 1"},
                          Case{"SQRT(4-X^2)", "Rand bei -2, Rand bei 2; nicht definiert auf ]-5;-2[ und ]2;5["},
                          Case{"1/(X^2-1)", "Pol bei -1, Pol bei 1"}, Case{"X^2", ""}}) {
        FunctionState state = Entered(c.f);
        EXPECT_EQ(DomainText(ScanDomain(engine, state, School()), ','), c.text) << c.f;
    }
}

}  // namespace
}  // namespace fg
