// A grid of many columns is handed to Qt as a window of them. To the user nothing may differ:
// these tests run a windowed grid beside the same grid handed to Qt whole and compare what the
// two show and give away after the scroll bar, the keys, the wheel and the mouse.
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

TEST_F(GridWindowTest, ShowsTheSameCellsWhereverItIsScrolled) {
    struct Step {
        const char* name;
        std::function<void(GridView&)> act;
    };
    auto bar = [](int value) {
        return [value](GridView& view) { view.horizontalScrollBar()->setValue(value); };
    };
    auto keys = [](Qt::Key key, int times, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        return [=](GridView& view) {
            for (int i = 0; i < times; ++i) Key(view, key, modifiers);
        };
    };
    auto wheel = [](QPoint angle, int times) {
        return [=](GridView& view) {
            for (int i = 0; i < times; ++i) Wheel(view, angle);
        };
    };
    const Step steps[] = {
        {"start", bar(0)},
        {"bar a column on", bar(1)},
        {"bar into the middle", bar(190)},
        {"bar a column back", bar(189)},
        {"bar a leap back", bar(37)},
        {"bar to the end", [](GridView& v) { v.horizontalScrollBar()->setValue(v.horizontalScrollBar()->maximum()); }},
        {"bar a page back from the end", [](GridView& v) { v.horizontalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub); }},
        {"bar to the start", bar(0)},
        {"bar a page on", [](GridView& v) { v.horizontalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd); }},
        {"End", keys(Qt::Key_End, 1)},
        {"Left past the window's start", keys(Qt::Key_Left, 70)},
        {"Home", keys(Qt::Key_Home, 1)},
        {"Left at the first value", keys(Qt::Key_Left, 2)},
        {"Right past the window's end", keys(Qt::Key_Right, 75)},
        {"Down and PageDown", [](GridView& v) { Key(v, Qt::Key_Down); Key(v, Qt::Key_PageDown); }},
        {"Up and PageUp", [](GridView& v) { Key(v, Qt::Key_Up); Key(v, Qt::Key_PageUp); }},
        {"Ctrl+End", keys(Qt::Key_End, 1, Qt::ControlModifier)},
        {"Ctrl+Home", keys(Qt::Key_Home, 1, Qt::ControlModifier)},
        {"wheel to the right", wheel(QPoint(-120, 0), 30)},
        {"wheel downwards", wheel(QPoint(0, -120), 40)},
        {"wheel to the left", wheel(QPoint(120, 0), 17)},
        {"focus set by the program out of sight", [](GridView& v) {
             v.setCurrentIndex(v.shownIndex({3, 1 + v.horizontalScrollBar()->value() + 40}));
         }},
        // The leap puts the window's columns on screen in its middle, seven columns ahead of
        // the first on screen; the wider viewport shows 56 of the window's 60 columns.
        {"bar a leap on", bar(200)},
        {"a viewport showing most of the window", [](GridView& v) { v.resize(2285, 107); }},
        {"narrow again", [](GridView& v) { v.resize(401, 107); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        both(step.act);
        const Shown whole = ShownBy(*whole_);
        ASSERT_FALSE(whole.columns.empty());
        EXPECT_EQ(ShownBy(*windowed_), whole);
        EXPECT_EQ(windowed_->selectedText(), whole_->selectedText());
        // The texts are the grid's own.
        for (const ShownColumn& column : whole.columns)
            EXPECT_EQ(column.texts[4].toStdString(), grid_->cell(column.gridColumn, 4));
    }
    // The steps took the window along with them.
    EXPECT_GT(windowed_->columnWindow().windowStart(), 1);
}

