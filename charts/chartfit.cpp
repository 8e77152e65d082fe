/*
 * Makes a chart's texts fit its size by wrapping the title and axis titles and by drawing a legend
 * of its own in place of Qt's. One helper object, a child of the chart, keeps the texts and
 * margins as they were when fitting began and works from those each time, so repeated resizing
 * does not pile up changes. A change of the chart's size refits the title and the legend; the
 * legend then sets the bottom margin to make room for itself. A change of the plot area refits the
 * axis titles, whose length depends on it.
 */
#include "charts/chartfit.h"

#include <QAbstractAxis>
#include <QChart>
#include <QGraphicsEllipseItem>
#include <QGraphicsLayout>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QPen>
#include <QPointer>
#include <QScatterSeries>
#include <QXYSeries>

#include <algorithm>
#include <utility>
#include <vector>

#include "charts/textfit.h"

namespace tussle::charts {

namespace {

// Lines of plain text as the rich text of Qt's title items, the first `bold` in bold.
QString htmllines(const QStringList& lines, qsizetype bold) {
    QStringList escaped;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Escaped before the tags are added, so a title holding "a<b" shows as written instead of
        // being read as markup.
        const QString line = lines[i].toHtmlEscaped();
        escaped << (i < bold ? QStringLiteral("<b>") + line + QStringLiteral("</b>") : line);
    }
    return escaped.join(QStringLiteral("<br>"));
}

// One legend entry: its marker and its label in lines.
struct Entry {
    // The width takes in the sample, the gap and the widest line of the label, so rows can be
    // filled from it alone.
    QLegendMarker* marker;
    QStringList lines;
    qreal width;
};

// A piece of the series' line, or a patch of its fill, in the middle of `box`.
QGraphicsItem* makesample(QLegendMarker& marker, const QRectF& box, QGraphicsItem* parent) {
    // A scatter series is a QXYSeries too, so it is told apart first and gets a dot. Other XY
    // series get a piece of their line, and the rest, such as area series, a square patch.
    auto* xy = qobject_cast<QXYSeries*>(marker.series());
    if (xy && !qobject_cast<QScatterSeries*>(xy)) {
        QPen pen = xy->pen();
        pen.setCapStyle(Qt::FlatCap);
        auto* line = new QGraphicsLineItem(
            QLineF(box.left(), box.center().y(), box.right(), box.center().y()), parent);
        line->setPen(pen);
        return line;
    }
    // The patch is 0.7 of the line height: 14 wide and high in a box 20 high.
    const qreal side = box.height() * 0.7;
    const QRectF patch(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    QAbstractGraphicsShapeItem* shape = nullptr;
    if (xy) {
        shape = new QGraphicsEllipseItem(patch, parent);
    } else {
        shape = new QGraphicsRectItem(patch, parent);
    }
    shape->setBrush(marker.brush());
    shape->setPen(marker.pen());
    return shape;
}

class ChartFit : public QObject {
public:
    // Being a child of the chart, this object is deleted with it, so the reference it holds stays
    // good. Title and margins are copied here because fitting overwrites the chart's own.
    explicit ChartFit(QChart& chart)
        : QObject(&chart), chart_(chart), title_(chart.title()), margins_(chart.margins()) {
        setObjectName(QStringLiteral("chartfit"));
        for (QAbstractAxis* axis : chart.axes()) axes_.emplace_back(axis, axis->titleText());
        // An empty, unframed rectangle that only carries the samples and labels, so that moving it
        // moves the whole legend.
        legend_ = new QGraphicsRectItem(&chart);
        legend_->setPen(Qt::NoPen);
        legend_->setZValue(100);
        // Qt's legend stays, unseen and taking no room, as what says which
        // markers the legend holds: hidden, it would hide them all.
        chart.legend()->detachFromChart();
        chart.legend()->setOpacity(0);
        connect(&chart, &QGraphicsWidget::geometryChanged, this, &ChartFit::fitsize);
        connect(&chart, &QChart::plotAreaChanged, this, &ChartFit::fitaxes);
        // The chart may already have its final size, in which case no signal would come to start
        // the first fit.
        fitsize();
    }

private:
    // The room between the chart's margins, as its layout gives it.
    QRectF inside() const {
        // Uses the margins saved at the start, not the chart's present ones: fitlegend enlarges
        // the bottom margin, and reading that back would push the legend higher at every fit.
        qreal left = 0, top = 0, right = 0, bottom = 0;
        if (chart_.layout()) chart_.layout()->getContentsMargins(&left, &top, &right, &bottom);
        return QRectF(QPointF(0, 0), chart_.size())
            .adjusted(left + margins_.left(), top + margins_.top(), -right - margins_.right(),
                      -bottom - margins_.bottom());
    }

    void fitsize() {
        // A chart not yet given a size has no width to wrap to; geometryChanged brings it back
        // here once it has.
        if (chart_.size().isEmpty()) return;
        fittitle();
        fitlegend();
    }

    // The first line as given is bold, however it wraps.
    void fittitle() {
        if (title_.isEmpty()) return;
        const qreal width = inside().width() - textslack;
        QStringList lines;
        qsizetype bold = 0;
        QFont font = chart_.titleFont();
        const QStringList given = title_.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < given.size(); ++i) {
            // Each line is measured in the weight it is shown in, as bold text is wider and would
            // otherwise overrun. If the first given line wraps into two and the second stays
            // whole, there are three lines and `bold` is 2.
            font.setBold(i == 0 || chart_.titleFont().bold());
            lines << wraplines(given[i], QFontMetricsF(font), width);
            if (i == 0) bold = lines.size();
        }
        chart_.setTitle(QStringLiteral("<p align=\"center\">") + htmllines(lines, bold) +
                        QStringLiteral("</p>"));
    }

    void fitlegend();

    void fitaxes(const QRectF& plot) {
        for (const auto& [axis, text] : axes_) {
            if (!axis || text.isEmpty()) continue;
            // A vertical axis has its title turned to run along the axis, so the plot's height is
            // the length it may fill.
            const qreal length = axis->orientation() == Qt::Vertical ? plot.height() : plot.width();
            const QStringList lines = wraplines(text, QFontMetricsF(axis->titleFont()), length - textslack);
            const QString wanted = lines.size() == 1 ? text : htmllines(lines, 0);
            // A new title can change the layout and so the plot area, which calls this again;
            // leaving an equal title alone lets that come to rest.
            if (axis->titleText() != wanted) axis->setTitleText(wanted);
        }
    }

    // What Qt's title items take beside the text itself (their document's
    // margins), with room to spare.
    static constexpr qreal textslack = 8;

    QChart& chart_;
    QString title_;
    QMargins margins_;
    // The titles as first given, since the axes later hold wrapped markup. QPointer turns null if
    // an axis is deleted, and fitaxes then passes over it.
    std::vector<std::pair<QPointer<QAbstractAxis>, QString>> axes_;
    QGraphicsRectItem* legend_;
};

// Rebuilds the legend from nothing: wraps the labels of the visible markers, shares them out into
// rows, places each row centred, then reserves the height at the bottom of the chart.
void ChartFit::fitlegend() {
    // childItems returns a list of its own, so deleting the items while walking it is sound.
    for (QGraphicsItem* item : legend_->childItems()) delete item;
    const QFont font = chart_.legend()->font();
    const QFontMetricsF metrics(font);
    const qreal line = metrics.height(), sample = 2 * line, gap = line / 3, spacing = line;
    const QRectF room = inside();
    std::vector<Entry> entries;
    for (QLegendMarker* marker : chart_.legend()->markers()) {
        if (!marker->isVisible()) continue;
        const QStringList lines = wraplines(marker->label(), metrics, room.width() - sample - gap);
        entries.push_back({marker, lines, sample + gap + widest(lines, metrics)});
    }
    // Rows, filled in order as far as the width allows.
    std::vector<std::pair<std::size_t, std::size_t>> rows;  // first entry, end
    qreal used = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // In a room 300 wide with spacing 12, entries of 100, 120 and 90 give 100, then 232, then
        // 334, so the third opens a new row. An entry too wide for the room still gets a row to
        // itself.
        if (rows.empty() || used + spacing + entries[i].width > room.width()) {
            rows.emplace_back(i, i);
            used = entries[i].width;
        } else {
            used += spacing + entries[i].width;
        }
        rows.back().second = i + 1;
    }
    qreal y = 0;
    for (const auto& [first, end] : rows) {
        // No row is empty, so the count of gaps cannot drop below zero.
        qreal width = spacing * static_cast<qreal>(end - first - 1), height = 0;
        for (std::size_t i = first; i < end; ++i) {
            width += entries[i].width;
            height = std::max(height, line * static_cast<qreal>(entries[i].lines.size()));
        }
        // Counted from the legend's own left edge, which is set to the room's below: a row of 232
        // in a room of 300 starts at 34.
        qreal x = (room.width() - width) / 2;
        for (std::size_t i = first; i < end; ++i) {
            makesample(*entries[i].marker, QRectF(x, y, sample, line), legend_);
            auto* text = new QGraphicsSimpleTextItem(entries[i].lines.join(QLatin1Char('\n')), legend_);
            text->setFont(font);
            text->setBrush(chart_.legend()->labelColor());
            text->setPos(x + sample + gap, y);
            x += entries[i].width + spacing;
        }
        y += height + line / 4;
    }
    // Takes off the quarter line left after the last row. With a line height of 12, two rows of
    // one line bring y to 30 and the height to 27.
    const qreal height = rows.empty() ? 0 : y - line / 4;
    legend_->setPos(room.left(), room.bottom() - height);
    QMargins margins = margins_;
    // Half a line keeps the plot clear of the legend: a height of 27 with lines of 12 adds 33 to
    // the saved margin. With no entries the saved margins are put back.
    if (height > 0) margins.setBottom(margins.bottom() + static_cast<int>(std::ceil(height + line / 2)));
    chart_.setMargins(margins);
}

}  // namespace

void fitchart(QChart& chart) {
    // A second call does nothing, so the title, axes and axis titles must be in place before the
    // first; a title set later is replaced by the saved one at the next change of size.
    if (chart.findChild<QObject*>(QStringLiteral("chartfit"), Qt::FindDirectChildrenOnly)) return;
    new ChartFit(chart);
}

}  // namespace tussle::charts
