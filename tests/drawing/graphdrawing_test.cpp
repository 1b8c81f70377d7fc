// The graph as a drawing list: what it holds for a table of formulas, windows and sizes, where
// the curves break, and the explanation of a window that cannot be drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <array>
#include <string>
#include <vector>

#include "case_name.h"
#include "drawing/axeslayout.h"
#include "drawing/graphdrawing.h"
#include "drawing_support.h"
#include "fake_prompter.h"
#include "formula/enginecontext.h"
#include "function_fixture.h"
#include "platform/fpfault.h"

namespace fg::test {
namespace {

using Labels = std::array<const char*, 10>;

struct ListCase {
    const char* formula;
    PlotSettings plot;
    int width, height;
    char separator;
    Labels yLabels;  // from the bottom up
    Labels xLabels;  // from the left
};

const ListCase kListCases[] = {
    {"x^2", ManualWindow(-10, 10, -10, 10), 385, 385, ',',
     {"-10", "-8", "-6", "-4", "-2", "0", "2", "4", "6", "8"},
     {"-10", "-8", "-6", "-4", "-2", "0", "2", "4", "6", "8"}},
    {"SIN(X)", ManualWindow(-3, 3, -2, 5), 200, 150, ',',
     {"-2", "-1,3", "-0,6", "0,1", "0,8", "1,5", "2,2", "2,9", "3,6", "4,3"},
     {"-3", "-2,4", "-1,8", "-1,2", "-0,6", "0", "0,6", "1,2", "1,8", "2,4"}},
    {"SIN(X)", ManualWindow(-3, 3, -2, 5), 200, 150, '.',
     {"-2", "-1.3", "-0.6", "0.1", "0.8", "1.5", "2.2", "2.9", "3.6", "4.3"},
     {"-3", "-2.4", "-1.8", "-1.2", "-0.6", "0", "0.6", "1.2", "1.8", "2.4"}},
    // The automatic window of x^2 is -2,2..2,2 by -2..2: the sixth x tick means 0 and reads so.
    {"X^2", AutomaticWindow(), 320, 240, ',',
     {"-2", "-1,6", "-1,2", "-0,8", "-0,4", "0", "0,4", "0,8", "1,2", "1,6"},
     {"-2,2", "-1,8", "-1,3", "-0,88", "-0,44", "0", "0,44", "0,88", "1,3", "1,8"}},
    {"EXP(-X*X)", ManualWindow(50, 60, -1000, -900), 120, 90, ',',
     {"-1E3", "-9,9E2", "-9,8E2", "-9,7E2", "-9,6E2", "-9,5E2", "-9,4E2", "-9,3E2", "-9,2E2", "-9,1E2"},
     {"50", "51", "52", "53", "54", "55", "56", "57", "58", "59"}},
    {"TAN(X)", ManualWindow(-5, 5, -10, 10), 37, 23, ',',
     {"-10", "-8", "-6", "-4", "-2", "0", "2", "4", "6", "8"},
     {"-5", "-4", "-3", "-2", "-1", "0", "1", "2", "3", "4"}},
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << c.formula << " at " << c.width << "x" << c.height; }

class DrawingOfTheGraph : public ::testing::TestWithParam<ListCase> {
protected:
    void SetUp() override {
        engine.setPrompter(&prompter);
        engine.ShowErrors = false;
    }
    FakePrompter prompter;
    EngineContext engine;
};

TEST_P(DrawingOfTheGraph, HoldsTheClearedBoxAxesLabelsCurvesAndLegend) {
    const ListCase& c = GetParam();
    const FunctionState fn = Entered(c.formula);
    PlotWindow window;
    const DrawingList d = GraphDrawing(c.width, c.height, engine, fn, AnalysisSettings{}, c.plot, c.separator, &window);

    EXPECT_EQ(d.width, c.width);
    EXPECT_EQ(d.height, c.height);
    EXPECT_EQ(d.clip, (Rect{0, 0, c.width, c.height}));
    EXPECT_EQ(d.fontPixelSize, 13);
    EXPECT_EQ(d.problem, "");
    ASSERT_FALSE(d.items.empty());
    EXPECT_EQ(std::get<FilledRect>(d.items.front()), (FilledRect{{0, 0, c.width, c.height}, WhiteColour}));

    // Silver axes first, then each curve in its own pen.
    std::vector<Pen> pens;
    for (const SetPen& p : ItemsOf<SetPen>(d)) pens.push_back(p.pen);
    const Colour silver{192, 192, 192}, black{0, 0, 0}, green{0, 128, 0}, blue{0, 0, 255}, red{255, 0, 0};
    EXPECT_EQ(pens, (std::vector<Pen>{{silver, 1}, {black, 1}, {green, 1}, {blue, 1}, {red, 1}}));

    // The labels with the user's separator, each on a white box.
    std::vector<std::string> labels(c.yLabels.begin(), c.yLabels.end());
    labels.insert(labels.end(), c.xLabels.begin(), c.xLabels.end());
    EXPECT_EQ(TextsIn(d, silver), labels);
    EXPECT_EQ(TextsIn(d, black), (std::vector<std::string>{"f(x)", "f'(x)", "f''(x)", "f'''(x)"}));
    for (const Text& t : ItemsOf<Text>(d)) {
        EXPECT_TRUE(t.hasBackground && t.background == WhiteColour) << t.text;
        EXPECT_EQ(t.horizontal, HorizontalAlign::Left) << t.text;
        EXPECT_EQ(t.vertical, VerticalAlign::Top) << t.text;
    }

    // The legend in the lower left corner: bars of the curves' colours beside their names.
    const std::vector<Text> texts = ItemsOf<Text>(d);
    const std::vector<FilledRect> rects = ItemsOf<FilledRect>(d);
    ASSERT_EQ(rects.size(), 5u);
    const std::array<Colour, 4> inks = {black, green, blue, red};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(rects[static_cast<std::size_t>(k) + 1], (FilledRect{{0, c.height - 64 + 16 * k, 10, 4}, inks[static_cast<std::size_t>(k)]}));
        EXPECT_EQ(texts[20 + static_cast<std::size_t>(k)].anchor, (Point{13, c.height - 69 + 16 * k}));
    }

