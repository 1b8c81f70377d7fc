#include "plot/drawingpainter.h"

#include <QFont>
#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QString>

#include <vector>


namespace fg {

namespace {

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.width, r.height); }

class Replay {
public:
    Replay(QPainter& painter, const DrawingList& drawing, bool centredLines)
        : p_(painter), width_(drawing.width), height_(drawing.height), centred_(centredLines) {}

    void operator()(const FilledRect& r) { p_.fillRect(ToQRect(r.area), ToQColor(r.colour)); }

    void operator()(const SetPen& s) { p_.setPen(QPen(ToQColor(s.pen.colour), s.pen.width)); }

    void operator()(const Line& l) {
        if (!hidden(l.from, l.to)) p_.drawLine(l.from.x, l.from.y, l.to.x, l.to.y);
    }

    void operator()(const Polyline& l) {
        if (l.segmentwise) {
            for (std::size_t i = 1; i < l.points.size(); ++i) (*this)(Line{l.points[i - 1], l.points[i]});
            return;
        }
        // An outline that begins along the hidden edge (an axis on the row under the box)
        // begins where it leaves it.
        std::size_t first = 0;
        while (first + 1 < l.points.size() && hidden(l.points[first], l.points[first + 1])) ++first;
        std::vector<QPoint> points;
        for (std::size_t i = first; i < l.points.size(); ++i) points.emplace_back(l.points[i].x, l.points[i].y);
        p_.drawPolyline(points.data(), static_cast<int>(points.size()));
    }

    void operator()(const Text& t) {
        const QString text = FromUtf8(t.text);
        const QFontMetrics metrics(p_.font());
        const int advance = metrics.horizontalAdvance(text);
        int left = t.anchor.x;
        if (t.horizontal == HorizontalAlign::Centre) left -= advance / 2;
        if (t.horizontal == HorizontalAlign::Right) left -= advance;
        int top = t.anchor.y;
        if (t.vertical == VerticalAlign::Middle) top -= metrics.height() / 2;
        if (t.vertical == VerticalAlign::Baseline) top -= metrics.ascent();
        if (t.vertical == VerticalAlign::Bottom) top -= metrics.height();
        if (t.hasBackground) p_.fillRect(QRect(left, top, advance, metrics.height()), ToQColor(t.background));
        const QPen pen = p_.pen();
        p_.setPen(ToQColor(t.colour));
        p_.drawText(left, top + metrics.ascent(), text);
        p_.setPen(pen);
    }

    void operator()(const WrappedText& t) {
        p_.save();
        p_.setPen(ToQColor(t.colour));
        p_.drawText(ToQRect(t.area), Qt::AlignCenter | Qt::TextWordWrap, FromUtf8(t.text));
        p_.restore();
    }

private:
    // Wholly on the row under the paint box or on the column right of it.
    bool hidden(Point a, Point b) const {
        return centred_ && ((a.y == height_ && b.y == height_) || (a.x == width_ && b.x == width_));
    }

    QPainter& p_;
    int width_;
    int height_;
    bool centred_;
};

// Draws the items in the painter's current state and coordinates: each text is measured with
// the painter's font, each line in the pen the drawing set last.
void PaintDrawingItems(QPainter& painter, const DrawingList& drawing, bool centredLines) {
    Replay replay(painter, drawing, centredLines);
    for (const auto& item : drawing.items) std::visit(replay, item);
}

}  // namespace

bool CentresLines(const QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    return !(engine && engine->type() == QPaintEngine::Raster && !painter.testRenderHint(QPainter::Antialiasing));
}

void PaintDrawing(QPainter& painter, const DrawingList& drawing, const QFont& font, bool clip) {
    // The caller's painter comes back as it was, also when a fault ends the drawing.
    struct StateGuard {
        QPainter& p;
        explicit StateGuard(QPainter& painter) : p(painter) { p.save(); }
        ~StateGuard() { p.restore(); }
    } guard(painter);
    const bool centred = CentresLines(painter);
    // Curves leave the window (far points are held 320000 pixels away, points below it lie
    // on the row under it); an image's own edges cut them, a page around the graph does not.
    // Without antialiasing a raster painter fills the pixel below and right of a line's
    // coordinates, every other device centres the line on them: there the rows 0 .. height-1
    // of the picture lie half a pixel higher and further left.
    if (clip) {
        const QRectF area(ToQRect(drawing.clip));
        painter.setClipRect(centred ? area.translated(-0.5, -0.5) : area, Qt::IntersectClip);
    }
    painter.setFont(font);
    // The texts bring their own background; the white brush is the state the vector files
    // have always recorded for the graph's shapes.
    painter.setBrush(Qt::white);
    PaintDrawingItems(painter, drawing, centred);
}

}  // namespace fg
