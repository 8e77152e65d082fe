// The window as it opens: place, size, font, colours, icon and the opening state.
#include <QApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "probe.h"
#include "sim/payoff.h"
#include "ui/resultsmodel.h"
#include "ui/syscolours.h"

// Qt Test runs the private slots in the order declared here, and each one builds its own window,
// so no test depends on what an earlier one did to its controls.
class WindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensWithCaptionPlaceAndClientSize();
    void controlsSitWhereTheirTwipsPlaceThem_data();
    void controlsSitWhereTheirTwipsPlaceThem();
    void layoutKeepsItsRules();
    void captionsReadExactly();
    void matrixCellsShowThePayoffTable();
    void resizingMovesNothing();
    void opensInTheDefaultState();
    void gridOpensWithHeaderRowOverOneEmptyRow();
    void oneFontServesEveryControl();
    void labelsPaintBackgroundUnlessTransparent();
    void coloursComeFromThePalettesRoles();
    void everyRoleKeepsToItsOwnColour();
    void hasAnIconOfItsOwn();
    void closingEndsTheEventLoop();
};

void WindowTest::opensWithCaptionPlaceAndClientSize() {
    frmtussle window;
    QCOMPARE(window.windowTitle(), QStringLiteral("Tussle Game"));
    // The pixel figures in these tests hold only at 96 dpi, where a twip, 1/1440 inch, comes to
    // 1/15 pixel. Another resolution fails here first, with a clear cause.
    QCOMPARE(window.logicalDpiX(), 96);
    // 2025, 1260, 9210 x 8325 twips at 15 twips a pixel.
    QCOMPARE(window.geometry(), QRect(135, 84, 614, 555));
    // The controls keep fixed places; a layout manager would move and resize them with the window.
    QVERIFY(window.layout() == nullptr);
}

void WindowTest::controlsSitWhereTheirTwipsPlaceThem_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("pixels");
    // Relative to the parent; twips / 15 at 96 dpi.
    QTest::newRow("Framatrix") << "Framatrix" << QRect(8, 0, 321, 233);
    QTest::newRow("cmdstart") << "cmdstart" << QRect(480, 200, 97, 33);
    QTest::newRow("grdresults") << "grdresults" << QRect(8, 360, 601, 185);
    QTest::newRow("Frapop") << "Frapop" << QRect(328, 240, 281, 113);
    QTest::newRow("cbohawkset2") << "cbohawkset2" << QRect(64, 16, 49, 21);
    QTest::newRow("Chkretaliate") << "Chkretaliate" << QRect(8, 88, 113, 17);
    QTest::newRow("lbltotalretal") << "lbltotalretal" << QRect(104, 64, 89, 17);
    QTest::newRow("lblr4c4") << "lblr4c4" << QRect(256, 192, 41, 17);
    QTest::newRow("lblretaliate2") << "lblretaliate2" << QRect(16, 152, 57, 17);
    // Lines: both end points are drawn.
    QTest::newRow("Line1") << "Line1" << QRect(QPoint(80, 56), QPoint(192, 56));
    // A QRect built from two points includes both, so this line is 1 pixel wide and 136 - 56 + 1 =
    // 81 high.
    QTest::newRow("Line2") << "Line2" << QRect(QPoint(80, 56), QPoint(80, 136));
    QTest::newRow("Line13") << "Line13" << QRect(QPoint(80, 176), QPoint(248, 176));
    QTest::newRow("Line24") << "Line24" << QRect(QPoint(304, 56), QPoint(304, 216));
}

void WindowTest::controlsSitWhereTheirTwipsPlaceThem() {
    QFETCH(QString, name);
    QFETCH(QRect, pixels);
    frmtussle window;
    const QWidget* control = window.control(qPrintable(name));
    // Checked before the pointer is used, so a null result fails this row and does not crash the
    // run.
    QVERIFY(control);
    QCOMPARE(control->geometry(), pixels);
}

