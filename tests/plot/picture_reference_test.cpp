// The pictures against references kept in tests/plot/references: the picture of "Zeichnen",
// the drawing onto another document's painter (a page with an offset, a dense screen's
// scaled painter) and the SVG drawing, for a table of formulas, windows and sizes.
//
// The references were made by this test itself before the graph became a drawing list that
// painters replay, from the build of that code: running
//   FG_WRITE_PLOT_REFERENCES=tests/plot/references build/tests/tests_plot --gtest_filter='*Reference*'
// writes every case's picture there instead of comparing it. So the replay is held to the
// pixels (and the SVG's bytes) the direct QPainter code made. The labels are drawn in the
// DejaVu Sans that Debian 12's fonts-dejavu-core installs, as scripts/install-deps does.
#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgGenerator>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <utility>

#include "case_name.h"
#include "entered_formula.h"
#include "plot_support.h"

namespace fg::test {
namespace {


AnalysisSettings Interval(double from, double to, double step) {
    AnalysisSettings s;
    s.XFrom = from;
    s.XTo = to;
    s.StepWidth = step;
    return s;
}

// How the picture is made.
enum class Target {
    Image,       // RenderGraphImage: the command "Zeichnen", funktiograph-cli's BMP and PNG
    Page,        // PaintGraph onto a larger page at an offset: clipped to the paint box
    DenseImage,  // RenderGraph into an image of device pixel ratio 2
    Svg,         // an SVG document as the picture saved as ".svg" sets it up
};

struct ReferenceCase {
    const char* name;  // also the reference's file name
    const char* formula;
    PlotSettings plot;
    AnalysisSettings analysis;
    QSize size;
    Target target;
};

const AnalysisSettings Defaults{};

const ReferenceCase kCases[] = {
    {"square_manual", "x^2", ManualWindow(-10, 10, -10, 10), Defaults, {385, 385}, Target::Image},
    {"square_auto", "X^2", AutomaticWindow(false, false), Defaults, {200, 150}, Target::Image},
    {"sine_manual", "SIN(X)", ManualWindow(-7, 7, -2, 2), Defaults, {320, 200}, Target::Image},
    {"sine_auto_ratio", "SIN(X)", AutomaticWindow(false, true), Interval(-10, 10, 0.5), {160, 160}, Target::Image},
    {"log_manual", "LN(X)", ManualWindow(-2, 10, -5, 3), Defaults, {240, 180}, Target::Image},
    {"log_auto_centre", "LN(X)", AutomaticWindow(true, false), Interval(0.5, 20, 0.5), {180, 240}, Target::Image},
    {"reciprocal_manual", "1/X", ManualWindow(-5, 5, -5, 5), Defaults, {200, 200}, Target::Image},
    {"reciprocal_auto", "1/X", AutomaticWindow(false, false), Defaults, {150, 100}, Target::Image},
    {"tangent_manual", "TAN(X)", ManualWindow(-5, 5, -10, 10), Defaults, {300, 220}, Target::Image},
    {"bell_manual", "EXP(-X*X)", ManualWindow(-3, 3, -2, 2), Defaults, {260, 160}, Target::Image},
    {"bell_auto_centre_ratio", "EXP(-X*X)", AutomaticWindow(true, true), Interval(-4, 6, 0.25), {170, 130}, Target::Image},
    {"far_window", "X^2", ManualWindow(50, 60, -1000, -900), Defaults, {120, 90}, Target::Image},
    {"tiny", "SIN(X)", ManualWindow(-10, 10, -10, 10), Defaults, {37, 23}, Target::Image},
    {"one_pixel", "X^2", ManualWindow(-10, 10, -10, 10), Defaults, {1, 1}, Target::Image},
    {"empty_x_extent", "X^2", ManualWindow(5, 5, -10, 10), Defaults, {385, 385}, Target::Image},
    {"reversed_y_extent", "X^2", ManualWindow(-10, 10, 4, -4), Defaults, {150, 120}, Target::Image},
    {"page_cubic", "X*X*X-3*X", ManualWindow(-3, 3, -4, 4), Defaults, {200, 170}, Target::Page},
    {"page_below_window", "X^2", ManualWindow(-10, 10, 50, 60), Defaults, {160, 120}, Target::Page},
    {"page_empty_extent", "X^2", ManualWindow(3, 3, -1, 1), Defaults, {200, 120}, Target::Page},
    {"dense_tangent", "TAN(X)", ManualWindow(-5, 5, -10, 10), Defaults, {150, 110}, Target::DenseImage},
    {"dense_reciprocal", "1/X", AutomaticWindow(false, false), Defaults, {120, 120}, Target::DenseImage},
    {"svg_square", "x^2", ManualWindow(-10, 10, -10, 10), Defaults, {120, 100}, Target::Svg},
    {"svg_axis_on_edge", "SIN(X)", ManualWindow(-10, 0, 0, 2), Defaults, {110, 90}, Target::Svg},
    {"svg_reciprocal", "1/X", ManualWindow(-5, 5, -5, 5), Defaults, {100, 100}, Target::Svg},
    {"svg_empty_extent", "X^2", ManualWindow(5, 5, -10, 10), Defaults, {200, 100}, Target::Svg},
};

void PrintTo(const ReferenceCase& c, std::ostream* os) { *os << c.name; }

class PictureReference : public PlotTest, public ::testing::WithParamInterface<ReferenceCase> {
protected:
    const QColor Page{255, 255, 0};

