/*
 * Presents a ResultsTable to Qt's views. The table counts its header texts as row 0, while views
 * get them through headerData, so model row r is table row r + 1. Changes are announced by a reset
 * or by change signals, and run_ holds the settings of the run shown, if there is one.
 */
#include "ui/resultsmodel.h"

#include <algorithm>
#include <utility>

namespace tussle::ui {

ResultsModel::ResultsModel(QObject* parent) : QAbstractTableModel(parent), table_(1) { table_.clear(); }

// Takes table rows, so row 0, the header, is inside.
bool ResultsModel::ingrid(int row, int column) const {
    return row >= 0 && row < table_.rows() && column >= 0 && column < resultscolumns;
}

// The header row is kept even when 0 is asked for, so rowCount cannot go negative. An unchanged
// size returns early, as a reset would cost the views their selection.
void ResultsModel::setgridrows(int rows) {
    rows = std::max(rows, 1);
    if (rows == table_.rows()) return;
    beginResetModel();
    table_.setrows(rows);
    endResetModel();
}

void ResultsModel::clearcells() {
    table_.clear();
    const bool shown = run_.has_value();
    run_.reset();
    emit headerDataChanged(Qt::Horizontal, 0, resultscolumns - 1);
    // Table rows 1 to rows() - 1 are model rows 0 to rows() - 2; with the header alone there is
    // nothing to report.
    if (table_.rows() > 1) emit dataChanged(index(0, 0), index(table_.rows() - 2, resultscolumns - 1));
    if (shown) emit shownrunchanged();
}

void ResultsModel::setcell(int row, int column, QLatin1String text) {
    if (!ingrid(row, column)) return;
    table_.setcell(row, column, {text.data(), static_cast<std::size_t>(text.size())});
    if (row == 0) {
        emit headerDataChanged(Qt::Horizontal, column, column);
    } else {
        const QModelIndex changed = index(row - 1, column);
        emit dataChanged(changed, changed, {Qt::DisplayRole});
    }
}

void ResultsModel::showtable(ResultsTable table, std::optional<SimulationSettings> run) {
    beginResetModel();
    table_ = std::move(table);
    if (table_.rows() < 1) table_.setrows(1);
    // Set inside the reset, so a view that reacts to its end finds the table and its settings
    // already matching.
    run_ = run;
    endResetModel();
    emit shownrunchanged();
}

QString ResultsModel::cell(int row, int column) const {
    if (!ingrid(row, column)) return {};
    const std::string_view text = table_.cell(row, column);
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

int ResultsModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells have no children in a flat table.
    return parent.isValid() ? 0 : table_.rows() - 1;
}

int ResultsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : resultscolumns;
}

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