// The rules the layout follows, in pixels at 96 dpi (every place and size is a
// whole number of pixels there): a typo in one control's row breaks one of them.
void WindowTest::layoutKeepsItsRules() {
    frmtussle window;
    // The lambda returns a rectangle, so QVERIFY, which leaves with a plain return, cannot be used
    // in it. A missing control ends the whole program through qFatal, which prints the name.
    const auto box = [&](const QString& name) {
        const QWidget* w = window.control(qPrintable(name));
        if (!w) qFatal("no control %s", qPrintable(name));
        return w->geometry();
    };
    const auto parentname = [&](const QString& name) {
        return window.control(qPrintable(name))->parentWidget()->objectName();
    };

    // Frames, the commands and the grid in the client area; everything else in a frame.
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        const QString name = w->objectName();
        // Unnamed widgets and those with Qt's own "qt_" prefix are parts that Qt makes inside its
        // controls, so the placement rule does not apply to them.
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || w->parentWidget() == nullptr) continue;
        if (w->parentWidget() != &window &&
            !w->parentWidget()->objectName().startsWith(QLatin1String("Fra")) &&
            !w->parentWidget()->objectName().startsWith(QLatin1String("fra")))
            continue;  // the inner parts of a control
        const bool toplevel = name.startsWith(QLatin1String("Fra")) ||
                              name.startsWith(QLatin1String("fra")) ||
                              name.startsWith(QLatin1String("cmd")) || name == QLatin1String("grdresults");
        // The comparison works both ways: a command placed in a frame fails, and so does a list
        // placed directly on the window or a frame nested in another frame.
        QVERIFY2((w->parentWidget() == &window) == toplevel, qPrintable(name));
    }

    // Each count list has its label at its top, ending 105 twips (7 pixels) to its left.
    for (const char* population : {"1", "2"}) {
        for (const char* strategy : {"hawk", "dove", "bully", "retaliate"}) {
            const QString list = QStringLiteral("cbo%1set%2").arg(strategy, population);
            const QString label = QStringLiteral("lbl%1set%2").arg(strategy, population);
            QCOMPARE(parentname(list), QStringLiteral("Frapop%1").arg(population));
            QCOMPARE(parentname(label), parentname(list));
            QCOMPARE(box(label).top(), box(list).top());
            // x plus width is the first pixel past the label, whereas QRect::right() would be one
            // less. For cbohawkset2 at x = 64 the label has to end at 57.
            QCOMPARE(box(label).x() + box(label).width() + 7, box(list).x());
            QCOMPARE(box(list).size(), QSize(49, 21));
        }
    }

    // Matrix cells: row r, column c at 1320 + 840 (c - 1), 1080 + 600 (r - 1), 615 x 255.
    int cells = 0;
    for (const QLabel* label : window.control("Framatrix")->findChildren<QLabel*>()) {
        const QString name = label->objectName();
        static const QRegularExpression cellname(QStringLiteral("^lblr\\dc\\d[br]?$"));
        if (!cellname.match(name).hasMatch()) continue;
        ++cells;
        // The digits stand at fixed positions in the name: in "lblr3c2b" index 4 holds the row 3
        // and index 6 the column 2.
        const int r = name.mid(4, 1).toInt(), c = name.mid(6, 1).toInt();
        // The twips of the rule divided by 15. Row 2, column 3 gives x = 88 + 56 * 2 = 200 and y =
        // 72 + 40 * 1 = 112. The suffix plays no part, so the b and r cells of one place lie
        // exactly on top of each other.
        QCOMPARE(label->geometry(), QRect(88 + 56 * (c - 1), 72 + 40 * (r - 1), 41, 17));
        const bool third = name.endsWith('b') || name.endsWith('r');
        // Two sets for the third row and column; the fourth's cells are single.
        QCOMPARE(third, (r == 3 || c == 3) && r < 4 && c < 4);
        // Only the cells that share a place with another are transparent; the single ones fill
        // their background.
        QCOMPARE(label->autoFillBackground(), !third);
        QVERIFY(label->alignment() & Qt::AlignHCenter);
    }
    // Four cells for the first two strategies, five places in the third row and column with two
    // cells each, and seven in the fourth: 4 + 10 + 7 = 21. The count also catches a cell whose
    // name no longer fits the pattern and was skipped.
    QCOMPARE(cells, 21);

    // Lines run along the column lines x = 1200 ... 4560 and the row lines
    // y = 840 ... 3240, from one crossing to another.
    const QList<int> columnlines{80, 136, 192, 248, 304}, rowlines{56, 96, 136, 176, 216};
    for (int n = 1; n <= 24; ++n) {
        const QString name = QStringLiteral("Line%1").arg(n);
        const QRect line = box(name);
        QCOMPARE(parentname(name), QStringLiteral("Framatrix"));
        // A line is one pixel thick in at least one direction, so a slanted or thick one fails.
        QVERIFY2(line.width() == 1 || line.height() == 1, qPrintable(name));
        // left() and right() are both drawn pixels, so Line1 from 80 to 192 passes on both ends.
        // For a vertical line the two are the same column.
        QVERIFY2(columnlines.contains(line.left()) && columnlines.contains(line.right()), qPrintable(name));
        QVERIFY2(rowlines.contains(line.top()) && rowlines.contains(line.bottom()), qPrintable(name));
    }

    // Row headers end at x = 1095, level with their row's cells; column headers
    // stand at y = 600 and reach over the top line, level with their column.
    const std::pair<const char*, int> rowheaders[] = {
        {"lblhawk2", 1}, {"lbldove2", 2}, {"lblbully2", 3}, {"lblretaliate2", 3}, {"lblretaliate4", 4}};
    // Two headers share row 3, just as two sets of cells share the third place. For lblretaliate2,
    // at x = 16 with a width of 57, the right end is 73 and the top is 72 + 40 * 2 = 152.
    for (const auto& [name, row] : rowheaders) {
        const QRect header = box(name);
        QCOMPARE(header.x() + header.width(), 73);
        QCOMPARE(header.top(), 72 + 40 * (row - 1));
        QVERIFY(window.control<QLabel>(name)->alignment() & Qt::AlignRight);
    }
    const std::pair<const char*, int> columnheaders[] = {
        {"lblhawk1", 1}, {"lbldove1", 2}, {"lblbully1", 3}, {"lblretaliate1", 3}, {"lblretaliate3", 4}};
    for (const auto& [name, column] : columnheaders) {
        const QRect header = box(name);
        QCOMPARE(header.top(), 40);
        // bottom() is the last row inside the label, so a header 17 pixels high from 40 covers the
        // line at y = 56. That is why its background must not be filled, as checked below.
        QCOMPARE(header.bottom(), 56);
        // Headers start on the column line itself, 8 pixels left of the cells: column 3 has its
        // line at 192 and its cells at 200.
        QCOMPARE(header.left(), columnlines[column - 1]);
        QVERIFY(!window.control<QLabel>(name)->autoFillBackground());
        QVERIFY(window.control<QLabel>(name)->alignment() & Qt::AlignHCenter);
    }
}

