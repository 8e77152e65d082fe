// Keeps every text around a chart's plot whole at whatever size the chart is
// given, in the fonts it draws with: the title, the legend and the axis titles.
#pragma once

class QChart;

namespace tussle::charts {

// From now on, whenever the chart is resized or laid out again:
// - its title, lines of plain text apart by '\n' with the first in bold, is
//   wrapped to the chart's width;
// - its legend flows into as many rows as it needs, centred below the plot,
//   each entry a piece of its series' line and its label; one entry wider than
//   the chart wraps its label. This stands in for Qt's legend, which cuts
//   labels short when they do not fit one row; Qt's markers still say what the
//   legend holds (the visible ones, by their labels);
// - an axis title longer than its axis is wrapped.
// Call it once the chart has its series, axes, texts and fonts.
void fitchart(QChart& chart);

}  // namespace tussle::charts
