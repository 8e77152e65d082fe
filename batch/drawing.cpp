/*
 * Draws Qt charts without a window and writes them as SVG or PNG. An OffscreenApplication must
 * exist while charts are built and drawn. savechart lays the chart out in a scene and hands
 * savepainting a function that renders it; savepainting paints into memory and writes the finished
 * bytes in one go.
 */
#include "batch/drawing.h"

#include <QApplication>
#include <QBuffer>
#include <QChart>
#include <QGraphicsScene>
#include <QImage>
#include <QSvgGenerator>
#include <QValueAxis>

#include <algorithm>
#include <stdexcept>

#include "batch/safefile.h"

namespace tussle::batch {

namespace {

// Offscreen, Qt warns that it has no runtime folder; that is of no concern for
// drawing a file, so only that warning is dropped.
QtMessageHandler previoushandler = nullptr;
void quietruntimewarning(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.startsWith(QStringLiteral("QStandardPaths:"))) return;
    if (previoushandler) previoushandler(type, context, message);
}

}  // namespace

OffscreenApplication::OffscreenApplication() {
    // Qt reads the platform when the application is constructed, so this comes first. A platform
    // already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps references to argc and argv for its whole life, hence static storage.
    static int argc = 1;
    static char name[] = "tussle-batch";
    static char* argv[] = {name, nullptr};
    previoushandler = qInstallMessageHandler(quietruntimewarning);
    // If the process has an application already it is used, and application_ stays empty so that
    // the destructor leaves it alone.
    if (QCoreApplication::instance() == nullptr) application_ = std::make_unique<QApplication>(argc, argv);
}

OffscreenApplication::~OffscreenApplication() {
    // The application goes first, so that messages from its teardown still pass the filter.
    application_.reset();
    qInstallMessageHandler(previoushandler);
}

void savepainting(const std::function<void(QPainter&)>& paint, const std::string& title,
                  const std::string& file) {
    // Drawn into memory and written whole, so that a full disk leaves no
    // broken chart and the encoder has nothing to complain of on the terminal.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    bool drawn = false;
    // The ending is compared without case, so "a.SVG" is an SVG too; any other name gives a PNG.
    if (QString::fromStdString(file).endsWith(".svg", Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(chartsize);
        // The same size as the image, so one painter unit is one unit of the drawing.
        svg.setViewBox(QRect(QPoint(0, 0), chartsize));
        svg.setTitle(QString::fromStdString(title));
        QPainter painter(&svg);
        painter.setRenderHint(QPainter::Antialiasing);
        paint(painter);
        // The generator completes its output when painting ends, so the buffer must not be read
        // before this.
        drawn = painter.end();
    } else {
        QImage image(chartsize, QImage::Format_ARGB32);
        // A new QImage has undefined pixels until it is filled.
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        paint(painter);
        painter.end();
        drawn = image.save(&buffer, "PNG");
    }
    if (!drawn) throw std::runtime_error("cannot draw the chart for " + file);
    writefile(file,
              std::string_view(buffer.data().constData(), static_cast<std::size_t>(buffer.data().size())));
}

void settitle(QChart& chart, const std::string& title) {
    const QStringList lines = QString::fromStdString(title).split('\n');
    // Each line is escaped, so a "<" in a title shows as itself. The first line is bold and the
    // others follow after a break.
    QString html =
        QStringLiteral("<p align=\"center\"><b>") + lines.front().toHtmlEscaped() + QStringLiteral("</b>");
    for (qsizetype i = 1; i < lines.size(); ++i) html += QStringLiteral("<br>") + lines[i].toHtmlEscaped();
    chart.setTitle(html + QStringLiteral("</p>"));
    QFont font = chart.titleFont();
    // pointSizeF is -1 for a font sized in pixels; the lower bound of 8 covers that as well as
    // tiny fonts.
    font.setPointSizeF(std::max(8.0, font.pointSizeF()));
    chart.setTitleFont(font);
}

QValueAxis* addshareaxis(QChart& chart, const QString& title) {
    auto* axis = new QValueAxis;
    axis->setTitleText(title);
    axis->setRange(0, 1);
    axis->setLabelFormat("%.1f");
    // Eleven ticks from 0 to 1 stand 0.1 apart, which the one decimal of the labels shows exactly.
    axis->setTickCount(11);
    chart.addAxis(axis, Qt::AlignLeft);
    return axis;
}

void attachseries(QChart& chart, QAbstractSeries* series, QValueAxis* x, QValueAxis* y) {
    // The series must be in the chart before an axis can be attached to it.
    chart.addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
}

void savechart(std::unique_ptr<QChart> chart, const std::string& title, const std::string& file) {
    // The scene owns the chart; no view is needed to paint it.
    QGraphicsScene scene;
    // Released because addItem takes ownership; a second owner would delete the chart twice.
    QChart* laid = chart.release();
    scene.addItem(laid);
    laid->setGeometry(QRectF(QPointF(0, 0), chartsize));
    // Lets Qt handle the layout events still pending before the scene is rendered.
    QCoreApplication::processEvents();
    const QRectF area(QPointF(0, 0), chartsize);
    scene.setSceneRect(area);
    // Source and target are the same rectangle, so nothing is scaled.
    savepainting([&](QPainter& painter) { scene.render(&painter, area, area); }, title, file);
}

}  // namespace tussle::batch