// Odd spellings included: "Population1" beside "Population 1", "Pop.1" beside
// "Pop. 2", "Simualtion".
void WindowTest::captionsReadExactly() {
    // Keyed by object name. text() returns the caption with its access key marker, so the &
    // belongs in the expected strings of the two commands.
    const QMap<QString, QString> captions{{"Frapop1", "Population1"},
                                          {"Frapop2", "Population2"},
                                          {"cmddefault", "&Default"},
                                          {"cmdstart", "&Start Simualtion"},
                                          {"lblhawkset1", "Hawks"},
                                          {"lbldoveset1", "Doves"},
                                          {"lblbullyset1", "Bully"},
                                          {"lblretaliateset1", "Retaliator"},
                                          {"lblhawkset2", "Hawks"},
                                          {"lbldoveset2", "Doves"},
                                          {"lblbullyset2", "Bully"},
                                          {"lblretaliateset2", "Retaliator"},
                                          {"Opt1pop", "1 Population"},
                                          {"Opt2pop", "2 Populations"},
                                          {"Chkbully", "Bully Strategy"},
                                          {"Chkretaliate", "Retaliator Strategy"},
                                          {"lblsurviverate", "Reproduction Threshold"},
                                          {"lbldeathrate", "Death Threshold"},
                                          {"lblturns", "# of Turns"},
                                          {"lblmutate", "Mutation %"},
                                          {"lbltotalhawk", "Total Hawks"},
                                          {"lbltotaldove", "Total Doves"},
                                          {"lbltotalbully", "Total Bullies"},
                                          {"lbltotalretal", "Total Retaliators"},
                                          {"lblgrowth1", "Pop.1 Growth"},
                                          {"lblgrowth2", "Pop. 2 Growth"},
                                          {"lblpop1", "Population 1"},
                                          {"lblpop2", "Population 2"},
                                          {"lblhawk1", "Hawk"},
                                          {"lbldove1", "Dove"},
                                          {"lblbully1", "Bully"},
                                          {"lblretaliate1", "Retaliator"},
                                          {"lblretaliate3", "Retaliator"},
                                          {"lblhawk2", "Hawk"},
                                          {"lbldove2", "Dove"},
                                          {"lblbully2", "Bully"},
                                          {"lblretaliate2", "Retaliator"},
                                          {"lblretaliate4", "Retaliator"}};
    frmtussle window;
    // The matrix cells are the payoff table's; every other caption is here.
    static const QRegularExpression cellname(QStringLiteral("^lblr\\dc\\d[br]?$"));
    // Collected from the window and compared as a whole, so a caption that is missing, one too
    // many or put on the wrong control fails as surely as a misspelt one.
    QMap<QString, QString> shown;
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        QString caption;
        if (const auto* label = qobject_cast<const QLabel*>(w))
            caption = label->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            caption = button->text();
        else if (const auto* frame = qobject_cast<const QGroupBox*>(w))
            caption = frame->title();
        // Empty captions stay out of the map, or each control without text would need an entry.
        // The frames that must have no title are therefore checked one by one after the
        // comparison.
        if (!caption.isEmpty() && !cellname.match(w->objectName()).hasMatch())
            shown.insert(w->objectName(), caption);
    }
    QCOMPARE(shown, captions);
    QCOMPARE(window.control<QGroupBox>("Framatrix")->title(), QString());
    QCOMPARE(window.control<QGroupBox>("fraresults")->title(), QString());
    QCOMPARE(window.control<QGroupBox>("Frapop")->title(), QString());
}

