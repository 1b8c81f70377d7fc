// The SVG writer of drawing lists, read back by Qt's XML reader and drawn by Qt's SVG
// renderer beside the picture that the QPainter replay makes of the same list.
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "drawing/graphdrawing.h"
#include "drawing/svgwriter.h"
#include "plot_support.h"

namespace fg::test {
namespace {

struct Element {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::string text;  // the character data directly inside it
};

// Every element of the document in document order; fails the test on malformed XML.
std::vector<Element> ReadSvg(const std::string& svg) {
    std::vector<Element> elements;
    std::vector<std::size_t> open;
    QXmlStreamReader reader(QByteArray::fromStdString(svg));
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            Element e;
            e.name = reader.name().toString().toStdString();
            for (const QXmlStreamAttribute& a : reader.attributes())
                e.attributes[a.name().toString().toStdString()] = a.value().toString().toStdString();
            open.push_back(elements.size());
            elements.push_back(std::move(e));
        } else if (reader.isEndElement()) {
            open.pop_back();
        } else if (reader.isCharacters() && !open.empty()) {
            elements[open.back()].text += reader.text().toString().toStdString();
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString() << " at line " << reader.lineNumber();
    return elements;
}

std::vector<Element> Named(const std::vector<Element>& elements, const std::string& name) {
    std::vector<Element> found;
    for (const Element& e : elements)
        if (e.name == name) found.push_back(e);
    return found;
}

class SvgWriter : public PlotTest {
protected:
    DrawingList graph(const char* f, const char* f1, const char* f2, const char* f3, const PlotSettings& plot, int w, int h) {
        fn = MakeFunction(f, f1, f2, f3);
        return GraphDrawing(w, h, engine, fn, AnalysisSettings{}, plot, ',');
    }
    FunctionState fn;
};

TEST_F(SvgWriter, WritesTheGraphAsElementsInItsColours) {
    const DrawingList d = graph("X*X", "2*X", "2", "0", ManualWindow(-10, 10, -10, 10), 200, 150);
    const std::vector<Element> svg = ReadSvg(DrawingSvg(d));
    ASSERT_FALSE(svg.empty());

    const Element& root = svg.front();
    EXPECT_EQ(root.name, "svg");
    EXPECT_EQ(root.attributes.at("width"), "200");
    EXPECT_EQ(root.attributes.at("height"), "150");
    EXPECT_EQ(root.attributes.at("viewBox"), "0 0 200 150");
    EXPECT_EQ(root.attributes.at("font-size"), "13px");
    EXPECT_EQ(Named(svg, "title").at(0).text, "Funktiograph");

    const std::vector<Element> clips = Named(svg, "clipPath");
    ASSERT_EQ(clips.size(), 1u);
    const std::vector<Element> rects = Named(svg, "rect");
    ASSERT_EQ(rects.size(), 1u + 1u + 4u);  // the clip's, the cleared box, the legend's bars
    EXPECT_EQ(rects[0].attributes, (std::map<std::string, std::string>{{"x", "0"}, {"y", "0"}, {"width", "200"}, {"height", "150"}}));
    EXPECT_EQ(rects[1].attributes.at("fill"), "#ffffff");
    EXPECT_EQ(rects[1].attributes.at("width"), "200");
    const std::vector<std::string> barColours = {"#000000", "#008000", "#0000ff", "#ff0000"};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(rects[2 + k].attributes.at("fill"), barColours[k]);
        EXPECT_EQ(rects[2 + k].attributes.at("y"), std::to_string(150 - 64 + 16 * static_cast<int>(k)));
    }

