// Until the main window exists, the program says plainly what is there and what is not.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Funktiograph");
    QLabel label(QStringLiteral(
        "Funktiograph\n\nDas Hauptfenster ist noch nicht gebaut.\n"
        "Die Kurvendiskussion läuft bereits ohne Fenster mit funktiograph-cli."));
    label.setWindowTitle(QStringLiteral("Funktiograph"));
    label.setMargin(24);
    label.show();
    return app.exec();
}