TEST_F(GridWindowTest, EndAndHomeTakeTheFocusToTheLastAndFirstValue) {
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        GridCell focus;  // after the key, from the cell (2, 150)
        bool atEnd;      // the scroll bar at its end, else at its start
    };
    const Case cases[] = {
        {Qt::Key_End, Qt::NoModifier, {2, kColumns - 1}, true},
        {Qt::Key_Home, Qt::NoModifier, {2, 1}, false},
        {Qt::Key_End, Qt::ControlModifier, {kRows - 1, kColumns - 1}, true},
        {Qt::Key_Home, Qt::ControlModifier, {0, 1}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.key << " " << k.modifiers);
        both([&](GridView& view) {
            view.setCurrentCell({2, 150});
            Key(view, k.key, k.modifiers);
        });
        EXPECT_EQ(windowed_->currentCell(), k.focus);
        EXPECT_EQ(whole_->currentCell(), k.focus);
        const QScrollBar* bar = windowed_->horizontalScrollBar();
        EXPECT_EQ(bar->value(), k.atEnd ? bar->maximum() : 0);
        EXPECT_EQ(ShownBy(*windowed_), ShownBy(*whole_));
        // The focused cell is the selected one and is drawn in the window.
        const QModelIndex shown = windowed_->shownIndex(k.focus);
        ASSERT_TRUE(shown.isValid());
        EXPECT_EQ(windowed_->currentIndex(), shown);
        EXPECT_TRUE(windowed_->selectionModel()->isSelected(shown));
        EXPECT_EQ(windowed_->selectedText(), QString::fromStdString(grid_->cell(k.focus.column, k.focus.row)));
    }
}


