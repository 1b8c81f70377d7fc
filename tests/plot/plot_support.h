#pragma once
// Helpers of the plot tests: a drawing at a given size, and questions about its pixels.
#include <QColor>
#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

#include <string>

#include "fake_prompter.h"
#include "function_fixture.h"
#include "gui_app.h"
#include "plot_windows.h"
#include "formula/enginecontext.h"
#include "drawing/axeslayout.h"
#include "plot/plotwindow.h"
#include "plot/graph.h"

namespace fg::test {

inline const QColor White(255, 255, 255);
inline const QColor Silver(192, 192, 192);
inline const QColor Black(0, 0, 0);
inline const QColor Green(0, 128, 0);
inline const QColor Blue(0, 0, 255);
inline const QColor Red(255, 0, 0);

inline QColor PixelAt(const QImage& image, int x, int y) { return QColor(image.pixel(x, y)); }

inline std::string ColourName(const QColor& c) {
    return "rgb(" + std::to_string(c.red()) + "," + std::to_string(c.green()) + "," +
           std::to_string(c.blue()) + ")";
}

// How many pixels of `area` (clipped to the image) have the colour.
inline int CountColour(const QImage& image, QRect area, const QColor& colour) {
    area = area.intersected(image.rect());
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (PixelAt(image, x, y) == colour) ++n;
    return n;
}

// A context of the test's own with a recording prompter; drawings run quietly unless a test
// switches engine.ShowErrors on again.
class PlotTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureGuiApp();
        engine.setPrompter(&prompter);
        engine.ShowErrors = false;
    }

    QImage draw(FunctionState& fn, const PlotSettings& plot, QSize size = {385, 385},
                const AnalysisSettings& analysis = {}) {
        return RenderGraphImage(size, engine, fn, analysis, plot);
    }

    FakePrompter prompter;
    EngineContext engine;
};

}  // namespace fg::test
