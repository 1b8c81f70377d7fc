// The result grids: the model over a text grid and the view that shows it in the main window.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "numbered_grid.h"
#include "widget_app.h"
#include "shell/gridview.h"
#include "shell/textgridmodel.h"

namespace fg::test {
namespace {

std::shared_ptr<const TextGrid> GridOf(std::vector<std::vector<std::string>> columns) {
    auto grid = std::make_shared<TextGrid>();
    grid->rows = columns.empty() ? 0 : static_cast<int>(columns.front().size());
    grid->columns = std::move(columns);
    return grid;
}

QString Text(const QAbstractItemModel& model, int row, int column) {
    return model.data(model.index(row, column), Qt::DisplayRole).toString();
}

// ---------------------------------------------------------------------------------------------
// The model

TEST(TextGridModel, ShowsTheCellsOfItsGrid) {
    TextGridModel model(5, 100, 1, 1);
    const auto grid = GridOf({{"", "f'(x)=", "Graph  f"}, {"]-100;-2[", ">0", "fällt"}});
    model.setGrid(grid);

    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), 2);
    for (int c = 0; c < 2; ++c)
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(Text(model, r, c), QString::fromStdString(grid->cell(c, r))) << r << "," << c;
    // The engine writes UTF-8.
    EXPECT_EQ(Text(model, 2, 1), QString::fromUtf8("f\xC3\xA4llt"));
    EXPECT_EQ(model.data(model.index(1, 1), Qt::AccessibleTextRole).toString(), ">0");
    // A table model has no children and nothing outside its cells.
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 0);
    EXPECT_EQ(model.columnCount(model.index(0, 0)), 0);
    EXPECT_FALSE(model.data(model.index(3, 0)).isValid());
}

TEST(TextGridModel, DrawsOnlyTheFixedRowsAndColumnsSilver) {
    struct Case {
        int fixedRows, fixedColumns;
    };
    const Case cases[] = {{1, 1}, {0, 0}, {2, 0}, {0, 1}};
    for (const Case& k : cases) {
        TextGridModel model(1, 1, k.fixedRows, k.fixedColumns);
        model.setGrid(NumberedGrid(4, 6));
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 6; ++c) {
                const QModelIndex index = model.index(r, c);
                const bool fixed = r < k.fixedRows || c < k.fixedColumns;
                const QVariant background = model.data(index, Qt::BackgroundRole);
                SCOPED_TRACE(testing::Message() << "fixed " << k.fixedRows << "x" << k.fixedColumns
                                                << ", cell " << r << "," << c);
                EXPECT_EQ(model.isFixed(index), fixed);
                const QVariant foreground = model.data(index, Qt::ForegroundRole);
                if (fixed) {
                    ASSERT_TRUE(background.canConvert<QBrush>());
                    EXPECT_EQ(background.value<QBrush>().color(), QColor(192, 192, 192));
                    // Dark text on silver whatever the palette.
                    ASSERT_TRUE(foreground.canConvert<QBrush>());
                    EXPECT_EQ(foreground.value<QBrush>().color(), QColor(Qt::black));
                } else {
                    EXPECT_FALSE(background.isValid());
                    EXPECT_FALSE(foreground.isValid());
                }
            }
        }
    }
}

TEST(TextGridModel, CellsCanBeSelectedButNotEdited) {
    TextGridModel model(5, 100, 1, 1);
    model.setGrid(NumberedGrid(3, 3));
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            const Qt::ItemFlags flags = model.flags(model.index(r, c));
            EXPECT_TRUE(flags & Qt::ItemIsSelectable);
            EXPECT_TRUE(flags & Qt::ItemIsEnabled);
            EXPECT_FALSE(flags & Qt::ItemIsEditable);
        }
    }
    EXPECT_FALSE(model.setData(model.index(1, 1), "x"));
    EXPECT_EQ(Text(model, 1, 1), "r1c1");
}

TEST(TextGridModel, ReplacingTheGridResetsTheModelAndReleasesTheOldGrid) {
    TextGridModel model(5, 100, 1, 1);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

    auto first = NumberedGrid(5, 7);
    std::weak_ptr<const TextGrid> firstAlive = first;
    model.setGrid(std::move(first));
    // The model alone keeps the grid it shows.
    EXPECT_FALSE(firstAlive.expired());
    EXPECT_EQ(model.columnCount(), 7);

    model.setGrid(GridOf({{"Keine Nullstelle gefunden!"}}));
    EXPECT_TRUE(firstAlive.expired());
    EXPECT_EQ(resets.count(), 2);
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.columnCount(), 1);
    EXPECT_EQ(Text(model, 0, 0), "Keine Nullstelle gefunden!");

    // No grid: the empty grid of the initial shape again.
    model.setGrid(nullptr);
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_EQ(model.columnCount(), 100);
    EXPECT_EQ(Text(model, 4, 99), "");
}

