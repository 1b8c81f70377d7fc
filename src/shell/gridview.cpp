#include "shell/gridview.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <limits>
#include <utility>

namespace fg {

namespace {
// How far from a grid line (in pixels) the mouse may be to grab it.
constexpr int kGripWidth = 3;
// A column dragged narrower than this could no longer be found to be dragged wider again.
constexpr int kNarrowestColumn = 8;
}  // namespace

// The column sections of the frozen columns: the label columns and no more. A header over the
// whole model would keep a record per column, ten million of them for the largest value table,
// and making those records is most of what opening that table costs; the frozen part never
// shows any column past its labels. The view itself keeps the whole model, so that it can
// share the grid's selection.
class GridView::FrozenSections : public QAbstractTableModel {
public:
    FrozenSections(const TextGridModel& cells, QObject* parent) : QAbstractTableModel(parent), cells_(cells) {
        connect(&cells, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
        connect(&cells, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
    }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : cells_.rowCount();
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : std::min(cells_.fixedColumns(), cells_.columnCount());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        return cells_.data(cells_.index(index.row(), index.column()), role);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        return cells_.headerData(section, orientation, role);
    }

private:
    const TextGridModel& cells_;
};

// Draws the focused cell as selected and tells whether a cell's text fits its column, with
// the same option, style and font the painting uses.
class GridView::Delegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool textCutOff(QStyleOptionViewItem option, const QModelIndex& index) const {
        initStyleOption(&option, index);
        if (option.text.isEmpty()) return false;
        const QWidget* widget = option.widget;
        const QStyle* style = widget ? widget->style() : QApplication::style();
        const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &option, widget);
        // The style keeps this margin free on both sides of the text it draws.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        return option.fontMetrics.horizontalAdvance(option.text) > textRect.width() - 2 * margin;
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (const auto* view = qobject_cast<const QAbstractItemView*>(option->widget)) {
            if (index == view->currentIndex()) option->state |= QStyle::State_Selected;
        }
    }
};

GridView::GridView(const GridShape& shape, QWidget* parent)
    : QTableView(parent),
      shape_(shape),
      model_(new TextGridModel(shape.initialRows, shape.initialColumns, shape.fixedRows,
                               shape.fixedColumns, this)),
      delegate_(new Delegate(this)) {
    configure();
    setHorizontalScrollBarPolicy(shape.horizontalScrollBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(shape.verticalScrollBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);

    if (shape.fixedColumns > 0) {
        frozen_ = new GridView(*this);
        // The row header's place left of the viewport is where the frozen columns go: the
        // view then lays out its viewport and scroll bars around them by itself.
        verticalHeader()->show();
        connect(model_, &QAbstractItemModel::modelReset, this, &GridView::hideFixedColumns);
        connect(frozen_->horizontalHeader(), &QHeaderView::sectionResized, this, &GridView::fixedColumnsResized);
        // Rows scroll together; the frozen columns never scroll sideways.
        connect(verticalScrollBar(), &QScrollBar::valueChanged, frozen_->verticalScrollBar(), &QScrollBar::setValue);
        connect(frozen_->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
        QScrollBar* frozenColumnsBar = frozen_->horizontalScrollBar();
        connect(frozenColumnsBar, &QScrollBar::valueChanged, frozenColumnsBar, [frozenColumnsBar](int value) {
            if (value != 0) frozenColumnsBar->setValue(0);
        });
        // The frozen part places no column past its labels, so it cannot tell which of its
        // cells a range reaching into the scrolled columns covers: it is repainted whole.
        connect(selectionModel(), &QItemSelectionModel::selectionChanged, frozen_->viewport(),
                qOverload<>(&QWidget::update));
        hideFixedColumns();
        fixedColumnsResized();
    }
    // A range starts where the selection is one cell and the focus on it; extending it keeps
    // that start.
    auto noteAnchor = [this] {
        const QModelIndex current = selectionModel()->currentIndex();
        const QItemSelection selection = selectionModel()->selection();
        if (selection.size() == 1 && selection.first().topLeft() == current &&
            selection.first().bottomRight() == current)
            anchor_ = current;
    };
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, noteAnchor);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, noteAnchor);
    focusFirstCell();
}