// Each cell reads "(row payoff,column payoff)" of the engine's table for its
// row and column strategies: Bully third in the b cells and in a four by four
// matrix, Retaliator third in the r cells and fourth.
void WindowTest::matrixCellsShowThePayoffTable() {
    frmtussle window;
    using tussle::Strategy;
    // Turns a row or column number into the engine's strategy. The set matters only for place 3;
    // place 4 falls to the default and is Retaliator in either set.
    const auto strategyat = [](int place, QChar set) {
        switch (place) {
            case 1: return Strategy::Hawk;
            case 2: return Strategy::Dove;
            case 3: return set == 'r' ? Strategy::Retaliator : Strategy::Bully;
            default: return Strategy::Retaliator;
        }
    };
    int cells = 0;
    for (const QLabel* label : window.control("Framatrix")->findChildren<QLabel*>()) {
        static const QRegularExpression cellname(QStringLiteral("^lblr(\\d)c(\\d)([br]?)$"));
        const auto match = cellname.match(label->objectName());
        if (!match.hasMatch()) continue;
        ++cells;
        // A cell without a suffix is read as part of the b set, so lblr3c4 compares Bully with
        // Retaliator, while lblr1c3r compares Hawk with Retaliator.
        const QChar set = match.captured(3).isEmpty() ? QChar('b') : match.captured(3).at(0);
        const tussle::Payoff payoff = tussle::payoff(strategyat(match.captured(1).toInt(), set),
                                                     strategyat(match.captured(2).toInt(), set));
        QCOMPARE(label->text(), QStringLiteral("(%1,%2)").arg(payoff.row).arg(payoff.column));
    }
    // Without the count, a pattern that matched nothing would let the test pass with no cell
    // compared.
    QCOMPARE(cells, 21);
}

