// The chart window's many runs: their controls, their start and stop, and
// what is kept of them.
#include <QChartView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTimer>

#include "ui/frmchart.h"
#include "ui/manyruns.h"
#include "ui/resultsmodel.h"
#include "ui/runcharts.h"

using namespace tussle::ui;

namespace {

// The upper end of the spin box. The tooltip below spells out the same limit as text, so the two
// change together.
constexpr int mostruns = 10'000;

// A random number over the whole 64-bit range, in decimal. That is 1 to 20 digits, which the
// validator of the seed field accepts.
QString seedtext() { return QString::number(QRandomGenerator::system()->generate64()); }

// The object name is the key by which control() finds the button later. The parent owns the
// button.
QPushButton* makebutton(const QString& text, const char* name, const QString& tip, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(tip);
    return button;
}

}  // namespace

// Builds the row and wires it to manyruns_, which must therefore exist before this is called. The
// widgets belong to the window at once; the row itself has no parent until the caller puts it into
// a layout.
QHBoxLayout* frmchart::createruncontrols() {
    auto* runslabel = new QLabel(QStringLiteral("&Runs:"), this);
    runslabel->setObjectName(QStringLiteral("lblruns"));
    auto* runs = new QSpinBox(this);
    runs->setObjectName(QStringLiteral("spnruns"));
    runs->setRange(1, mostruns);
    runs->setValue(1000);
    runs->setGroupSeparatorShown(true);
    runs->setToolTip(QStringLiteral("How many runs of the settings shown to make, 1 to 10,000"));
    runslabel->setBuddy(runs);
    auto* seedlabel = new QLabel(QStringLiteral("See&d:"), this);
    seedlabel->setObjectName(QStringLiteral("lblseed"));
    auto* seed = new QLineEdit(seedtext(), this);
    seed->setObjectName(QStringLiteral("txtseed"));
    // The pattern limits the length, not the value: 99999999999999999999 has 20 digits and passes,
    // though it is beyond 64 bits. An empty field is possible too. cmdrepeat_Click catches both.
    seed->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{1,20}")), seed));
    seed->setToolTip(
        QStringLiteral("The seed of the runs, a whole number from 0 to 18446744073709551615: the "
                       "same seed and settings give the same runs here and in tussle-batch"));
    // The largest seed whole, with the field's frame and margins.
    seed->setMinimumWidth(seed->fontMetrics().horizontalAdvance(QStringLiteral("184467440737095516150")) +
                          16);
    seedlabel->setBuddy(seed);
    auto* newseed = makebutton(QStringLiteral("&New Seed"), "cmdnewseed",
                               QStringLiteral("Pick another seed at random"), this);
    auto* repeat =
        makebutton(QStringLiteral("Re&peat"), "cmdrepeat",
                   QStringLiteral("Run the settings shown as many times as asked, from the seed, and "
                                  "draw each strategy's mean share with its 5th to 95th percentile"),
                   this);
    auto* progress = new QProgressBar(this);
    progress->setObjectName(QStringLiteral("prgruns"));
    progress->setAccessibleName(QStringLiteral("Runs made"));
    progress->setFormat(QStringLiteral("%v of %m runs"));
    // The hidden bar keeps its place in the row, so that the controls beside it do not move when
    // runs start or end.
    QSizePolicy keep = progress->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    progress->setSizePolicy(keep);
    progress->setVisible(false);
    auto* cancel =
        makebutton(QStringLiteral("Cancel"), "cmdcancelruns", QStringLiteral("Stop the runs"), this);
    cancel->setEnabled(false);

    auto* row = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{runslabel, runs, seedlabel, seed, newseed, repeat})
        row->addWidget(w);
    // The only stretch factor in the row: the bar takes the spare width.
    row->addWidget(progress, 1);
    row->addWidget(cancel);
    row->addSpacing(12);

    connect(newseed, &QPushButton::clicked, this, &frmchart::cmdnewseed_Click);
    connect(repeat, &QPushButton::clicked, this, &frmchart::cmdrepeat_Click);
    connect(cancel, &QPushButton::clicked, this, &frmchart::cmdcancelruns_Click);
    // The maximum goes first, because a progress bar ignores a value outside its range. The casts
    // to int lose nothing for a total up to mostruns.
    connect(manyruns_, &ManyRuns::progressed, this, [progress](long long done, long long total) {
        progress->setMaximum(static_cast<int>(total));
        progress->setValue(static_cast<int>(done));
    });
    // Runs end in one of three ways: finished, stopped or failed. Each handler has to call
    // showrunning(false), or the inputs would stay disabled.
    connect(manyruns_, &ManyRuns::finished, this, &frmchart::repeatdone);
    connect(manyruns_, &ManyRuns::stopped, this, [this] { showrunning(false); });
    connect(manyruns_, &ManyRuns::failed, this, [this](const QString& reason) {
        showrunning(false);
        QMessageBox::warning(this, QStringLiteral("Tussle Game"),
                             QStringLiteral("The runs could not be made: %1.").arg(reason));
    });
    return row;
}

