// The cells of the results grid: row 0 is the header row, grid row n >= 1 is
// model row n - 1. The cells are a results table of the engine, so a run's
// table is shown as it is, without copying a cell.
#pragma once

#include <QAbstractTableModel>
#include <QLatin1String>

#include "sim/results.h"

namespace tussle::ui {

class ResultsModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int cellcapacity = static_cast<int>(CellText::capacity);  // longer texts are cut there

    explicit ResultsModel(QObject* parent);

    // Grid operations, in grid rows (header row included).
    int gridrows() const { return table_.rows(); }
    void setgridrows(int rows);  // at least 1; cells keep their text where both sizes have them
    void clearcells();           // every cell empty, the header row included
    void setcell(int row, int column, QLatin1String text);  // ignored outside the grid
    QString cell(int row, int column) const;
    // The grid takes a run's table: its cells, its header row and its row
    // count (at least 1), and tells the view once.
    void showtable(ResultsTable table);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    bool ingrid(int row, int column) const;

    ResultsTable table_;
};

}  // namespace tussle::ui