void WindowTest::resizingMovesNothing() {
    frmtussle window;
    probe::show(window);
    // Taken after the window is shown, so that whatever showing it settles is already in the
    // reference geometry.
    QMap<QString, QRect> before;
    for (const QWidget* w : window.findChildren<QWidget*>()) before.insert(w->objectName(), w->geometry());
    window.resize(1000, 900);
    // The window system may apply a new size later, so the check is repeated until it holds or
    // times out.
    QTRY_COMPARE(window.size(), QSize(1000, 900));
    window.showMaximized();
    QTRY_VERIFY(window.isMaximized());
    window.showNormal();
    // Smaller than the area the controls occupy: the Start button begins at x = 480. This shows
    // both that the window can shrink that far and that nothing moves in to fit.
    window.resize(300, 200);
    QTRY_COMPARE(window.size(), QSize(300, 200));
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        // Unnamed widgets share one key in the map, where the last overwrote the others, so they
        // have no place of their own to compare. The inner parts named by Qt are left out as well.
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))) continue;
        QCOMPARE(w->geometry(), before.value(w->objectName()));
    }
}

void WindowTest::opensInTheDefaultState() {
    frmtussle window;
    probe::show(window);
    // One row for each list: its text, whether it can be used, and the label that has to match it.
    // A null label means that no label colour is checked for that list.
    struct Expect {
        const char* list;
        const char* text;
        bool enabled;
        const char* label;
    };
    // The lists of the second population already hold 50, 50, 0 and 0 while disabled. Texts are
    // compared as strings, so "0." has to keep its point.
    const Expect lists[] = {
        {"cbohawkset1", "50", true, "lblhawkset1"},   {"cbodoveset1", "50", true, "lbldoveset1"},
        {"cbobullyset1", "0", false, "lblbullyset1"}, {"cboretaliateset1", "0", false, "lblretaliateset1"},
        {"cbohawkset2", "50", false, "lblhawkset2"},  {"cbodoveset2", "50", false, "lbldoveset2"},
        {"cbobullyset2", "0", false, "lblbullyset2"}, {"cboretaliateset2", "0", false, "lblretaliateset2"},
        {"cbosurviverate", "100", true, nullptr},     {"cbodeath", "-100", true, nullptr},
        {"cboturns", "200", true, nullptr},           {"cbomutate", "0.", true, nullptr},
    };
    for (const Expect& e : lists) {
        QCOMPARE(probe::text(window, e.list), QString::fromLatin1(e.text));
        QCOMPARE(probe::enabled(window, e.list), e.enabled);
        if (e.label) {
            // The two checks are opposites: the label of a usable list has the button text colour
            // and is not grey, and that of a disabled list is grey and not button text.
            QCOMPARE(probe::grey(window, e.label), !e.enabled);
            QCOMPARE(probe::buttontext(window, e.label), e.enabled);
        }
    }
    QVERIFY(probe::grey(window, "Frapop2"));
    QVERIFY(probe::buttontext(window, "Frapop1"));
    QVERIFY(probe::button(window, "Opt1pop")->isChecked());
    QVERIFY(!probe::button(window, "Opt2pop")->isChecked());
    QVERIFY(!probe::button(window, "Chkbully")->isChecked());
    QVERIFY(!probe::button(window, "Chkretaliate")->isChecked());

    // The opening matrix is two by two: six lines, four headers and the four cells of Hawk and
    // Dove. Comparing the full list also fails on any other part of the matrix left showing.
    const QStringList matrix{"Line1",    "Line2",    "Line3",    "Line4",   "Line5",   "Line6",   "lbldove1",
                             "lbldove2", "lblhawk1", "lblhawk2", "lblr1c1", "lblr1c2", "lblr2c1", "lblr2c2"};
    QStringList sorted = matrix;
    sorted.sort();
    QCOMPARE(probe::shownmatrix(window), sorted);

    for (const char* value :
         {"lblhawkvar", "lbldovevar", "lblbullyvar", "lblretalvar", "lblgrowthvar1", "lblgrowthvar2"}) {
        QVERIFY(probe::text(window, value).isEmpty());
        // An empty label is still shown, so the space for each result is visible before the first
        // run.
        QVERIFY(probe::shown(window, value));
    }
    // Outside the matrix every control opens shown.
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        const QWidget* parent = w->parentWidget();
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))) continue;
        // Keeps only what sits directly on the window or in a group box, which leaves out the
        // inner parts of lists and the grid.
        if (parent != &window && !qobject_cast<const QGroupBox*>(parent)) continue;
        if (parent->objectName() == QLatin1String("Framatrix")) continue;
        QVERIFY2(w->isVisibleTo(&window), qPrintable(w->objectName()));
    }
    QCOMPARE(QApplication::focusWidget(), window.control("cmdstart"));
}

