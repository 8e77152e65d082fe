#include "ui/frmchart.h"

#include <QBuffer>
#include <QChartView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QSvgGenerator>
#include <QVBoxLayout>

#include <algorithm>

#include "ui/resultsmodel.h"
#include "ui/runcharts.h"
#include "ui/savedialog.h"
#include "ui/savefile.h"

using namespace tussle::ui;

namespace {

QChartView* makeview(const char* name, QWidget* parent) {
    auto* view = new QChartView(new QChart, parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(360, 260);
    return view;
}

// The view takes the chart and lets its last one go.
void setchart(QChartView& view, std::unique_ptr<QChart> chart) {
    QChart* previous = view.chart();
    view.setChart(chart ? chart.release() : new QChart);
    delete previous;
}

QString pngfilter() { return QStringLiteral("PNG image (*.png)"); }
QString svgfilter() { return QStringLiteral("SVG drawing (*.svg)"); }

bool issvg(const QString& file) { return file.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive); }
bool ispng(const QString& file) { return file.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive); }

}  // namespace

frmchart::frmchart(const ResultsModel& results, QWidget* parent)
    : QWidget(parent, Qt::Window), results_(results) {
    setObjectName(QStringLiteral("frmchart"));
    setWindowTitle(QStringLiteral("Tussle Game - Chart"));
    setWindowIcon(QIcon(QStringLiteral(":/tussle/tussle.svg")));
    // Closing the main window ends the program, whether or not this one is open.
    setAttribute(Qt::WA_QuitOnClose, false);

    auto* norun =
        new QLabel(QStringLiteral("No run has been made yet. Press \"Start Simualtion\" in the main "
                                  "window, and the chart of the run appears here."),
                   this);
    norun->setObjectName(QStringLiteral("lblnorun"));
    norun->setAlignment(Qt::AlignCenter);
    norun->setWordWrap(true);

    auto* charts = new QWidget(this);
    charts->setObjectName(QStringLiteral("frmcharts"));
    charts->setAutoFillBackground(true);
    QPalette ground = charts->palette();
    ground.setColor(QPalette::Window, Qt::white);
    ground.setColor(QPalette::WindowText, Qt::black);
    charts->setPalette(ground);
    auto* runtitle = new QLabel(charts);
    runtitle->setObjectName(QStringLiteral("lblruntitle"));
    runtitle->setAlignment(Qt::AlignCenter);
    runtitle->setTextFormat(Qt::PlainText);
    runtitle->setWordWrap(true);
    QFont bold = runtitle->font();
    bold.setBold(true);
    bold.setPointSizeF(std::max(9.0, bold.pointSizeF()) + 1);
    runtitle->setFont(bold);
    auto* key = new QLabel(charts);
    key->setObjectName(QStringLiteral("lblkey"));
    key->setAlignment(Qt::AlignCenter);
    key->setTextFormat(Qt::PlainText);
    key->setWordWrap(true);
    auto* grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("chartgrid"));
    grid->addWidget(makeview("chtshares", charts), 0, 0);
    grid->addWidget(makeview("chtsizes", charts), 1, 0);
    grid->addWidget(makeview("chttrajectory", charts), 0, 1, 2, 1);
    grid->setRowStretch(0, 3);
    grid->setRowStretch(1, 2);
    grid->setColumnStretch(0, 3);
    auto* chartlayout = new QVBoxLayout(charts);
    chartlayout->addWidget(runtitle);
    chartlayout->addWidget(key);
    chartlayout->addLayout(grid, 1);

    auto* save = new QPushButton(QStringLiteral("Save As\u2026"), this);
    save->setObjectName(QStringLiteral("cmdsavechart"));
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    save->setToolTip(QStringLiteral("Save the chart as a PNG image or an SVG drawing (Ctrl+S)"));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("cmdclosechart"));
    close->setToolTip(QStringLiteral("Close the chart (Esc)"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(norun, 1);
    layout->addWidget(charts, 1);
    layout->addLayout(buttons);

    connect(save, &QPushButton::clicked, this, &frmchart::cmdsavechart_Click);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    connect(&results_, &ResultsModel::shownrunchanged, this, [this] {
        if (isVisible()) redraw();
    });

    // Room for the charts side by side in two populations, where the screen has it.
    const bool both =
        results.shownrun() && results.shownrun()->mode == tussle::PopulationMode::TwoPopulations;
    const QSize wanted(both ? 1240 : 860, 820);
    const QRect screen = parent && parent->screen() ? parent->screen()->availableGeometry() : QRect();
    resize(screen.isValid() ? wanted.boundedTo(screen.size() * 0.95) : wanted);
    redraw();
}

void frmchart::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) redraw();
}

