// A table lists at most MaxTablePoints points. Beyond them the scans stop, the table ends with
// its cut column and its note says after how many entries and where it was cut; a table with
// fewer points is exactly what it always was.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/analyses.h"
#include "analysis/discussion.h"
#include "analysis/domain.h"
#include "analysis/sampling.h"
#include "analysis_support.h"
#include "formula/enginecontext.h"

namespace fg {
namespace {

using test::Entered;
using test::Interval;

// The positions of a table's point columns ("{x}"), without their braces.
std::vector<std::string> PointColumns(const TextGrid& grid) {
    std::vector<std::string> points;
    for (int c = 1; c < grid.columnCount(); ++c) {
        const std::string& cell = grid.cell(c, 0);
        if (cell.size() > 2 && cell.front() == '{') points.push_back(cell.substr(1, cell.size() - 2));
    }
    return points;
}

std::string Note(std::size_t listed, const std::string& x) {
    std::string count = std::to_string(listed);
    if (count.size() > 3) count.insert(count.size() - 3, ".");
    return "Liste nach " + count + " Einträgen bei x = " + x + " abgebrochen";
}

// SIN(1000*X) on -100..100 at step 0,001: 63,662 zeros, as many extrema and inflection points.
class PointLimit : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        EngineContext engine;
        fn_ = new FunctionState(Entered("SIN(1000*X)"));
        all_ = new AnalysisResults(RunAnalyses(engine, *fn_, Interval(-100, 100, 0.001, 1e-8), ','));
    }
    static void TearDownTestSuite() {
        delete all_;
        delete fn_;
    }
    static FunctionState* fn_;
    static AnalysisResults* all_;
};
FunctionState* PointLimit::fn_ = nullptr;
AnalysisResults* PointLimit::all_ = nullptr;

TEST_F(PointLimit, ZerosEndAfterTheLimitWithTheCutColumnAndItsNote) {
    const TextGrid& zeros = all_->zeros;
    ASSERT_EQ(zeros.columnCount(), static_cast<int>(MaxTablePoints) + 1);
    EXPECT_EQ(zeros.columns.back()[0], CutColumnText);
    const std::string& last = zeros.cell(static_cast<int>(MaxTablePoints) - 1, 0);
    EXPECT_EQ(zeros.note, Note(MaxTablePoints, last));
    // The zeros of SIN(1000*X) are k*pi/1000: the 10,000th from -100 on is the zero
    // -31831*pi/1000, shown to the 8 decimals of the precision.
    EXPECT_EQ(last, "-68,58410922");
    EXPECT_EQ(zeros.cell(0, 0), "-99,99689416");
}

TEST_F(PointLimit, PointTablesListAtMostTheLimitAndEndWithTheCutColumn) {
    for (const TextGrid* grid : {&all_->monotony, &all_->curvature}) {
        SCOPED_TRACE(grid->cell(0, 1));
        const std::vector<std::string> points = PointColumns(*grid);
        ASSERT_EQ(points.size(), MaxTablePoints);
        EXPECT_EQ(grid->columns.back()[0], CutColumnText);
        for (int r = 1; r < grid->rows; ++r) EXPECT_EQ(grid->columns.back()[static_cast<std::size_t>(r)], "");
        // The column before the cut is the last point: no interval runs on past it.
        EXPECT_EQ(grid->cell(grid->columnCount() - 2, 0), "{" + points.back() + "}");
        EXPECT_EQ(grid->note, Note(MaxTablePoints, points.back()));
    }
}

