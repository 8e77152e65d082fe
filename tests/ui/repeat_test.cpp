// The chart window's "What to expect" and its many runs: the words of
// tussle-batch --theory, the batch's very numbers for the same settings and
// seed, a stop on demand, and the copied command that makes the same batch.
#include <QAction>
#include <QChartView>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTest>
#include <QTextBrowser>
#include <QXYSeries>

#include <cmath>
#include <memory>

#include "experiment/theory.h"
#include "modal.h"
#include "probe.h"
#include "sim/random.h"
#include "ui/frmchart.h"

namespace {

// In milliseconds, so four minutes. It is a limit and not a delay: the waits that take it return
// as soon as their condition holds.
constexpr int longwait = 240000;  // many runs under the sanitizers on a busy machine

// Triggers the menu action, then looks the chart up by name among the window's children. It gives
// null both when there is no such chart and when it isn't exposed in time, so a caller has to
// check the result before using it. The chart is a child of the window and dies with it.
frmchart* openchart(frmtussle& window) {
    window.findChild<QAction*>(QStringLiteral("mnuchart"))->trigger();
    auto* chart = window.findChild<frmchart*>(QStringLiteral("frmchart"));
    return chart && QTest::qWaitForWindowExposed(chart) ? chart : nullptr;
}

// Clicks come before choices because a strategy's list is enabled only once its box is ticked:
// Chkbully has to be clicked before cbobullyset1 gets its 10. The choices are a flat list of name
// and value in turn, so six strings make three choices, and a last name without a value is left
// out.
void setup(frmtussle& window, const QStringList& clicks, const QStringList& choices) {
    for (const QString& c : clicks) probe::click(window, qPrintable(c));
    for (qsizetype i = 0; i + 1 < choices.size(); i += 2)
        probe::choose(window, qPrintable(choices[i]), choices[i + 1]);
}

// Starts the runs and returns while they may still be going, so callers wait on repeated() or look
// at repeating() themselves. The seed is passed as text, which lets a test type a number too large
// for any integer type here.
void repeat(frmchart& chart, int runs, const QString& seed) {
    chart.control<QSpinBox>("spnruns")->setValue(runs);
    chart.control<QLineEdit>("txtseed")->setText(seed);
    QTest::mouseClick(chart.control<QPushButton>("cmdrepeat"), Qt::LeftButton);
}

// Plain text, so that the tests compare words and not the pane's markup.
QString theory(const frmchart& chart) { return chart.control<QTextBrowser>("txttheory")->toPlainText(); }

// The command as a user pastes it into a shell, with the batch program on the path.
QByteArray runcommand(const QString& command) {
    // An empty result stands for every failure here: a shell that doesn't start, a timeout or an
    // exit code other than 0. csvrows then gives no rows, which the caller's check for empty stats
    // turns into a failed test.
    QProcess shell;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString programs = QFileInfo(QStringLiteral(TUSSLE_BATCH_PROGRAM)).absolutePath();
    // The folder of the batch program goes in front, so that it is found before another program of
    // the same name further along the path. The old path stays behind it for whatever else the
    // command needs.
    environment.insert("PATH", programs + ':' + environment.value("PATH"));
    shell.setProcessEnvironment(environment);
    // The whole command goes to the shell as one argument, so that the shell does the splitting
    // and unquoting, as it would for a pasted line.
    shell.start(QStringLiteral("sh"), {QStringLiteral("-c"), command});
    if (!shell.waitForFinished(longwait) || shell.exitCode() != 0) return {};
    return shell.readAllStandardOutput();
}

// The CSV lines after the comments and the header, each split at its commas,
// by the values of the columns given.
QMap<QString, QStringList> csvrows(const QByteArray& text, const QStringList& key) {
    // The first line that is neither empty nor a comment becomes the header, and the later ones
    // become rows keyed by the chosen columns. With the key {"turn", "value"} a row is found under
    // its turn, a comma and its value name. Fields are split at every comma, so they must not hold
    // commas of their own. If two rows have the same key, the later one replaces the earlier.
    QMap<QString, QStringList> rows;
    QStringList header;
    for (const QByteArray& line : text.split('\n')) {
        // A newline at the end of the text leaves an empty last piece after the split, which is
        // skipped here too.
        if (line.isEmpty() || line.startsWith('#')) continue;
        const QStringList fields = QString::fromUtf8(line).split(',');
        if (header.isEmpty()) {
            header = fields;
            continue;
        }
        QStringList at;
        // value() gives an empty string for an index out of range, so a key column missing from
        // the header leaves an empty part in the key and the caller's lookup then finds nothing.
        for (const QString& k : key) at << fields.value(header.indexOf(k));
        QStringList named;
        // Cells are kept as "name=value", the form that field() searches. A row shorter than the
        // header gets empty values.
        for (qsizetype i = 0; i < header.size(); ++i) named << header[i] + '=' + fields.value(i);
        rows[at.join(',')] = named;
    }
    return rows;
}

// The '=' belongs to the prefix, so that "mean" can't match a column whose name merely begins with
// it. A missing column, or the empty row of a failed lookup, gives NaN, which is not equal to any
// number and so fails a comparison with one.
double field(const QStringList& row, const QString& name) {
    for (const QString& f : row) {
        if (f.startsWith(name + '=')) return f.mid(name.size() + 1).toDouble();
    }
    return std::nan("");
}

// Gives null when no series has the name, and also when the first one that has it isn't an XY
// series.
QXYSeries* series(QChart* chart, const QString& name) {
    for (QAbstractSeries* s : chart->series()) {
        if (s->name() == name) return qobject_cast<QXYSeries*>(s);
    }
    return nullptr;
}

}  // namespace

