#pragma once
// The result grids of the main window: a QTableView over a TextGridModel, shaped like the
// window's StringGrid1 .. StringGrid4. It stays quick with a value table of 10,000,001 columns
// because no per-column work is ever done: every column starts at the shape's width, and
// only a column the user drags wider gets a size of its own.
//
// Beyond showing the texts the grid
//  - shows the whole text of a cell as a tool tip when the column cuts it off,
//  - copies the selected range with Ctrl+C as tab-separated lines,
//  - lets the user drag a column's right grid line in the fixed row to widen the column,
//  - draws the focused cell as selected, also when no range is selected,
//  - keeps its fixed columns in place while the other columns scroll.
#include <QTableView>

#include <memory>

#include "analysis/grid.h"
#include "shell/textgridmodel.h"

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
    // Monotony: interval and point columns after the label column.
    static constexpr GridShape StringGrid2() { return {3, 5, 1, 1, 80, 20, true, false}; }
    // Zeros: one row, one column per zero, no labels.
    static constexpr GridShape StringGrid3() { return {1, 1, 0, 0, 80, 16, true, false}; }
    // Curvature: like the monotony grid, with both scroll bars.
    static constexpr GridShape StringGrid4() { return {3, 5, 1, 1, 80, 20, true, true}; }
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
    TextGridModel* gridModel() const { return model_; }

    // The selected cells as the clipboard gets them: the cells of each row joined by tabs,
    // the rows by "\n". Without a selection, the focused cell.
    QString selectedText() const;
    // Copies selectedText() to the clipboard (Ctrl+C).
    void copySelection() const;

    // Whether the column is too narrow for the cell's whole text.
    bool isTextCutOff(const QModelIndex& index) const;

    // The fixed columns are shown by a second view over the same model and selection, placed
    // left of this view's viewport, where a row header would be; in this view they are hidden.
    // nullptr for a grid without fixed columns.
    GridView* frozenColumns() const { return frozen_; }
    // The part of the window that shows a cell: the frozen columns or this view.
    const GridView& partShowing(const QModelIndex& index) const;

    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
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
    // Back to the first column and cell after the model got new contents.
    void contentsReplaced();
    void hideFixedColumns();
    void fixedColumnsResized();
    void focusFirstCell();
    // Whether the only hidden columns are the labels at the start, shown by the frozen part.
    bool onlyLabelsHidden() const;
    // The column whose right grid line lies under the viewport position, or -1.
    int resizableColumnAt(const QPoint& position) const;

    GridShape shape_;
    TextGridModel* model_;
    Delegate* delegate_;
    GridView* owner_ = nullptr;   // in the frozen columns: the grid they belong to
    GridView* frozen_ = nullptr;  // in the grid: its frozen columns
    QPersistentModelIndex anchor_;  // where a shift click extends the range from
    bool extending_ = false;        // a shift click is held
    int resizingColumn_ = -1;
    int resizeStartX_ = 0;
    int resizeStartWidth_ = 0;
};

}  // namespace fg
