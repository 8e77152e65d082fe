// The cells of the results grid: row 0 is the header row, grid row n >= 1 is
// model row n - 1. The texts live in one flat block, a fixed slot per cell, so
// filling the grid allocates nothing per cell.
#pragma once

#include <QAbstractTableModel>
#include <QLatin1String>
#include <array>
#include <cstdint>
#include <vector>

namespace tussle::ui {

class ResultsModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int cellcapacity = 15;  // longer texts are cut there

    ResultsModel(int columns, QObject* parent);

    // Grid operations, in grid rows (header row included).
    int gridrows() const { return gridrows_; }
    void setgridrows(int rows);  // at least 1; cells keep their text where both sizes have them
    void clearcells();           // every cell empty, the header row included
    void setcell(int row, int column, QLatin1String text);
    QString cell(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Cell {
        std::array<char, cellcapacity> text{};
        std::uint8_t length = 0;
    };
    Cell& at(int row, int column);
    const Cell& at(int row, int column) const;

    int columns_;
    int gridrows_ = 1;
    std::vector<Cell> cells_;
};

}  // namespace tussle::ui
