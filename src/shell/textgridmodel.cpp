/*
 * TextGridModel presents either a TextGrid or a ValueTable as a flat, read-only Qt table. setGrid
 * and setValueTable each reset the model and drop the other source. The shape comes from the value
 * table, the grid, or the initial size, in that order. cellText reads the same source for data,
 * headerData and copying. Cells in the first fixedRows_ rows or fixedColumns_ columns get a silver
 * background and black text.
 */
#include "shell/textgridmodel.h"

#include <QBrush>
#include <QColor>

#include <utility>

namespace fg {

TextGridModel::TextGridModel(int initialRows, int initialColumns, int fixedRows, int fixedColumns,
                             QObject* parent)
    : QAbstractTableModel(parent),
      initialRows_(initialRows),
      initialColumns_(initialColumns),
      fixedRows_(fixedRows),
      fixedColumns_(fixedColumns) {}

void TextGridModel::setGrid(std::shared_ptr<const TextGrid> grid) {
    beginResetModel();
    grid_ = std::move(grid);
    // Clearing the table matters because cellText and the counts check table_ first, so a leftover
    // table would hide the new grid.
    table_.reset();
    endResetModel();
}

void TextGridModel::setValueTable(std::shared_ptr<const ValueTable> table, char separator) {
    beginResetModel();
    grid_.reset();
    table_ = std::move(table);
    separator_ = separator;
    endResetModel();
}

bool TextGridModel::isFixed(const QModelIndex& index) const {
    return index.isValid() && (index.row() < fixedRows_ || index.column() < fixedColumns_);
}

std::string TextGridModel::cellText(int row, int column) const {
    // ValueTableCell takes the column before the row, and the text is made anew on each call.
    if (table_) return ValueTableCell(*table_, column, row, separator_);
    // With no grid set, this also yields the empty cells of the initial shape.
    if (!grid_ || row < 0 || column < 0 || column >= grid_->columnCount()) return {};
    const auto& cells = grid_->columns[static_cast<std::size_t>(column)];
    // A column shorter than the grid's row count would be a fault of its producer; show it
    // as empty cells rather than reading past its end.
    if (static_cast<std::size_t>(row) >= cells.size()) return {};
    return cells[static_cast<std::size_t>(row)];
}

int TextGridModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    // Every value table has the same row count, ValueTable::Rows.
    if (table_) return ValueTable::Rows;
    return grid_ ? grid_->rows : initialRows_;
}

int TextGridModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    if (table_) return table_->columnCount();
    return grid_ ? grid_->columnCount() : initialColumns_;
}

QVariant TextGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: {
        const std::string text = cellText(index.row(), index.column());
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    case Qt::BackgroundRole:
        if (isFixed(index)) return QBrush(FixedColour());
        return {};
    case Qt::ForegroundRole:
        // Silver under the palette's text colour would be unreadable with a dark theme.
        if (isFixed(index)) return QBrush(Qt::black);
        return {};
    default:
        return {};
    }
}

QVariant TextGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
    // Vertical headers read column 0 and horizontal headers read row 0, but only when such a fixed
    // column or row exists. Otherwise the header is empty rather than Qt's default number. With
    // fixedRows_ = 1 and fixedColumns_ = 0, horizontal section 3 reads cellText(0, 3) and every
    // vertical header is empty.
    const bool labelled = orientation == Qt::Vertical ? fixedColumns_ > 0 : fixedRows_ > 0;
    if (!labelled) return QString();
    const std::string text = orientation == Qt::Vertical ? cellText(section, 0) : cellText(0, section);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

Qt::ItemFlags TextGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

}  // namespace fg
