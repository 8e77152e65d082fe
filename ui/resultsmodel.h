// The cells of the results grid: row 0 is the header row, grid row n >= 1 is
// model row n - 1. The texts live in one flat block, a fixed slot per cell, so
// filling the grid allocates nothing per cell.
#pragma once

#include <QAbstractTableModel>
#include <QLatin1String>
#include <vector>

#include "sim/celltext.h"

namespace tussle::ui {

class ResultsModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int cellcapacity = static_cast<int>(CellText::capacity);  // longer texts are cut there

    ResultsModel(int columns, QObject* parent);

    // Grid operations, in grid rows (header row included).
    int gridrows() const { return gridrows_; }
    void setgridrows(int rows);  // at least 1; cells keep their text where both sizes have them
    void clearcells();           // every cell empty, the header row included
    void setcell(int row, int column, QLatin1String text);
    QString cell(int row, int column) const;

    // While a Fill lives, set cells tell the view nothing one by one; when it
    // ends, the view hears of them once, as one changed block. Writing a whole
    // run cell by cell then costs less than the run.
    class Fill {
    public:
        explicit Fill(ResultsModel& model);
        ~Fill();
        Fill(const Fill&) = delete;
        Fill& operator=(const Fill&) = delete;

    private:
        ResultsModel& model_;
    };

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    CellText& at(int row, int column);
    const CellText& at(int row, int column) const;

    void tellchanged(int row, int column);
    void endfill();

    int columns_;
    int gridrows_ = 1;
    std::vector<CellText> cells_;

    // The block of cells set during a Fill, in grid rows; empty when top > bottom.
    bool filling_ = false;
    int changedtop_ = 0, changedbottom_ = -1, changedleft_ = 0, changedright_ = -1;
};

}  // namespace tussle::ui