TEST(TextGridModel, HeadersAreTheTextsOfTheFixedColumnAndRow) {
    TextGridModel labelled(5, 100, 1, 1);
    labelled.setGrid(GridOf({{"x=", "f(x)=", "f'(x)="}, {"-2", "4", "-4"}, {"-1", "1", "-2"}}));
    EXPECT_EQ(labelled.headerData(1, Qt::Vertical).toString(), "f(x)=");
    EXPECT_EQ(labelled.headerData(2, Qt::Vertical).toString(), "f'(x)=");
    EXPECT_EQ(labelled.headerData(2, Qt::Horizontal).toString(), "-1");
    EXPECT_EQ(labelled.headerData(1, Qt::Horizontal, Qt::AccessibleTextRole).toString(), "-2");
    EXPECT_FALSE(labelled.headerData(1, Qt::Vertical, Qt::BackgroundRole).isValid());

    // Without fixed cells there is nothing to name a row or column by, not even a number.
    TextGridModel zeros(1, 1, 0, 0);
    zeros.setGrid(GridOf({{"-2"}, {"2"}}));
    EXPECT_EQ(zeros.headerData(0, Qt::Vertical).toString(), "");
    EXPECT_EQ(zeros.headerData(1, Qt::Horizontal).toString(), "");
}

TEST(TextGridModel, AShortColumnShowsEmptyCells) {
    auto grid = std::make_shared<TextGrid>();
    grid->rows = 3;
    grid->columns = {{"a", "b", "c"}, {"d"}};
    TextGridModel model(1, 1, 0, 0);
    model.setGrid(grid);
    EXPECT_EQ(Text(model, 0, 1), "d");
    EXPECT_EQ(Text(model, 2, 1), "");
}

// ---------------------------------------------------------------------------------------------
// The four shapes

class GridViewTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureWidgetApp(); }

    // A view shown at the size the main window gives the value table.
    std::unique_ptr<GridView> shownView(const GridShape& shape, QSize size = QSize(401, 107)) {
        auto view = std::make_unique<GridView>(shape);
        view->resize(size);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        return view;
    }

    // Where a cell is shown: the viewport of the frozen columns or of the grid itself, and
    // the cell's rectangle in it.
    struct Spot {
        QWidget* viewport;
        QRect rect;
    };
    static Spot spotOf(const GridView& view, int row, int column) {
        const QModelIndex index = view.model()->index(row, column);
        const GridView& part = view.partShowing(index);
        return {part.viewport(), part.visualRect(index)};
    }
    static void click(const GridView& view, int row, int column, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const Spot spot = spotOf(view, row, column);
        QTest::mouseClick(spot.viewport, Qt::LeftButton, modifiers, spot.rect.center());
    }
};

TEST_F(GridViewTest, TheFourGridsHaveTheirShapes) {
    struct Case {
        const char* name;
        GridShape shape;
        int rows, columns, fixedRows, fixedColumns, columnWidth, rowHeight;
        Qt::ScrollBarPolicy horizontal, vertical;
    };
    const Case cases[] = {
        {"StringGrid1", GridShape::StringGrid1(), 5, 100, 1, 1, 40, 16, Qt::ScrollBarAsNeeded, Qt::ScrollBarAlwaysOff},
        {"StringGrid2", GridShape::StringGrid2(), 3, 5, 1, 1, 80, 20, Qt::ScrollBarAsNeeded, Qt::ScrollBarAlwaysOff},
        {"StringGrid3", GridShape::StringGrid3(), 1, 1, 0, 0, 80, 16, Qt::ScrollBarAsNeeded, Qt::ScrollBarAlwaysOff},
        {"StringGrid4", GridShape::StringGrid4(), 3, 5, 1, 1, 80, 20, Qt::ScrollBarAsNeeded, Qt::ScrollBarAsNeeded},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        GridView view(k.shape);
        const QAbstractItemModel& model = *view.model();
        ASSERT_EQ(model.rowCount(), k.rows);
        ASSERT_EQ(model.columnCount(), k.columns);
        for (int c = 0; c < k.columns; ++c) {
            EXPECT_EQ(view.partShowing(model.index(0, c)).columnWidth(c), k.columnWidth) << c;
            for (int r = 0; r < k.rows; ++r) {
                EXPECT_EQ(Text(model, r, c), "");
                EXPECT_EQ(view.gridModel()->isFixed(model.index(r, c)), r < k.fixedRows || c < k.fixedColumns);
            }
        }
        for (int r = 0; r < k.rows; ++r) EXPECT_EQ(view.rowHeight(r), k.rowHeight) << r;
        EXPECT_EQ(view.horizontalScrollBarPolicy(), k.horizontal);
        EXPECT_EQ(view.verticalScrollBarPolicy(), k.vertical);
        // The fixed cells are cells, not headers; the fixed columns have a view of their own.
        EXPECT_TRUE(view.horizontalHeader()->isHidden());
        ASSERT_EQ(view.frozenColumns() != nullptr, k.fixedColumns > 0);
        if (GridView* frozen = view.frozenColumns()) {
            EXPECT_TRUE(frozen->horizontalHeader()->isHidden());
            EXPECT_TRUE(frozen->verticalHeader()->isHidden());
            EXPECT_EQ(frozen->model(), view.model());
            EXPECT_EQ(frozen->selectionModel(), view.selectionModel());
            for (int c = 0; c < k.columns; ++c) EXPECT_EQ(view.isColumnHidden(c), c < k.fixedColumns) << c;
        } else {
            EXPECT_TRUE(view.verticalHeader()->isHidden());
        }
        EXPECT_TRUE(view.showGrid());
        EXPECT_EQ(view.editTriggers(), QAbstractItemView::NoEditTriggers);
        EXPECT_EQ(view.selectionMode(), QAbstractItemView::ContiguousSelection);
        // The focus starts in the first cell that is not fixed.
        EXPECT_EQ(view.currentIndex(), model.index(std::min(k.fixedRows, k.rows - 1), std::min(k.fixedColumns, k.columns - 1)));

        // A grid of the analyses takes the same sizes for all its columns.
        view.setGrid(NumberedGrid(k.rows, 12));
        EXPECT_EQ(model.columnCount(), 12);
        EXPECT_EQ(view.columnWidth(11), k.columnWidth);
        EXPECT_EQ(view.partShowing(model.index(0, 0)).columnWidth(0), k.columnWidth);
        // Still hidden after the new grid: the fixed columns are shown once, on the left.
        if (k.fixedColumns > 0) {
            EXPECT_TRUE(view.isColumnHidden(0));
        }
        EXPECT_EQ(view.rowHeight(k.rows - 1), k.rowHeight);
    }
}

