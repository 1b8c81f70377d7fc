#pragma once
// The paint box: shows the last rendered picture of the graph and never evaluates anything,
// so no message box can open inside a paint event.
#include <QImage>
#include <QWidget>

namespace fg {

class PlotWidget : public QWidget {
    Q_OBJECT
public:
    explicit PlotWidget(QWidget* parent = nullptr);

    void setImage(QImage image);
    void clear();
    const QImage& image() const { return image_; }

signals:
    // The paint box got a new size; the owner renders the graph for it.
    void resized(QSize size);
    // The mouse moved over the paint box (device-independent pixels from the top left), or
    // left it.
    void pointerMoved(QPointF position);
    void pointerLeft();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QImage image_;
};

}  // namespace fg
