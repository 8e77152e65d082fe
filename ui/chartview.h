// A chart view of the chart window: a Tab stop that shows it has the focus,
// and that a screen reader presents as a chart, named by its title and
// described by what it shows.
#pragma once

#include <QChartView>

namespace tussle::ui {

class ChartView final : public QChartView {
    Q_OBJECT
public:
    explicit ChartView(QWidget* parent);

    // While false, the view draws no focus frame: for pictures of the chart.
    void setfocusframe(bool shown);

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool focusframe_ = true;
};

}  // namespace tussle::ui