TEST_F(GridViewTest, ANewGridStartsAtTheFirstColumnWithTheFocusOnItsFirstFreeCell) {
    auto view = shownView(GridShape::StringGrid1());
    view->setGrid(NumberedGrid(5, 500));
    view->horizontalScrollBar()->setValue(300);
    view->setCurrentIndex(view->model()->index(3, 305));
    ASSERT_GT(view->columnAt(1), 250);

    view->setGrid(NumberedGrid(5, 500));
    EXPECT_EQ(view->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(view->currentIndex(), view->model()->index(1, 1));
    EXPECT_TRUE(view->selectionModel()->isSelected(view->currentIndex()));
    EXPECT_EQ(view->selectionModel()->selectedIndexes().size(), 1);
}

// ---------------------------------------------------------------------------------------------
// Painting

TEST_F(GridViewTest, PaintsFixedCellsSilverAndTheFocusedCellSelected) {
    auto view = shownView(GridShape::StringGrid1());
    // Empty cells: nothing but the background is painted inside them.
    view->setGrid(GridOf({{"", "", ""}, {"", "", ""}, {"", "", ""}, {"", "", ""}}));
    const QAbstractItemModel& model = *view->model();
    // The focus on a cell that is not in the selection.
    view->selectionModel()->select(model.index(1, 3), QItemSelectionModel::ClearAndSelect);
    view->selectionModel()->setCurrentIndex(model.index(1, 1), QItemSelectionModel::NoUpdate);
    ASSERT_FALSE(view->selectionModel()->isSelected(model.index(1, 1)));

    // Without the keyboard focus the focused cell carries no focus frame and looks exactly
    // like a selected one.
    view->clearFocus();
    QImage image = view->grab().toImage();
    auto pixel = [&](int row, int column) {
        // Inside the cell, clear of the grid lines and of the text.
        const Spot spot = spotOf(*view, row, column);
        const QPoint inside(spot.rect.left() + spot.rect.width() / 2, spot.rect.top() + 3);
        return image.pixelColor(spot.viewport->mapTo(view.get(), inside)).rgb();
    };
    const QRgb silver = QColor(192, 192, 192).rgb();
    EXPECT_EQ(pixel(0, 0), silver);
    EXPECT_EQ(pixel(0, 2), silver);
    EXPECT_EQ(pixel(2, 0), silver);
    EXPECT_NE(pixel(1, 2), silver);
    EXPECT_NE(pixel(1, 3), pixel(1, 2));  // selected, not plain
    EXPECT_EQ(pixel(1, 1), pixel(1, 3));  // the focused cell looks selected
    EXPECT_EQ(pixel(2, 1), pixel(1, 2));

    // With the focus it is still drawn as selected, not as a plain cell.
    view->setFocus();
    image = view->grab().toImage();
    EXPECT_NE(pixel(1, 1), pixel(1, 2));
    EXPECT_NE(pixel(1, 1), silver);
    // The style shades the focused cell a little, within the selection's colour.
    auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) < 24 && std::abs(qGreen(a) - qGreen(b)) < 24 &&
               std::abs(qBlue(a) - qBlue(b)) < 24;
    };
    EXPECT_TRUE(near(pixel(1, 1), pixel(1, 3)));

    // A selected label is drawn selected in the frozen columns, in the same colour.
    view->clearFocus();
    view->selectionModel()->select(QItemSelection(model.index(2, 0), model.index(2, 2)), QItemSelectionModel::ClearAndSelect);
    image = view->grab().toImage();
    EXPECT_EQ(pixel(2, 0), pixel(2, 2));
    EXPECT_NE(pixel(2, 0), silver);
}

// ---------------------------------------------------------------------------------------------
// Tool tips

TEST_F(GridViewTest, ACutOffTextShowsWholeAsAToolTip) {
    auto view = shownView(GridShape::StringGrid1());
    const std::string longText = "-0,00999999999999979";
    view->setGrid(GridOf({{"x=", "f(x)=", ""}, {"1", longText, ""}}));
    const QAbstractItemModel& model = *view->model();

    EXPECT_FALSE(view->isTextCutOff(model.index(0, 1)));
    EXPECT_TRUE(view->isTextCutOff(model.index(1, 1)));
    EXPECT_FALSE(view->isTextCutOff(model.index(0, 0)));  // a label that fits
    EXPECT_FALSE(view->isTextCutOff(model.index(2, 1)));  // an empty cell

    auto toolTipAt = [&](int row, int column) {
        const Spot spot = spotOf(*view, row, column);
        const QPoint position = spot.rect.center();
        QHelpEvent help(QEvent::ToolTip, position, spot.viewport->mapToGlobal(position));
        QApplication::sendEvent(spot.viewport, &help);
        return QToolTip::text();
    };
    EXPECT_EQ(toolTipAt(0, 1), "");
    EXPECT_EQ(toolTipAt(0, 0), "");
    EXPECT_EQ(toolTipAt(1, 1), QString::fromStdString(longText));

    // Once the column is wide enough the text fits.
    view->horizontalHeader()->resizeSection(1, 400);
    EXPECT_FALSE(view->isTextCutOff(model.index(1, 1)));
}