// Each test builds its own window, presses Start so that there is a run to show, and opens the
// chart through openchart. The tests of many runs then go through repeat and watch the chart's
// repeating() and repeated(): the first tells that runs are going on, the second gives their
// result or null.
class RepeatTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the tests, so that the standard paths already point to Qt's test folders,
    // and not to the user's own, when the first window is built.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Qt Test calls this after each test and each data row, also after one that failed and
    // returned early.
    void cleanup() { probe::forgetmodals(); }
    void theoryNamesBothPointsAndWhyTheyDiffer();
    void givesTheBatchsNumbers_data();
    void givesTheBatchsNumbers();
    void cancelStopsTheRuns();
    void runsOfOtherSettingsAreDropped();
    void aSeedBeyondRangeIsRefused();
};

// The pane holds the words of --theory, for the run shown.
void RepeatTest::theoryNamesBothPointsAndWhyTheyDiffer() {
    // A fixed seed makes the window's own runs the same each time the test is run.
    frmtussle window(std::make_unique<tussle::SeededRandom>(3));
    probe::show(window);
    probe::click(window, "cmdstart");
    frmchart* chart = openchart(window);
    QVERIFY(chart);
    // Worked out beside the window, it comes soon after.
    QTRY_VERIFY(theory(*chart).contains(QStringLiteral("Why they differ")));
    // Copied once the words have come, since the same copy serves below to show that a changed
    // control leaves the pane as it was.
    const QString text = theory(*chart);
    // The two rest points are different for the same settings, 7/12 Hawks against 3/5, and in each
    // pair the Hawk and Dove shares add up to one.
    for (const QString& part :
         {QStringLiteral("Hawk 7/12 (0.5833), Dove 5/12 (0.4167): evolutionarily stable"),
          QStringLiteral("Hawk 3/5 (0.6), Dove 2/5 (0.4): attracting"), QStringLiteral("Why they differ"),
          QStringLiteral("a Hawk pool 100 points of payoff and a Dove pool 120"),
          QStringLiteral("towards this model's rest point of 3/5 Hawks")})
        QVERIFY2(text.contains(part), qPrintable(part));
    // The settings are read from the controls, so this has to come before the survival rate is
    // changed; until then they are still the settings of the run shown.
    const QString words = QString::fromStdString(tussle::experiment::theorytext(window.readsettings()));
    // The first two characters of each line are left out of the comparison. The line is a copy
    // because remove() changes it, so a failure prints the shortened words that were looked for.
    for (QString line : words.split('\n', Qt::SkipEmptyParts))
        QVERIFY2(text.contains(line.remove(0, 2)), qPrintable(line));

    // It follows the next run, not the controls.
    probe::choose(window, "cbosurviverate", "90");
    // No waiting here: the choice alone must leave the text exactly as it was.
    QCOMPARE(theory(*chart), text);
    // With the new survival rate the rest point moves from 3/5 to 4/7, so the old text can't
    // satisfy the wait that follows.
    probe::click(window, "cmdstart");
    QTRY_VERIFY(theory(*chart).contains(QStringLiteral("towards this model's rest point of 4/7 Hawks")));
}