void WindowTest::gridOpensWithHeaderRowOverOneEmptyRow() {
    frmtussle window;
    probe::show(window);
    auto* grid = window.control<QTableView>("grdresults");
    // The probe counts the header as a row while the model does not, hence 2 here against 1 below.
    // In the same numbering the empty row is row 1 for probe::cell.
    QCOMPARE(probe::gridrows(window), 2);
    QCOMPARE(grid->model()->rowCount(), 1);
    QCOMPARE(grid->model()->columnCount(), 11);
    const QStringList headers{"Turn #",         "%Hawk(1)", "%Dove(1)", "%Bully(1)",
                              "%Retaliator(1)", "%Hawk(2)", "%Dove(2)", "%Bully(2)",
                              "%Retaliator(2)", "Pop. 1",   "Pop. 2"};
    // Twips again, but not all whole pixels, so they are rounded: 570 gives 38, and 820 / 15 =
    // 54.67 gives 55.
    const int widths[] = {570, 820, 805, 730, 1070, 820, 805, 730, 1070, 550, 550};
    int total = 0;
    for (int c = 0; c < 11; ++c) {
        QCOMPARE(grid->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), headers[c]);
        QVERIFY(probe::cell(window, 1, c).isEmpty());
        QCOMPARE(grid->columnWidth(c), qRound(widths[c] / 15.0));
        total += grid->columnWidth(c);
    }
    // The rounded widths add up to 570 pixels, which leaves room in the grid's 601, so the columns
    // need no horizontal scroll bar.
    QVERIFY(total < grid->viewport()->width());
    QVERIFY(grid->verticalHeader()->isHidden());
    QVERIFY(!grid->horizontalHeader()->isHidden());
    QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    // Editing is ruled out twice, by the view's triggers and by the model's flags, so neither
    // depends on the other.
    QVERIFY(!(grid->model()->flags(grid->model()->index(0, 0)) & Qt::ItemIsEditable));
}

void WindowTest::oneFontServesEveryControl() {
    frmtussle window;
    // QFontInfo describes the font really used after matching, where QFont would only repeat what
    // was asked for. A substitute family shows up here.
    const QFontInfo info(window.font());
    QVERIFY2(
        info.family() == QLatin1String("MS Sans Serif") || info.family() == QLatin1String("Liberation Sans"),
        qPrintable(info.family()));
    QVERIFY(!info.bold());
    QVERIFY(!info.italic());
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        QCOMPARE(QFontInfo(w->font()).family(), info.family());
        // The size is compared as well as the family, since a control could keep the family and
        // still set a size of its own.
        QCOMPARE(QFontInfo(w->font()).pixelSize(), info.pixelSize());
    }
}