void frmchart::redraw() {
    const bool run = results_.shownrun().has_value();
    control("lblnorun")->setVisible(!run);
    control("frmcharts")->setVisible(run);
    control("cmdsavechart")->setEnabled(run);
    auto* trajectory = control<QChartView>("chttrajectory");
    if (!run) {
        for (const char* name : {"chtshares", "chtsizes", "chttrajectory"})
            setchart(*control<QChartView>(name), {});
        return;
    }
    RunCharts charts = runcharts(results_);
    control<QLabel>("lblruntitle")->setText(runtitle(*results_.shownrun()));
    control<QLabel>("lblkey")->setText(runkey(*results_.shownrun()));
    setchart(*control<QChartView>("chtshares"), std::move(charts.shares));
    setchart(*control<QChartView>("chtsizes"), std::move(charts.sizes));
    const bool both = charts.trajectory != nullptr;
    trajectory->setVisible(both);
    findChild<QGridLayout*>(QStringLiteral("chartgrid"))->setColumnStretch(1, both ? 2 : 0);
    setchart(*trajectory, std::move(charts.trajectory));
}

void frmchart::cmdsavechart_Click() {
    if (!results_.shownrun()) return;
    const auto dialog =
        savedialog(this, QStringLiteral("Save Chart As"), "dlgsavechart", {pngfilter(), svgfilter()},
                   QStringLiteral("png"), QStringLiteral("tussle-chart.png"));
    QFileDialog* d = dialog.get();
    connect(d, &QFileDialog::filterSelected, d, [d](const QString& filter) {
        d->setDefaultSuffix(filter == svgfilter() ? QStringLiteral("svg") : QStringLiteral("png"));
    });
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return;
    savechart(dialog->selectedFiles().constFirst());
}

bool frmchart::savechart(const QString& file) {
    const auto fail = [&](const QString& reason) {
        showsavefailure(this, QStringLiteral("The chart"), file, reason);
        return false;
    };
    if (!results_.shownrun()) return fail(QStringLiteral("no run has been made"));
    if (!issvg(file) && !ispng(file)) return fail(QStringLiteral("the name must end in .png or .svg"));
    QWidget* charts = control("frmcharts");
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    bool drawn = false;
    if (issvg(file)) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(charts->size());
        svg.setViewBox(QRect(QPoint(0, 0), charts->size()));
        svg.setTitle(windowTitle());
        svg.setDescription(control<QLabel>("lblruntitle")->text());
        // Texts at the size they were laid out at.
        svg.setResolution(charts->logicalDpiY());
        QPainter painter(&svg);
        charts->render(&painter);
        drawn = painter.end();
    } else {
        // At least twice the screen's pixels, sharp enough to print.
        const qreal scale = std::max<qreal>(2, charts->devicePixelRatioF());
        QImage image(charts->size() * scale, QImage::Format_ARGB32);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::white);
        QPainter painter(&image);
        charts->render(&painter);
        painter.end();
        drawn = image.save(&buffer, "PNG");
    }
    if (!drawn) return fail(QStringLiteral("the chart could not be drawn"));
    const QString reason = savewhole(file, buffer.data());
    if (!reason.isEmpty()) return fail(reason);
    return true;
}