// Each row gives setup its two lists. Empty ones leave the window at its opening settings.
void RepeatTest::givesTheBatchsNumbers_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("choices");
    QTest::newRow("one population, the defaults") << QStringList{} << QStringList{};
    // Four strategies, some of which die out in some runs and turns.
    QTest::newRow("two populations, Bullies and mutants")
        << QStringList{"Opt2pop", "Chkbully"}
        << QStringList{"cbobullyset1", "10", "cbomutate", "0.5", "cboturns", "150"};
}

// 1000 runs draw the bands of tussle-batch --per-turn and give the means of
// --stats for the same seed, and the copied command is that batch.
void RepeatTest::givesTheBatchsNumbers() {
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, choices);
    frmtussle window(std::make_unique<tussle::SeededRandom>(5));
    probe::show(window);
    setup(window, clicks, choices);
    probe::click(window, "cmdstart");
    frmchart* chart = openchart(window);
    QVERIFY(chart);
    // Checked before the runs, so that finding the chart visible afterwards shows that the runs
    // brought it up.
    QVERIFY(!chart->control("chtruns")->isVisible());
    repeat(*chart, 1000, QStringLiteral("2026"));
    QTRY_VERIFY_WITH_TIMEOUT(chart->repeated(), longwait);
    // A reference into the chart's own result. Starting a run of other settings makes the chart
    // drop it, so nothing below may do that while r is in use.
    const tussle::experiment::RepeatResult& r = *chart->repeated();
    QCOMPARE(r.runs, 1000);
    QCOMPARE(r.seed, 2026u);
    QVERIFY(chart->control("chtruns")->isVisible());
    // The words may come later than the result, hence a wait of their own.
    QTRY_VERIFY(theory(*chart).startsWith(QStringLiteral("1000 runs from seed 2026: mean final shares")));

    window.findChild<QAction*>(QStringLiteral("mnucopycommand"))->trigger();
    const QString command = QGuiApplication::clipboard()->text();
    // The command carries the count and the seed that were typed for the runs, not the seed 5 of
    // the window.
    QVERIFY2(command.endsWith(QStringLiteral(" --runs 1000 --seed 2026 --stats")), qPrintable(command));

    const auto stats = csvrows(runcommand(command), {"value"});
    QVERIFY(!stats.isEmpty());
    // Only the strategies in these runs are compared. The slot of a strategy is the index both for
    // its name in the CSV and for its values.
    for (tussle::Strategy s : r.bands.strategies) {
        const auto i = static_cast<std::size_t>(tussle::slot(s));
        const QStringList& row = stats[QString::fromLatin1(tussle::experiment::valuenames[i])];
        // QCOMPARE allows doubles a tiny relative difference, about one part in 10^12, so the CSV
        // has to give these numbers at nearly full precision.
        QCOMPARE(r.values[i].mean.value(), field(row, "mean"));
        QCOMPARE(r.values[i].ciLow.value(), field(row, "ci95low"));
        QCOMPARE(r.values[i].ciHigh.value(), field(row, "ci95high"));
    }

    // Only the kind of output changes. Settings, runs and seed stay, so both commands describe the
    // same batch.
    QString perturncommand = command;
    perturncommand.replace(QStringLiteral("--stats"), QStringLiteral("--per-turn"));
    const auto turns = csvrows(runcommand(perturncommand), {"turn", "value"});
    QChart* drawn = chart->control<QChartView>("chtruns")->chart();
    // Rounds to three decimals, as the p5 and p95 columns are: 0.58349 becomes 583.49, then 583,
    // then 0.583. The means are compared without it.
    const auto thousandths = [](double v) { return std::round(v * 1000) / 1000; };
    // Here s is the position within the bands, the index that bands.at takes, while valuenames is
    // indexed by slot. The two numberings must not be swapped.
    for (std::size_t s = 0; s < r.bands.strategies.size(); ++s) {
        const tussle::Strategy strategy = r.bands.strategies[s];
        const QString value = QString::fromLatin1(
            tussle::experiment::valuenames[static_cast<std::size_t>(tussle::slot(strategy))]);
        const QString name = QString::fromLatin1(tussle::strategyname(strategy).data());
        QXYSeries* mean = series(drawn, name);
        QVERIFY2(mean, qPrintable(name));
        // The chart draws the numbers of the turns it draws.
        for (const QPointF& p : mean->points()) {
            // A point's x is the turn and its y a percentage, so a mean share of 0.6 is drawn at
            // 60.
            const int turn = static_cast<int>(p.x());
            QCOMPARE(p.y(), 100 * r.bands.at(r.bands.mean, turn, s));
        }
        // The chart may draw fewer points than there are turns, but at least 500 once there are
        // that many. With 150 turns it needs at least 150.
        QVERIFY(mean->count() >= std::min(r.bands.turns, 500));
        // The batch's rows are compared for every turn, counted from 1, and not just for the turns
        // that the chart draws.
        for (int turn = 1; turn <= r.bands.turns; ++turn) {
            const QStringList& row = turns[QString::number(turn) + ',' + value];
            const double m = r.bands.at(r.bands.mean, turn, s);
            // NaN marks a turn without a mean. The batch agrees if it prints NaN or has no such
            // row, since field() gives NaN for both. The percentiles are then not compared.
            if (std::isnan(m)) {
                QVERIFY(std::isnan(field(row, "mean")));
                continue;
            }
            QCOMPARE(m, field(row, "mean"));
            QCOMPARE(thousandths(r.bands.at(r.bands.low, turn, s)), field(row, "p5"));
            QCOMPARE(thousandths(r.bands.at(r.bands.high, turn, s)), field(row, "p95"));
        }
    }
}

