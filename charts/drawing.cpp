#include "charts/drawing.h"

#include <QApplication>
#include <QBuffer>
#include <QChart>
#include <QGraphicsScene>
#include <QImage>
#include <QScreen>
#include <QSvgGenerator>
#include <QValueAxis>

#include <algorithm>
#include <stdexcept>

#include "charts/chartfit.h"
#include "experiment/safefile.h"

namespace tussle::charts {

using namespace experiment;

namespace {

// Offscreen, Qt warns that it has no runtime folder; that is of no concern for
// drawing a file, so only that warning is dropped.
QtMessageHandler previoushandler = nullptr;
void quietruntimewarning(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.startsWith(QStringLiteral("QStandardPaths:"))) return;
    if (previoushandler) previoushandler(type, context, message);
}

// The dots per inch that texts are measured at, so that an SVG's texts are the
// size they were laid out at.
int layoutdpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInchY()) : 96;
}

}  // namespace

OffscreenApplication::OffscreenApplication() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "tussle-batch";
    static char* argv[] = {name, nullptr};
    previoushandler = qInstallMessageHandler(quietruntimewarning);
    if (QCoreApplication::instance() == nullptr) application_ = std::make_unique<QApplication>(argc, argv);
}

OffscreenApplication::~OffscreenApplication() {
    application_.reset();
    qInstallMessageHandler(previoushandler);
}

void savepainting(const std::function<void(QPainter&)>& paint, const std::string& title,
                  const std::string& file, QSize size) {
    // Drawn into memory and written whole, so that a full disk leaves no
    // broken chart and the encoder has nothing to complain of on the terminal.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    bool drawn = false;
    if (QString::fromStdString(file).endsWith(".svg", Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(QString::fromStdString(title));
        svg.setResolution(layoutdpi());
        QPainter painter(&svg);
        painter.setRenderHint(QPainter::Antialiasing);
        paint(painter);
        drawn = painter.end();
    } else {
        QImage image(size, QImage::Format_ARGB32);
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
    chart.setTitle(QString::fromStdString(title));
    QFont font = chart.titleFont();
    font.setPointSizeF(std::max(8.0, font.pointSizeF()));
    chart.setTitleFont(font);
}

QValueAxis* addshareaxis(QChart& chart, const QString& title) {
    auto* axis = new QValueAxis;
    axis->setTitleText(title);
    axis->setRange(0, 1);
    axis->setLabelFormat("%.1f");
    axis->setTickCount(11);
    chart.addAxis(axis, Qt::AlignLeft);
    return axis;
}

void attachseries(QChart& chart, QAbstractSeries* series, QValueAxis* x, QValueAxis* y) {
    chart.addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
}

ChartScene::ChartScene(std::unique_ptr<QChart> chart, QSize size) : chart_(chart.release()), size_(size) {
    scene_.addItem(chart_);
    fitchart(*chart_);
    chart_->setGeometry(QRectF(QPointF(0, 0), size_));
    // Each layout may post another, as fitted texts take their room: done
    // when the plot stays where it is.
    QRectF plot;
    for (int round = 0; round < 8 && (round == 0 || plot != chart_->plotArea()); ++round) {
        plot = chart_->plotArea();
        QCoreApplication::processEvents();
    }
    scene_.setSceneRect(QRectF(QPointF(0, 0), size_));
}

void ChartScene::paint(QPainter& painter, QPointF at) {
    const QRectF area(QPointF(0, 0), size_);
    scene_.render(&painter, area.translated(at), area);
}

void savechart(std::unique_ptr<QChart> chart, const std::string& title, const std::string& file) {
    ChartScene scene(std::move(chart));
    savepainting([&](QPainter& painter) { scene.paint(painter); }, title, file);
}

}  // namespace tussle::charts
