// The chart of the run the main window's grid shows, in a window of its own,
// with what to expect of such a run beside it and, on demand, many runs of
// the same settings. It keeps nothing of the run: every drawing reads the
// grid afresh, when the grid shows another run and when the window is shown.
// It keeps its many runs as long as the grid shows a run of their settings.
#pragma once

#include <QWidget>

#include <memory>
#include <optional>

#include "charts/chartparts.h"
#include "experiment/chartdata.h"
#include "experiment/repeat.h"
#include "experiment/simplex.h"

class QChartView;
class QHBoxLayout;

namespace tussle::ui {
class ManyRuns;
class ResultsModel;
class TheoryWork;
}  // namespace tussle::ui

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

    // The many runs last made of the settings of the run shown; null when
    // there are none.
    const tussle::experiment::RepeatResult* repeated() const { return repeat_.get(); }
    // Runs are going on.
    bool repeating() const;

public slots:
    void redraw();
    void cmdsavechart_Click();
    void cmdrepeat_Click();
    void cmdcancelruns_Click();
    void cmdnewseed_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* createcharts();
    QHBoxLayout* createruncontrols();
    QWidget* createtheory();
    // Drops many runs of other settings than the run shown.
    void followrun();
    void placeviews(bool twopopulations, bool simplex);
    void showruns();
    // What to expect of the run shown, once it is worked out.
    void showtheory();
    void showrunning(bool running);
    void repeatdone(std::shared_ptr<const tussle::experiment::RepeatResult> result,
                    std::shared_ptr<const tussle::experiment::ChartReferences> references);

    const tussle::ui::ResultsModel& results_;
    tussle::ui::ManyRuns* manyruns_;
    tussle::ui::TheoryWork* theory_;
    std::shared_ptr<const tussle::experiment::RepeatResult> repeat_;
    std::shared_ptr<const tussle::experiment::ChartReferences> repeatreferences_;
    // What the simplex of the run shown draws of the model, where it has one.
    std::optional<tussle::experiment::SimplexPicture> simplex_;
    // The reference lines of the run shown, which its many runs share.
    tussle::charts::HawkLevels levels_;
};