// Cancel stops the runs at once, and leaves nothing of them.
void RepeatTest::cancelStopsTheRuns() {
    frmtussle window(std::make_unique<tussle::SeededRandom>(5));
    probe::show(window);
    // 3000 turns in each of 10000 runs make 30 million turns, enough work for the runs to be still
    // going when the checks after repeat look at them.
    setup(window, {"Opt2pop"}, {"cboturns", "3000", "cbomutate", "1."});
    probe::click(window, "cmdstart");
    frmchart* chart = openchart(window);
    QVERIFY(chart);
    // The button is enabled only while there is something to cancel, so its state is checked
    // before the runs and after them.
    QVERIFY(!chart->control<QPushButton>("cmdcancelruns")->isEnabled());
    repeat(*chart, 10000, QStringLiteral("1"));
    QVERIFY(chart->repeating());
    QVERIFY(chart->control("prgruns")->isVisible());
    QCOMPARE(chart->control<QProgressBar>("prgruns")->maximum(), 10000);
    // While runs are going on, neither a second batch nor another count can be asked for.
    QVERIFY(!chart->control("cmdrepeat")->isEnabled());
    QVERIFY(!chart->control("spnruns")->isEnabled());
    QTest::mouseClick(chart->control<QPushButton>("cmdcancelruns"), Qt::LeftButton);
    // The click only asks for the stop, so the end has to be waited for before looking at what is
    // left.
    QTRY_VERIFY_WITH_TIMEOUT(!chart->repeating(), longwait);
    QVERIFY(!chart->repeated());
    QVERIFY(!chart->control("prgruns")->isVisible());
    QVERIFY(!chart->control("chtruns")->isVisible());
    QVERIFY(chart->control("cmdrepeat")->isEnabled());
    QVERIFY(!chart->control("cmdcancelruns")->isEnabled());

    // Without runs of these settings the copied command is the thousand runs.
    window.findChild<QAction*>(QStringLiteral("mnucopycommand"))->trigger();
    // Neither the 10000 nor the seed 1 typed for the cancelled runs shows up in the command.
    QVERIFY(QGuiApplication::clipboard()->text().endsWith(QStringLiteral(" --runs 1000 --stats")));
}

