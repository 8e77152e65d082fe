// The results grid: a table view whose context menu opens with a right click,
// the Menu key or Shift+F10, at the pointer or at the current cell.
#pragma once

#include <QTableView>

namespace tussle::ui {

class ResultsGrid final : public QTableView {
    Q_OBJECT
public:
    explicit ResultsGrid(QWidget* parent);

signals:
    void menurequested(const QPoint& global);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QPoint keyboardmenuplace() const;
};

}  // namespace tussle::ui