TEST_F(PointLimit, TheListedPartIsWhatAnUncutTableShows) {
    // The first few hundred points lie in -100..-99; their table there is not cut.
    EngineContext engine;
    const AnalysisResults part = RunAnalyses(engine, *fn_, Interval(-100, -99, 0.001, 1e-8), ',');
    EXPECT_TRUE(part.zeros.note.empty());
    EXPECT_TRUE(part.monotony.note.empty());
    EXPECT_TRUE(part.curvature.note.empty());
    ASSERT_GT(part.zeros.columnCount(), 300);
    for (int c = 0; c < part.zeros.columnCount(); ++c) EXPECT_EQ(part.zeros.cell(c, 0), all_->zeros.cell(c, 0)) << c;
    // The part's last interval ends at -99, so compare the columns before it.
    for (const auto& [cut, whole] : {std::pair{&all_->monotony, &part.monotony}, std::pair{&all_->curvature, &part.curvature}})
        for (int c = 0; c + 1 < whole->columnCount(); ++c) EXPECT_EQ(cut->columns[static_cast<std::size_t>(c)], whole->columns[static_cast<std::size_t>(c)]) << c;
}

TEST_F(PointLimit, TheDiscussionCarriesTheNotes) {
    EngineContext engine;
    const Discussion d = Discuss(engine, *fn_, Interval(-100, 100, 0.001, 1e-8), *all_, ',');
    const DiscussionSection* intercepts = d.section("Schnittpunkte mit den Achsen");
    ASSERT_NE(intercepts, nullptr);
    EXPECT_EQ(intercepts->note, all_->zeros.note);
    // One line per listed zero, then the y-intercept: the cut column is no zero.
    EXPECT_EQ(intercepts->lines.size(), MaxTablePoints + 1);
    EXPECT_EQ(d.section("Extrempunkte")->note, all_->monotony.note);
    EXPECT_EQ(d.section("Wendepunkte")->note, all_->curvature.note);
    EXPECT_TRUE(d.section("Definitionsbereich")->note.empty());
    const std::string text = DiscussionText(d);
    EXPECT_NE(text.find("  " + all_->zeros.note + "\n"), std::string::npos);
}

// A table up to the limit is whole; one more point cuts it.
TEST(PointLimitEdge, ExactlyTheLimitIsNoCut) {
    EngineContext engine;
    const FunctionState fn = Entered("SIN(X)");
    // The zeros of SIN are k*pi; 10,000 of them from pi on end at 10000*pi = 31415,9265...
    struct Case {
        double to;
        bool cut;
    };
    for (const Case c : {Case{31416.0, false}, Case{31420.0, true}}) {
        SCOPED_TRACE(c.to);
        const TextGrid zeros = Zeros(engine, fn, Interval(1, c.to, 1, 1e-8), ',');
        EXPECT_EQ(zeros.columnCount(), static_cast<int>(MaxTablePoints) + (c.cut ? 1 : 0));
        EXPECT_EQ(zeros.columns.back()[0], c.cut ? std::string(CutColumnText) : std::string("31415,9265359"));
        EXPECT_EQ(zeros.note.empty(), !c.cut);
    }
}

// The scan itself: with a limit it gives the points an unlimited scan gives, up to the first
// one beyond the limit, and says that it stopped.
TEST(PointLimitScan, StopsAtTheFirstPointBeyondTheLimit) {
    struct Case {
        const char* formula;
        int k;
        double from, to, step;
    };
    const Case cases[] = {
        {"SIN(X)", 0, -50, 50, 0.5},
        {"TAN(X)", 0, -50, 50, 0.1},            // the poles' changes of sign are no points
        {"X^3-X", 1, -3, 3, 0.25},              // fewer points than the limit
        {"SIN(X)^2", 0, -20, 20, 0.5},          // touching points
        {"SIN(X)*EXP(-X*X/1000)", 2, -30, 30, 0.1},
    };
    EngineContext engine;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        const FunctionState fn = Entered(c.formula);
        const AnalysisSettings settings = Interval(c.from, c.to, c.step, 1e-8);
        const GPoints all = FindPoints(engine, fn, settings, c.k, c.from, c.to);
        EXPECT_FALSE(all.cut);
        for (const std::size_t limit : {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{7}}) {
            const GPoints some = FindPoints(engine, fn, settings, c.k, c.from, c.to, limit);
            EXPECT_EQ(some.cut, all.points.size() > limit) << limit;
            const std::size_t expected = std::min(all.points.size(), limit + 1);
            ASSERT_EQ(some.points.size(), expected) << limit;
            for (std::size_t i = 0; i < expected; ++i) EXPECT_EQ(some.points[i].x, all.points[i].x) << limit << " " << i;
        }
        // A filter counts only the points it accepts: here those right of 0.
        const PointFilter right = [](const GPoint& p) { return p.x > 0; };
        const std::size_t leftOfZero = static_cast<std::size_t>(
            std::count_if(all.points.begin(), all.points.end(), [](const GPoint& p) { return !(p.x > 0); }));
        const GPoints filtered = FindPoints(engine, fn, settings, c.k, c.from, c.to, 1, right);
        EXPECT_EQ(filtered.cut, all.points.size() - leftOfZero > 1);
        if (filtered.cut) {
            EXPECT_EQ(filtered.points.size(), leftOfZero + 2);
        }
    }
}