TEST_F(GridViewTest, WhetherATextFitsDependsOnTheColumnWidthAndTheFont) {
    auto view = shownView(GridShape::StringGrid2(), QSize(353, 86));
    view->setGrid(GridOf({{"", "f'(x)=", "Graph  f"}, {"]-100;-2[", ">0", "f\xC3\xA4llt"}}));
    const QModelIndex interval = view->model()->index(0, 1);
    const int textWidth = view->fontMetrics().horizontalAdvance(interval.data().toString());
    ASSERT_LT(textWidth, 80 - 10);
    EXPECT_FALSE(view->isTextCutOff(interval));
    // Narrower than its text: cut off.
    view->horizontalHeader()->resizeSection(1, textWidth);
    EXPECT_TRUE(view->isTextCutOff(interval));
    // Text just fits with the margins the style keeps.
    view->horizontalHeader()->resizeSection(1, textWidth + 12);
    EXPECT_FALSE(view->isTextCutOff(interval));
    // A larger font cuts it off again.
    QFont font = view->font();
    font.setPixelSize(font.pixelSize() > 0 ? font.pixelSize() * 2 : 30);
    view->setFont(font);
    EXPECT_TRUE(view->isTextCutOff(interval));
}

// ---------------------------------------------------------------------------------------------
// Copying

