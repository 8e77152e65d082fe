/*
 * Builds the window that charts the shown run, with the theory text beside the charts and the
 * buttons below. The widgets get object names when made, and later methods look them up by those
 * names. A changed run or a show by the program leads to redraw, which refills the charts and
 * calls placeviews, showruns and showtheory; a run that changes while the window is hidden is
 * drawn at the next show. savechart renders the charts' widget into memory first and hands the
 * finished bytes to savewhole.
 */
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
#include <QScopeGuard>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QSvgGenerator>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>

#include "ui/chartview.h"
#include "ui/manyruns.h"
#include "ui/resultsmodel.h"
#include "ui/runcharts.h"
#include "ui/savedialog.h"
#include "ui/savefile.h"
#include "ui/theorypane.h"
#include "ui/theorywork.h"

using namespace tussle::ui;

namespace {

// The parent owns the view, so callers may ignore the pointer and find the view again by its name.
QChartView* makeview(const char* name, const char* title, QWidget* parent) {
    auto* view = new ChartView(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setAccessibleName(QString::fromLatin1(title));
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(360, 260);
    return view;
}

// The view takes the chart and lets its last one go.
void setchart(QChartView& view, std::unique_ptr<QChart> chart) {
    // Must be read before setChart, after which chart() gives the new one. QChartView leaves the
    // replaced chart to its caller, hence the delete below.
    QChart* previous = view.chart();
    // A null chart becomes an empty one, which is how callers blank a view.
    view.setChart(chart ? chart.release() : new QChart);
    delete previous;
}

QLabel* makelabel(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QString pngfilter() { return QStringLiteral("PNG image (*.png)"); }
QString svgfilter() { return QStringLiteral("SVG drawing (*.svg)"); }

bool issvg(const QString& file) { return file.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive); }
bool ispng(const QString& file) { return file.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive); }

}  // namespace

// Keeps using results after construction, for its signal and for every redraw, so the model must
// outlive the window.
frmchart::frmchart(const ResultsModel& results, QWidget* parent)
    : QWidget(parent, Qt::Window),
      results_(results),
      manyruns_(new ManyRuns(this)),
      theory_(new TheoryWork(this)) {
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

    auto* save = new QPushButton(QStringLiteral("Save As\u2026"), this);
    save->setObjectName(QStringLiteral("cmdsavechart"));
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    save->setToolTip(QStringLiteral("Save the chart as a PNG image or an SVG drawing (Ctrl+S)"));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("cmdclosechart"));
    close->setToolTip(QStringLiteral("Close the chart (Esc)"));
    auto* buttons = createruncontrols();
    buttons->addWidget(save);
    buttons->addWidget(close);

    auto* body = new QHBoxLayout;
    body->addWidget(createcharts(), 1);
    // No stretch here: the charts take the spare width, and the theory pane keeps to its own
    // limits.
    body->addWidget(createtheory());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(norun, 1);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);

    connect(save, &QPushButton::clicked, this, &frmchart::cmdsavechart_Click);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    // The second half of showtheory: when the answer was not there at the first ask, this signal
    // makes it ask again and replace the placeholder.
    connect(theory_, &TheoryWork::ready, this, [this] {
        if (isVisible()) showtheory();
    });
    // followrun is called even while the window is hidden; only the drawing waits, since showEvent
    // redraws anyway.
    connect(&results_, &ResultsModel::shownrunchanged, this, [this] {
        followrun();
        if (isVisible()) redraw();
    });

    // Room for the charts side by side in two populations, where the screen has it.
    const bool both =
        results.shownrun() && results.shownrun()->mode == tussle::PopulationMode::TwoPopulations;
    // Each side is bounded on its own: where 1280 by 800 is available, 1240 by 900 becomes 1216 by
    // 760. Without a parent there is no screen to measure, and the wanted size stands.
    const QSize wanted(both ? 1560 : 1240, 900);
    const QRect screen = parent && parent->screen() ? parent->screen()->availableGeometry() : QRect();
    resize(screen.isValid() ? wanted.boundedTo(screen.size() * 0.95) : wanted);
    redraw();
}

