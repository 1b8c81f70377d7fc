#pragma once
// The one table model behind the four result grids of the main window. It shows a TextGrid as
// it stands, without copying its texts, or the value table as numbers, whose texts it makes
// only for the cells asked for: a value table of 10,000,001 samples is fifty million cells,
// and only the few that are painted (or copied) are ever turned into text.
//
// The fixed rows and columns are ordinary cells drawn silver, not header sections, so that
// copying, the report and a screen reader see the labels like every other cell.
#include <QAbstractTableModel>
#include <QColor>

#include <memory>

#include "analysis/grid.h"
#include "analysis/valuetable.h"

namespace fg {

class TextGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // Until a grid is set (and after setGrid(nullptr)) the model shows initialRows x
    // initialColumns empty cells, the shape the window's grid has before the first analysis.
    TextGridModel(int initialRows, int initialColumns, int fixedRows, int fixedColumns,
                  QObject* parent = nullptr);

    // Replaces the whole contents (a model reset). The model keeps the grid alive for as long
    // as it shows it, so the caller may drop its own reference at once.
    void setGrid(std::shared_ptr<const TextGrid> grid);
    const std::shared_ptr<const TextGrid>& grid() const { return grid_; }
    // Shows the value table (a model reset, like setGrid) as the grid it stands for, its
    // numbers written with the separator. nullptr: the empty grid of the initial size.
    void setValueTable(std::shared_ptr<const ValueTable> table, char separator);
    const std::shared_ptr<const ValueTable>& valueTable() const { return table_; }

    int fixedRows() const { return fixedRows_; }
    int fixedColumns() const { return fixedColumns_; }
    bool isFixed(const QModelIndex& index) const;

    // The text of a cell as UTF-8 (the engine's encoding); empty outside the grid.
    std::string cellText(int row, int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // A screen reader announces a cell with its row and column headers: these are the texts of
    // the fixed column and row ("f'(x)=", the x of a sample), not the row numbers.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    static QColor FixedColour() { return QColor(192, 192, 192); }

private:
    int initialRows_;
    int initialColumns_;
    int fixedRows_;
    int fixedColumns_;
    // At most one of the two is set.
    std::shared_ptr<const TextGrid> grid_;
    std::shared_ptr<const ValueTable> table_;
    char separator_ = ',';
};

}  // namespace fg