GridView::GridView(GridView& owner)
    : QTableView(&owner), shape_(owner.shape_), model_(owner.model_), delegate_(new Delegate(this)), owner_(&owner) {
    configure();
    QItemSelectionModel* own = selectionModel();
    setSelectionModel(owner.selectionModel());
    delete own;
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The focus moving among the scrolled columns must not move these sideways.
    setAutoScroll(false);
    setFocusPolicy(Qt::NoFocus);
    horizontalHeader()->setModel(new FrozenSections(*model_, this));
}

GridView::~GridView() = default;

void GridView::configure() {
    setItemDelegate(delegate_);
    // Section sizes come from the defaults alone: a size per column (setColumnWidth in a loop,
    // ResizeToContents) costs seconds at 200,001 columns.
    QHeaderView* columns = horizontalHeader();
    columns->setMinimumSectionSize(std::min(kNarrowestColumn, shape_.columnWidth));
    columns->setDefaultSectionSize(shape_.columnWidth);
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->hide();
    QHeaderView* rows = verticalHeader();
    rows->setMinimumSectionSize(std::min(kNarrowestColumn, shape_.rowHeight));
    rows->setDefaultSectionSize(shape_.rowHeight);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setSectionsClickable(false);
    rows->hide();
    setCornerButtonEnabled(false);

    setModel(model_);
    setShowGrid(true);
    setWordWrap(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    // Tab leaves the grid for the next control, as in the rest of the window.
    setTabKeyNavigation(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    viewport()->setMouseTracking(true);
}

void GridView::hideFixedColumns() {
    const int count = std::min(shape_.fixedColumns, model_->columnCount());
    for (int column = 0; column < count; ++column) setColumnHidden(column, true);
}

void GridView::fixedColumnsResized() {
    int width = 0;
    const int count = std::min(shape_.fixedColumns, model_->columnCount());
    for (int column = 0; column < count; ++column) width += frozen_->columnWidth(column);
    verticalHeader()->setFixedWidth(width);
    updateGeometries();
}

void GridView::updateGeometries() {
    QTableView::updateGeometries();
    if (frozen_) {
        frozen_->setGeometry(verticalHeader()->geometry());
        frozen_->raise();
    }
}

void GridView::scrollContentsBy(int dx, int dy) {
    // The base class finds the first column to show by counting the shown columns one by one
    // from the start whenever any column is hidden, as the label columns are here: ten
    // million steps at the end of the largest value table, for every step of the scroll bar.
    // The hidden columns are the first ones, so the column to show is known at once.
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
    return frozen_ && columns->hiddenSectionCount() == std::min(shape_.fixedColumns, model_->columnCount()) &&
           !columns->sectionsMoved() && !isRightToLeft() && horizontalScrollMode() == ScrollPerItem;
}

void GridView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    // The base class, too, counts the hidden columns one by one before the cell it scrolls to
    // (a key press at the end of the largest value table would take a tenth of a second).
    // Brought into view sideways here, the cell leaves the base class only the rows to do.
    if (!onlyLabelsHidden() || hint == PositionAtCenter || !index.isValid() || index.model() != model_ ||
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

const GridView& GridView::partShowing(const QModelIndex& index) const {
    if (frozen_ && index.isValid() && index.column() < shape_.fixedColumns) return *frozen_;
    return *this;
}

void GridView::setGrid(std::shared_ptr<const TextGrid> grid) {
    model_->setGrid(std::move(grid));
    contentsReplaced();
}

void GridView::setValueTable(std::shared_ptr<const ValueTable> table, char separator) {
    model_->setValueTable(std::move(table), separator);
    contentsReplaced();
}

void GridView::contentsReplaced() {
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    if (frozen_) fixedColumnsResized();
    focusFirstCell();
}

void GridView::focusFirstCell() {
    const int rowCount = model_->rowCount(), columnCount = model_->columnCount();
    if (rowCount == 0 || columnCount == 0) return;
    const QModelIndex first = model_->index(std::min(shape_.fixedRows, rowCount - 1),
                                            std::min(shape_.fixedColumns, columnCount - 1));
    selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect);
}

QString GridView::selectedText() const {
    const QItemSelection selection = selectionModel()->selection();
    int top, left, bottom, right;
    if (selection.isEmpty()) {
        const QModelIndex current = currentIndex();
        if (!current.isValid()) return {};
        top = bottom = current.row();
        left = right = current.column();
    } else {
        top = left = std::numeric_limits<int>::max();
        bottom = right = -1;
        for (const QItemSelectionRange& range : selection) {
            top = std::min(top, range.top());
            left = std::min(left, range.left());
            bottom = std::max(bottom, range.bottom());
            right = std::max(right, range.right());
        }
    }
    // Several ranges are copied as their bounding rectangle with the cells outside them
    // empty, so that every cell keeps its place in the pasted table.
    const bool oneRange = selection.size() <= 1;
    QString text;
    for (int row = top; row <= bottom; ++row) {
        if (row > top) text += QLatin1Char('\n');
        for (int column = left; column <= right; ++column) {
            if (column > left) text += QLatin1Char('\t');
            if (oneRange || selection.contains(model_->index(row, column)))
                text += QString::fromStdString(model_->cellText(row, column));
        }
    }
    return text;
}

void GridView::copySelection() const {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(selectedText());
}

bool GridView::isTextCutOff(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != model_) return false;
    if (const GridView& part = partShowing(index); &part != this) return part.isTextCutOff(index);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    // The painted cell leaves its right column of pixels to the grid line.
    if (showGrid()) option.rect.adjust(0, 0, -1, -1);
    return delegate_->textCutOff(option, index);
}

bool GridView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        if (isTextCutOff(index))
            QToolTip::showText(help->globalPos(), index.data(Qt::DisplayRole).toString(), viewport(),
                               visualRect(index));
        else
            QToolTip::hideText();
        return true;
    }
    return QTableView::viewportEvent(event);
}

