// The window keeps its own place where it fits the screen's available area and
// otherwise moves just enough, top-left corner first. Run on the default
// screen, where it fits, and on a small one, where it does not.
#include <QScreen>
#include <QTest>

#include "probe.h"
#include "ui/windowplace.h"

namespace {

// The first and the last pixel of a frame or an area, one way across.
struct Span {
    int first;
    int last;
    int length() const { return last - first + 1; }
};

// Inside if it fits, touching the far edge if it had to move towards the near
// one, unmoved if it fitted at its own place, at the near edge if it is too large.
QString axisfault(Span placed, Span own, Span area) {
    if (placed.length() > area.length())
        return placed.first == area.first ? QString() : QStringLiteral("too large, not at the near edge");
    if (placed.first < area.first || placed.last > area.last) return QStringLiteral("not inside");
    if (own.last > area.last && placed.last != area.last) return QStringLiteral("moved more than needed");
    if (own.first >= area.first && own.last <= area.last && placed.first != own.first)
        return QStringLiteral("moved though it fitted");
    return {};
}

}  // namespace

class PlacementTest : public QObject {
    Q_OBJECT
private slots:
    void placeForFrameAndArea_data();
    void placeForFrameAndArea();
    void shownWindowLiesOnTheScreen();
};

void PlacementTest::placeForFrameAndArea_data() {
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("place");
    // The window's frame at its own place: client 614 x 555 at 135, 84, 2 pixels of frame.
    const QRect own(133, 82, 618, 559);
    QTest::newRow("fits") << own << QRect(0, 0, 800, 800) << own.topLeft();
    QTest::newRow("fits to the pixel") << own << QRect(133, 82, 618, 559) << own.topLeft();
    QTest::newRow("too far right") << own << QRect(0, 0, 700, 800) << QPoint(82, 82);
    QTest::newRow("too low") << own << QRect(0, 0, 800, 600) << QPoint(133, 41);
    QTest::newRow("too low and right, fits the area") << own << QRect(0, 0, 640, 600) << QPoint(22, 41);
    QTest::newRow("higher than the area") << own << QRect(0, 0, 640, 512) << QPoint(22, 0);
    QTest::newRow("larger both ways") << own << QRect(0, 0, 400, 300) << QPoint(0, 0);
    QTest::newRow("wider than the area only") << own << QRect(0, 0, 300, 800) << QPoint(0, 82);
    QTest::newRow("under a panel at the top") << own << QRect(0, 100, 1280, 924) << QPoint(133, 100);
    QTest::newRow("beside a panel at the left") << own << QRect(140, 0, 1140, 1024) << QPoint(140, 82);
    QTest::newRow("above and left of the area")
        << QRect(-50, -20, 618, 559) << QRect(0, 0, 1280, 1024) << QPoint(0, 0);
    QTest::newRow("second screen, fits")
        << QRect(1413, 82, 618, 559) << QRect(1280, 0, 1024, 768) << QPoint(1413, 82);
    QTest::newRow("second screen, too small")
        << QRect(1413, 82, 618, 559) << QRect(1280, 0, 640, 512) << QPoint(1302, 0);
    QTest::newRow("no area") << own << QRect() << own.topLeft();
}

void PlacementTest::placeForFrameAndArea() {
    QFETCH(QRect, frame);
    QFETCH(QRect, available);
    QFETCH(QPoint, place);
    QCOMPARE(tussle::ui::windowplace(frame, available), place);
}

void PlacementTest::shownWindowLiesOnTheScreen() {
    frmtussle window;
    probe::show(window);
    const QScreen* screen = window.screen();
    QVERIFY(screen);
    const QRect available = screen->availableGeometry();
    // 2025, 1260, 9210 x 8325 twips at 15 twips a pixel.
    const QRect own = QRect(135, 84, 614, 555).translated(screen->geometry().topLeft());
    QCOMPARE(window.geometry().size(), own.size());
    const QMargins frame(window.geometry().left() - window.frameGeometry().left(),
                         window.geometry().top() - window.frameGeometry().top(),
                         window.frameGeometry().right() - window.geometry().right(),
                         window.frameGeometry().bottom() - window.geometry().bottom());
    const QRect ownframe = own.marginsAdded(frame);
    qInfo("screen area %dx%d at %d,%d, frame %d %d %d %d", available.width(), available.height(),
          available.x(), available.y(), frame.left(), frame.top(), frame.right(), frame.bottom());

    if (available.contains(ownframe)) {
        QCOMPARE(window.geometry(), own);
        return;
    }
    QTRY_VERIFY(window.frameGeometry().topLeft() != ownframe.topLeft());
    const QRect placed = window.frameGeometry();
    const QString across = axisfault({placed.left(), placed.right()}, {ownframe.left(), ownframe.right()},
                                     {available.left(), available.right()});
    QVERIFY2(across.isEmpty(), qPrintable(QStringLiteral("across: ") + across));
    const QString down = axisfault({placed.top(), placed.bottom()}, {ownframe.top(), ownframe.bottom()},
                                   {available.top(), available.bottom()});
    QVERIFY2(down.isEmpty(), qPrintable(QStringLiteral("down: ") + down));
}

QTEST_MAIN(PlacementTest)
#include "placement_test.moc"