void WindowTest::labelsPaintBackgroundUnlessTransparent() {
    frmtussle window;
    // The two third-place sets and the headers are in this list, apart from lblretaliate4, which
    // fills its background. The check below works both ways, so a label that becomes transparent
    // or opaque needs a change here.
    const QStringList transparent{"lbltotalbully", "lbltotalretal", "lblr1c3b", "lblr2c3b", "lblr3c1b",
                                  "lblr3c2b",      "lblr3c3b",      "lblr1c3r", "lblr2c3r", "lblr3c1r",
                                  "lblr3c2r",      "lblr3c3r",      "lblhawk1", "lbldove1", "lblbully1",
                                  "lblretaliate1", "lblretaliate3", "lblhawk2", "lbldove2", "lblbully2",
                                  "lblretaliate2"};
    const QStringList bordered{"lblhawkvar",  "lbldovevar",    "lblbullyvar",
                               "lblretalvar", "lblgrowthvar1", "lblgrowthvar2"};
    const QStringList left{"lblsurviverate", "lblpop1", "lblpop2"};
    const QStringList right{"lblhawkset1",   "lbldoveset1",  "lblbullyset1", "lblretaliateset1",
                            "lblhawkset2",   "lbldoveset2",  "lblbullyset2", "lblretaliateset2",
                            "lblturns",      "lblhawk2",     "lbldove2",     "lblbully2",
                            "lblretaliate2", "lblretaliate4"};
    const auto labels = window.findChildren<QLabel*>();
    // 30 labels with captions, 6 for results and 21 matrix cells. A new label changes the total
    // and so calls for a decision on its alignment, background and border.
    QCOMPARE(labels.size(), 57);
    for (const QLabel* label : labels) {
        const QString name = label->objectName();
        // Masked to the horizontal part, because a vertical flag such as AlignVCenter would make
        // the comparison below fail.
        const Qt::Alignment across = label->alignment() & Qt::AlignHorizontal_Mask;
        // A label in neither list must be centred, so a new label needs an entry only if it is
        // aligned to a side.
        const Qt::Alignment expected = left.contains(name)    ? Qt::AlignLeft
                                       : right.contains(name) ? Qt::AlignRight
                                                              : Qt::AlignHCenter;
        QVERIFY2(across == expected, qPrintable(name));
        QCOMPARE(label->autoFillBackground(), !transparent.contains(name));
        if (bordered.contains(name)) {
            QCOMPARE(label->frameShape(), QFrame::Panel);
            QCOMPARE(label->frameShadow(), QFrame::Sunken);
            QCOMPARE(label->lineWidth(), 1);
        } else {
            QCOMPARE(label->frameShape(), QFrame::NoFrame);
        }
    }
}

void WindowTest::coloursComeFromThePalettesRoles() {
    frmtussle window;
    const QPalette system = QApplication::palette();
    // The window takes the button colours for its own background and text, not the palette's
    // window colours, and passes them on to children that set none.
    QCOMPARE(window.palette().color(QPalette::Window), system.color(QPalette::Button));
    QCOMPARE(window.palette().color(QPalette::WindowText), system.color(QPalette::ButtonText));
    auto* list = window.control<QComboBox>("cboturns");
    // The list's Button role carries the Base colour, so its closed field has the colour of an
    // entry field and not that of a button.
    QCOMPARE(list->palette().color(QPalette::Active, QPalette::Button), system.color(QPalette::Base));
    auto* grid = window.control<QTableView>("grdresults");
    QCOMPARE(grid->palette().color(QPalette::Base), system.color(QPalette::Base));
    QCOMPARE(grid->horizontalHeader()->palette().color(QPalette::Button), system.color(QPalette::Button));
    // If disabled and normal button text had one colour, the tests for grey labels could not tell
    // the two states apart.
    QVERIFY(system.color(QPalette::Disabled, QPalette::ButtonText) != system.color(QPalette::ButtonText));
}

