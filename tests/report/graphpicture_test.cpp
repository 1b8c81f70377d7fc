// The picture of the graph as a file.
#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fake_prompter.h"
#include "function_fixture.h"
#include "gui_app.h"
#include "temp_dir.h"
#include "formula/matherror.h"
#include "platform/fileerror.h"
#include "platform/fpfault.h"
#include "report/graphpicture.h"

namespace fg::test {
namespace {

class GraphPicture : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureGuiApp();
        ResetErrorReporting();
        ShowErrors = false;
        plot.AutoZoom = true;
    }
    void TearDown() override { ResetErrorReporting(); }

    QImage expected(QSize size) { return RenderGraphImage(size, fn, analysis, plot); }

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
    const FormatCase cases[] = {
        {"Graph.bmp", "BM", {385, 385}},
        {"graph", "BM", {385, 385}},  // any other name stays a bitmap
        {"wide.png", "\x89PNG", {500, 300}},
        {"LOUD.PNG", "\x89PNG", {385, 385}},
    };
    for (const auto& c : cases) {
        const auto file = dir / c.name;
        SaveGraphPicture(file, c.size, fn, analysis, plot);
        const std::string bytes = ReadBytes(file);
        ASSERT_EQ(bytes.compare(0, std::string(c.magic).size(), c.magic), 0) << c.name;

        QImage loaded;
        ASSERT_TRUE(loaded.load(QString::fromStdString(file.string()))) << c.name;
        EXPECT_EQ(loaded.size(), c.size) << c.name;
        EXPECT_EQ(loaded.convertToFormat(QImage::Format_RGB32),
                  expected(c.size).convertToFormat(QImage::Format_RGB32))
            << c.name;
    }
}

TEST_F(GraphPicture, ReplacesAnExistingFile) {
    const auto file = dir / "g.bmp";
    WriteBytes(file, std::string(2000000, 'x'));
    SaveGraphPicture(file, {100, 80}, fn, analysis, plot);
    QImage loaded;
    ASSERT_TRUE(loaded.load(QString::fromStdString(file.string())));
    EXPECT_EQ(loaded.size(), QSize(100, 80));
    EXPECT_LT(std::filesystem::file_size(file), 2000000u);
}

TEST_F(GraphPicture, ErrorNamesTheFile) {
    const auto file = dir / "kein-ordner" / "g.bmp";
    try {
        SaveGraphPicture(file, {385, 385}, fn, analysis, plot);
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(e.file(), file);
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
}

TEST_F(GraphPicture, FaultWhileDrawingWritesNothing) {
    fn = MakeFunction("1E307*X", "1E307", "0", "0");
    const auto file = dir / "g.bmp";
    EXPECT_THROW(SaveGraphPicture(file, {385, 385}, fn, analysis, plot), FloatingPointFault);
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace fg::test
