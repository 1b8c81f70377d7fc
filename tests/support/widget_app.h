#pragma once
// Widget tests need a QApplication (a QGuiApplication is not enough). EnsureWidgetApp() makes
// one, offscreen unless the environment names a platform, and pins a German locale so that
// the windows write numbers with a comma, as on the users' machines.
#include <QApplication>
#include <QLocale>

namespace fg::test {

inline void EnsureWidgetApp() {
    if (!QCoreApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fg-shell-tests";
        static char* argv[] = {name, nullptr};
        // Lives until the process ends: destroying it between tests would invalidate fonts.
        static auto* app = new QApplication(argc, argv);
        (void)app;
    }
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

}  // namespace fg::test