TEST_F(GridViewTest, CtrlCCopiesTheSelectedRangeAsTabSeparatedLines) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    ASSERT_NE(clipboard, nullptr);
    auto view = shownView(GridShape::StringGrid1());
    const auto grid = NumberedGrid(5, 20);
    view->setGrid(grid);
    view->setFocus();

    auto expected = [&](int top, int left, int bottom, int right) {
        QString text;
        for (int r = top; r <= bottom; ++r) {
            if (r > top) text += '\n';
            for (int c = left; c <= right; ++c) {
                if (c > left) text += '\t';
                text += QString::fromStdString(grid->cell(c, r));
            }
        }
        return text;
    };

    struct Case {
        const char* name;
        int fromRow, fromColumn, toRow, toColumn;  // a click, then a shift click
    };
    const Case cases[] = {
        {"one cell", 2, 3, 2, 3},
        {"a block", 1, 2, 3, 4},
        {"a block upwards", 3, 4, 1, 2},
        {"with the labels", 0, 0, 4, 1},
        {"back to the labels", 3, 2, 1, 0},
        {"one row", 2, 0, 2, 6},
        {"only labels", 1, 0, 3, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        clipboard->clear();
        const QAbstractItemModel& model = *view->model();
        // A click and a shift click, as the user selects a range.
        click(*view, k.fromRow, k.fromColumn);
        click(*view, k.toRow, k.toColumn, Qt::ShiftModifier);
        const int top = std::min(k.fromRow, k.toRow), bottom = std::max(k.fromRow, k.toRow);
        const int left = std::min(k.fromColumn, k.toColumn), right = std::max(k.fromColumn, k.toColumn);
        ASSERT_TRUE(view->selectionModel()->isSelected(model.index(top, left)));
        ASSERT_TRUE(view->selectionModel()->isSelected(model.index(bottom, right)));
        EXPECT_EQ(view->currentIndex(), model.index(k.toRow, k.toColumn));
        EXPECT_TRUE(view->hasFocus());

        QTest::keyClick(view.get(), Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(clipboard->text(), expected(top, left, bottom, right));
    }

    // Shift and the arrow keys extend the range from the focused cell.
    click(*view, 2, 2);
    QTest::keyClick(view.get(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(view.get(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(view.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), expected(2, 2, 3, 3));
    // A shift click after that still starts at the cell first clicked.
    click(*view, 1, 1, Qt::ShiftModifier);
    QTest::keyClick(view.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), expected(1, 1, 2, 2));
}

// The value table held as numbers: every text the grid gives away (the cells, the headers a
// screen reader announces, a cut-off cell's tool tip, Ctrl+C) is the text of the table's
// cell, with the separator handed in.
TEST_F(GridViewTest, AValueTableOfNumbersShowsAndCopiesTheTextsOfItsCells) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    ASSERT_NE(clipboard, nullptr);
    const double values[] = {-0.0, 0.1 + 0.2, 1e300, -4.9406564584124654e-324, 10000000, -0.00999999999999979, 123456.789};
    const int n = static_cast<int>(std::size(values));
    auto table = std::make_shared<ValueTable>();
    for (int i = 0; i < n; ++i) {
        table->x.push_back(-1 + 0.1 * i);
        table->f[0].push_back(values[i]);
        table->f[1].push_back(-3 * values[i]);
        table->f[2].push_back(1 / (i + 3.0));
        table->f[3].push_back(values[(i + 3) % n]);
        table->fDefined.push_back(i != 1);  // f has no value at the second sample
    }
    for (char separator : {',', '.'}) {
        SCOPED_TRACE(separator);
        auto view = shownView(GridShape::StringGrid1());
        view->setValueTable(table, separator);
        const QAbstractItemModel& model = *view->model();
        const TextGrid texts = ValueTableTexts(*table, separator);
        ASSERT_EQ(model.rowCount(), 5);
        ASSERT_EQ(model.columnCount(), n + 1);
        for (int c = 0; c <= n; ++c) {
            for (int r = 0; r < 5; ++r) EXPECT_EQ(Text(model, r, c), QString::fromStdString(texts.cell(c, r))) << r << "," << c;
            EXPECT_EQ(model.headerData(c, Qt::Horizontal).toString(), QString::fromStdString(texts.cell(c, 0)));
        }
        for (int r = 0; r < 5; ++r)
            EXPECT_EQ(model.headerData(r, Qt::Vertical).toString(), QString::fromStdString(texts.cell(0, r)));
        EXPECT_EQ(Text(model, 2, 2), separator == ',' ? "-0,9" : "-0.9");
        EXPECT_EQ(Text(model, 1, 2), "n.d.");

        // The long text of f(x) at the sixth sample is cut off; its tool tip is the whole text.
        const QModelIndex cut = model.index(1, 6);
        ASSERT_TRUE(view->isTextCutOff(cut));
        const Spot spot = spotOf(*view, 1, 6);
        QHelpEvent help(QEvent::ToolTip, spot.rect.center(), spot.viewport->mapToGlobal(spot.rect.center()));
        QApplication::sendEvent(spot.viewport, &help);
        EXPECT_EQ(QToolTip::text(), QString::fromStdString(texts.cell(6, 1)));

        // All of it copied, labels included.
        clipboard->clear();
        view->setFocus();
        click(*view, 0, 0);
        click(*view, 4, n, Qt::ShiftModifier);
        QTest::keyClick(view.get(), Qt::Key_C, Qt::ControlModifier);
        QString expected;
        for (int r = 0; r < 5; ++r) {
            if (r > 0) expected += '\n';
            for (int c = 0; c <= n; ++c) expected += (c > 0 ? "\t" : "") + QString::fromStdString(texts.cell(c, r));
        }
        EXPECT_EQ(clipboard->text(), expected);
    }
}

TEST(TextGridModel, AValueTableAndATextGridReplaceEachOther) {
    TextGridModel model(5, 100, 1, 1);
    auto table = std::make_shared<ValueTable>();
    table->x = {2.5};
    for (auto& values : table->f) values = {-1.25};
    table->fDefined = {true};
    std::weak_ptr<const ValueTable> watch = table;
    model.setValueTable(std::move(table), ',');
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(Text(model, 0, 1), "2,5");
    EXPECT_EQ(Text(model, 4, 1), "-1,25");
    EXPECT_EQ(Text(model, 3, 0), "f''(x)=");
    EXPECT_EQ(model.cellText(5, 1), "");
    EXPECT_FALSE(watch.expired());

    model.setGrid(GridOf({{"-2"}, {"2"}}));
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(Text(model, 0, 1), "2");
    model.setValueTable(nullptr, ',');
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_EQ(model.columnCount(), 100);
    EXPECT_EQ(Text(model, 0, 1), "");
}

TEST_F(GridViewTest, CopyingSeveralRangesKeepsEveryCellInItsPlace) {
    GridView view(GridShape::StringGrid2());
    view.setGrid(NumberedGrid(3, 6));
    const QAbstractItemModel& model = *view.model();
    view.selectionModel()->select(model.index(0, 1), QItemSelectionModel::ClearAndSelect);
    view.selectionModel()->select(model.index(2, 3), QItemSelectionModel::Select);
    EXPECT_EQ(view.selectedText(), "r0c1\t\t\n\t\t\n\t\tr2c3");

    // Nothing selected: the focused cell.
    view.selectionModel()->clearSelection();
    view.selectionModel()->setCurrentIndex(model.index(2, 4), QItemSelectionModel::NoUpdate);
    EXPECT_EQ(view.selectedText(), "r2c4");
}

// ---------------------------------------------------------------------------------------------
// Widening a column

TEST_F(GridViewTest, DraggingAGridLineInTheFixedRowWidensTheColumn) {
    auto view = shownView(GridShape::StringGrid1());
    view->setGrid(NumberedGrid(5, 50));
    QWidget* viewport = view->viewport();
    const QRect cell = view->visualRect(view->model()->index(0, 2));
    const QPoint line(cell.right(), cell.center().y());

    QTest::mouseMove(viewport, line);
    EXPECT_EQ(viewport->cursor().shape(), Qt::SplitHCursor);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, line);
    QTest::mouseMove(viewport, line + QPoint(35, 0));
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, line + QPoint(35, 0));
    EXPECT_EQ(view->columnWidth(2), 40 + 35);
    EXPECT_EQ(view->columnWidth(1), 40);
    EXPECT_EQ(view->columnWidth(3), 40);
    // The drag selected nothing.
    EXPECT_EQ(view->currentIndex(), view->model()->index(1, 1));

    // In a free cell the same line selects as usual.
    const QRect free = view->visualRect(view->model()->index(2, 4));
    QTest::mouseMove(viewport, QPoint(free.right(), free.center().y()));
    EXPECT_NE(viewport->cursor().shape(), Qt::SplitHCursor);
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(free.right() - 1, free.center().y()));
    EXPECT_EQ(view->columnWidth(4), 40);
    EXPECT_EQ(view->currentIndex(), view->model()->index(2, 4));
}