    // Lines lie on the centres of the picture's pixels: the x axis on row 75 from column 5.
    const std::vector<Element> polylines = Named(svg, "polyline");
    ASSERT_GE(polylines.size(), 6u);
    EXPECT_EQ(polylines[0].attributes.at("points"), "5.5,75.5 195.5,75.5 190.5,70.5 190.5,80.5 195.5,75.5");
    EXPECT_EQ(polylines[1].attributes.at("points"), "100.5,145.5 100.5,5.5 95.5,10.5 105.5,10.5 100.5,5.5");
    std::set<std::string> strokes;
    for (const Element& p : polylines) {
        strokes.insert(p.attributes.at("stroke"));
        EXPECT_EQ(p.attributes.at("fill"), "none");
        EXPECT_EQ(p.attributes.at("stroke-width"), "1");
    }
    EXPECT_EQ(strokes, (std::set<std::string>{"#c0c0c0", "#000000", "#008000", "#0000ff", "#ff0000"}));
    const std::vector<Element> ticks = Named(svg, "line");
    ASSERT_EQ(ticks.size(), 20u);
    for (const Element& t : ticks) EXPECT_EQ(t.attributes.at("stroke"), "#c0c0c0");

    // Labels at their top-left anchors on white boxes, the legend's names in black.
    const std::vector<Element> texts = Named(svg, "text");
    ASSERT_EQ(texts.size(), 24u);
    std::set<std::string> filters;
    for (const Element& f : Named(svg, "filter")) filters.insert("url(#" + f.attributes.at("id") + ")");
    for (const Element& t : texts) {
        EXPECT_EQ(t.attributes.at("text-anchor"), "start");
        EXPECT_EQ(t.attributes.at("dominant-baseline"), "text-before-edge");
        EXPECT_TRUE(filters.count(t.attributes.at("filter"))) << t.text;
        EXPECT_EQ(Named(svg, "feFlood").at(0).attributes.at("flood-color"), "#ffffff");
    }
    EXPECT_EQ(texts[0].text, "-10");
    EXPECT_EQ(texts[0].attributes.at("fill"), "#c0c0c0");
    EXPECT_EQ(texts[0].attributes.at("x"), "104");  // four pixels right of the y axis
    EXPECT_EQ(texts[0].attributes.at("y"), "150");
    const std::vector<std::string> legend = {"f(x)", "f'(x)", "f''(x)", "f'''(x)"};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(texts[20 + k].text, legend[k]);
        EXPECT_EQ(texts[20 + k].attributes.at("fill"), "#000000");
        EXPECT_EQ(texts[20 + k].attributes.at("x"), "13");
    }
}