TEST_F(GridWindowTest, ARangeAcrossSeveralWindowsIsSelectedAndCopiedWhole) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    ASSERT_NE(clipboard, nullptr);
    struct Case {
        const char* name;
        GridCell from;  // clicked where the grid starts
        int scrollTo;   // the scroll bar's value before the shift click
        GridCell to;    // shift-clicked there
    };
    const Case cases[] = {
        {"values over five windows", {1, 3}, 300, {3, 305}},
        {"from the labels", {0, 0}, 200, {4, 204}},
        {"upwards", {4, 2}, 120, {0, 122}},
        {"back from the end", {2, 396}, 0, {1, 4}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        clipboard->clear();
        both([&](GridView& view) {
            view.setFocus();
            const QScrollBar* bar = view.horizontalScrollBar();
            if (k.from.column > 200) view.horizontalScrollBar()->setValue(bar->maximum());
            else view.horizontalScrollBar()->setValue(0);
            click(view, k.from.row, k.from.column);
            view.horizontalScrollBar()->setValue(k.scrollTo);
            click(view, k.to.row, k.to.column, Qt::ShiftModifier);
        });
        const GridRange range = GridRange::Spanning(k.from, k.to);
        EXPECT_EQ(windowed_->selectedRange(), range);
        EXPECT_EQ(whole_->selectedRange(), range);
        EXPECT_EQ(windowed_->currentCell(), k.to);
        EXPECT_EQ(ShownBy(*windowed_), ShownBy(*whole_));
        // The part of the range on screen is drawn selected, the rest of the screen is not.
        for (int r = 0; r < kRows; ++r) {
            for (const ShownColumn& column : ShownBy(*windowed_).columns) {
                const QModelIndex index = windowed_->shownIndex({r, column.gridColumn});
                EXPECT_EQ(windowed_->selectionModel()->isSelected(index), range.contains({r, column.gridColumn}))
                    << r << "," << column.gridColumn;
            }
        }
        QTest::keyClick(windowed_.get(), Qt::Key_C, Qt::ControlModifier);
        const QString copied = clipboard->text();
        EXPECT_EQ(copied, expectedText(range));
        QTest::keyClick(whole_.get(), Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(copied, clipboard->text());
    }
    // Shift and the keys extend a range past the window too; Ctrl+A takes the whole grid.
    both([&](GridView& view) {
        view.horizontalScrollBar()->setValue(0);
        click(view, 1, 7);
        Key(view, Qt::Key_End, Qt::ShiftModifier);
        Key(view, Qt::Key_Down, Qt::ShiftModifier);
    });
    EXPECT_EQ(windowed_->selectedRange(), (GridRange{1, 7, 2, kColumns - 1}));
    EXPECT_EQ(windowed_->selectedText(), whole_->selectedText());
    both([](GridView& view) { Key(view, Qt::Key_A, Qt::ControlModifier); });
    EXPECT_EQ(windowed_->selectedText(), expectedText({0, 0, kRows - 1, kColumns - 1}));
    EXPECT_EQ(windowed_->selectedText(), whole_->selectedText());
}

TEST_F(GridWindowTest, ADragPastTheEdgeScrollsAndSelectsOnByGridColumns) {
    GridView& view = *windowed_;
    const QModelIndex from = view.shownIndex({2, 3});
    const QPoint start = view.visualRect(from).center();
    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, start);
    const QPoint beyond(view.viewport()->width() + 20, start.y() + 16);
    QTest::mouseMove(view.viewport(), beyond);
    // The grid scrolls on while the button is held, farther than the first window reaches.
    QTRY_VERIFY_WITH_TIMEOUT(view.horizontalScrollBar()->value() > kWindow + 5, 10'000);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, beyond);
    const GridCell to = view.currentCell();
    EXPECT_EQ(to.row, 3);
    EXPECT_GT(to.column, kWindow + 5);
    EXPECT_EQ(view.selectedRange(), GridRange::Spanning({2, 3}, to));
    EXPECT_EQ(view.selectedText(), expectedText(GridRange::Spanning({2, 3}, to)));
    // The button is up: the grid stays where it is.
    const int value = view.horizontalScrollBar()->value();
    QTest::qWait(150);
    EXPECT_EQ(view.horizontalScrollBar()->value(), value);
}

TEST_F(GridWindowTest, AWidenedColumnKeepsItsWidthWhenTheWindowMovesAwayAndBack) {
    constexpr int kWidened = 5;
    both([](GridView& view) {
        const QRect cell = view.visualRect(view.shownIndex({0, kWidened}));
        const QPoint line(cell.right(), cell.center().y());
        QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, line);
        QTest::mouseMove(view.viewport(), line + QPoint(35, 0));
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, line + QPoint(35, 0));
    });
    EXPECT_EQ(windowed_->gridColumnWidth(kWidened), 75);
    const int windowColumn = windowed_->columnWindow().windowColumn(kWidened);

    // Far away the window holds other columns; the one now where the widened column was is
    // as wide as any other, and so is every column shown.
    both([](GridView& view) { view.horizontalScrollBar()->setValue(250); });
    ASSERT_EQ(windowed_->columnWindow().windowColumn(kWidened), -1);
    EXPECT_EQ(windowed_->columnWidth(windowColumn), 40);
    for (const ShownColumn& column : ShownBy(*windowed_).columns) EXPECT_EQ(column.width, 40) << column.gridColumn;
    EXPECT_EQ(ShownBy(*windowed_), ShownBy(*whole_));
    EXPECT_EQ(windowed_->gridColumnWidth(kWidened), 75);

    // Back again, the column is as the user left it; the scroll bar counted it all along.
    both([](GridView& view) { view.horizontalScrollBar()->setValue(2); });
    const Shown back = ShownBy(*windowed_);
    EXPECT_EQ(back, ShownBy(*whole_));
    bool seen = false;
    for (const ShownColumn& column : back.columns) {
        EXPECT_EQ(column.width, column.gridColumn == kWidened ? 75 : 40) << column.gridColumn;
        seen = seen || column.gridColumn == kWidened;
    }
    EXPECT_TRUE(seen);
    // At the end, the page the scroll bar counts is the same for both.
    both([](GridView& view) { view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum()); });
    EXPECT_EQ(ShownBy(*windowed_), ShownBy(*whole_));
}

}  // namespace
}  // namespace fg::test
