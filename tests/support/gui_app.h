#pragma once
// Drawing text needs a QGuiApplication. Tests that paint call EnsureGuiApp() first; it makes
// one (offscreen unless the environment names a platform) or uses the application that exists.
#include <QGuiApplication>

namespace fg::test {

inline void EnsureGuiApp() {
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fg-tests";
    static char* argv[] = {name, nullptr};
    // Lives until the process ends: destroying it between tests would invalidate fonts.
    static auto* app = new QGuiApplication(argc, argv);
    (void)app;
}

}  // namespace fg::test
