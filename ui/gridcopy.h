// The grid's selected cells as text a spreadsheet pastes as columns.
#pragma once

#include <QModelIndexList>
#include <QString>

namespace tussle::ui {

class ResultsModel;

// Tab-separated lines: the header texts of the selected columns, then one line
// per selected row with the cells of those columns (empty where a cell is not
// selected). Every line ends in a line break; no cell holds a tab.
// Empty when nothing is selected.
QString selectiontext(const ResultsModel& model, const QModelIndexList& selected);

}  // namespace tussle::ui