// 1/SIN(1000*X) has 63,662 poles on -100..100: the domain scan keeps the first MaxTablePoints
// of them, the tables end there.
TEST(PointLimitDomain, ManyPolesCutTheDomainAndTheTables) {
    EngineContext engine;
    const FunctionState fn = Entered("1/SIN(1000*X)");
    const AnalysisSettings settings = Interval(-100, 100, 0.001, 1e-8);
    const AnalysisResults all = RunAnalyses(engine, fn, settings, ',');
    ASSERT_TRUE(all.domain.cut);
    ASSERT_EQ(all.domain.places.size(), MaxTablePoints);
    // The poles k*pi/1000, each found once.
    EXPECT_NEAR(all.domain.places.front().x, -31830 * 3.14159265358979 / 1000, 1e-7);
    EXPECT_NEAR(all.domain.places.back().x, -21831 * 3.14159265358979 / 1000, 1e-7);
    for (const DomainPlace& p : all.domain.places) ASSERT_EQ(p.kind, PlaceKind::Pole);

    // No zeros up to the last pole kept, and nothing said about what lies beyond it.
    ASSERT_EQ(all.zeros.columnCount(), 2);
    EXPECT_EQ(all.zeros.cell(0, 0), "Keine Nullstelle gefunden!");
    EXPECT_EQ(all.zeros.cell(1, 0), CutColumnText);
    EXPECT_EQ(all.zeros.note, "Liste bei x = -68,58410922 abgebrochen");
    for (const TextGrid* grid : {&all.monotony, &all.curvature}) {
        EXPECT_EQ(PointColumns(*grid).size(), MaxTablePoints);
        EXPECT_EQ(grid->columns.back()[0], CutColumnText);
        EXPECT_FALSE(grid->note.empty());
    }
    const Discussion d = Discuss(engine, fn, settings, all, ',');
    EXPECT_EQ(d.section("Definitionsbereich")->note, "Liste nach 10.000 Einträgen bei x = -68,58410922 abgebrochen");
}

TEST(PointLimitNote, GroupsTheCountAsTheNumbersAreWritten) {
    EXPECT_EQ(CutNote(10000, "-99,6858", ','), "Liste nach 10.000 Einträgen bei x = -99,6858 abgebrochen");
    EXPECT_EQ(CutNote(10000, "-99.6858", '.'), "Liste nach 10,000 Einträgen bei x = -99.6858 abgebrochen");
    EXPECT_EQ(CutNote(999, "2", ','), "Liste nach 999 Einträgen bei x = 2 abgebrochen");
    EXPECT_EQ(CutNote(1, "2", ','), "Liste nach 1 Eintrag bei x = 2 abgebrochen");
    EXPECT_EQ(CutNote(0, "2", ','), "Liste bei x = 2 abgebrochen");
}

}  // namespace
}  // namespace fg
