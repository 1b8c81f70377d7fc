// Keys and the mouse: copying, widening a column by its grid line, shift clicks across the two
// parts of the grid, and for a windowed grid the keys and the drag that move the focus and the
// range by grid cells (the base class knows only the window's cells).
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

#include "shell/gridview.h"
#include "shell/gridview_parts.h"

namespace fg {

using gridview::kGripWidth;

void GridView::keyPressEvent(QKeyEvent* event) {
    // The base class would copy the focused cell alone.
    if (event->matches(QKeySequence::Copy)) {
        copySelection();
        event->accept();
        return;
    }
    if (windowedGrid() && windowedKeyPress(event)) return;
    QTableView::keyPressEvent(event);
}

bool GridView::windowedKeyPress(QKeyEvent* event) {
    // The moves of the base class, by grid cells: the hidden label columns are not entered
    // from the right, Home and End go to the first and last shown column (with Ctrl to the
    // first and last row too), the page keys go a viewport's height up or down.
    const GridCell from = current_.isValid() ? current_ : GridCell{0, window_->fixedColumns()};
    const int rows = window_->rowCount(), columns = window_->gridColumns();
    const int fixed = window_->fixedColumns();
    const bool control = event->modifiers() & Qt::ControlModifier;
    GridCell to = from;
    switch (event->key()) {
    case Qt::Key_Left: if (from.column - 1 >= fixed) --to.column; break;
    case Qt::Key_Right: if (from.column + 1 < columns) ++to.column; break;
    case Qt::Key_Up: if (from.row > 0) --to.row; break;
    case Qt::Key_Down: if (from.row + 1 < rows) ++to.row; break;
    case Qt::Key_Home:
        to.column = fixed;
        if (control) to.row = 0;
        break;
    case Qt::Key_End:
        to.column = columns - 1;
        if (control) to.row = rows - 1;
        break;
    case Qt::Key_PageUp: {
        const int row = rowAt(rowViewportPosition(from.row) + rowHeight(from.row) - 1 - viewport()->height());
        to.row = row < 0 ? 0 : row;
        break;
    }
    case Qt::Key_PageDown: {
        const int row = rowAt(rowViewportPosition(from.row) + viewport()->height());
        to.row = row < 0 ? rows - 1 : row;
        break;
    }
    default:
        return false;
    }
    if (to == current_) {
        // As the base class: a key that moves nothing is left to the window.
        event->ignore();
        return true;
    }
    // Shift extends the range from its start, Ctrl with or without Shift moves alone.
    if ((event->modifiers() & Qt::ShiftModifier) && !control && anchor_.isValid()) {
        extendSelectionTo(to);
    } else {
        setCurrentCell(to);
    }
    event->accept();
    return true;
}

int GridView::resizableColumnAt(const QPoint& position) const {
    // The grid lines of the fixed rows are the handles, as the headers would be; a grid
    // without fixed rows offers all of its lines.
    const int row = rowAt(position.y());
    if (row < 0 || (shape_.fixedRows > 0 && row >= shape_.fixedRows)) return -1;
    const int column = columnAt(position.x());
    if (column < 0) {
        // Right of the last column: its right grid line may still be within reach.
        const int last = window_->columnCount() - 1;
        if (last < 0) return -1;
        const int end = columnViewportPosition(last) + columnWidth(last);
        return position.x() - end <= kGripWidth && columnViewportPosition(last) >= 0 ? last : -1;
    }
    const int left = columnViewportPosition(column);
    const int right = left + columnWidth(column);
    if (right - position.x() <= kGripWidth) return column;
    // The left grid line belongs to the column before, if that one is in this view.
    if (position.x() - left <= kGripWidth && column > 0 && !isColumnHidden(column - 1) &&
        columnViewportPosition(column - 1) >= 0)
        return column - 1;
    return -1;
}

void GridView::mousePressEvent(QMouseEvent* event) {
    // The frozen columns are part of the grid: a click there puts the keyboard into the grid.
    if (owner_) owner_->setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton) {
        const QPoint position = event->position().toPoint();
        const int column = resizableColumnAt(position);
        if (column >= 0) {
            resizingColumn_ = column;
            resizeStartX_ = position.x();
            resizeStartWidth_ = columnWidth(column);
            event->accept();
            return;
        }
        // A shift click extends the range from where it started, also when that cell lies in
        // the other part of the grid, which the base class would not know of.
        GridView& grid = owner_ ? *owner_ : *this;
        const QModelIndex index = indexAt(position);
        if ((event->modifiers() & Qt::ShiftModifier) && index.isValid() && grid.anchor_.isValid()) {
            grid.extendSelectionTo({index.row(), grid.gridColumn(index)});
            extending_ = true;
            event->accept();
            return;
        }
        // A windowed grid extends a drag by grid cells itself, as the window moves under it.
        dragSelecting_ = windowedGrid() && index.isValid();
        dragPosition_ = position;
    }
    QTableView::mousePressEvent(event);
}