// The default palette gives several roles one colour; here each role has its
// own, so a control painted from the wrong role shows.
void WindowTest::everyRoleKeepsToItsOwnColour() {
    const QPalette saved = QApplication::palette();
    QPalette system = saved;
    const QColor window(0x10, 0x10, 0x10), windowtext(0xc0, 0x20, 0x20), face(0x30, 0x60, 0x30),
        facetext(0x20, 0x20, 0xc0), base(0xf0, 0xf0, 0xa0), text(0x60, 0x00, 0x60), grey(0x90, 0x90, 0x90);
    // Each group gets the same colours apart from disabled button text, so a result does not
    // depend on whether the window is active while it is tested.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        system.setColor(group, QPalette::Window, window);
        system.setColor(group, QPalette::WindowText, windowtext);
        system.setColor(group, QPalette::Button, face);
        system.setColor(group, QPalette::ButtonText, group == QPalette::Disabled ? grey : facetext);
        system.setColor(group, QPalette::Base, base);
        system.setColor(group, QPalette::Text, text);
    }
    QApplication::setPalette(system);
    {
        // Built after the new palette is in force, and destroyed at the end of this block, before
        // the saved one is put back.
        frmtussle form;
        probe::show(form);
        QCOMPARE(form.palette().color(QPalette::Window), face);
        QCOMPARE(form.palette().color(QPalette::WindowText), facetext);
        QVERIFY(probe::buttontext(form, "lblhawkset1"));
        QCOMPARE(tussle::ui::textcolour(*form.control("lblhawkset1")), facetext);
        // Bully is off at the start and the second population unused, so both captions take the
        // grey of the disabled group while lblhawkset1 keeps the button text.
        QCOMPARE(tussle::ui::textcolour(*form.control("lblbullyset1")), grey);
        QCOMPARE(tussle::ui::textcolour(*form.control("Frapop2")), grey);
        QCOMPARE(form.control("cboturns")->palette().color(QPalette::Active, QPalette::Button), base);
        QCOMPARE(form.control("grdresults")->palette().color(QPalette::Base), base);

        // Colours read from the palette only show what was set; the picture shows which of them
        // was really painted.
        const QImage picture = form.grab().toImage();
        // The client area between the frames is button face.
        QCOMPARE(picture.pixelColor(form.width() - 2, form.height() - 2), face);
        // Lines are drawn in the window-text colour, not the button text of the captions.
        for (const char* name : {"Line1", "Line2"}) {
            const QWidget* line = form.control(name);
            // The line's coordinates are relative to itself, while the picture covers the whole
            // form. For Line1 the middle is (136, 56) in the matrix frame, which stands at x = 8,
            // so the pixel read is (144, 56).
            const QPoint middle = line->mapTo(&form, line->rect().center());
            QVERIFY2(picture.pixelColor(middle) == windowtext, name);
        }
    }
    // The palette belongs to the whole application, so the tests that follow would otherwise build
    // their windows in these colours.
    QApplication::setPalette(saved);
}

void WindowTest::hasAnIconOfItsOwn() {
    frmtussle window;
    QVERIFY(!window.windowIcon().isNull());
    const QPixmap pixmap = window.windowIcon().pixmap(32, 32);
    QVERIFY(!pixmap.isNull());
    // QIcon scales a picture down but not up, so a full 32 x 32 result means the icon holds one at
    // least that large. The device-independent size keeps the check valid on scaled screens.
    QCOMPARE(pixmap.deviceIndependentSize().toSize(), QSize(32, 32));
}

void WindowTest::closingEndsTheEventLoop() {
    // On the heap because WA_DeleteOnClose deletes the window when it closes; a local object would
    // be destroyed a second time at the end of the function.
    auto* window = new frmtussle;
    window->setAttribute(Qt::WA_DeleteOnClose);
    probe::show(*window);
    // The timer fires only once the event loop runs, so the close arrives after exec() has
    // started. Closing before that would leave exec() with no window whose closing could end it.
    QTimer::singleShot(0, window, &QWidget::close);
    // By default Qt leaves the loop with 0 when the last visible window is closed, so no other
    // window may be open here.
    QCOMPARE(QApplication::exec(), 0);
}

QTEST_MAIN(WindowTest)
#include "window_test.moc"
