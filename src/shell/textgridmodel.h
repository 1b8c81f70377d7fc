#pragma once
// The one table model behind the four result grids of the main window. It shows a TextGrid as
// it stands, without copying its texts: a value table of 200,001 columns is a million cells,
// and only the few that are painted are ever turned into QStrings.
//
// The fixed rows and columns are ordinary cells drawn silver, not header sections, so that
// copying, the report and a screen reader see the labels like every other cell.
#include <QAbstractTableModel>
#include <QColor>

#include <memory>

#include "analysis/grid.h"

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

    int fixedRows() const { return fixedRows_; }
    int fixedColumns() const { return fixedColumns_; }
    bool isFixed(const QModelIndex& index) const;

    // The text of a cell as UTF-8 (the engine's encoding); empty outside the grid.
    const std::string& cellText(int row, int column) const;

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
    std::shared_ptr<const TextGrid> grid_;
};

}  // namespace fg
