// The main window's icon, as task bars get it: from the icon theme where the package installed
// it, else the drawing built into the program.
#include "shell/programicon.h"

#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <filesystem>
#include <memory>

#include "fake_prompter.h"
#include "shell/commandrunner.h"
#include "shell/mainwindow.h"
#include "shell/session.h"
#include "temp_dir.h"
#include "widget_app.h"

namespace fg {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Opaque pixels in the icon's picture at `size`: an icon that draws nothing has none.
int OpaquePixels(const QIcon& icon, int size) {
    const QImage image = icon.pixmap(size, size).toImage();
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) opaque += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return opaque;
}

// An icon theme folder as a system has it: hicolor with the program's icon where the package
// puts it, or without it.
void MakeTheme(const fs::path& root, bool withProgramIcon) {
    const fs::path hicolor = root / "hicolor";
    fs::create_directories(hicolor / "scalable/apps");
    test::WriteBytes(hicolor / "index.theme",
                     "[Icon Theme]\nName=Hicolor\nDirectories=scalable/apps\n\n"
                     "[scalable/apps]\nSize=48\nMinSize=1\nMaxSize=512\nType=Scalable\n");
    if (withProgramIcon)
        fs::copy_file(fs::path(FG_SOURCE_DIR) / "packaging" / (std::string(ProgramId) + ".svg"),
                      hicolor / "scalable/apps" / (std::string(ProgramId) + ".svg"));
}

TEST(ProgramIcon, MainWindowTakesTheThemesIconElseItsOwnDrawing) {
    test::EnsureWidgetApp();
    const QStringList savedPaths = QIcon::themeSearchPaths();
    const QString savedTheme = QIcon::themeName();

    struct Case {
        const char* what;
        bool installed;
    };
    for (const Case& c : {Case{"installed in the theme", true}, Case{"not installed", false}}) {
        SCOPED_TRACE(c.what);
        TempDir icons;
        MakeTheme(icons.path(), c.installed);
        QIcon::setThemeSearchPaths({QString::fromStdString(icons.path().string())});

        TempDir config;
        test::FakePrompter prompter;
        Session session(prompter, config / "fgraph.ini", ',');
        CommandRunner runner(prompter);
        MainWindow window(session, runner, prompter);
        const QIcon icon = window.windowIcon();

        ASSERT_FALSE(icon.isNull());
        // The theme's icon keeps its name, which the desktop matches with the menu entry's.
        EXPECT_EQ(icon.name(), c.installed ? QString::fromLatin1(ProgramId) : QString());
        // Either way it draws the program's picture at the sizes task bars ask for.
        for (const int size : {16, 48, 256}) {
            EXPECT_GT(OpaquePixels(icon, size), size * size / 4) << size;
        }
    }
    QIcon::setThemeSearchPaths(savedPaths);
    QIcon::setThemeName(savedTheme);
}

}  // namespace
}  // namespace fg
