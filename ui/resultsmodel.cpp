#include "ui/resultsmodel.h"

#include <algorithm>

namespace tussle::ui {

ResultsModel::ResultsModel(int columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(columns), cells_(static_cast<std::size_t>(columns)) {}

CellText& ResultsModel::at(int row, int column) {
    Q_ASSERT(row >= 0 && row < gridrows_ && column >= 0 && column < columns_);
    return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                  static_cast<std::size_t>(column)];
}

const CellText& ResultsModel::at(int row, int column) const {
    return const_cast<ResultsModel*>(this)->at(row, column);
}

void ResultsModel::setgridrows(int rows) {
    rows = std::max(rows, 1);
    if (rows == gridrows_) return;
    beginResetModel();
    gridrows_ = rows;
    cells_.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns_));
    endResetModel();
}

void ResultsModel::clearcells() {
    std::fill(cells_.begin(), cells_.end(), CellText{});
    emit headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
    if (gridrows_ > 1) emit dataChanged(index(0, 0), index(gridrows_ - 2, columns_ - 1));
}

void ResultsModel::setcell(int row, int column, QLatin1String text) {
    if (row < 0 || row >= gridrows_ || column < 0 || column >= columns_) return;
    at(row, column).assign({text.data(), static_cast<std::size_t>(text.size())});
    tellchanged(row, column);
}

void ResultsModel::tellchanged(int row, int column) {
    if (filling_) {
        if (changedtop_ > changedbottom_) {
            changedtop_ = changedbottom_ = row;
            changedleft_ = changedright_ = column;
            return;
        }
        changedtop_ = std::min(changedtop_, row);
        changedbottom_ = std::max(changedbottom_, row);
        changedleft_ = std::min(changedleft_, column);
        changedright_ = std::max(changedright_, column);
        return;
    }
    if (row == 0) {
        emit headerDataChanged(Qt::Horizontal, column, column);
    } else {
        const QModelIndex changed = index(row - 1, column);
        emit dataChanged(changed, changed, {Qt::DisplayRole});
    }
}

ResultsModel::Fill::Fill(ResultsModel& model) : model_(model) {
    Q_ASSERT(!model.filling_);
    model.filling_ = true;
    model.changedtop_ = 0;
    model.changedbottom_ = -1;
}

ResultsModel::Fill::~Fill() { model_.endfill(); }

void ResultsModel::endfill() {
    filling_ = false;
    if (changedtop_ > changedbottom_) return;
    if (changedtop_ == 0) emit headerDataChanged(Qt::Horizontal, changedleft_, changedright_);
    const int top = std::max(changedtop_, 1);
    if (top <= changedbottom_)
        emit dataChanged(index(top - 1, changedleft_), index(changedbottom_ - 1, changedright_),
                         {Qt::DisplayRole});
}

QString ResultsModel::cell(int row, int column) const {
    if (row < 0 || row >= gridrows_ || column < 0 || column >= columns_) return {};
    const std::string_view text = at(row, column).view();
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

int ResultsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : gridrows_ - 1; }

int ResultsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_; }

QVariant ResultsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole) return {};
    return cell(index.row() + 1, index.column());
}

QVariant ResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return cell(0, section);
}

Qt::ItemFlags ResultsModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

}  // namespace tussle::ui
