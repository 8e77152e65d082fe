// What the batch's charts share: an application to draw with offscreen and the
// file written whole from a painting.
#pragma once

#include <QPainter>
#include <QSize>

#include <functional>
#include <memory>
#include <string>

#include <QGraphicsScene>

class QAbstractSeries;
class QApplication;
class QChart;
class QValueAxis;

namespace tussle::charts {

inline constexpr QSize chartsize{1200, 720};

// Makes an offscreen QApplication for its lifetime when there is none, and
// keeps Qt's warning about a missing runtime folder off the terminal.
class OffscreenApplication {
public:
    OffscreenApplication();
    ~OffscreenApplication();
    OffscreenApplication(const OffscreenApplication&) = delete;
    OffscreenApplication& operator=(const OffscreenApplication&) = delete;

private:
    std::unique_ptr<QApplication> application_;
};

// Paints into memory, as SVG when the file ends in .svg and PNG otherwise, a
// picture of `size`, then writes the file whole or not at all; throws
// std::runtime_error.
void savepainting(const std::function<void(QPainter&)>& paint, const std::string& title,
                  const std::string& file, QSize size = chartsize);

// The axis of shares, 0 to 1 by tenths, on the chart's left.
QValueAxis* addshareaxis(QChart& chart, const QString& title);
// Sets the chart's title from lines of plain text: centred, the first in bold,
// as the heatmap's painted title is; fitchart wraps it to the chart's width.
void settitle(QChart& chart, const std::string& title);
// Adds the series to the chart on these axes.
void attachseries(QChart& chart, QAbstractSeries* series, QValueAxis* x, QValueAxis* y);

// A chart laid out at `size` in a scene of its own, as it is saved: its
// texts fitted (fitchart) and its plot placed.
class ChartScene {
public:
    explicit ChartScene(std::unique_ptr<QChart> chart, QSize size = chartsize);
    QChart& chart() const { return *chart_; }
    // Paints the chart with its top left corner at `at`.
    void paint(QPainter& painter, QPointF at = {});

private:
    QGraphicsScene scene_;
    QChart* chart_;  // the scene's
    QSize size_;
};

// Lays the chart out at chartsize and saves it as savepainting does.
void savechart(std::unique_ptr<QChart> chart, const std::string& title, const std::string& file);

}  // namespace tussle::charts
