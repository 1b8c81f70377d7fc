#pragma once
// The helpers of GridView that its source files share; not for use outside it.
#include <QAbstractTableModel>
#include <QApplication>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>

#include "shell/gridview.h"

namespace fg {

namespace gridview {
// How far from a grid line (in pixels) the mouse may be to grab it.
constexpr int kGripWidth = 3;
// A column dragged narrower than this could no longer be found to be dragged wider again.
constexpr int kNarrowestColumn = 8;
}  // namespace gridview

// The column sections of the frozen columns: the label columns and no more. A header over the
// whole model would keep a record per column, and the frozen part never shows any column past
// its labels. The view itself keeps the whole model, so that it can share the grid's selection.
class GridView::FrozenSections : public QAbstractTableModel {
public:
    FrozenSections(const ColumnWindowModel& cells, QObject* parent) : QAbstractTableModel(parent), cells_(cells) {
        connect(&cells, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
        connect(&cells, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
    }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : cells_.rowCount();
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : cells_.fixedColumns();
    }
    QVariant data(const QModelIndex& index, int role) const override {
        return cells_.data(cells_.index(index.row(), index.column()), role);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        return cells_.headerData(section, orientation, role);
    }

private:
    const ColumnWindowModel& cells_;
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

}  // namespace fg
