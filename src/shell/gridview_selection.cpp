// The focus and the selection by grid cells. A grid handed to Qt whole keeps them in its
// selection model. A windowed grid keeps them here, as grid cells, and shows their part inside
// the window through the selection model; what Qt changes there (a click, a drag within the
// frozen labels) comes back as grid cells.
#include <QItemSelectionModel>

#include <algorithm>
#include <limits>

#include "shell/gridview.h"

namespace fg {

namespace {
// Bounding range of a selection of the window's cells, by grid columns.
GridRange Bounding(const QItemSelection& selection, const ColumnWindowModel& window) {
    if (selection.isEmpty()) return {};
    GridRange range{std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), -1, -1};
    for (const QItemSelectionRange& part : selection) {
        range.top = std::min(range.top, part.top());
        range.left = std::min(range.left, window.gridColumn(part.left()));
        range.bottom = std::max(range.bottom, part.bottom());
        range.right = std::max(range.right, window.gridColumn(part.right()));
    }
    return range;
}
}  // namespace

GridCell GridView::currentCell() const {
    if (windowedGrid()) return current_;
    const QModelIndex current = currentIndex();
    return current.isValid() ? GridCell{current.row(), gridColumn(current)} : GridCell{};
}

GridRange GridView::selectedRange() const {
    if (windowedGrid()) return selected_;
    return Bounding(selectionModel()->selection(), *window_);
}

void GridView::setCurrentCell(GridCell cell) {
    if (!windowedGrid()) {
        setCurrentIndex(shownIndex(cell));
        return;
    }
    if (!cell.isValid() || cell.row >= window_->rowCount() || cell.column >= window_->gridColumns()) return;
    current_ = anchor_ = cell;
    selected_ = GridRange::Spanning(cell, cell);
    revealCell(cell);
    showSelection();
}

void GridView::extendSelectionTo(GridCell cell) {
    if (windowedGrid()) {
        current_ = cell;
        selected_ = GridRange::Spanning(anchor_, cell);
        revealCell(cell);
        showSelection();
        return;
    }
    const GridRange range = GridRange::Spanning(anchor_, cell);
    selectionModel()->setCurrentIndex(shownIndex(cell), QItemSelectionModel::NoUpdate);
    selectionModel()->select(QItemSelection(shownIndex({range.top, range.left}), shownIndex({range.bottom, range.right})),
                             QItemSelectionModel::ClearAndSelect);
}

void GridView::selectAll() {
    if (!windowedGrid()) {
        QTableView::selectAll();
        return;
    }
    if (window_->rowCount() == 0 || window_->gridColumns() == 0) return;
    selected_ = {0, 0, window_->rowCount() - 1, window_->gridColumns() - 1};
    showSelection();
}

void GridView::showSelection() {
    syncing_ = true;
    QItemSelection shown;
    if (!selected_.isEmpty()) {
        // Of the grid's range, the fixed columns it covers and the columns of the window; the
        // two meet in the window's columns, as a range starting in the fixed columns covers
        // every column up to the window.
        const int fixed = window_->fixedColumns();
        const int windowEnd = window_->windowStart() + window_->windowLength() - 1;
        int left = -1, right = -1;
        if (selected_.left < fixed) left = selected_.left;
        else if (selected_.left <= windowEnd) left = window_->windowColumn(std::max(selected_.left, window_->windowStart()));
        if (selected_.right >= window_->windowStart()) right = window_->windowColumn(std::min(selected_.right, windowEnd));
        else if (selected_.right < fixed) right = selected_.right;
        else right = fixed - 1;
        if (left >= 0 && right >= left)
            shown.select(window_->index(selected_.top, left), window_->index(selected_.bottom, right));
    }
    selectionModel()->select(shown, QItemSelectionModel::ClearAndSelect);
    selectionModel()->setCurrentIndex(shownIndex(current_), QItemSelectionModel::NoUpdate);
    syncing_ = false;
}

void GridView::currentChangedInModel() {
    if (syncing_) return;
    if (windowedGrid()) {
        const QModelIndex current = currentIndex();
        if (current.isValid()) current_ = {current.row(), gridColumn(current)};
    }
    noteAnchor();
}

void GridView::selectionChangedInModel() {
    if (syncing_) return;
    if (windowedGrid())
        selected_ = Bounding(selectionModel()->selection(), *window_);
    noteAnchor();
}

void GridView::noteAnchor() {
    // A range starts where the selection is one cell and the focus on it; extending it keeps
    // that start.
    const GridCell current = currentCell();
    if (!current.isValid()) return;
    if (windowedGrid()) {
        if (selected_.isSingle(current)) anchor_ = current;
        return;
    }
    const QItemSelection selection = selectionModel()->selection();
    if (selection.size() == 1 && selectedRange().isSingle(current)) anchor_ = current;
}

}  // namespace fg
