// Scrolling a grid that Qt is handed whole: the label columns at the start are hidden (the
// frozen part shows them), and the base class would count its way past them one by one.
#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>

#include "shell/gridview.h"

namespace fg {

void GridView::updateGeometries() {
    if (windowedGrid())
        updateWindowedGeometries();
    else
        QTableView::updateGeometries();
    placeFrozenColumns();
}

void GridView::scrollContentsBy(int dx, int dy) {
    if (windowedGrid()) {
        if (dx != 0) placeWindowedColumns();
        QTableView::scrollContentsBy(0, dy);
        return;
    }
    scrollPastLabels(dx, dy);
}

void GridView::scrollPastLabels(int dx, int dy) {
    // The base class finds the first column to show by counting the shown columns one by one
    // from the start whenever any column is hidden, as the label columns are here: a step per
    // column before the first shown, for every step of the scroll bar. The hidden columns are
    // the first ones, so the column to show is known at once.
    QHeaderView* columns = horizontalHeader();
    const int first = horizontalScrollBar()->value() + columns->hiddenSectionCount();
    if (dx == 0 || !onlyLabelsHidden() || first >= columns->count()) {
        QTableView::scrollContentsBy(dx, dy);
        return;
    }
    const int oldOffset = columns->offset();
    // At the end the last column is drawn whole against the right edge, as the base class does.
    const QScrollBar* bar = horizontalScrollBar();
    if (bar->maximum() > 0 && bar->value() == bar->maximum())
        columns->setOffsetToLastSection();
    else
        columns->setOffset(columns->sectionPosition(first));
    QTableView::scrollContentsBy(0, dy);
    viewport()->scroll(oldOffset - columns->offset(), 0);
}

bool GridView::onlyLabelsHidden() const {
    const QHeaderView* columns = horizontalHeader();
    return frozen_ && columns->hiddenSectionCount() == window_->fixedColumns() && !columns->sectionsMoved() &&
           !isRightToLeft() && horizontalScrollMode() == ScrollPerItem;
}

void GridView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (windowedGrid()) {
        // Setting the selection model from the grid's own selection moves no columns.
        if (syncing_ || !index.isValid() || index.model() != window_) return;
        // The base class scrolls to a new focus before this view is told of it; the window
        // moving would otherwise bring back the focus it had.
        if (const QModelIndex current = currentIndex(); current.isValid()) current_ = {current.row(), gridColumn(current)};
        revealCell({index.row(), gridColumn(index)}, hint);
        return;
    }
    scrollLabelledTo(index, hint);
}

void GridView::scrollLabelledTo(const QModelIndex& index, ScrollHint hint) {
    // The base class, too, counts the hidden columns one by one before the cell it scrolls to.
    // Brought into view sideways here, the cell leaves the base class only the rows to do.
    if (!onlyLabelsHidden() || hint == PositionAtCenter || !index.isValid() || index.model() != window_ ||
        index.column() < shape_.fixedColumns) {
        QTableView::scrollTo(index, hint);
        return;
    }
    const int column = index.column();
    const int width = viewport()->width();
    const int left = columnViewportPosition(column);
    const int cellWidth = columnWidth(column);
    int first = -1;  // the column to scroll to the left edge
    if (left < 0) {
        first = column;
    } else if (left + cellWidth > width) {
        // As far as the cell can go to the right edge and still be seen whole.
        first = column;
        for (int x = cellWidth; first > 0; --first) {
            x += columnWidth(first - 1);
            if (x > width) break;
        }
    }
    if (first >= 0) {
        const int hiddenBefore = std::min(first, horizontalHeader()->hiddenSectionCount());
        horizontalScrollBar()->setValue(first - hiddenBefore);
    }
    QTableView::scrollTo(index, hint);
}

}  // namespace fg