void GridView::keyPressEvent(QKeyEvent* event) {
    // The base class would copy the focused cell alone.
    if (event->matches(QKeySequence::Copy)) {
        copySelection();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

int GridView::resizableColumnAt(const QPoint& position) const {
    // The grid lines of the fixed rows are the handles, as the headers would be; a grid
    // without fixed rows offers all of its lines.
    const int row = rowAt(position.y());
    if (row < 0 || (shape_.fixedRows > 0 && row >= shape_.fixedRows)) return -1;
    const int column = columnAt(position.x());
    if (column < 0) {
        // Right of the last column: its right grid line may still be within reach.
        const int last = model_->columnCount() - 1;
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
            const QModelIndex anchor = grid.anchor_;
            const QModelIndex topLeft = model_->index(std::min(anchor.row(), index.row()),
                                                      std::min(anchor.column(), index.column()));
            const QModelIndex bottomRight = model_->index(std::max(anchor.row(), index.row()),
                                                          std::max(anchor.column(), index.column()));
            selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
            selectionModel()->select(QItemSelection(topLeft, bottomRight), QItemSelectionModel::ClearAndSelect);
            extending_ = true;
            event->accept();
            return;
        }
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

void GridView::mouseReleaseEvent(QMouseEvent* event) {
    if ((resizingColumn_ >= 0 || extending_) && event->button() == Qt::LeftButton) {
        resizingColumn_ = -1;
        extending_ = false;
        event->accept();
        return;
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