QWidget* frmchart::createcharts() {
    auto* charts = new QWidget(this);
    charts->setObjectName(QStringLiteral("frmcharts"));
    charts->setAutoFillBackground(true);
    QPalette ground = charts->palette();
    ground.setColor(QPalette::Window, Qt::white);
    ground.setColor(QPalette::WindowText, Qt::black);
    charts->setPalette(ground);
    QLabel* runtitle = makelabel("lblruntitle", charts);
    QFont bold = runtitle->font();
    bold.setBold(true);
    // At least 10 points: a 7.5 point font gives 10, a 12 point one 13. A font sized in pixels
    // reports -1 and gives 10 too.
    bold.setPointSizeF(std::max(9.0, bold.pointSizeF()) + 1);
    runtitle->setFont(bold);
    QLabel* key = makelabel("lblkey", charts);
    auto* grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("chartgrid"));
    const std::pair<const char*, const char*> views[] = {
        {"chtshares", sharestitle}, {"chtsizes", sizestitle},     {"chttrajectory", trajectorytitle},
        {"chtruns", runstitle},     {"chtsimplex", simplextitle},
    };
    // The views get no cell yet; placeviews puts them into the grid, which it finds by its name,
    // once redraw has a run.
    for (const auto& [name, title] : views) makeview(name, title, charts);
    QLabel* noruns = makelabel("lblnoruns", charts);
    noruns->setText(QStringLiteral(
        "Many runs: choose how many below and press Repeat, and each strategy's mean share per turn over the "
        "runs, with its 5th to 95th percentile band, is drawn here."));
    noruns->setMargin(24);
    // The views beside it size its cell; a wrapped text's height for its width
    // would make the layout's least height wrong.
    noruns->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto* chartlayout = new QVBoxLayout(charts);
    chartlayout->addWidget(runtitle);
    chartlayout->addWidget(key);
    chartlayout->addLayout(grid, 1);
    return charts;
}

