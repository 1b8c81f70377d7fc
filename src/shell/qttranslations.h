#pragma once
// Qt's own dialogs, context menus and standard buttons in German, like the rest of the program.
class QCoreApplication;
class QString;
class QTranslator;

namespace fg {

// Loads Qt's German catalogue from `folder` (by default the system's Qt translation folder)
// and installs it in `app`, which owns it. Nullptr, and nothing installed, when the folder has
// none: Qt then speaks its built-in English, which is no reason to stop the program.
QTranslator* InstallQtGerman(QCoreApplication& app);
QTranslator* InstallQtGerman(QCoreApplication& app, const QString& folder);

}  // namespace fg
