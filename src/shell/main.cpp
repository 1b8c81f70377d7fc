// Funktiograph: the windows wired to the engine. Start-up runs in the order the program has
// always had: the windows are made hidden, the settings are loaded, the main window shows,
// and the formula dialog asks for the first formula.
#include <QApplication>

#include "settings/settingsfile.h"
#include "shell/commandrunner.h"
#include "shell/decimalseparator.h"
#include "shell/mainwindow.h"
#include "shell/qttranslations.h"
#include "shell/qtprompter.h"
#include "shell/session.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Funktiograph"));
    // Docks and window switchers find the installed menu entry, and its icon, by this name
    // (packaging/de.funktiograph.Funktiograph.desktop).
    QApplication::setDesktopFileName(QStringLiteral("de.funktiograph.Funktiograph"));
    fg::InstallQtGerman(app);

    fg::QtPrompter prompter;
    fg::Session session(prompter, fg::DefaultSettingsPath(), fg::ShellDecimalSeparator());
    fg::CommandRunner runner(prompter);
    fg::MainWindow window(session, runner, prompter);
    prompter.setParent(&window);
    window.startUp();
    return app.exec();
}