TEST_F(SvgWriter, BreaksTheExplanationIntoCentredLinesThatGiveBackItsText) {
    const DrawingList d = graph("X*X", "2*X", "2", "0", ManualWindow(5, 5, -10, 10), 160, 200);
    const std::vector<Element> svg = ReadSvg(DrawingSvg(d));
    const std::vector<Element> texts = Named(svg, "text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].attributes.at("text-anchor"), "middle");
    const std::vector<Element> lines = Named(svg, "tspan");
    ASSERT_GE(lines.size(), 3u);  // 60 characters in 140 pixels
    std::string joined;
    for (const Element& line : lines) {
        EXPECT_EQ(line.attributes.at("x"), "80");
        if (!joined.empty()) joined += ' ';
        joined += line.text;
    }
    EXPECT_EQ(joined, d.problem);
    EXPECT_TRUE(Named(svg, "polyline").empty());
}

TEST(WrapEstimated, KeepsLinesWithinTheWidthAndLongWordsWhole) {
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        // 13-pixel font: 7,8 pixels a character, so 10 characters in 80 pixels.
        {"aaa bbb ccc ddd", 80, {"aaa bbb", "ccc ddd"}},
        {"aaa bbb ccc ddd", 120, {"aaa bbb ccc ddd"}},
        {"aaaaaaaaaaaaaaa b", 40, {"aaaaaaaaaaaaaaa", "b"}},
        {"  zwei   Leerzeichen ", 400, {"zwei Leerzeichen"}},
        {"gro\u00df\u00df\u00df\u00df\u00df\u00df\u00df\u00df x", 80, {"gro\u00df\u00df\u00df\u00df\u00df\u00df\u00df\u00df", "x"}},
        {"", 80, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(WrapEstimated(c.text, c.width, 13), c.lines) << c.text;
}

TEST(SvgWriterText, EscapesWhatXmlReserves) {
    DrawingList d;
    d.width = d.height = 50;
    d.clip = {0, 0, 50, 50};
    d.fontPixelSize = 13;
    const std::string tricky = "a<b & \"c\" 'd' > gro\u00df";
    d.items.push_back(Text{{1, 2}, tricky, BlackColour, HorizontalAlign::Right, VerticalAlign::Bottom, false, {}});
    const std::vector<Element> svg = ReadSvg(DrawingSvg(d, {"T<1>", "D&2"}));
    const std::vector<Element> texts = Named(svg, "text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, tricky);
    EXPECT_EQ(texts[0].attributes.at("text-anchor"), "end");
    EXPECT_EQ(texts[0].attributes.at("dominant-baseline"), "text-after-edge");
    EXPECT_EQ(texts[0].attributes.count("filter"), 0u);
    EXPECT_EQ(Named(svg, "title").at(0).text, "T<1>");
    EXPECT_EQ(Named(svg, "desc").at(0).text, "D&2");
    EXPECT_TRUE(Named(svg, "filter").empty());
}

TEST_F(SvgWriter, DrawnByQtsRendererPutsTheCurvesOnThePicturesPixels) {
    // Texts are measured by each renderer's font; the lines must fall on the same pixels.
    const PlotSettings plot = ManualWindow(-10, 10, -10, 10);
    const DrawingList d = graph("X*X", "2*X", "2", "0", plot, 200, 150);
    const QImage picture = draw(fn, plot, {200, 150});

    QImage drawn(200, 150, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    QSvgRenderer renderer(QByteArray::fromStdString(DrawingSvg(d)));
    ASSERT_TRUE(renderer.isValid());
    QPainter painter(&drawn);
    painter.setRenderHint(QPainter::Antialiasing, false);
    renderer.render(&painter);
    painter.end();

    // Qt's renderer smooths every edge: a pixel counts for the palette colour it is nearest
    // to. A line between two rows would leave both nearer to white.
    const std::vector<QColor> palette = {White, Silver, Black, Green, Blue, Red};
    auto nearest = [&](const QColor& c) {
        auto distance = [&](const QColor& p) {
            const int r = c.red() - p.red(), g = c.green() - p.green(), b = c.blue() - p.blue();
            return r * r + g * g + b * b;
        };
        QColor best = palette.front();
        for (const QColor& p : palette)
            if (distance(p) < distance(best)) best = p;
        return best;
    };
    // Column 60 (x = -4) away from every label: f''' = 0 on the x axis' row, f'' = 2. The
    // straight lines, whose pixels no smoothing can blur into a neighbour's.
    for (const QColor& colour : {Red, Blue}) {
        std::vector<int> pictureRows, drawnRows;
        for (int y = 0; y < 150; ++y) {
            if (PixelAt(picture, 60, y) == colour) pictureRows.push_back(y);
            if (nearest(PixelAt(drawn, 60, y)) == colour) drawnRows.push_back(y);
        }
        EXPECT_FALSE(pictureRows.empty()) << ColourName(colour);
        EXPECT_EQ(drawnRows, pictureRows) << ColourName(colour);
    }
    // The y axis on row 37, between two ticks and left of the labels beside it.
    std::vector<int> pictureColumns, drawnColumns;
    for (int x = 85; x < 104; ++x) {
        if (PixelAt(picture, x, 37) == Silver) pictureColumns.push_back(x);
        if (nearest(PixelAt(drawn, x, 37)) == Silver) drawnColumns.push_back(x);
    }
    EXPECT_EQ(pictureColumns, std::vector<int>{100});
    EXPECT_EQ(drawnColumns, pictureColumns);
}

}  // namespace
}  // namespace fg::test
