#pragma once
// What the tests of the windowed grid share: a windowed grid (a small threshold and window, so
// that the window moves often) beside the same grid handed to Qt whole, and what a viewport
// shows, to compare the two.
#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "numbered_grid.h"
#include "widget_app.h"
#include "shell/gridview.h"

namespace fg::test {

constexpr int kRows = 5;
constexpr int kColumns = 400;  // the label column and 399 values
// The window: 60 columns, of which the viewport shows about nine at the shape's width.
constexpr int kThreshold = 100;
constexpr int kWindow = 60;

// What the viewport shows: for each column on screen its grid column, place, width and texts.
struct ShownColumn {
    int gridColumn, left, width;
    std::vector<QString> texts;
    bool operator==(const ShownColumn&) const = default;
};
struct Shown {
    int value, maximum, pageStep;
    GridCell current;
    std::vector<ShownColumn> columns;
    bool operator==(const Shown&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Shown& s) {
    out << "bar " << s.value << "/" << s.maximum << " page " << s.pageStep << ", focus " << s.current.row << ","
        << s.current.column << ", columns";
    for (const ShownColumn& c : s.columns)
        out << " " << c.gridColumn << "@" << c.left << "+" << c.width << ":" << c.texts.back().toStdString();
    return out;
}

inline Shown ShownBy(const GridView& view) {
    QCoreApplication::processEvents();
    const QScrollBar* bar = view.horizontalScrollBar();
    Shown shown{bar->value(), bar->maximum(), bar->pageStep(), view.currentCell(), {}};
    for (int x = 0; x < view.viewport()->width();) {
        const QModelIndex index = view.indexAt(QPoint(x, 1));
        if (!index.isValid()) break;
        ShownColumn column{view.gridColumn(index), view.columnViewportPosition(index.column()),
                           view.columnWidth(index.column()), {}};
        for (int r = 0; r < kRows; ++r) column.texts.push_back(index.siblingAtRow(r).data().toString());
        shown.columns.push_back(column);
        x = column.left + column.width;
    }
    return shown;
}

class GridWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureWidgetApp();
        grid_ = NumberedGrid(kRows, kColumns);
        whole_ = shownView(false);
        windowed_ = shownView(true);
        ASSERT_FALSE(whole_->isWindowed());
        ASSERT_TRUE(windowed_->isWindowed());
        ASSERT_EQ(windowed_->model()->columnCount(), 1 + kWindow);
    }

    std::unique_ptr<GridView> shownView(bool windowed) {
        auto view = std::make_unique<GridView>(GridShape::StringGrid1());
        if (windowed) view->setColumnWindow(kThreshold, kWindow);
        view->resize(401, 107);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        view->setGrid(grid_);
        return view;
    }

    // Both grids the same thing done to them.
    void both(const std::function<void(GridView&)>& act) {
        act(*whole_);
        act(*windowed_);
    }

    // A click on the cell the viewport shows at the grid column (which must be on screen).
    static void click(GridView& view, int row, int column, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QModelIndex index = view.shownIndex({row, column});
        ASSERT_TRUE(index.isValid()) << row << "," << column;
        const GridView& part = view.partShowing(index);
        QTest::mouseClick(part.viewport(), Qt::LeftButton, modifiers, part.visualRect(index).center());
    }

    QString expectedText(GridRange range) const {
        QString text;
        for (int r = range.top; r <= range.bottom; ++r) {
            if (r > range.top) text += '\n';
            for (int c = range.left; c <= range.right; ++c)
                text += (c > range.left ? "\t" : "") + QString::fromStdString(grid_->cell(c, r));
        }
        return text;
    }

    std::shared_ptr<TextGrid> grid_;
    std::unique_ptr<GridView> whole_, windowed_;
};

inline void Key(GridView& view, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(&view, key, modifiers);
}

inline void Wheel(GridView& view, QPoint angle) {
    const QPointF at = view.viewport()->rect().center();
    QWheelEvent wheel(at, view.viewport()->mapToGlobal(at), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &wheel);
}

}  // namespace fg::test
