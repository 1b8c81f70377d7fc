// The picture of the graph as a file.
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "fake_prompter.h"
#include "function_fixture.h"
#include "gui_app.h"
#include "temp_dir.h"
#include "formula/enginecontext.h"
#include "platform/fileerror.h"
#include "platform/fpfault.h"
#include "report/graphpicture.h"

namespace fg::test {
namespace {

// Fixture shared by the picture tests: errors are not shown in boxes and the window is chosen
// automatically, so each save draws x^3 - 12x into a fresh temporary folder that `dir` owns.
class GraphPicture : public ::testing::Test {
protected:
    EngineContext engine;
    void SetUp() override {
        EnsureGuiApp();
        engine.ShowErrors = false;
        plot.AutoZoom = true;
    }

    // Reference image: the same function, settings and size drawn in memory, to compare each saved
    // file against.
    QImage expected(QSize size) { return RenderGraphImage(size, engine, fn, analysis, plot); }

    // f = x^3 - 12x with its hand-written first, second and third derivatives, in the order
    // MakeFunction takes them.
    FunctionState fn = MakeFunction("X*X*X-12*X", "3*X*X-12", "6*X", "6");
    AnalysisSettings analysis;
    PlotSettings plot;
    TempDir dir;
};

struct FormatCase {
    const char* name;
    const char* magic;
    QSize size;
};

TEST_F(GraphPicture, HoldsTheDrawingPixelForPixel) {
    // The file name alone picks the format: a ".png" ending, in any letter case, gives PNG, and
    // every other name, including one with no extension, gives a bitmap.
    const FormatCase cases[] = {
        {"Graph.bmp", "BM", {385, 385}},
        {"graph", "BM", {385, 385}},  // any other name stays a bitmap
        {"wide.png", "\x89PNG", {500, 300}},
        {"LOUD.PNG", "\x89PNG", {385, 385}},
    };
    for (const auto& c : cases) {
        const auto file = dir / c.name;
        SaveGraphPicture(file, c.size, engine, fn, analysis, plot);
        const std::string bytes = ReadBytes(file);
        // Compares only the first bytes of the file with the format's signature, e.g. the two
        // bytes "BM" for a bitmap.
        ASSERT_EQ(bytes.compare(0, std::string(c.magic).size(), c.magic), 0) << c.name;

        QImage loaded;
        ASSERT_TRUE(loaded.load(QString::fromStdString(file.string()))) << c.name;
        EXPECT_EQ(loaded.size(), c.size) << c.name;
        // Both sides go to RGB32 so that the stored pixel format of the file cannot make equal
        // drawings differ.
        EXPECT_EQ(loaded.convertToFormat(QImage::Format_RGB32),
                  expected(c.size).convertToFormat(QImage::Format_RGB32))
            << c.name;
    }
}

TEST_F(GraphPicture, ReplacesAnExistingFile) {
    const auto file = dir / "g.bmp";
    // The old file of 2,000,000 bytes is far larger than a 100 by 80 bitmap, so the size check
    // below fails if the new picture is only written over the front of it.
    WriteBytes(file, std::string(2000000, 'x'));
    SaveGraphPicture(file, {100, 80}, engine, fn, analysis, plot);
    QImage loaded;
    ASSERT_TRUE(loaded.load(QString::fromStdString(file.string())));
    EXPECT_EQ(loaded.size(), QSize(100, 80));
    EXPECT_LT(std::filesystem::file_size(file), 2000000u);
}

TEST_F(GraphPicture, ErrorNamesTheFile) {
    // The folder "kein-ordner" is never created, so the save cannot open its file; the FileError
    // must hold that path both as file() and in its message.
    const auto file = dir / "kein-ordner" / "g.bmp";
    try {
        SaveGraphPicture(file, {385, 385}, engine, fn, analysis, plot);
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(e.file(), file);
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
}

TEST_F(GraphPicture, FaultWhileDrawingWritesNothing) {
    // 1E307*X leaves the double range once X passes about 18, so drawing throws
    // FloatingPointFault; the test requires that no file exists afterwards.
    fn = MakeFunction("1E307*X", "1E307", "0", "0");
    const auto file = dir / "g.bmp";
    EXPECT_THROW(SaveGraphPicture(file, {385, 385}, engine, fn, analysis, plot), FloatingPointFault);
    EXPECT_FALSE(std::filesystem::exists(file));
}

// A curve pixel of one of the four colours, also where a smoothed drawing blends it with the
// white background: told apart by the hue that stands out, black by a dark grey.
bool IsCurveColour(QRgb pixel, int k) {
    // k selects the curve: 0 is black, accepted as a grey (channels within 30 of each other)
    // darker than 150, so white with a spread of 0 but a maximum of 255 is rejected; 1 needs green
    // 40 above the other two, 2 blue and every other k red 60 above.
    const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
    switch (k) {
    case 0: return std::max({r, g, b}) - std::min({r, g, b}) < 30 && std::max({r, g, b}) < 150;
    case 1: return g - std::max(r, b) > 40;
    case 2: return b - std::max(r, g) > 60;
    default: return r - std::max(g, b) > 60;
    }
}

// Whether a pixel of curve k lies within one pixel of (x, y).
bool CurveNear(const QImage& image, int x, int y, int k) {
    // Searches the 3 by 3 block around (x, y), skipping positions outside the image, so a curve
    // shifted by one pixel in either direction still counts.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int px = x + dx, py = y + dy;
            if (px >= 0 && py >= 0 && px < image.width() && py < image.height() &&
                IsCurveColour(image.pixel(px, py), k))
                return true;
        }
    return false;
}

TEST_F(GraphPicture, SvgShowsTheCurvesOfTheBitmap) {
    const QSize size(385, 385);
    const auto file = dir / "graph.svg";
    SaveGraphPicture(file, size, engine, fn, analysis, plot);
    const std::string bytes = ReadBytes(file);
    ASSERT_NE(bytes.find("<svg"), std::string::npos);

    // The SVG is rendered onto a white image of the bitmap's size, so both pictures are compared
    // on the same pixel grid.
    QSvgRenderer renderer(QString::fromStdString(file.string()));
    ASSERT_TRUE(renderer.isValid());
    QImage drawn(size, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    {
        QPainter painter(&drawn);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    const QImage bitmap = expected(size).convertToFormat(QImage::Format_RGB32);
    // Above the legend, whose text may be set in another face by the renderer.
    const int bottom = size.height() - 70;
    for (int k = 0; k < 4; ++k) {
        int bitmapPixels = 0, missing = 0, strays = 0;
        // missing counts bitmap curve pixels with no SVG pixel of that colour nearby, strays the
        // reverse, so the check holds both ways with one pixel of slack.
        for (int y = 0; y < bottom; ++y)
            for (int x = 0; x < size.width(); ++x) {
                if (IsCurveColour(bitmap.pixel(x, y), k)) {
                    ++bitmapPixels;
                    if (!CurveNear(drawn, x, y, k)) ++missing;
                }
                if (IsCurveColour(drawn.pixel(x, y), k) && !CurveNear(bitmap, x, y, k)) ++strays;
            }
        // More than 50 pixels per colour makes sure each of the four curves was actually drawn in
        // the bitmap, so zero missing pixels cannot pass on an empty picture.
        EXPECT_GT(bitmapPixels, 50) << "curve " << k;
        EXPECT_EQ(missing, 0) << "curve " << k;
        EXPECT_EQ(strays, 0) << "curve " << k;
    }
}

TEST_F(GraphPicture, EmptySvgIsTheWhitePaintBox) {
    // With no function (nullptr) the SVG must still be valid: a view box of exactly the requested
    // 200 by 100 and no polyline in it.
    const QByteArray svg = GraphSvg(QSize(200, 100), engine, nullptr, analysis, plot);
    QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid());
    EXPECT_EQ(renderer.viewBoxF(), QRectF(0, 0, 200, 100));
    EXPECT_EQ(svg.indexOf("<polyline"), -1);
}

}  // namespace
}  // namespace fg::test