    // Two outlines for the axes, twenty ticks, and the curves as runs of segments.
    const std::vector<Polyline> lines = ItemsOf<Polyline>(d);
    const auto outlines = std::count_if(lines.begin(), lines.end(), [](const Polyline& l) { return !l.segmentwise; });
    EXPECT_EQ(outlines, 2);
    EXPECT_EQ(ItemsOf<Line>(d).size(), 20u);
    EXPECT_EQ(PolylinesIn(d, silver).size(), 2u);
    std::size_t fSegments = 0;
    for (const Polyline& l : PolylinesIn(d, black)) {
        EXPECT_TRUE(l.segmentwise);
        EXPECT_GE(l.points.size(), 2u);
        fSegments += l.points.size() - 1;
    }
    EXPECT_GT(fSegments, 90u) << "f is defined nearly everywhere in every window of the table";
    EXPECT_LE(fSegments, 100u);

    // The same drawing once more gives the same list; the window is the one drawn.
    PlotWindow again;
    EXPECT_EQ(GraphDrawing(c.width, c.height, engine, fn, AnalysisSettings{}, c.plot, c.separator, &again), d);
    EXPECT_EQ(again, window);
    EXPECT_EQ(window, ChoosePlotWindow(engine, fn, AnalysisSettings{}, c.plot));
}

INSTANTIATE_TEST_SUITE_P(Table, DrawingOfTheGraph, ::testing::ValuesIn(kListCases),
                         [](const ::testing::TestParamInfo<ListCase>& info) {
                             return CaseName(info.param.formula, info.index);
                         });

// Where a curve must break: each branch between poles is its own polyline, and no segment
// joins a value above the x axis to one below it across a pole.
struct BreakCase {
    const char* formula;
    PlotSettings plot;
    int k;              // the curve
    std::size_t runs;   // its polylines
    bool signChangesOnlyAtPoles;
};

const BreakCase kBreakCases[] = {
    {"1/X", ManualWindow(-5, 5, -5, 5), 0, 2, true},
    {"1/X", ManualWindow(-5, 5, -5, 5), 1, 2, false},  // -1/x^2 stays below the axis
    {"TAN(X)", ManualWindow(-5, 5, -10, 10), 0, 5, false},
    {"TAN(X)", ManualWindow(-5, 5, -10, 10), 1, 5, false},
    {"1/(X*X-1)", ManualWindow(-3, 3, -3, 3), 0, 3, true},
    {"LN(X)", ManualWindow(-2, 10, -5, 3), 0, 1, false},
    {"EXP(-X*X)", ManualWindow(-3, 3, -2, 2), 0, 1, false},
};

void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.formula << ", curve " << c.k; }

using BreakTest = ::testing::TestWithParam<BreakCase>;

