#include "shell/qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QTranslator>

namespace fg {

QTranslator* InstallQtGerman(QCoreApplication& app) {
    return InstallQtGerman(app, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

QTranslator* InstallQtGerman(QCoreApplication& app, const QString& folder) {
    // The program speaks German whatever the user's locale says, so the catalogue is chosen
    // for German, not for QLocale::system().
    auto* translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                          folder)) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

}  // namespace fg