// The runs are kept while the grid shows a run of their settings.
void RepeatTest::runsOfOtherSettingsAreDropped() {
    frmtussle window(std::make_unique<tussle::SeededRandom>(5));
    probe::show(window);
    probe::choose(window, "cboturns", "50");
    probe::click(window, "cmdstart");
    frmchart* chart = openchart(window);
    QVERIFY(chart);
    repeat(*chart, 20, QStringLiteral("9"));
    QTRY_VERIFY_WITH_TIMEOUT(chart->repeated(), longwait);
    // The same settings again. The checks follow without a wait, so the chart must have decided to
    // keep the runs by the time the click returns.
    probe::click(window, "cmdstart");
    QVERIFY(chart->repeated());
    QVERIFY(chart->control("chtruns")->isVisible());

    // Changed controls alone keep them shown, but the copied command is of the controls.
    probe::choose(window, "cboturns", "100");
    QVERIFY(chart->repeated());
    window.findChild<QAction*>(QStringLiteral("mnucopycommand"))->trigger();
    // The kept runs are of 50 turns and the controls now say 100, so their count of 20 and their
    // seed 9 would be wrong in this command and are left out.
    QVERIFY(QGuiApplication::clipboard()->text().endsWith(QStringLiteral("--runs 1000 --stats")));

    // Now the grid shows a run of 100 turns, which the kept runs of 50 don't describe, and they go
    // at once.
    probe::click(window, "cmdstart");
    QVERIFY(!chart->repeated());
    QVERIFY(!chart->control("chtruns")->isVisible());
    QTRY_VERIFY(theory(*chart).contains(QStringLiteral("Why they differ")));
    // Checked after the wait, when the pane has the new words: the opening line about the runs has
    // to be gone.
    QVERIFY(!theory(*chart).contains(QStringLiteral("runs from seed")));
}

// 2^64 is one more than the largest unsigned 64-bit number, so it is the smallest seed that has to
// be refused.
void RepeatTest::aSeedBeyondRangeIsRefused() {
    frmtussle window(std::make_unique<tussle::SeededRandom>(5));
    probe::show(window);
    probe::click(window, "cmdstart");
    frmchart* chart = openchart(window);
    QVERIFY(chart);
    auto text = std::make_shared<QString>();
    // Set up before repeat clicks the button, so that the message finds its reader waiting. The
    // text is shared because it is filled in later, when the message comes.
    const auto seen = probe::readmessage(text);
    repeat(*chart, 10, QStringLiteral("18446744073709551616"));  // 2^64
    QTRY_VERIFY(*seen);
    QVERIFY2(text->contains(QStringLiteral("from 0 to 18446744073709551615")), qPrintable(*text));
    // A refused seed must not start runs with some other seed in its place.
    QVERIFY(!chart->repeating());
    QVERIFY(!chart->repeated());
}

// Supplies main() and runs the private slots. The moc file is included below because the class
// with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(RepeatTest)
#include "repeat_test.moc"