// ---------------------------------------------------------------------------------------------
// The fixed columns stay in place

TEST_F(GridViewTest, TheLabelsStayInPlaceWhileTheValuesScroll) {
    auto view = shownView(GridShape::StringGrid1());
    view->setGrid(NumberedGrid(5, 1000));
    GridView* frozen = view->frozenColumns();
    ASSERT_NE(frozen, nullptr);
    // Left of the values, exactly as wide as the label column, the values' viewport beside it.
    EXPECT_TRUE(frozen->isVisible());
    EXPECT_EQ(frozen->geometry().left(), view->frameWidth());
    EXPECT_EQ(frozen->width(), 40);
    EXPECT_EQ(view->viewport()->geometry().left(), frozen->geometry().right() + 1);
    EXPECT_EQ(frozen->height(), view->viewport()->height());
    // The labels are not shown twice.
    EXPECT_EQ(view->columnAt(1), 1);

    QScrollBar* bar = view->horizontalScrollBar();
    bar->setValue(bar->maximum());
    EXPECT_EQ(view->columnAt(view->viewport()->width() - 2), 999);
    EXPECT_EQ(frozen->columnAt(1), 0);
    EXPECT_EQ(frozen->horizontalScrollBar()->value(), 0);
    const QImage image = view->grab().toImage();
    const Spot label = spotOf(*view, 2, 0);
    EXPECT_EQ(label.viewport, frozen->viewport());
    EXPECT_EQ(image.pixelColor(label.viewport->mapTo(view.get(), QPoint(label.rect.right() - 3, label.rect.top() + 3))),
              QColor(192, 192, 192));

    // A click on a label selects it where the values are; the values stay where they are.
    click(*view, 2, 0);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(view->currentIndex(), view->model()->index(2, 0));
    EXPECT_TRUE(view->hasFocus());
    QTest::keyClick(view.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "r2c0");

    // The arrow keys go on from the labels into the values.
    QTest::keyClick(view.get(), Qt::Key_Right);
    EXPECT_EQ(view->currentIndex().column(), 1);
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(GridViewTest, ADragFromALabelSelectsNoValueItDoesNotShow) {
    auto view = shownView(GridShape::StringGrid1());
    view->setGrid(NumberedGrid(5, 1000));
    QScrollBar* bar = view->horizontalScrollBar();
    bar->setValue(500);
    const Spot from = spotOf(*view, 1, 0);
    QTest::mousePress(from.viewport, Qt::LeftButton, Qt::NoModifier, from.rect.center());
    const QPoint beyond(from.viewport->width() + 60, from.rect.center().y() + 16);
    QTest::mouseMove(from.viewport, beyond);
    QTest::mouseRelease(from.viewport, Qt::LeftButton, Qt::NoModifier, beyond);
    const QModelIndexList selected = view->selectionModel()->selectedIndexes();
    ASSERT_FALSE(selected.isEmpty());
    for (const QModelIndex& index : selected) EXPECT_EQ(index.column(), 0) << index.row() << "," << index.column();
    EXPECT_EQ(bar->value(), 500);
}

// A grid of one of the window's shapes, with one column made wider than the rest (or none).
struct ShapeCase {
    const char* name;
    GridShape shape;
    int widenedColumn;  // -1: all columns as wide as the shape says
};

TEST_F(GridViewTest, TheScrollBarCountsTheColumnsScrolledPast) {
    const ShapeCase cases[] = {
        {"value table", GridShape::StringGrid1(), -1},
        {"value table, a column widened", GridShape::StringGrid1(), 3},
        {"monotony", GridShape::StringGrid2(), -1},
        {"zeros, no labels", GridShape::StringGrid3(), -1},
        {"zeros, a column widened", GridShape::StringGrid3(), 2},
    };
    for (const ShapeCase& k : cases) {
        SCOPED_TRACE(k.name);
        auto view = shownView(k.shape);
        view->setGrid(NumberedGrid(k.shape.initialRows, 1000));
        if (k.widenedColumn >= 0) view->setColumnWidth(k.widenedColumn, 3 * k.shape.columnWidth);
        QScrollBar* bar = view->horizontalScrollBar();
        const int labels = k.shape.fixedColumns;
        // Forwards, backwards and by leaps, as the slider may be dragged.
        for (const int value : {1, 2, 7, 500, 499, 3, 0, 998 - labels - 20, 10}) {
            bar->setValue(value);
            QCoreApplication::processEvents();
            const int first = labels + value;
            EXPECT_EQ(view->columnAt(1), first) << value;
            EXPECT_EQ(view->columnViewportPosition(first), 0) << value;
            EXPECT_EQ(view->columnViewportPosition(first + 1), view->columnWidth(first)) << value;
        }
        // At the end the last column ends at the right edge.
        bar->setValue(bar->maximum());
        QCoreApplication::processEvents();
        EXPECT_EQ(view->columnViewportPosition(999) + view->columnWidth(999), view->viewport()->width());
        EXPECT_EQ(view->columnAt(view->viewport()->width() - 2), 999);
        // And what is drawn there is the last column: a label cell would be silver.
        const QImage image = view->viewport()->grab().toImage();
        const QRect last = view->visualRect(view->model()->index(k.shape.initialRows - 1, 999));
        EXPECT_EQ(image.pixelColor(last.right() - 3, last.top() + 3), view->palette().color(QPalette::Base));
    }
}

TEST_F(GridViewTest, TheFocusedCellIsScrolledIntoViewWhole) {
    const ShapeCase cases[] = {
        {"value table", GridShape::StringGrid1(), -1},
        {"value table, a column widened", GridShape::StringGrid1(), 6},
        {"zeros, no labels", GridShape::StringGrid3(), -1},
    };
    for (const ShapeCase& k : cases) {
        SCOPED_TRACE(k.name);
        auto view = shownView(k.shape);
        view->setGrid(NumberedGrid(k.shape.initialRows, 300));
        if (k.widenedColumn >= 0) view->setColumnWidth(k.widenedColumn, 3 * k.shape.columnWidth);
        view->setFocus();
        const int width = view->viewport()->width();
        auto seenWhole = [&](int column) {
            return view->columnViewportPosition(column) >= 0 &&
                   view->columnViewportPosition(column) + view->columnWidth(column) <= width;
        };
        // Rightwards the grid moves as little as it can: one column less scrolled past would
        // leave the focused one cut off.
        QTest::keyClick(view.get(), Qt::Key_Home);
        for (int press = 0; press < 15; ++press) {
            QTest::keyClick(view.get(), Qt::Key_Right);
            const int column = view->currentIndex().column();
            ASSERT_TRUE(seenWhole(column)) << column;
            if (view->horizontalScrollBar()->value() > 0) {
                int needed = 0;
                for (int c = view->columnAt(1) - 1; c <= column; ++c) needed += view->columnWidth(c);
                EXPECT_GT(needed, width) << column;
            }
        }
        // Leftwards the focused column becomes the first one shown.
        for (int press = 0; press < 15; ++press) QTest::keyClick(view.get(), Qt::Key_Left);
        EXPECT_EQ(view->currentIndex().column(), k.shape.fixedColumns);
        EXPECT_EQ(view->columnAt(1), k.shape.fixedColumns);
        view->horizontalScrollBar()->setValue(200);
        QCoreApplication::processEvents();
        view->setCurrentIndex(view->model()->index(0, 150));
        EXPECT_EQ(view->columnAt(1), 150);
        // And a cell far to the right comes into view at the right edge.
        view->setCurrentIndex(view->model()->index(0, 280));
        EXPECT_TRUE(seenWhole(280));
        EXPECT_FALSE(seenWhole(281));
        EXPECT_TRUE(seenWhole(280 - (width / k.shape.columnWidth) + 1));
    }
}

TEST_F(GridViewTest, ARangeFromTheLabelsIntoTheValuesLightsUpOnScreenInBothParts) {
    auto view = shownView(GridShape::StringGrid1());
    view->setGrid(NumberedGrid(5, 1000));
    GridView* frozen = view->frozenColumns();
    ASSERT_NE(frozen, nullptr);
    // The labels keep sections for themselves alone, not for the thousand columns.
    EXPECT_EQ(frozen->horizontalHeader()->count(), 1);
    view->setCurrentIndex(view->model()->index(4, 5));
    QCoreApplication::processEvents();

    // What the window shows, not a fresh rendering of it: a part left out of the repaint would
    // still show the cell as it was.
    auto onScreen = [&](int row, int column) {
        const Spot spot = spotOf(*view, row, column);
        const QPixmap shown = view->screen()->grabWindow(view->winId());
        const QPoint at = spot.viewport->mapTo(view.get(), QPoint(spot.rect.right() - 3, spot.rect.top() + 3));
        return shown.toImage().pixelColor(at * shown.devicePixelRatio());
    };
    const QColor silver(192, 192, 192);
    ASSERT_EQ(onScreen(2, 0), silver);
    ASSERT_EQ(onScreen(2, 3), view->palette().color(QPalette::Base));

    const QAbstractItemModel& model = *view->model();
    view->selectionModel()->select(QItemSelection(model.index(1, 0), model.index(2, 3)),
                                   QItemSelectionModel::ClearAndSelect);
    QCoreApplication::processEvents();
    const QColor highlight = view->palette().color(QPalette::Highlight);
    EXPECT_EQ(onScreen(2, 0), highlight);
    EXPECT_EQ(onScreen(2, 3), highlight);

    view->selectionModel()->clearSelection();
    QCoreApplication::processEvents();
    EXPECT_EQ(onScreen(2, 0), silver);
    EXPECT_EQ(onScreen(2, 3), view->palette().color(QPalette::Base));
}

TEST_F(GridViewTest, TheLabelColumnWidensAndTheValuesMakeRoom) {
    auto view = shownView(GridShape::StringGrid1());
    view->setGrid(NumberedGrid(5, 50));
    GridView* frozen = view->frozenColumns();
    ASSERT_NE(frozen, nullptr);
    const Spot label = spotOf(*view, 0, 0);
    const QPoint line(label.rect.right(), label.rect.center().y());
    QTest::mouseMove(label.viewport, line);
    EXPECT_EQ(label.viewport->cursor().shape(), Qt::SplitHCursor);
    QTest::mousePress(label.viewport, Qt::LeftButton, Qt::NoModifier, line);
    QTest::mouseMove(label.viewport, line + QPoint(30, 0));
    QTest::mouseRelease(label.viewport, Qt::LeftButton, Qt::NoModifier, line + QPoint(30, 0));

    EXPECT_EQ(frozen->columnWidth(0), 70);
    EXPECT_EQ(frozen->width(), 70);
    EXPECT_EQ(view->viewport()->geometry().left(), view->frameWidth() + 70);
    EXPECT_EQ(view->columnAt(1), 1);
    EXPECT_EQ(view->columnWidth(1), 40);
}

TEST_F(GridViewTest, RowsScrollTogetherWithTheirLabels) {
    // The curvature grid, squeezed so that its rows do not all fit.
    auto view = shownView(GridShape::StringGrid4(), QSize(353, 50));
    view->setGrid(NumberedGrid(3, 30));
    GridView* frozen = view->frozenColumns();
    ASSERT_NE(frozen, nullptr);
    QScrollBar* rows = view->verticalScrollBar();
    ASSERT_GT(rows->maximum(), 0);
    rows->setValue(1);
    EXPECT_EQ(frozen->verticalScrollBar()->value(), 1);
    EXPECT_EQ(frozen->rowAt(1), view->rowAt(1));
    EXPECT_EQ(view->rowAt(1), 1);
    // And the other way round.
    frozen->verticalScrollBar()->setValue(0);
    EXPECT_EQ(rows->value(), 0);

    // The wheel over the labels scrolls the grid, down and sideways.
    auto turnWheel = [&](QPoint angle) {
        const QPointF at = frozen->viewport()->rect().center();
        QWheelEvent wheel(at, frozen->viewport()->mapToGlobal(at), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(frozen->viewport(), &wheel);
    };
    turnWheel(QPoint(0, -120));
    EXPECT_GT(rows->value(), 0);
    EXPECT_EQ(frozen->verticalScrollBar()->value(), rows->value());
    turnWheel(QPoint(-120, 0));
    EXPECT_GT(view->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(frozen->horizontalScrollBar()->value(), 0);
}

// ---------------------------------------------------------------------------------------------
// A value table of -100..100 in steps of 0.001

TEST_F(GridViewTest, TwoHundredThousandColumnsScrollToTheEnd) {
    auto view = shownView(GridShape::StringGrid1());
    const int columns = 200'002;  // the label column and 200,001 samples
    view->setGrid(NumberedGrid(5, columns));
    // So many columns are handed to Qt as a window of them; the grid has them all.
    ASSERT_TRUE(view->isWindowed());
    ASSERT_EQ(view->gridModel()->columnCount(), columns);
    EXPECT_LT(view->model()->columnCount(), 2000);
    EXPECT_EQ(view->gridColumnWidth(columns - 1), 40);

    QScrollBar* bar = view->horizontalScrollBar();
    EXPECT_EQ(bar->maximum() + bar->pageStep(), columns - 1);
    bar->setValue(bar->maximum());
    view->viewport()->repaint();
    const QModelIndex last = view->indexAt(QPoint(view->viewport()->width() - 2, 1));
    EXPECT_EQ(view->gridColumn(last), columns - 1);
    EXPECT_EQ(view->model()->data(last.siblingAtRow(4)).toString(), QString::fromStdString("r4c" + std::to_string(columns - 1)));

    // The keyboard reaches the last column too.
    view->setFocus();
    QTest::keyClick(view.get(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(view->currentCell(), (GridCell{4, columns - 1}));
}

// ---------------------------------------------------------------------------------------------
// Screen readers

TEST_F(GridViewTest, TheCellsAreReadByTheAccessibilityTableInterface) {
    auto view = shownView(GridShape::StringGrid2(), QSize(353, 86));
    view->setAccessibleName("Monotonie");
    // As while a screen reader runs: the view then tells the accessibility layer of new rows.
    struct ScreenReader {
        ScreenReader() { QAccessible::setActive(true); }
        ~ScreenReader() { QAccessible::setActive(false); }
    } screenReader;
    view->setGrid(GridOf({{"", "f'(x)=", "Graph  f"}, {"]-100;-2[", ">0", "f\xC3\xA4llt"}}));

    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(view.get());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->text(QAccessible::Name), "Monotonie");
    QAccessibleTableInterface* cells = table->tableInterface();
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(cells->rowCount(), 3);
    EXPECT_EQ(cells->columnCount(), 2);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 2; ++c) {
            QAccessibleInterface* cell = cells->cellAt(r, c);
            ASSERT_NE(cell, nullptr) << r << "," << c;
            EXPECT_EQ(cell->text(QAccessible::Name), Text(*view->model(), r, c)) << r << "," << c;
        }
    }

    // A cell is announced with the label of its row and the interval of its column.
    QAccessibleTableCellInterface* sign = cells->cellAt(1, 1)->tableCellInterface();
    ASSERT_NE(sign, nullptr);
    ASSERT_EQ(sign->rowHeaderCells().size(), 1);
    EXPECT_EQ(sign->rowHeaderCells().first()->text(QAccessible::Name), "f'(x)=");
    ASSERT_EQ(sign->columnHeaderCells().size(), 1);
    EXPECT_EQ(sign->columnHeaderCells().first()->text(QAccessible::Name), "]-100;-2[");

    // New results are read, not the old ones.
    view->setGrid(GridOf({{"", "f'(x)=", "Graph  f"}, {"]-100;0[", "<0", "steigt"}, {"{0}", "=0", "wTTIP"}}));
    EXPECT_EQ(cells->columnCount(), 3);
    QAccessibleInterface* cell = cells->cellAt(2, 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), "steigt");
}

}  // namespace
}  // namespace fg::test
