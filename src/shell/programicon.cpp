#include "shell/programicon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace fg {

QIcon ProgramIcon() {
    const QString name = QString::fromLatin1(ProgramId);
    // Where the platform names no icon theme (a bare X server, the offscreen platform), Qt
    // would look in none; hicolor is the one every theme builds on and where the package
    // installs the icon. No other theme icon is used, so nothing else changes by this.
    if (QIcon::themeName().isEmpty()) {
        const QString base = QIcon::fallbackThemeName();
        QIcon::setThemeName(base.isEmpty() ? QStringLiteral("hicolor") : base);
    }
    if (QIcon::hasThemeIcon(name)) return QIcon::fromTheme(name);
    // Drawn into pixmaps here rather than handed to QIcon as an SVG file, which would need
    // Qt's SVG icon plugin at run time; the sizes are those the package installs.
    QIcon icon;
    QSvgRenderer drawing(QStringLiteral(":/icons/") + name + QStringLiteral(".svg"));
    if (!drawing.isValid()) return icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        drawing.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace fg