TEST_P(BreakTest, PolylinesBreakWhereFIsUndefined) {
    const BreakCase& c = GetParam();
    FakePrompter prompter;
    EngineContext engine;
    engine.setPrompter(&prompter);
    engine.ShowErrors = false;
    const FunctionState fn = Entered(c.formula);
    const DrawingList d = GraphDrawing(200, 200, engine, fn, AnalysisSettings{}, c.plot, ',');
    const PlotWindow w{double(c.plot.XMin), double(c.plot.XMax), double(c.plot.YMin), double(c.plot.YMax)};
    const std::array<Colour, 4> inks = CurveInks;
    const std::vector<Polyline> runs = PolylinesIn(d, inks[static_cast<std::size_t>(c.k)]);
    EXPECT_EQ(runs.size(), c.runs);

    PlotGeometry g;
    g.Width = g.Height = 200;
    g.setWindow(w);
    const int axisRow = 200 - MapToPixel(g, 0, 0).py;
    if (c.signChangesOnlyAtPoles) {
        for (const Polyline& run : runs) {
            const bool above = run.points.front().y < axisRow;
            for (const Point& p : run.points) EXPECT_EQ(p.y < axisRow, above) << p.x << "," << p.y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BreakTest, ::testing::ValuesIn(kBreakCases),
                         [](const ::testing::TestParamInfo<BreakCase>& info) {
                             return CaseName(std::string(info.param.formula) + "_k" + std::to_string(info.param.k),
                                             info.index);
                         });

TEST(DrawingOfTheGraphOfLn, NoCurveReachesLeftOfTheYAxis) {
    // A derivative exists only where f does: 1/x, -1/x^2, 2/x^3 are drawn for x > 0 only.
    FakePrompter prompter;
    EngineContext engine;
    engine.setPrompter(&prompter);
    engine.ShowErrors = false;
    const FunctionState fn = Entered("LN(X)");
    const DrawingList d = GraphDrawing(240, 180, engine, fn, AnalysisSettings{}, ManualWindow(-2, 10, -5, 3), ',');
    const int axisColumn = 40;  // 2/12 of 240
    for (const Colour& ink : CurveInks) {
        const std::vector<Polyline> runs = PolylinesIn(d, ink);
        EXPECT_FALSE(runs.empty());
        for (const Polyline& run : runs)
            for (const Point& p : run.points) EXPECT_GE(p.x, axisColumn) << ColourHex(ink);
    }
}

struct ProblemCase {
    PlotSettings plot;
    const char* problem;
};

TEST(DrawingOfAWindowThatCannotBeDrawn, IsTheExplanationAloneAndEvaluatesNothing) {
    const ProblemCase cases[] = {
        {ManualWindow(5, 5, -10, 10), "Der Zeichenbereich ist leer: xmin muss kleiner als xmax sein"},
        {ManualWindow(10, -10, -10, 10), "Der Zeichenbereich ist leer: xmin muss kleiner als xmax sein"},
        {ManualWindow(-10, 10, 4, -4), "Der Zeichenbereich ist leer: ymin muss kleiner als ymax sein"},
    };
    for (const ProblemCase& c : cases) {
        FakePrompter prompter;
        EngineContext engine;
        engine.setPrompter(&prompter);
        engine.ShowErrors = true;  // LN(X) would report its gap if anything were evaluated
        const FunctionState fn = Entered("LN(X)");
        const DrawingList d = GraphDrawing(300, 200, engine, fn, AnalysisSettings{}, c.plot, ',');
        EXPECT_EQ(d.problem, c.problem);
        ASSERT_EQ(d.items.size(), 2u);
        EXPECT_EQ(std::get<FilledRect>(d.items[0]), (FilledRect{{0, 0, 300, 200}, WhiteColour}));
        EXPECT_EQ(std::get<WrappedText>(d.items[1]), (WrappedText{{10, 10, 280, 180}, c.problem, BlackColour}));
        EXPECT_TRUE(prompter.boxes.empty());
    }
}

}  // namespace
}  // namespace fg::test

namespace fg::test {
namespace {

TEST(DrawingOfTheGraphWithAFault, KeepsWhatWasMadeBeforeIt) {
    // 1E307*X overflows at the very first sample: the axes are in the list, no curve is.
    FakePrompter prompter;
    EngineContext engine;
    engine.setPrompter(&prompter);
    engine.ShowErrors = false;
    const FunctionState fn = MakeFunction("1E307*X", "1E307", "0", "0");
    PlotGeometry g;
    g.Width = 385;
    g.Height = 385;
    g.setWindow({-100, 100, -10, 10});
    DrawingList d = ClearedDrawing(385, 385);
    EXPECT_THROW(AppendGraph(d, g, engine, fn), FloatingPointFault);
    EXPECT_EQ(PolylinesIn(d, AxisInk).size(), 2u);
    EXPECT_EQ(TextsIn(d, AxisInk).size(), 20u);
    EXPECT_TRUE(TextsIn(d, BlackColour).empty()) << "no legend";
    for (const Colour& ink : CurveInks) EXPECT_TRUE(PolylinesIn(d, ink).empty()) << ColourHex(ink);
}

}  // namespace
}  // namespace fg::test