    QByteArray picture(const ReferenceCase& c) {
        FunctionState fn = Entered(c.formula);
        QImage image;
        switch (c.target) {
        case Target::Image:
            image = RenderGraphImage(c.size, engine, fn, c.analysis, c.plot);
            break;
        case Target::Page: {
            image = QImage(c.size + QSize(30, 20), QImage::Format_RGB32);
            image.fill(Page);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setRenderHint(QPainter::TextAntialiasing, false);
            painter.translate(17, 9);
            PaintGraph(painter, c.size, engine, fn, c.analysis, c.plot);
            break;
        }
        case Target::DenseImage:
            image = QImage(c.size * 2, QImage::Format_RGB32);
            image.setDevicePixelRatio(2.0);
            RenderGraph(image, engine, fn, c.analysis, c.plot);
            image.setDevicePixelRatio(1.0);
            break;
        case Target::Svg: {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QSvgGenerator svg;
            svg.setOutputDevice(&buffer);
            svg.setSize(c.size);
            svg.setViewBox(QRect(QPoint(0, 0), c.size));
            svg.setResolution(96);
            QPainter painter(&svg);
            PaintGraph(painter, c.size, engine, fn, c.analysis, c.plot);
            painter.end();
            return bytes;
        }
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    static QString referencePath(const char* folder, const ReferenceCase& c) {
        return QString::fromUtf8(folder) + "/" + c.name + (c.target == Target::Svg ? ".svg" : ".png");
    }
};

TEST_P(PictureReference, EqualsThePictureOfTheDirectDrawing) {
    const ReferenceCase& c = GetParam();
    const QByteArray made = picture(c);
    ASSERT_FALSE(made.isEmpty());

    if (const char* folder = std::getenv("FG_WRITE_PLOT_REFERENCES")) {
        QFile out(referencePath(folder, c));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly)) << out.fileName().toStdString();
        ASSERT_EQ(out.write(made), made.size());
        GTEST_SKIP() << "written " << out.fileName().toStdString();
    }

    QFile in(referencePath(FG_SOURCE_DIR "/tests/plot/references", c));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << in.fileName().toStdString();
    const QByteArray reference = in.readAll();
    if (c.target == Target::Svg) {
        EXPECT_EQ(made.toStdString(), reference.toStdString());
        return;
    }
    // PNG bytes could change with the encoder; the pixels are what must not.
    const QImage expected = QImage::fromData(reference, "PNG").convertToFormat(QImage::Format_RGB32);
    const QImage actual = QImage::fromData(made, "PNG").convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(actual.size(), expected.size());
    int differing = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if (actual.pixel(x, y) != expected.pixel(x, y) && differing++ == 0) first = {x, y};
    EXPECT_EQ(differing, 0) << "first at " << first.x() << "," << first.y() << ": "
                            << ColourName(PixelAt(actual, first.x(), first.y())) << " instead of "
                            << ColourName(PixelAt(expected, first.x(), first.y()));
}

INSTANTIATE_TEST_SUITE_P(Table, PictureReference, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ReferenceCase>& info) {
                             return CaseName(info.param.name, info.index);
                         });

}  // namespace
}  // namespace fg::test
