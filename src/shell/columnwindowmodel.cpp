#include "shell/columnwindowmodel.h"

#include <algorithm>

namespace fg {

ColumnWindowModel::ColumnWindowModel(TextGridModel& cells, QObject* parent)
    : QAbstractTableModel(parent), cells_(cells) {
    connect(&cells, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(&cells, &QAbstractItemModel::modelReset, this, [this] {
        measure();
        endResetModel();
    });
    // The grids never change a cell in place, but a model that did would still be shown right.
    connect(&cells, &QAbstractItemModel::dataChanged, this, [this] {
        if (rowCount() > 0 && columnCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    });
    measure();
}

void ColumnWindowModel::setLimits(int threshold, int width) {
    beginResetModel();
    threshold_ = std::max(1, threshold);
    width_ = std::max(1, width);
    measure();
    endResetModel();
}

void ColumnWindowModel::measure() {
    const int columns = cells_.columnCount();
    fixed_ = std::clamp(cells_.fixedColumns(), 0, columns);
    windowed_ = columns > threshold_ && columns - fixed_ > width_;
    start_ = fixed_;
    length_ = windowed_ ? width_ : columns - fixed_;
}

bool ColumnWindowModel::moveWindow(int start) {
    if (!windowed_) return false;
    start = std::clamp(start, fixed_, cells_.columnCount() - length_);
    if (start == start_) return false;
    start_ = start;
    const int rows = rowCount();
    if (rows > 0) emit dataChanged(index(0, fixed_), index(rows - 1, fixed_ + length_ - 1));
    // No headerDataChanged: the grid's headers are hidden, and a header told of new section
    // texts measures up to two hundred of them again and lays itself out anew, which doubled
    // the time of a scroll step. Whoever asks for a header's text gets the new one.
    return true;
}

int ColumnWindowModel::gridColumn(int column) const {
    if (!windowed_ || column < fixed_) return column;
    return column - fixed_ + start_;
}

int ColumnWindowModel::windowColumn(int gridColumn) const {
    if (!windowed_ || gridColumn < fixed_) return gridColumn < cells_.columnCount() ? gridColumn : -1;
    if (gridColumn < start_ || gridColumn >= start_ + length_) return -1;
    return gridColumn - start_ + fixed_;
}

QModelIndex ColumnWindowModel::indexOf(int row, int gridColumn) const {
    const int column = windowColumn(gridColumn);
    return column < 0 ? QModelIndex() : index(row, column);
}

int ColumnWindowModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : cells_.rowCount();
}

int ColumnWindowModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return windowed_ ? fixed_ + length_ : cells_.columnCount();
}

QVariant ColumnWindowModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    return cells_.data(cells_.index(index.row(), gridColumn(index.column())), role);
}

QVariant ColumnWindowModel::headerData(int section, Qt::Orientation orientation, int role) const {
    return cells_.headerData(orientation == Qt::Horizontal ? gridColumn(section) : section, orientation, role);
}

Qt::ItemFlags ColumnWindowModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return cells_.flags(cells_.index(index.row(), gridColumn(index.column())));
}

}  // namespace fg
