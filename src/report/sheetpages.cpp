/*
 * Lays a printed sheet out from the top of each page down, keeping one running y_ that every piece
 * reads, paints at and then moves past. Each piece first calls ensure with its height, and ensure
 * calls newPage when the piece would cross bottom_. newPage draws the closing page's footer before
 * the device turns the page. With a null painter every drawing step is skipped, but y_ and page_
 * move just as they do when painting, so a counting pass gives the page total for a painting pass.
 * Tables go through shape, which measures all cells once, and block, which paints one run of
 * columns.
 */
#include "report/sheetpages.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>
#include <QTextLayout>

#include <algorithm>
#include <utility>
#include <vector>

namespace fg {

QFont SheetFont(qreal points, bool bold) {
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

SheetPages::SheetPages(QPagedPaintDevice& device, QPainter* painter, Footer footer)
    : device_(device), p_(painter), footer_(std::move(footer)) {
    // All sizes are device pixels, and dpi_ drives mm(). At 300 dpi, mm(25.4) is 300 dots.
    dpi_ = device.logicalDpiY();
    width_ = device.width();
    footerFont_ = SheetFont(7.5);
    const QFontMetricsF metrics(footerFont_, &device_);
    // The footer takes two 7.5 pt lines plus 1.5 mm at the page's foot. Content stops 3 mm above
    // the footer's rule, at bottom_, the limit that ensure checks.
    footerTop_ = device.height() - 2 * metrics.lineSpacing() - mm(1.5);
    bottom_ = footerTop_ - mm(3);
}

// The footer is drawn while page_ still numbers the page being closed, and only then does the
// count move on. The device turns only when painting, since the counting pass has no painter.
void SheetPages::newPage() {
    footer();
    if (p_) device_.newPage();
    ++page_;
    y_ = 0;
    // Outside a section the page starts at y 0. Inside one, a bold continuation line and 1.5 mm
    // come first, and y_ starts below them.
    if (section_.isEmpty()) return;
    const QFont font = SheetFont(8, true);
    const QFontMetricsF metrics(font, &device_);
    if (p_) {
        p_->setFont(font);
        p_->setPen(SheetNoteColour);
        p_->drawText(QPointF(0, metrics.ascent()), section_ + " (Fortsetzung)");
    }
    y_ = metrics.lineSpacing() + mm(1.5);
}

// At y_ 0 nothing is on the page, so a piece taller than a whole page is placed anyway instead of
// turning empty pages without end.
void SheetPages::ensure(double height) {
    if (y_ > 0 && y_ + height > bottom_) newPage();
}

void SheetPages::gap(double height) {
    if (y_ > 0) y_ += height;
}

void SheetPages::heading(const QString& text, double keepWithNext) {
    const QFont font = SheetFont(12, true);
    const QFontMetricsF metrics(font, &device_);
    gap(mm(4.5));
    // section_ is cleared before ensure, so a break caused by this heading prints no continuation
    // line for the section before it.
    section_.clear();
    // The heading's line, 2 mm and keepWithNext must fit together, so a heading never stays alone
    // at a page's foot.
    ensure(metrics.lineSpacing() + mm(2) + keepWithNext);
    section_ = text;
    if (p_) {
        p_->setFont(font);
        p_->setPen(Qt::black);
        p_->drawText(QPointF(0, y_ + metrics.ascent()), text);
    }
    y_ += metrics.lineSpacing() + mm(2);
}

void SheetPages::rule() {
    ensure(mm(0.5));
    if (p_) {
        p_->setPen(QPen(SheetRuleColour, mm(0.3)));
        p_->drawLine(QPointF(0, y_), QPointF(width_, y_));
    }
    y_ += mm(0.5);
}

// The text is laid out once and its lines are then placed one by one, each checked by ensure, so a
// long paragraph carries on over the break line by line. Subtracting line.y() cancels the layout's
// own running y from lay, which puts the line's top at y_.
void SheetPages::paragraph(const QString& text, const QFont& font, const QColor& colour, double indent) {
    QTextLayout layout(text, font, &device_);
    lay(layout, width_ - indent);
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        ensure(line.height());
        if (p_) {
            p_->setPen(colour);
            line.draw(p_, QPointF(indent, y_ - line.y()));
        }
        y_ += line.height();
    }
}

// labelWidth grows to the label's own width when that is wider, so passing 0 means the label's
// width. The label is drawn once, right-aligned on the first line's baseline.
void SheetPages::labelled(const QString& label, const QString& text, const QFont& font, double labelWidth) {
    const QFontMetricsF metrics(font, &device_);
    labelWidth = std::max(labelWidth, metrics.horizontalAdvance(label));
    QTextLayout layout(text, font, &device_);
    lay(layout, width_ - labelWidth);
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        ensure(line.height());
        if (p_) {
            p_->setPen(Qt::black);
            if (i == 0) {
                p_->setFont(font);
                p_->drawText(QPointF(labelWidth - metrics.horizontalAdvance(label), y_ + line.ascent()), label);
            }
            line.draw(p_, QPointF(labelWidth, y_ - line.y()));
        }
        y_ += line.height();
    }
    if (layout.lineCount() == 0) y_ += metrics.lineSpacing();
}

// Every line gets at least 20 mm, so a wide indent or label cannot leave a zero or negative width.
void SheetPages::lay(QTextLayout& layout, double width) const {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    double y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(width, mm(20)));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
}

