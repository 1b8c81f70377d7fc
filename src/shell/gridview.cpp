#include "shell/gridview.h"

#include <QClipboard>
#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <utility>

#include "shell/gridview_parts.h"

namespace fg {

using gridview::kNarrowestColumn;

GridView::GridView(const GridShape& shape, QWidget* parent)
    : QTableView(parent),
      shape_(shape),
      model_(new TextGridModel(shape.initialRows, shape.initialColumns, shape.fixedRows,
                               shape.fixedColumns, this)),
      window_(new ColumnWindowModel(*model_, this)),
      delegate_(new Delegate(this)),
      dragScroll_(new QTimer(this)) {
    configure();
    setHorizontalScrollBarPolicy(shape.horizontalScrollBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(shape.verticalScrollBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    if (shape.fixedColumns > 0) connectFrozenColumns();

    QItemSelectionModel* selection = selectionModel();
    connect(selection, &QItemSelectionModel::currentChanged, this, &GridView::currentChangedInModel);
    connect(selection, &QItemSelectionModel::selectionChanged, this, &GridView::selectionChangedInModel);
    // A windowed grid keeps the widths of the columns by grid column, as the window moves on.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column, int, int newWidth) { widthChanged(column, newWidth); });
    // A new grid starts with every column at the shape's width.
    connect(window_, &QAbstractItemModel::modelReset, this, [this] { widths_.clear(); });
    dragScroll_->setInterval(50);
    connect(dragScroll_, &QTimer::timeout, this, &GridView::dragScrollStep);
    focusFirstCell();
}

GridView::GridView(GridView& owner)
    : QTableView(&owner),
      shape_(owner.shape_),
      model_(owner.model_),
      window_(owner.window_),
      delegate_(new Delegate(this)),
      owner_(&owner) {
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
    horizontalHeader()->setModel(new FrozenSections(*window_, this));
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

    setModel(window_);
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

void GridView::connectFrozenColumns() {
    frozen_ = new GridView(*this);
    // The row header's place left of the viewport is where the frozen columns go: the view
    // then lays out its viewport and scroll bars around them by itself.
    verticalHeader()->show();
    connect(window_, &QAbstractItemModel::modelReset, this, &GridView::hideFixedColumns);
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

void GridView::hideFixedColumns() {
    for (int column = 0; column < window_->fixedColumns(); ++column) setColumnHidden(column, true);
}

void GridView::fixedColumnsResized() {
    int width = 0;
    for (int column = 0; column < window_->fixedColumns(); ++column) width += frozen_->columnWidth(column);
    verticalHeader()->setFixedWidth(width);
    updateGeometries();
}

void GridView::placeFrozenColumns() {
    if (frozen_) {
        frozen_->setGeometry(verticalHeader()->geometry());
        frozen_->raise();
    }
}

const GridView& GridView::partShowing(const QModelIndex& index) const {
    if (frozen_ && index.isValid() && index.column() < window_->fixedColumns()) return *frozen_;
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

void GridView::setColumnWindow(int threshold, int width) {
    window_->setLimits(threshold, width);
    contentsReplaced();
}

void GridView::contentsReplaced() {
    widenForWords();
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    if (frozen_) fixedColumnsResized();
    focusFirstCell();
}

void GridView::widenForWords() {
    // A word cannot be rounded like a number: its column gets the room it needs ("Keine
    // Nullstelle gefunden!"). Grids of words are short; a long grid is one of numbers.
    constexpr int kMostColumnsLooked = 1000;
    constexpr int kWidest = 4000;
    if (owner_ || windowedGrid() || window_->columnCount() > kMostColumnsLooked) return;
    for (int c = shape_.fixedColumns; c < window_->columnCount(); ++c) {
        // A new grid starts at the shape's width, also where the last one had a wider word.
        int width = shape_.columnWidth;
        if (columnWidth(c) != width) setColumnWidth(c, width);
        for (int r = 0; r < window_->rowCount(); ++r) {
            const QModelIndex index = window_->index(r, c);
            const QString text = index.data(Qt::DisplayRole).toString();
            if (text.isEmpty() || HoldsNumber(text.toStdString(), ShellDecimalSeparator()) || !isTextCutOff(index))
                continue;
            width = std::max(width, fontMetrics().horizontalAdvance(text));
            setColumnWidth(c, width);
            // The style's margins beside the text: widened until the delegate finds it fits.
            while (isTextCutOff(index) && width < kWidest) setColumnWidth(c, width += 2);
        }
    }
}

void GridView::focusFirstCell() {
    const int rowCount = window_->rowCount(), columnCount = window_->gridColumns();
    current_ = anchor_ = {};
    selected_ = {};
    if (rowCount == 0 || columnCount == 0) return;
    const GridCell first{std::min(shape_.fixedRows, rowCount - 1), std::min(shape_.fixedColumns, columnCount - 1)};
    if (windowedGrid()) {
        setCurrentCell(first);
        return;
    }
    selectionModel()->setCurrentIndex(shownIndex(first), QItemSelectionModel::ClearAndSelect);
}

QString GridView::selectedText() const {
    GridRange range = selectedRange();
    const bool oneRange = windowedGrid() || selectionModel()->selection().size() <= 1;
    if (range.isEmpty()) {
        const GridCell current = currentCell();
        if (!current.isValid()) return {};
        range = GridRange::Spanning(current, current);
    }
    // Several ranges are copied as their bounding rectangle with the cells outside them
    // empty, so that every cell keeps its place in the pasted table.
    QString text;
    for (int row = range.top; row <= range.bottom; ++row) {
        if (row > range.top) text += QLatin1Char('\n');
        for (int column = range.left; column <= range.right; ++column) {
            if (column > range.left) text += QLatin1Char('\t');
            if (oneRange || selectionModel()->isSelected(shownIndex({row, column})))
                text += QString::fromStdString(model_->cellText(row, column));
        }
    }
    return text;
}

void GridView::copySelection() const {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(selectedText());
}

bool GridView::isTextCutOff(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != window_) return false;
    if (const GridView& part = partShowing(index); &part != this) return part.isTextCutOff(index);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    // The painted cell leaves its right column of pixels to the grid line.
    if (showGrid()) option.rect.adjust(0, 0, -1, -1);
    return delegate_->textCutOff(option, index);
}

QString GridView::shownText(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != window_) return {};
    if (const GridView& part = partShowing(index); &part != this) return part.shownText(index);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    if (showGrid()) option.rect.adjust(0, 0, -1, -1);
    return delegate_->shownText(option, index);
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

}  // namespace fg