void GridView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint position = event->position().toPoint();
    if (resizingColumn_ >= 0) {
        const int width = std::max(horizontalHeader()->minimumSectionSize(),
                                   resizeStartWidth_ + position.x() - resizeStartX_);
        horizontalHeader()->resizeSection(resizingColumn_, width);
        event->accept();
        return;
    }
    if (extending_) {
        event->accept();
        return;
    }
    if (dragSelecting_ && (event->buttons() & Qt::LeftButton)) {
        dragTo(position);
        event->accept();
        return;
    }
    if (event->buttons() == Qt::NoButton) {
        if (resizableColumnAt(position) >= 0)
            viewport()->setCursor(Qt::SplitHCursor);
        else
            viewport()->unsetCursor();
    }
    if (owner_ && (event->buttons() & Qt::LeftButton) && position.x() >= viewport()->width()) {
        // Right of the frozen columns lie the scrolled ones, which this part does not show:
        // a drag selects up to its last column and no further.
        const QPoint inside(viewport()->width() - 1, position.y());
        QMouseEvent clamped(event->type(), inside, viewport()->mapToGlobal(QPointF(inside)), event->button(),
                            event->buttons(), event->modifiers());
        QTableView::mouseMoveEvent(&clamped);
        event->setAccepted(clamped.isAccepted());
        return;
    }
    QTableView::mouseMoveEvent(event);
}

void GridView::dragTo(const QPoint& position) {
    dragPosition_ = position;
    const QRect inside = viewport()->rect();
    const QPoint clamped(std::clamp(position.x(), 0, inside.width() - 1), std::clamp(position.y(), 0, inside.height() - 1));
    const QModelIndex index = indexAt(clamped);
    if (index.isValid() && anchor_.isValid()) {
        current_ = {index.row(), gridColumn(index)};
        selected_ = GridRange::Spanning(anchor_, current_);
        showSelection();
    }
    // Beyond the left or right edge the grid scrolls on while the button is held.
    const bool outside = position.x() < 0 || position.x() >= inside.width();
    if (outside && !dragScroll_->isActive())
        dragScroll_->start();
    else if (!outside)
        dragScroll_->stop();
}

void GridView::dragScrollStep() {
    if (!dragSelecting_) {
        dragScroll_->stop();
        return;
    }
    QScrollBar* bar = horizontalScrollBar();
    bar->setValue(bar->value() + (dragPosition_.x() < 0 ? -1 : 1));
    dragTo(dragPosition_);
}

void GridView::mouseReleaseEvent(QMouseEvent* event) {
    if ((resizingColumn_ >= 0 || extending_) && event->button() == Qt::LeftButton) {
        resizingColumn_ = -1;
        extending_ = false;
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        dragSelecting_ = false;
        if (dragScroll_) dragScroll_->stop();
    }
    QTableView::mouseReleaseEvent(event);
}

void GridView::wheelEvent(QWheelEvent* event) {
    // The wheel over the labels scrolls the grid they label.
    if (owner_) {
        QCoreApplication::sendEvent(owner_->viewport(), event);
        return;
    }
    QTableView::wheelEvent(event);
}

void GridView::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double click on a grid line is two grabs of the line, not a click into a cell.
    if (resizableColumnAt(event->position().toPoint()) >= 0) {
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

}  // namespace fg
