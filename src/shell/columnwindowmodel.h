#pragma once
// What a grid view is handed of a TextGridModel. A grid up to a threshold of columns is handed
// as it stands. A larger one (the value table of ten million samples) is handed as its fixed
// columns followed by a window of a limited number of the columns after them: Qt's item views
// keep a record for every column of their model, and making ten million of those records is
// what made opening that table take half a second. The view moves the window along as it
// scrolls, so that the window always holds the columns on screen.
#include <QAbstractTableModel>

#include "shell/textgridmodel.h"

namespace fg {

class ColumnWindowModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // A grid with more columns than this is shown through a window.
    static constexpr int DefaultThreshold = 10'000;
    // The columns of a window after the fixed ones: more than the widest screen shows at the
    // narrowest width a column can be dragged to (8 pixels), with room to scroll on both sides.
    static constexpr int DefaultWidth = 1024;

    explicit ColumnWindowModel(TextGridModel& cells, QObject* parent = nullptr);

    // A model reset. threshold and width are at least 1.
    void setLimits(int threshold, int width);

    bool isWindowed() const { return windowed_; }
    // The fixed columns present in the grid, shown first in the window as they are.
    int fixedColumns() const { return fixed_; }
    // The grid column shown as the window's column fixedColumns(), and how many grid columns
    // follow it in the window.
    int windowStart() const { return start_; }
    int windowLength() const { return length_; }
    // The grid's column count, windowed or not.
    int gridColumns() const { return cells_.columnCount(); }

    // Lets the window start at the grid column `start` (kept within the grid). The window's
    // cells change (dataChanged), its shape does not. Whether it moved.
    bool moveWindow(int start);

    // The grid column of a column of this model, and back (-1 outside the window).
    int gridColumn(int column) const;
    int windowColumn(int gridColumn) const;
    // The index of this model that shows the grid's cell; invalid outside the window.
    QModelIndex indexOf(int row, int gridColumn) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void measure();

    TextGridModel& cells_;
    int threshold_ = DefaultThreshold;
    int width_ = DefaultWidth;
    bool windowed_ = false;
    int fixed_ = 0;
    int start_ = 0;
    int length_ = 0;
};

}  // namespace fg
