// The cells of the results grid: row 0 is the header row, grid row n >= 1 is
// model row n - 1. The cells are a results table of the engine, so a run's
// table is shown as it is, without copying a cell.
#pragma once

#include <QAbstractTableModel>
#include <QLatin1String>

#include <optional>

#include "sim/results.h"
#include "sim/settings.h"

namespace tussle::ui {

class ResultsModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int cellcapacity = static_cast<int>(CellText::capacity);  // longer texts are cut there

    explicit ResultsModel(QObject* parent);

    // Grid operations, in grid rows (header row included).
    int gridrows() const { return table_.rows(); }
    void setgridrows(int rows);  // at least 1; cells keep their text where both sizes have them
    void clearcells();           // every cell empty, the header row included, and no run shown
    void setcell(int row, int column, QLatin1String text);  // ignored outside the grid
    QString cell(int row, int column) const;
    // The grid takes a run's table: its cells, its header row and its row
    // count (at least 1), and tells the view once. With the settings the run
    // read, the grid shows that run until its cells are cleared.
    void showtable(ResultsTable table, std::optional<SimulationSettings> run = std::nullopt);
    const ResultsTable& table() const { return table_; }
    // The settings of the run whose results the grid shows; empty before the
    // first run. The results may belong to other settings than the controls'.
    const std::optional<SimulationSettings>& shownrun() const { return run_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // The grid shows another run's results, or none.
    void shownrunchanged();

private:
    bool ingrid(int row, int column) const;

    ResultsTable table_;
    std::optional<SimulationSettings> run_;
};

}  // namespace tussle::ui
