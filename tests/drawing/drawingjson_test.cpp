// The drawing list as JSON: the form the browser's page receives and compares.
#include <gtest/gtest.h>

#include <string>

#include "drawing/drawingjson.h"
#include "drawing/graphdrawing.h"
#include "drawing_support.h"
#include "fake_prompter.h"

namespace fg::test {
namespace {

TEST(DrawingJson, WritesEveryKindOfItemWithItsCoordinatesAndColours) {
    DrawingList d;
    d.width = 40;
    d.height = 30;
    d.clip = {0, 0, 40, 30};
    d.fontPixelSize = 13;
    d.items = {
        FilledRect{{0, 0, 40, 30}, WhiteColour},
        SetPen{{{0, 128, 0}, 2}},
        Line{{1, 2}, {3, -4}},
        Polyline{{{0, 0}, {5, 6}, {7, 8}}, true},
        Text{{4, 5}, "f'(x)", {192, 192, 192}, HorizontalAlign::Right, VerticalAlign::Baseline, true, {255, 255, 0}},
        Text{{6, 7}, "x", BlackColour, HorizontalAlign::Centre, VerticalAlign::Middle, false, {}},
        WrappedText{{10, 10, 20, 10}, "gro\u00df", {255, 0, 0}},
    };
    // The expected text shows the rules: colours become lowercase "#rrggbb" ({192,192,192} gives
    // "#c0c0c0"), polyline points flatten into x,y pairs ([0,0,5,6,7,8]), items keep their list
    // order, a Text whose background flag is false has no "background" key, an empty problem is
    // still written as "", and the UTF-8 "ß" passes through unescaped.
    EXPECT_EQ(DrawingJson(d),
              "{\"width\":40,\"height\":30,\"clip\":[0,0,40,30],\"fontPixelSize\":13,\"problem\":\"\",\"items\":["
              "{\"fill\":[0,0,40,30],\"colour\":\"#ffffff\"},"
              "{\"pen\":\"#008000\",\"penWidth\":2},"
              "{\"line\":[1,2,3,-4]},"
              "{\"polyline\":[0,0,5,6,7,8],\"segmentwise\":true},"
              "{\"text\":\"f'(x)\",\"at\":[4,5],\"colour\":\"#c0c0c0\",\"align\":[\"right\",\"baseline\"],"
              "\"background\":\"#ffff00\"},"
              "{\"text\":\"x\",\"at\":[6,7],\"colour\":\"#000000\",\"align\":[\"centre\",\"middle\"]},"
              "{\"wrapped\":\"gro\u00df\",\"area\":[10,10,20,10],\"colour\":\"#ff0000\"}]}");
}

TEST(DrawingJson, EscapesQuotesBackslashesAndControlCharacters) {
    DrawingList d;
    // The problem holds a quote, a backslash, a newline and the control byte 0x01.
    d.problem = "a\"b\\c\nd\x01";
    const std::string json = DrawingJson(d);
    EXPECT_NE(json.find("\"problem\":\"a\\\"b\\\\c\\u000ad\\u0001\""), std::string::npos) << json;
}

TEST(DrawingJson, OfTheGraphHoldsItsExplanation) {
    FakePrompter prompter;
    EngineContext engine;
    engine.setPrompter(&prompter);
    const FunctionState fn = Entered("X^2");
    // ManualWindow(3, 3, -1, 1) has xmin equal to xmax, so the list holds only the white fill and
    // the wrapped explanation, inset by 10 pixels on each side: 100-20 gives 80 and 80-20 gives
    // 60.
    const std::string json = DrawingJson(GraphDrawing(100, 80, engine, fn, AnalysisSettings{}, ManualWindow(3, 3, -1, 1), ','));
    EXPECT_EQ(json,
              "{\"width\":100,\"height\":80,\"clip\":[0,0,100,80],\"fontPixelSize\":13,"
              "\"problem\":\"Der Zeichenbereich ist leer: xmin muss kleiner als xmax sein\",\"items\":["
              "{\"fill\":[0,0,100,80],\"colour\":\"#ffffff\"},"
              "{\"wrapped\":\"Der Zeichenbereich ist leer: xmin muss kleiner als xmax sein\",\"area\":[10,10,80,60],"
              "\"colour\":\"#000000\"}]}");
}

}  // namespace
}  // namespace fg::test
