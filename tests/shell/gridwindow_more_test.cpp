// The windowed grid's tool tips and accessible cells, when a grid is windowed, and a windowed
// grid without labels.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include "gridwindow_fixture.h"

namespace fg::test {
namespace {

// Puts a long text into a cell beyond the first window, scrolls both views until grid column 321
// is on screen, then checks that the windowed view's tool tip and accessible table give that grid
// cell and not whatever window column lies beneath it.
TEST_F(GridWindowTest, ToolTipsAndScreenReadersGetTheCellsOnScreen) {
    // The test expects this text to be cut off at the column's width, so the tool tip has to give
    // it in full.
    const std::string longText = "-0,00999999999999979";
    // The columns are indexed column first, then row, as grid_->cell(c, r) is; this changes row 1
    // of grid column 321.
    grid_->columns[321][1] = longText;
    both([this](GridView& view) {
        // Setting the grid again makes both views take up the edited cell.
        view.setGrid(grid_);
        // 318 lies past the first kWindow columns, so the windowed view must move its window
        // before column 321 can be shown.
        view.horizontalScrollBar()->setValue(318);
    });
    ASSERT_EQ(ShownBy(*windowed_), ShownBy(*whole_));
    // An invalid index would mean that the cell is not on screen; the checks below need it shown.
    const QModelIndex cut = windowed_->shownIndex({1, 321});
    ASSERT_TRUE(cut.isValid());
    EXPECT_TRUE(windowed_->isTextCutOff(cut));
    const QPoint at = windowed_->visualRect(cut).center();
    // A tool tip help event at the cell's centre, sent to the viewport as hovering would send it.
    QHelpEvent help(QEvent::ToolTip, at, windowed_->viewport()->mapToGlobal(at));
    QApplication::sendEvent(windowed_->viewport(), &help);
    EXPECT_EQ(QToolTip::text(), QString::fromStdString(longText));

    // The accessible table is the window (its column count is the window's); the cells on
    // screen read as the grid's cells, announced with their labels.
    struct ScreenReader {
        // Accessibility is switched on only for this scope; the destructor also runs when an
        // ASSERT returns early, so later tests start with it off.
        ScreenReader() { QAccessible::setActive(true); }
        ~ScreenReader() { QAccessible::setActive(false); }
    } screenReader;
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(windowed_.get());
    ASSERT_NE(table, nullptr);
    QAccessibleTableInterface* cells = table->tableInterface();
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(cells->columnCount(), 1 + kWindow);
    for (const ShownColumn& column : ShownBy(*windowed_).columns) {
        const QModelIndex index = windowed_->shownIndex({2, column.gridColumn});
        // cellAt takes the window's model column, which index.column() gives, and not the grid
        // column.
        QAccessibleInterface* cell = cells->cellAt(2, index.column());
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->text(QAccessible::Name).toStdString(), grid_->cell(column.gridColumn, 2));
        QAccessibleTableCellInterface* labelled = cell->tableCellInterface();
        ASSERT_NE(labelled, nullptr);
        // Exactly one header cell, whose text must be row 0 of the same grid column.
        ASSERT_EQ(labelled->columnHeaderCells().size(), 1);
        EXPECT_EQ(labelled->columnHeaderCells().first()->text(QAccessible::Name).toStdString(),
                  grid_->cell(column.gridColumn, 0));
    }
}

// The cases show that a grid is windowed only when it has more columns than the threshold and more
// than the window's width.
TEST_F(GridWindowTest, ASmallGridIsHandedToQtWhole) {
    struct Case {
        int threshold, width, columns;
        bool windowed;
    };
    const Case cases[] = {
        {100, 60, 100, false},  // at the threshold
        {100, 60, 101, true},
        {100, 200, 150, false},  // no more columns than the window would hold
        {ColumnWindowModel::DefaultThreshold, ColumnWindowModel::DefaultWidth, ColumnWindowModel::DefaultThreshold, false},
        {ColumnWindowModel::DefaultThreshold, ColumnWindowModel::DefaultWidth, ColumnWindowModel::DefaultThreshold + 1, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.columns << " columns, threshold " << k.threshold);
        // The view is never shown: setGrid alone decides whether it is windowed and what its
        // models count.
        GridView view(GridShape::StringGrid1());
        view.setColumnWindow(k.threshold, k.width);
        view.setGrid(NumberedGrid(kRows, k.columns));
        EXPECT_EQ(view.isWindowed(), k.windowed);
        // A windowed model counts the label column and the window; otherwise it has the grid's own
        // columns, while gridModel always has all of them.
        EXPECT_EQ(view.model()->columnCount(), k.windowed ? 1 + k.width : k.columns);
        EXPECT_EQ(view.gridModel()->columnCount(), k.columns);
        EXPECT_EQ(view.currentCell(), (GridCell{1, 1}));
    }
}

TEST(GridWindowWithoutLabels, ShowsTheSameCellsAsTheWholeGrid) {
    // The zeros' grid has no fixed columns: the window starts at the grid's first column.
    EnsureWidgetApp();
    const auto grid = NumberedGrid(1, kColumns);
    // Index 0 is the grid handed to Qt whole, index 1 the windowed one.
    std::unique_ptr<GridView> views[2];
    for (int n = 0; n < 2; ++n) {
        views[n] = std::make_unique<GridView>(GridShape::StringGrid3());
        if (n == 1) views[n]->setColumnWindow(kThreshold, kWindow);
        views[n]->resize(353, 41);
        views[n]->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(views[n].get()));
        views[n]->setGrid(grid);
    }
    ASSERT_TRUE(views[1]->isWindowed());
    // The steps run in order, each starting where the one before left off.
    const std::function<void(GridView&)> steps[] = {
        [](GridView& v) { v.horizontalScrollBar()->setValue(250); },
        [](GridView& v) { Key(v, Qt::Key_End); },
        [](GridView& v) { Key(v, Qt::Key_Left); },
        [](GridView& v) { Key(v, Qt::Key_Home); },
        [](GridView& v) { Wheel(v, QPoint(-120, 0)); },
    };
    for (const auto& step : steps) {
        step(*views[0]);
        step(*views[1]);
        const Shown whole = ShownBy(*views[0]);
        ASSERT_FALSE(whole.columns.empty());
        EXPECT_EQ(ShownBy(*views[1]), whole);
    }
    // Home went to column 0, as there is no label column to pass over, and the wheel afterwards
    // left the focus there.
    EXPECT_EQ(views[1]->currentCell(), (GridCell{0, 0}));
}

}  // namespace
}  // namespace fg::test
