// The window of columns of a large grid: the scroll bar counts all of the grid's columns after
// the fixed ones, exactly as it does for a grid handed to Qt whole (the same range, page step
// and single step), and the window is moved wherever the bar goes.
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

#include "shell/gridview.h"

namespace fg {

int GridView::gridColumn(const QModelIndex& index) const {
    return index.isValid() ? window_->gridColumn(index.column()) : -1;
}

QModelIndex GridView::shownIndex(GridCell cell) const {
    if (!cell.isValid() || cell.row >= window_->rowCount()) return {};
    return window_->indexOf(cell.row, cell.column);
}

int GridView::gridColumnWidth(int column) const {
    if (column < window_->fixedColumns() && frozen_) return frozen_->columnWidth(column);
    if (!windowedGrid()) return columnWidth(column);
    const auto own = widths_.find(column);
    return own != widths_.end() ? own->second : horizontalHeader()->defaultSectionSize();
}

void GridView::widthChanged(int column, int newWidth) {
    if (!windowedGrid() || movingWindow_ || column < window_->fixedColumns()) return;
    const int gridColumn = window_->gridColumn(column);
    if (newWidth == horizontalHeader()->defaultSectionSize())
        widths_.erase(gridColumn);
    else
        widths_[gridColumn] = newWidth;
}

int GridView::mostColumnsOnScreen() const {
    return viewport()->width() / std::max(1, horizontalHeader()->minimumSectionSize()) + 2;
}

int GridView::columnsFittingAtEnd() const {
    const int width = viewport()->width();
    const int fixed = window_->fixedColumns();
    int count = 0;
    for (int x = 0, column = window_->gridColumns() - 1; column >= fixed; --column, ++count) {
        x += gridColumnWidth(column);
        if (x > width) break;
    }
    return std::max(count, 1);
}

void GridView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
    // The frozen part shows the fixed columns alone; the window moving past it changes none of
    // them, and repainting it at every move doubled the cost of a scroll step.
    if (owner_ && topLeft.column() >= window_->fixedColumns()) return;
    QTableView::dataChanged(topLeft, bottomRight, roles);
}

void GridView::updateWindowedGeometries() {
    // The base class sets the scroll bar to the window's columns; the bar keeps its own range
    // (the grid's) meanwhile, so that its value is not cut down to the window's range.
    QScrollBar* bar = horizontalScrollBar();
    const int value = bar->value(), maximum = bar->maximum(), page = bar->pageStep();
    {
        const QSignalBlocker blocker(bar);
        QTableView::updateGeometries();
        bar->setRange(0, maximum);
        bar->setPageStep(page);
        bar->setValue(value);
    }
    // As the base class does for the whole grid: a page is the columns that fit at the end.
    const int fitting = columnsFittingAtEnd();
    const int columns = window_->gridColumns() - window_->fixedColumns();
    bar->setPageStep(fitting);
    bar->setSingleStep(1);
    bar->setRange(0, std::max(0, columns - fitting));
    // A wider viewport may show columns past the window's end.
    if (holdInWindow(window_->fixedColumns() + bar->value())) placeWindowedColumns();
}

void GridView::placeWindowedColumns() {
    QHeaderView* columns = horizontalHeader();
    const QScrollBar* bar = horizontalScrollBar();
    const int first = window_->fixedColumns() + bar->value();
    const int oldOffset = columns->offset();
    const bool moved = holdInWindow(first);
    // At the end the last column is drawn whole against the right edge, as the base class does;
    // the window then ends with the grid's last column.
    if (bar->maximum() > 0 && bar->value() == bar->maximum())
        columns->setOffsetToLastSection();
    else
        columns->setOffset(columns->sectionPosition(window_->windowColumn(first)));
    if (moved)
        viewport()->update();
    else
        viewport()->scroll(oldOffset - columns->offset(), 0);
}

bool GridView::holdInWindow(int firstColumn) {
    const int start = window_->windowStart(), length = window_->windowLength();
    const int onScreen = mostColumnsOnScreen();
    const int end = start + length;
    if (firstColumn >= start && (firstColumn + onScreen <= end || end >= window_->gridColumns())) return false;
    // The columns on screen in the middle of the window, room to scroll either way.
    moveWindowTo(std::min(firstColumn, firstColumn - (length - onScreen) / 2));
    return true;
}

void GridView::moveWindowTo(int start) {
    QHeaderView* columns = horizontalHeader();
    const int defaultWidth = columns->defaultSectionSize();
    auto ownWidths = [this](auto apply) {
        const int from = window_->windowStart();
        for (auto it = widths_.lower_bound(from); it != widths_.end() && it->first < from + window_->windowLength(); ++it)
            apply(window_->windowColumn(it->first), it->second);
    };
    movingWindow_ = true;
    ownWidths([&](int column, int) { columns->resizeSection(column, defaultWidth); });
    window_->moveWindow(start);
    ownWidths([&](int column, int width) { columns->resizeSection(column, width); });
    movingWindow_ = false;
    showSelection();
}

void GridView::revealCell(GridCell cell, ScrollHint hint) {
    revealColumn(cell.column);
    // The rows as the base class scrolls them; the columns it would place in the window's
    // terms, so the scroll bar is held where it is meanwhile.
    const QModelIndex shown = shownIndex(cell);
    if (!shown.isValid()) return;
    QScrollBar* bar = horizontalScrollBar();
    const QSignalBlocker blocker(bar);
    const int value = bar->value();
    QTableView::scrollTo(shown, hint);
    bar->setValue(value);
}

void GridView::revealColumn(int column) {
    const int fixed = window_->fixedColumns();
    if (column < fixed || column >= window_->gridColumns()) return;
    QScrollBar* bar = horizontalScrollBar();
    const int width = viewport()->width();
    const int first = fixed + bar->value();
    int newFirst = -1;  // the column to scroll to the left edge
    if (column < first) {
        newFirst = column;
    } else {
        bool seen = column - first < mostColumnsOnScreen();
        for (int x = 0, c = first; seen && c <= column; ++c) {
            x += gridColumnWidth(c);
            seen = x <= width;
        }
        if (!seen) {
            // As far as the cell can go to the right edge and still be seen whole.
            newFirst = column;
            for (int x = gridColumnWidth(column); newFirst > fixed; --newFirst) {
                x += gridColumnWidth(newFirst - 1);
                if (x > width) break;
            }
        }
    }
    if (newFirst >= 0) bar->setValue(newFirst - fixed);
}

}  // namespace fg