// The shares and sizes of the run on the left; on the right the many runs,
// or what Repeat would show there, and with two populations the Hawk shares
// against each other. The simplex, where three strategies are in play, goes
// below the many runs in one population and in a column of its own in two.
// The places hold from run to run, so that many runs made take their place
// without moving the others.
void frmchart::placeviews(bool twopopulations, bool simplex) {
    auto* grid = findChild<QGridLayout*>(QStringLiteral("chartgrid"));
    // Takes the view out of its former cell first, so that repeated calls move it rather than add
    // it twice.
    const auto place = [&](const char* name, int row, int column, int rows) {
        QWidget* view = control(name);
        grid->removeWidget(view);
        grid->addWidget(view, row, column, rows, 1);
    };
    place("chtshares", 0, 0, 1);
    place("chtsizes", 1, 0, 1);
    // The many runs fill both rows only when nothing goes below them, that is, in one population
    // without a simplex.
    const int runrows = twopopulations || simplex ? 1 : 2;
    place("chtruns", 0, 1, runrows);
    // Shares its cell with chtruns; showruns keeps exactly one of the two visible.
    place("lblnoruns", 0, 1, runrows);
    place("chttrajectory", 1, 1, 1);
    if (twopopulations) {
        place("chtsimplex", 0, 2, 2);
    } else {
        // The same cell as chttrajectory, which is hidden in one population, so the two never show
        // together.
        place("chtsimplex", 1, 1, 1);
    }
    control("chtsimplex")->setVisible(simplex);
    // Without a simplex in it, the third column gets no stretch and leaves the width to the other
    // two.
    grid->setColumnStretch(2, twopopulations && simplex ? 1 : 0);
    control("chttrajectory")->setVisible(twopopulations);
    // The Hawk shares below the many runs keep room for their square and for
    // their axes' titles on one line each.
    control("chttrajectory")->setMinimumHeight(twopopulations ? 360 : 260);
    grid->setRowStretch(0, 3);
    grid->setRowStretch(1, twopopulations ? 3 : 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
}

// The many runs of the settings shown, or what Repeat would show in their place.
void frmchart::showruns() {
    // repeat_ is null until there are many runs to show. When it is set, repeatreferences_ must be
    // set too, as both are dereferenced below.
    control("chtruns")->setVisible(repeat_ != nullptr);
    control("lblnoruns")->setVisible(repeat_ == nullptr);
    auto* view = control<QChartView>("chtruns");
    setchart(*view, repeat_ ? repeatchart(*repeat_, *repeatreferences_) : nullptr);
    view->setAccessibleDescription(repeat_ ? repeatwords(*repeat_, levels_).join(QLatin1Char(' '))
                                           : QString());
}

QWidget* frmchart::createtheory() {
    auto* pane = new QWidget(this);
    pane->setObjectName(QStringLiteral("frmtheory"));
    auto* heading = new QLabel(QStringLiteral("What to &expect"), pane);
    heading->setObjectName(QStringLiteral("lbltheory"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto* text = new QTextBrowser(pane);
    text->setObjectName(QStringLiteral("txttheory"));
    text->setAccessibleName(QStringLiteral("What to expect"));
    text->setOpenLinks(false);
    text->setMinimumWidth(240);
    // Makes the heading's mnemonic, Alt+E, move the focus to the text.
    heading->setBuddy(text);
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(heading);
    layout->addWidget(text, 1);
    pane->setMinimumWidth(240);
    pane->setMaximumWidth(420);
    return pane;
}

void frmchart::showtheory() {
    if (!results_.shownrun()) return;
    // As long as ask returns nothing, a placeholder is shown; the ready signal brings the next
    // call.
    const auto parts = theory_->ask(*results_.shownrun());
    const QString html = parts ? theoryhtml(*parts, repeat_.get())
                               : QStringLiteral("<p>Working out what to expect of these settings\u2026</p>");
    auto* text = control<QTextBrowser>("txttheory");
    // The same text again keeps the reader's place.
    if (text->property("shownhtml").toString() == html) return;
    // The source text is kept as a property because the browser's own toHtml gives a rewritten
    // document, which would not compare equal.
    text->setProperty("shownhtml", html);
    text->setHtml(html);
}

void frmchart::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, as when a minimized window is restored; the
    // charts were kept up to date meanwhile, and the focus should stay where it was.
    if (event->spontaneous()) return;
    redraw();
    // The window opens on its commands, not on a chart, which says less
    // until Tab reaches it.
    QWidget* focus = focusWidget();
    // A focus already on some other control is left alone. With no run the save button is disabled
    // and cannot take the focus, so the close button gets it.
    if (!focus || qobject_cast<QChartView*>(focus)) {
        auto* save = control("cmdsavechart");
        (save->isEnabled() ? save : control("cmdclosechart"))->setFocus(Qt::OtherFocusReason);
    }
}

// Brings the whole window in line with the shown run, or with there being none. It can be called
// at any time after construction and replaces the charts each time.
void frmchart::redraw() {
    const bool run = results_.shownrun().has_value();
    control("lblnorun")->setVisible(!run);
    control("frmcharts")->setVisible(run);
    control("frmtheory")->setVisible(run);
    control("cmdsavechart")->setEnabled(run);
    showrunning(repeating());
    // With no run the old charts are let go, not just hidden, and the theory text is left as it is
    // in its hidden pane.
    if (!run) {
        for (const char* name : {"chtshares", "chtsizes", "chttrajectory", "chtruns", "chtsimplex"})
            setchart(*control<QChartView>(name), {});
        simplex_.reset();
        return;
    }
    const tussle::SimulationSettings& settings = *results_.shownrun();
    RunCharts charts = runcharts(results_);
    control<QLabel>("lblruntitle")->setText(runtitle(settings));
    control<QLabel>("lblkey")->setText(runkey(settings));
    setchart(*control<QChartView>("chtshares"), std::move(charts.shares));
    setchart(*control<QChartView>("chtsizes"), std::move(charts.sizes));
    simplex_ = std::move(charts.simplex);
    // This has to stand between the moves: simplex_ is already filled, while charts.trajectory is
    // still unmoved and tells by being non-null that there are two populations.
    placeviews(charts.trajectory != nullptr, simplex_.has_value());
    setchart(*control<QChartView>("chttrajectory"), std::move(charts.trajectory));
    setchart(*control<QChartView>("chtsimplex"),
             simplex_ ? simplexchart(results_, *simplex_, repeat_.get()) : nullptr);
    control("chtsimplex")->setAccessibleDescription(simplex_ ? simplexwords(*simplex_) : QString());
    // Set before showruns, which passes the levels to repeatwords.
    levels_ = charts.levels;
    const auto describe = [this](const char* view, const QStringList& words) {
        control(view)->setAccessibleDescription(words.join(QLatin1Char(' ')));
    };
    describe("chtshares", charts.words.shares);
    describe("chtsizes", charts.words.sizes);
    describe("chttrajectory", charts.words.trajectory);
    showruns();
    showtheory();
    // The titles wrap the most at the least width: room for them there too.
    QWidget* area = control("frmcharts");
    // Drops the layout's cached sizes, so that the least height below is worked out from the new
    // titles.
    area->layout()->invalidate();
    area->setMinimumHeight(area->layout()->minimumHeightForWidth(area->layout()->minimumSize().width()));
}

void frmchart::cmdsavechart_Click() {
    if (!results_.shownrun()) return;
    auto dialog =
        savedialog(this, QStringLiteral("Save Chart As"), "dlgsavechart", {pngfilter(), svgfilter()},
                   QStringLiteral("png"), QStringLiteral("tussle-chart.png"));
    // A plain pointer for the connection, because the dialog itself is moved into runsavedialog
    // below. With the dialog as context, the connection ends with it.
    QFileDialog* d = dialog.get();
    connect(d, &QFileDialog::filterSelected, d, [d](const QString& filter) {
        // Keeps the ending added to a bare name in step with the chosen filter: with SVG chosen,
        // "run" becomes "run.svg". savechart picks the format by that ending alone.
        d->setDefaultSuffix(filter == svgfilter() ? QStringLiteral("svg") : QStringLiteral("png"));
    });
    const QString file = runsavedialog(std::move(dialog));
    // An empty name means that no file was chosen, and nothing is written.
    if (!file.isEmpty()) savechart(file);
}

// Returns true only when savewhole reports no reason for failure. Every other way out goes through
// fail, which tells the user and returns false. Drawing goes to a buffer first, so a failed
// drawing never reaches the file.
bool frmchart::savechart(const QString& file) {
    const auto fail = [&](const QString& reason) {
        showsavefailure(this, QStringLiteral("The chart"), file, reason);
        return false;
    };
    if (!results_.shownrun()) return fail(QStringLiteral("no run has been made"));
    if (!issvg(file) && !ispng(file)) return fail(QStringLiteral("the name must end in .png or .svg"));
    QWidget* charts = control("frmcharts");
    // The picture shows the charts, not which of them has the focus.
    const auto views = charts->findChildren<ChartView*>();
    for (ChartView* view : views) view->setfocusframe(false);
    // Puts the focus frames back on every way out, early failures included.
    const auto framesback = qScopeGuard([&] {
        for (ChartView* view : views) view->setfocusframe(true);
    });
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
        // Ending the painter completes the SVG document, so it must come before the buffer is
        // read.
        drawn = painter.end();
    } else {
        // At least twice the screen's pixels, sharp enough to print.
        const qreal scale = std::max<qreal>(2, charts->devicePixelRatioF());
        // On a screen of ratio 1 or 1.5 the scale is 2, so charts of 800 by 600 give 1600 by 1200
        // pixels; at ratio 3 the scale is 3.
        QImage image(charts->size() * scale, QImage::Format_ARGB32);
        // Lets render draw in the widget's own coordinates while filling all of the image's
        // pixels.
        image.setDevicePixelRatio(scale);
        // A new QImage holds uninitialised pixels, so it is filled before anything is drawn.
        image.fill(Qt::white);
        QPainter painter(&image);
        charts->render(&painter);
        painter.end();
        drawn = image.save(&buffer, "PNG");
    }
    if (!drawn) return fail(QStringLiteral("the chart could not be drawn"));
    // An empty reason means success.
    const QString reason = savewhole(file, buffer.data());
    if (!reason.isEmpty()) return fail(reason);
    return true;
}
