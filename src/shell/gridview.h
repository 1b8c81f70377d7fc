#pragma once
// The result grids of the main window: a QTableView over a TextGridModel, shaped like the
// window's StringGrid1 .. StringGrid4. It stays quick with a value table of 10,000,001 columns:
// no per-column work is ever done (every column starts at the shape's width, and only a column
// the user drags wider gets a size of its own), and a grid of more columns than a threshold is
// handed to Qt as a window of columns (ColumnWindowModel) that the view moves along as it
// scrolls. The scroll bar, the keys, the mouse, the selection and the clipboard work on the
// whole grid either way.
//
// Beyond showing the texts the grid
//  - draws a number too wide for its column rounded to the digits that fit, never cut off,
//    and gives a word the width it needs,
//  - shows the whole text of a cell as a tool tip when the column is too narrow for it,
//  - copies the selected range with Ctrl+C as tab-separated lines,
//  - lets the user drag a column's right grid line in the fixed row to widen the column,
//  - draws the focused cell as selected, also when no range is selected,
//  - keeps its fixed columns in place while the other columns scroll.
#include <QTableView>

#include <map>
#include <memory>

#include "analysis/grid.h"
#include "shell/columnwindowmodel.h"
#include "shell/gridcell.h"
#include "shell/textgridmodel.h"

class QTimer;

namespace fg {

// Sizes in pixels. The four grids of the main window are named as the window names them.
struct GridShape {
    int initialRows = 1;
    int initialColumns = 1;
    int fixedRows = 0;
    int fixedColumns = 0;
    int columnWidth = 64;
    int rowHeight = 16;
    bool horizontalScrollBar = true;
    bool verticalScrollBar = false;

    // Value table: 100 x 5 before the first analysis, labels in the first column and row.
    static constexpr GridShape StringGrid1() { return {5, 100, 1, 1, 40, 16, true, false}; }
    // Monotony: interval and point columns after the label column; the rows of the positions,
    // of f', of the verdicts and of f at the points.
    static constexpr GridShape StringGrid2() { return {4, 5, 1, 1, 80, 20, true, false}; }
    // Zeros: one row, one column per zero, no labels.
    static constexpr GridShape StringGrid3() { return {1, 1, 0, 0, 80, 16, true, false}; }
    // Curvature: like the monotony grid, with both scroll bars.
    static constexpr GridShape StringGrid4() { return {4, 5, 1, 1, 80, 20, true, true}; }
};

class GridView : public QTableView {
    Q_OBJECT

public:
    explicit GridView(const GridShape& shape, QWidget* parent = nullptr);
    ~GridView() override;

    // Shows a new grid (nullptr: the empty grid of the shape's initial size). The view keeps
    // the grid alive while it shows it. The view returns to the first column, and the focus
    // goes to the first cell that is not fixed.
    void setGrid(std::shared_ptr<const TextGrid> grid);
    // Shows the value table as its grid of texts, made for the cells on screen only (see
    // TextGridModel::setValueTable); otherwise as setGrid.
    void setValueTable(std::shared_ptr<const ValueTable> table, char separator);

    const GridShape& shape() const { return shape_; }
    // The grid's cells, by grid row and column.
    TextGridModel* gridModel() const { return model_; }

    // A grid of more columns than `threshold` is handed to Qt as its fixed columns and a window
    // of `width` columns after them (ColumnWindowModel::DefaultThreshold and DefaultWidth
    // unless set). The window must hold at least the columns the viewport shows at the
    // narrowest column width. Starts the grid afresh, as a new grid does.
    void setColumnWindow(int threshold, int width);
    // model() is this window: with a windowed grid its columns are not the grid's columns.
    const ColumnWindowModel& columnWindow() const { return *window_; }
    bool isWindowed() const { return window_->isWindowed(); }
    // The grid column a cell of model() shows (-1 for an invalid index).
    int gridColumn(const QModelIndex& index) const;
    // The index of model() that shows the grid's cell; invalid while the window does not hold it.
    QModelIndex shownIndex(GridCell cell) const;
    // A grid column's width, also of a column outside the window.
    int gridColumnWidth(int column) const;

    // The focused cell (invalid without one), also while it lies outside the window.
    GridCell currentCell() const;
    // Focuses the cell, selects it alone and scrolls it into view, as setCurrentIndex does.
    void setCurrentCell(GridCell cell);
    // The selected cells' bounding range; empty without a selection.
    GridRange selectedRange() const;

