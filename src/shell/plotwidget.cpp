#include "shell/plotwidget.h"

#include <QPainter>
#include <QResizeEvent>

namespace fg {

PlotWidget::PlotWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PaintBox1"));
    setAccessibleName(QStringLiteral("Graph"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PlotWidget::setImage(QImage image) {
    image_ = std::move(image);
    update();
}

void PlotWidget::clear() {
    image_ = QImage();
    update();
}

void PlotWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    // The picture was made for this size and this screen's pixel ratio: copied 1:1, never scaled.
    if (!image_.isNull()) painter.drawImage(QPoint(0, 0), image_);
}

void PlotWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    emit resized(event->size());
}

}  // namespace fg
