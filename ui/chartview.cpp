/*
 * Draws a chart with an outline around it while it has the keyboard focus. The focus events and
 * setfocusframe only ask for a repaint; paintEvent then decides from the flag and the focus
 * whether the outline is due.
 */
#include "ui/chartview.h"

#include <QPainter>

namespace tussle::ui {

// The view takes ownership of the new chart. StrongFocus accepts the focus by Tab and by click.
ChartView::ChartView(QWidget* parent) : QChartView(new QChart, parent) { setFocusPolicy(Qt::StrongFocus); }

void ChartView::setfocusframe(bool shown) {
    focusframe_ = shown;
    // The view is a scroll area, which paints on its viewport, so that is the widget to repaint.
    viewport()->update();
}

void ChartView::paintEvent(QPaintEvent* event) {
    // The chart goes first, so that the outline lies on top of it.
    QChartView::paintEvent(event);
    if (!focusframe_ || !hasFocus()) return;
    // An outline in the highlight colour, over nothing of the chart's inside.
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    // A pen 2 wide reaches 1 to each side of its path, so the inset of 1 keeps the whole stroke
    // visible: at a width of 400 it covers 0 to 2 and 398 to 400.
    painter.drawRect(QRectF(viewport()->rect()).adjusted(1, 1, -1, -1));
}

void ChartView::focusInEvent(QFocusEvent* event) {
    QChartView::focusInEvent(event);
    viewport()->update();
}

void ChartView::focusOutEvent(QFocusEvent* event) {
    QChartView::focusOutEvent(event);
    viewport()->update();
}

}  // namespace tussle::ui