// Widths are taken over all rows, so every block of one table shares one label width and one cell
// width. At 300 dpi the minimum cell is about 130 dots, so a 2000-dot page less a 300-dot label
// column holds int(1700 / 130) = 13 columns per block.
SheetPages::TableShape SheetPages::shape(const TextGrid& grid) const {
    TableShape s;
    s.font = SheetFont(9);
    const QFontMetricsF metrics(s.font, &device_);
    s.padX = mm(1.6);
    s.rowHeight = metrics.height() + mm(1.8);
    for (int r = 0; r < grid.rows; ++r) {
        if (grid.columnCount() > 0) s.labelWidth = std::max(s.labelWidth, metrics.horizontalAdvance(SheetText(grid.cell(0, r))));
        for (int c = 1; c < grid.columnCount(); ++c)
            s.cellWidth = std::max(s.cellWidth, metrics.horizontalAdvance(SheetText(grid.cell(c, r))));
    }
    s.labelWidth += 2 * s.padX;
    s.cellWidth = std::max(s.cellWidth + 2 * s.padX, mm(11));
    s.perBlock = std::max(1, static_cast<int>((width_ - s.labelWidth) / s.cellWidth));
    // A table of several blocks fills the width, so that the blocks line up as one.
    if (s.perBlock < grid.columnCount() - 1) s.cellWidth = std::max(s.cellWidth, (width_ - s.labelWidth) / s.perBlock);
    return s;
}

double SheetPages::firstBlockHeight(const TextGrid& grid) const { return grid.rows * shape(grid).rowHeight; }

// Column 0 holds the row labels and is repeated in every block, so data columns start at 1. A grid
// with only column 0 still gets one block of labels, because the loop body runs before its test.
void SheetPages::table(const TextGrid& grid, Qt::Alignment align) {
    if (grid.columnCount() == 0 || grid.rows == 0) return;
    const TableShape s = shape(grid);
    int first = 1;
    do {
        const int end = std::min(grid.columnCount(), first + s.perBlock);
        if (first > 1) gap(mm(2.5));
        block(grid, s, first, end, align);
        first = end;
    } while (first < grid.columnCount());
}

// A block is never split over pages, because ensure gets its full height. edges holds the x of
// every vertical line, so cell c lies between edges[c - first + 1] and edges[c - first + 2].
void SheetPages::block(const TextGrid& grid, const TableShape& s, int first, int end, Qt::Alignment align) {
    const double height = grid.rows * s.rowHeight;
    ensure(height);
    if (p_) {
        std::vector<double> edges = {0, s.labelWidth};
        for (int c = first; c < end; ++c) edges.push_back(edges.back() + s.cellWidth);
        const double right = edges.back();
        p_->setPen(Qt::NoPen);
        p_->fillRect(QRectF(0, y_, right, s.rowHeight), SheetHeaderFill);
        p_->fillRect(QRectF(0, y_, s.labelWidth, height), SheetHeaderFill);
        p_->setFont(s.font);
        p_->setPen(Qt::black);
        for (int r = 0; r < grid.rows; ++r) {
            const double top = y_ + r * s.rowHeight;
            auto cell = [&](int column, double x0, double x1, Qt::Alignment a) {
                p_->drawText(QRectF(x0 + s.padX, top, x1 - x0 - 2 * s.padX, s.rowHeight), a | Qt::AlignVCenter,
                             SheetText(grid.cell(column, r)));
            };
            cell(0, edges[0], edges[1], Qt::AlignLeft);
            for (int c = first; c < end; ++c)
                cell(c, edges[static_cast<std::size_t>(c - first + 1)], edges[static_cast<std::size_t>(c - first + 2)],
                     align);
        }
        // Rules are drawn after the fills and the text: one line for each of the rows + 1 row
        // boundaries, and one for each edge.
        p_->setPen(QPen(SheetRuleColour, mm(0.15)));
        for (int r = 0; r <= grid.rows; ++r)
            p_->drawLine(QPointF(0, y_ + r * s.rowHeight), QPointF(right, y_ + r * s.rowHeight));
        for (double x : edges) p_->drawLine(QPointF(x, y_), QPointF(x, y_ + height));
    }
    y_ += height;
}

// In the counting pass nothing is drawn, and pageTotal there is 0. The settings text wraps in the
// area left of the page number, kept 5 mm clear of it.
void SheetPages::footer() {
    if (!p_) return;
    const QFontMetricsF metrics(footerFont_, &device_);
    p_->setPen(QPen(SheetRuleColour, mm(0.2)));
    p_->drawLine(QPointF(0, footerTop_), QPointF(width_, footerTop_));
    p_->setFont(footerFont_);
    p_->setPen(SheetNoteColour);
    const QString page = footer_.stamp + " · Seite " + QString::number(page_) + " von " +
                         QString::number(footer_.pageTotal);
    const double pageWidth = metrics.horizontalAdvance(page);
    const QRectF area(0, footerTop_ + mm(1.2), width_, device_.height() - footerTop_);
    p_->drawText(area.adjusted(0, 0, -(pageWidth + mm(5)), 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                 footer_.settings);
    p_->drawText(area, Qt::AlignRight | Qt::AlignTop, page);
}

}  // namespace fg
