#pragma once
// A drawing as plain values: what one picture consists of, for one paint box size, in the
// order it is drawn. Painters replay it: QPainter on the desktop and in funktiograph-cli, the
// SVG writer, a browser's canvas. Standard library only.
//
// Coordinates are paint box pixels, x from the left edge, y downwards from the top edge, as
// the picture's raster painter has them: a line through (x, y) fills the pixel whose top-left
// corner is (x, y). A painter that centres strokes on their coordinates (SVG, a canvas, PDF)
// draws the picture's pixels by moving lines half a pixel right and down; areas (rectangles,
// text boxes) need no such shift.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace fg {

struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const Colour&) const = default;
};

inline constexpr Colour WhiteColour{255, 255, 255};
inline constexpr Colour BlackColour{0, 0, 0};

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
};

struct Pen {
    Colour colour;
    int width = 1;
    bool operator==(const Pen&) const = default;
};

// A rectangle filled with one colour; the first item of a drawing clears the paint box.
struct FilledRect {
    Rect area;
    Colour colour;
    bool operator==(const FilledRect&) const = default;
};

// The pen of the lines and polylines that follow, until the next one. A drawing sets it
// before its first line.
struct SetPen {
    Pen pen;
    bool operator==(const SetPen&) const = default;
};

struct Line {
    Point from;
    Point to;
    bool operator==(const Line&) const = default;
};

// Connected segments. An outline (an axis with its arrowhead) is one stroke; a curve is a
// run of the segments between its samples, which the desktop has always drawn one by one
// (its PDFs and SVG exports hold one line per segment, and keep doing so).
struct Polyline {
    std::vector<Point> points;
    bool segmentwise = false;
    bool operator==(const Polyline&) const = default;
};

enum class HorizontalAlign : std::uint8_t { Left, Centre, Right };
enum class VerticalAlign : std::uint8_t { Top, Middle, Baseline, Bottom };

// One line of text at an anchor point, in its own colour (the pen stays as it was). The painter measures it with its own font: the text's
// box is its advance wide and the font's height (ascent plus descent) high, and the alignment
// says which point of that box the anchor is (Baseline: the left, centre or right end of the
// baseline). With a background the box is filled first, so the text stays readable above
// the lines it covers.
struct Text {
    Point anchor;
    std::string text;  // UTF-8
    Colour colour;
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;
    bool hasBackground = false;
    Colour background;
    bool operator==(const Text&) const = default;
};

// A paragraph broken into lines at spaces to fit the area's width, each line centred, the
// block centred in the area.
struct WrappedText {
    Rect area;
    std::string text;  // UTF-8
    Colour colour;
    bool operator==(const WrappedText&) const = default;
};

using DrawingItem = std::variant<FilledRect, SetPen, Line, Polyline, Text, WrappedText>;

struct DrawingList {
    int width = 0;  // the paint box, in its own pixels
    int height = 0;
    Rect clip;      // nothing is shown outside it; a painter that draws onto a larger page clips
    int fontPixelSize = 0;  // of the paint box's sans-serif font
    std::vector<DrawingItem> items;
    // Why the window cannot be drawn, in German, when the drawing shows that instead of the
    // graph (it is also the text of its one WrappedText); empty otherwise.
    std::string problem;
    bool operator==(const DrawingList&) const = default;
};

// "#rrggbb"
std::string ColourHex(const Colour& colour);

}  // namespace fg
