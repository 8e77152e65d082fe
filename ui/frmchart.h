// The chart of the run the main window's grid shows, in a window of its own.
// It keeps nothing of the run: every drawing reads the grid afresh, when the
// grid shows another run and when the window is shown.
#pragma once

#include <QWidget>

class QChartView;

namespace tussle::ui {
class ResultsModel;
}

class frmchart : public QWidget {
    Q_OBJECT
public:
    // A top-level window that goes with `parent`, drawing from `results`.
    frmchart(const tussle::ui::ResultsModel& results, QWidget* parent);

    template <class T = QWidget>
    T* control(const char* name) const {
        return findChild<T*>(QString::fromLatin1(name));
    }

    // Writes the charts as they are drawn now, as PNG or, for a name ending in
    // ".svg", as SVG; shows a message when that fails. True when saved.
    bool savechart(const QString& file);

public slots:
    void redraw();
    void cmdsavechart_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    const tussle::ui::ResultsModel& results_;
};