    // The selected cells as the clipboard gets them: the cells of each row joined by tabs,
    // the rows by "\n". Without a selection, the focused cell.
    QString selectedText() const;
    // Copies selectedText() to the clipboard (Ctrl+C).
    void copySelection() const;

    // Whether the column is too narrow for the cell's whole text.
    bool isTextCutOff(const QModelIndex& index) const;
    // The text the cell is drawn with: its whole text, or where the column is too narrow for
    // it, its numbers rounded to the significant digits that fit.
    QString shownText(const QModelIndex& index) const;

    // The fixed columns are shown by a second view over the same model and selection, placed
    // left of this view's viewport, where a row header would be; in this view they are hidden.
    // nullptr for a grid without fixed columns.
    GridView* frozenColumns() const { return frozen_; }
    // The part of the window that shows a cell: the frozen columns or this view.
    const GridView& partShowing(const QModelIndex& index) const;

    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void selectAll() override;

protected:
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    class Delegate;
    class FrozenSections;

    // The frozen columns of `owner`.
    explicit GridView(GridView& owner);
    void configure();
    void connectFrozenColumns();
    // Back to the first column and cell after the model got new contents.
    void contentsReplaced();
    void hideFixedColumns();
    // Widens the columns whose words do not fit them.
    void widenForWords();
    void fixedColumnsResized();
    void placeFrozenColumns();
    void focusFirstCell();
    // Whether the only hidden columns are the labels at the start, shown by the frozen part.
    bool onlyLabelsHidden() const;
    // The column whose right grid line lies under the viewport position, or -1.
    int resizableColumnAt(const QPoint& position) const;
    // Extends the range from the anchor to the cell and focuses it (a shift click).
    void extendSelectionTo(GridCell cell);

    // --- the unwindowed grid (gridview_scrolling.cpp)
    void scrollPastLabels(int dx, int dy);
    void scrollLabelledTo(const QModelIndex& index, ScrollHint hint);

    // --- the windowed grid (gridview_window.cpp): the scroll bar counts all of the grid's
    // columns after the fixed ones, as it does for a grid without a window.
    bool windowedGrid() const { return !owner_ && window_->isWindowed(); }
    void updateWindowedGeometries();
    // Moves the window to hold the columns from the one the scroll bar names, and shows them.
    void placeWindowedColumns();
    bool holdInWindow(int firstColumn);
    void moveWindowTo(int start);
    // Columns that fit whole into the viewport counted back from the grid's last column.
    int columnsFittingAtEnd() const;
    // The most columns the viewport can show at the narrowest column width.
    int mostColumnsOnScreen() const;
    void revealCell(GridCell cell, ScrollHint hint = EnsureVisible);
    void revealColumn(int column);
    void widthChanged(int column, int newWidth);

    // --- the selection of a windowed grid (gridview_selection.cpp)
    // The grid's selection and focus are kept here; the selection model shows their part
    // inside the window.
    void showSelection();
    void currentChangedInModel();
    void selectionChangedInModel();
    void noteAnchor();

    // --- keys and dragging in a windowed grid (gridview_input.cpp)
    bool windowedKeyPress(QKeyEvent* event);
    void dragTo(const QPoint& position);
    void dragScrollStep();

    GridShape shape_;
    TextGridModel* model_;
    ColumnWindowModel* window_;
    Delegate* delegate_;
    GridView* owner_ = nullptr;   // in the frozen columns: the grid they belong to
    GridView* frozen_ = nullptr;  // in the grid: its frozen columns
    GridCell anchor_;             // where a shift click or shift key extends the range from
    bool extending_ = false;      // a shift click is held
    int resizingColumn_ = -1;
    int resizeStartX_ = 0;
    int resizeStartWidth_ = 0;

    // The windowed grid's truth, by grid row and column.
    GridCell current_;
    GridRange selected_;
    std::map<int, int> widths_;  // the columns given a width of their own
    bool syncing_ = false;       // the selection model is being set from the above
    bool movingWindow_ = false;  // the window's columns are taking their widths
    bool dragSelecting_ = false;
    QPoint dragPosition_;
    QTimer* dragScroll_ = nullptr;
};

}  // namespace fg
