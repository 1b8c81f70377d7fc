/*
 * Tests that InstallQtGerman loads Qt's German catalogue into the running application and returns
 * the installed translator, or null when the given folder lacks it. Each test keeps the result in
 * an Uninstall, so the translator is removed and deleted when the test ends and later tests in the
 * same process see untranslated Qt.
 */
#include "shell/qttranslations.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

#include "temp_dir.h"
#include "widget_app.h"

namespace fg {
namespace {

// Removes the catalogue again, so that the other tests see Qt as they always do.
struct Uninstall {
    QTranslator* translator;
    ~Uninstall() {
        // A null translator means nothing was installed, so there is nothing to remove.
        if (!translator) return;
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
};

TEST(QtGerman, StandardButtonsAndFileDialogSpeakGerman) {
    test::EnsureWidgetApp();
    // Const aggregate initialisation; the destructor still runs when the ASSERT below returns
    // early.
    const Uninstall installed{InstallQtGerman(*QCoreApplication::instance())};
    ASSERT_NE(installed.translator, nullptr) << "no qtbase_de.qm in "
                                             << QLibraryInfo::path(QLibraryInfo::TranslationsPath).toStdString();
    struct Case {
        const char* context;
        const char* english;
        const char* german;
    } cases[] = {
        {"QPlatformTheme", "Cancel", "Abbrechen"},
        {"QPlatformTheme", "Save", "Speichern"},
        {"QFileDialog", "File &name:", "Datei&name:"},
        {"QLineEdit", "&Copy", "&Kopieren"},
        {"QLineEdit", "&Paste", "Einf&ügen"},
    };
    // The cases cover the platform theme's buttons, the file dialog's labels and the line edit's
    // context menu, each looked up under its own context.
    for (const auto& c : cases)
        EXPECT_EQ(QCoreApplication::translate(c.context, c.english), QString::fromUtf8(c.german)) << c.english;
}

TEST(QtGerman, AFolderWithoutTheCatalogueChangesNothing) {
    test::EnsureWidgetApp();
    test::TempDir empty;
    const Uninstall installed{InstallQtGerman(*QCoreApplication::instance(), QString::fromStdString(empty.path().string()))};
    // An empty temporary folder holds no qtbase_de.qm, so null comes back and translate returns
    // the source text unchanged.
    EXPECT_EQ(installed.translator, nullptr);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

}  // namespace
}  // namespace fg
