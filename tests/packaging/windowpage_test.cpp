// The window's manual page names every command of the results grid's menu
// and of the chart window, with the shortcut the window gives it.
#include <QAction>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QShortcut>
#include <QtTest>

#include "ui/frmchart.h"
#include "ui/frmtussle.h"

namespace {

// The page as man shows it, in words separated by single spaces.
QString renderedpage() {
    QProcess man;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("200"));
    environment.insert(QStringLiteral("MANPAGER"), QStringLiteral("cat"));
    man.setProcessEnvironment(environment);
    man.start(QStringLiteral("man"), {"-E", "UTF-8", "-l", QStringLiteral(TUSSLE_WINDOW_PAGE)});
    if (!man.waitForFinished(60000)) return {};
    return QString::fromUtf8(man.readAllStandardOutput()).simplified();
}

QString named(const QString& text, const QKeySequence& keys) {
    return text + QStringLiteral(" (") + keys.toString(QKeySequence::NativeText) + QStringLiteral(")");
}

}  // namespace

class WindowPageTest : public QObject {
    Q_OBJECT
private slots:
    void namesEveryCommandWithItsShortcut();
};

void WindowPageTest::namesEveryCommandWithItsShortcut() {
    const QString page = renderedpage();
    QVERIFY2(page.contains(QStringLiteral("tussle - simulate")), qPrintable(page.left(300)));

    frmtussle window;
    const auto* menu = window.findChild<QMenu*>(QStringLiteral("mnuresults"));
    QVERIFY(menu);
    QStringList commands;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) commands << named(action->text(), action->shortcut());
    }
    QVERIFY(!commands.isEmpty());

    window.findChild<QAction*>(QStringLiteral("mnuchart"))->trigger();
    const auto* chart = window.findChild<frmchart*>(QStringLiteral("frmchart"));
    QVERIFY(chart);
    const auto* save = chart->control<QPushButton>("cmdsavechart");
    commands << named(save->text(), save->shortcut());
    // The chart closes by a shortcut of the window's own, as its button says.
    const auto* close = chart->control<QPushButton>("cmdclosechart");
    const auto* escape = chart->findChild<QShortcut*>();
    QVERIFY(escape);
    commands << named(close->text(), escape->key());

    for (const QString& command : commands) QVERIFY2(page.contains(command), qPrintable(command));
}

QTEST_MAIN(WindowPageTest)
#include "windowpage_test.moc"