// Asks the worker itself, so there is no second flag here to keep in step with it.
bool frmchart::repeating() const { return manyruns_->running(); }

// The inputs need a run in the grid as well as no runs going on: with an empty grid they stay
// disabled even after showrunning(false). Cancel and the bar depend on `running` alone.
void frmchart::showrunning(bool running) {
    const bool run = results_.shownrun().has_value();
    for (const char* name : {"spnruns", "txtseed", "cmdnewseed", "cmdrepeat"})
        control(name)->setEnabled(run && !running);
    control("cmdcancelruns")->setEnabled(running);
    control("prgruns")->setVisible(running);
}

void frmchart::cmdnewseed_Click() { control<QLineEdit>("txtseed")->setText(seedtext()); }

// Starts runs of the settings the grid's run was made with, not of what the main window's controls
// say now.
void frmchart::cmdrepeat_Click() {
    if (!results_.shownrun() || repeating()) return;
    bool ok = false;
    // The conversion fails for an empty field and for a number above 18446744073709551615, and
    // then nothing is started.
    const qulonglong seed = control<QLineEdit>("txtseed")->text().toULongLong(&ok);
    if (!ok) {
        QMessageBox::warning(
            this, QStringLiteral("Tussle Game"),
            QStringLiteral("The seed must be a whole number from 0 to 18446744073709551615."));
        return;
    }
    const int runs = control<QSpinBox>("spnruns")->value();
    auto* progress = control<QProgressBar>("prgruns");
    // Clears what the last runs left, so that the bar reads "0 of 1000 runs", say, until the first
    // progress arrives.
    progress->setRange(0, runs);
    progress->setValue(0);
    manyruns_->start(*results_.shownrun(), runs, seed);
    showrunning(true);
}

// Only asks for the stop. The controls change back when manyruns_ signals the end, not here.
void frmchart::cmdcancelruns_Click() { manyruns_->cancel(); }

void frmchart::followrun() {
    // A run clears the grid before it shows its own: only another run's
    // settings count.
    const auto& run = results_.shownrun();
    if (!run) return;
    // Another run of the same settings keeps the many runs, since they still describe it.
    if (repeat_ && !samesettings(repeat_->settings, *run)) repeat_.reset();
    // Runs of settings no longer shown would have nowhere to go.
    if (repeating() && !samesettings(manyruns_->settings(), *run)) manyruns_->cancel();
}

void frmchart::repeatdone(std::shared_ptr<const tussle::experiment::RepeatResult> result,
                          std::shared_ptr<const tussle::experiment::ChartReferences> references) {
    // Comes before the check below, so that a result that is then dropped still frees the
    // controls.
    showrunning(false);
    const auto& run = results_.shownrun();
    // The grid may have been cleared or show a run of other settings by the time the runs are
    // done; their result is then of no use here.
    if (!run || !samesettings(result->settings, *run)) return;
    repeat_ = std::move(result);
    repeatreferences_ = std::move(references);
    // A hidden window keeps the result but draws nothing.
    if (!isVisible()) return;
    showruns();
    // The simplex draws their mean path too.
    if (simplex_) {
        auto* view = control<QChartView>("chtsimplex");
        QChart* previous = view->chart();
        // setChart takes ownership of the new chart, hence release(), and hands the old one back
        // to the caller. Without the delete below, each redrawing would leak a chart.
        view->setChart(simplexchart(results_, *simplex_, repeat_.get()).release());
        delete previous;
    }
    // The pane's text in an event of its own, so that the window is not held
    // for both at once.
    QTimer::singleShot(0, this, [this] {
        // The window may have been hidden before this event came. With `this` as the timer's
        // context, the call is dropped if the window is destroyed first.
        if (isVisible()) showtheory();
    });
}
