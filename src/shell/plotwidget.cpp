#include "shell/plotwidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

namespace fg {

PlotWidget::PlotWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PaintBox1"));
    setAccessibleName(QStringLiteral("Graph"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void PlotWidget::mouseMoveEvent(QMouseEvent* event) {
    emit pointerMoved(event->position());
    QWidget::mouseMoveEvent(event);
}

void PlotWidget::leaveEvent(QEvent* event) {
    emit pointerLeft();
    QWidget::leaveEvent(event);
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
    // Moved to a screen of another pixel ratio: the owner draws it anew, later, outside this event.
    if (!image_.isNull() && image_.devicePixelRatio() != devicePixelRatioF()) emit resized(size());
}

void PlotWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    emit resized(event->size());
}

}  // namespace fg
