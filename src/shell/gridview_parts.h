#pragma once
// The helpers of GridView that its source files share; not for use outside it.
#include <QAbstractTableModel>
#include <QApplication>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>
#include <optional>
#include <string>

#include "platform/numbershortening.h"
#include "shell/decimalseparator.h"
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
// the same option, style and font the painting uses. A number too wide for its cell is drawn
// with as many significant digits as fit, never cut off: "-3,0000001974…" would read as a
// zero at -3. The model keeps the whole text, for the tool tip and the clipboard.
class GridView::Delegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool textCutOff(QStyleOptionViewItem option, const QModelIndex& index) const {
        QStyledItemDelegate::initStyleOption(&option, index);
        return !fits(option, option.text);
    }

    QString shownText(QStyleOptionViewItem option, const QModelIndex& index) const {
        initStyleOption(&option, index);
        return option.text;
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (const auto* view = qobject_cast<const QAbstractItemView*>(option->widget)) {
            if (index == view->currentIndex()) option->state |= QStyle::State_Selected;
        }
        if (!option->rect.isValid() || fits(*option, option->text)) return;
        const std::string text = option->text.toStdString();
        const auto fitting = [&](const std::string& candidate) { return fits(*option, QString::fromStdString(candidate)); };
        if (const std::optional<std::string> shorter = NumbersShortened(text, ShellDecimalSeparator(), 15, fitting)) {
            option->text = QString::fromStdString(*shorter);
        } else if (HoldsNumber(text, ShellDecimalSeparator())) {
            // Not even one digit fits: a mark that says so, as a spreadsheet shows it.
            QString marks = QStringLiteral("###");
            while (marks.size() > 1 && !fits(*option, marks)) marks.chop(1);
            option->text = marks;
        }
    }

private:
    static int textMargin(const QStyleOptionViewItem& option) {
        const QWidget* widget = option.widget;
        const QStyle* style = widget ? widget->style() : QApplication::style();
        // The style keeps this margin free on both sides of the text it draws.
        return style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    }
    static QRect textRect(const QStyleOptionViewItem& option) {
        const QWidget* widget = option.widget;
        const QStyle* style = widget ? widget->style() : QApplication::style();
        return style->subElementRect(QStyle::SE_ItemViewItemText, &option, widget);
    }
    static bool fits(const QStyleOptionViewItem& option, const QString& text) {
        if (text.isEmpty()) return true;
        return option.fontMetrics.horizontalAdvance(text) <= textRect(option).width() - 2 * textMargin(option);
    }
};

}  // namespace fg
