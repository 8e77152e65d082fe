// The grid's header row shows its captions whole in every style Qt offers here.
#include <QApplication>
#include <QHeaderView>
#include <QStyle>
#include <QStyleFactory>
#include <QTableView>
#include <QTest>

#include "probe.h"

namespace {

// The pixels of each section's caption, drawn in pure red so that no border or
// shading of the style counts.
QList<int> captionink(QHeaderView& header) {
    // The red palette stays on the header after the call, so a second call measures captions drawn
    // in the same colour.
    QPalette palette = header.palette();
    palette.setColor(QPalette::ButtonText, Qt::red);
    header.setPalette(palette);
    const QImage image = header.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QList<int> ink;
    for (int section = 0; section < header.count(); ++section) {
        const int left = header.sectionViewportPosition(section);
        const int right = left + header.sectionSize(section);
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            // A section may reach beyond the grabbed image, so its range is cut to the image
            // before pixels are read.
            for (int x = std::max(left, 0); x < std::min(right, image.width()); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Greys have equal channels and give 0, pure red gives 255. A blended edge such as
                // (255, 128, 128) gives 127 and counts, while (255, 200, 200) gives 55 and does
                // not.
                if (c.red() - std::max(c.green(), c.blue()) > 64) ++count;
            }
        }
        ink.append(count);
    }
    return ink;
}

}  // namespace

// The style belongs to the whole application, so its name is saved once at the start and set again
// after every data row, even one that failed. Otherwise a row would leave its style to the next.
class HeaderRowTest : public QObject {
    Q_OBJECT
private slots:
    void captionsShowWhole_data();
    void captionsShowWhole();
    void initTestCase() { opened = QApplication::style()->name(); }
    void cleanup() { QApplication::setStyle(opened); }

private:
    QString opened;
};

void HeaderRowTest::captionsShowWhole_data() {
    QTest::addColumn<QString>("opening");
    QTest::addColumn<QString>("style");
    for (const QString& key : QStyleFactory::keys()) {
        // QStyle::name() is compared with this text later and is in lower case, while the
        // factory's keys may have capitals.
        const QString name = key.toLower();
        QTest::newRow(qPrintable(name)) << name << name;
    }
    // The last two rows change the style under an open window, so the header has to adapt a height
    // it got from another style.
    QTest::newRow("fusion, then windows") << "fusion"
                                          << "windows";
    QTest::newRow("windows, then fusion") << "windows"
                                          << "fusion";
}

void HeaderRowTest::captionsShowWhole() {
    QFETCH(QString, opening);
    QFETCH(QString, style);
    QVERIFY(QStyleFactory::keys().contains(style, Qt::CaseInsensitive));
    QApplication::setStyle(opening);
    frmtussle window;
    probe::show(window);
    if (style != opening) QApplication::setStyle(style);
    QCOMPARE(window.style()->name(), style);

    auto* grid = window.control<QTableView>("grdresults");
    QHeaderView* header = grid->horizontalHeader();
    // Never lower than a data row, and laid out above the rows, not over them.
    QTRY_VERIFY(header->height() >= header->sizeHint().height());
    QVERIFY(header->height() >= grid->rowHeight(0));
    // Both rectangles are in the grid's coordinates, and bottom() is the last line inside the
    // header, so a strict less-than means they share no line.
    QVERIFY(header->geometry().bottom() < grid->viewport()->geometry().top());

    const QList<int> shown = captionink(*header);
    // The same captions with room to spare above and below.
    header->setFixedHeight(header->height() + 40);
    const QList<int> roomy = captionink(*header);
    for (int section = 0; section < header->count(); ++section) {
        // Without this a caption that was never drawn would pass as 0 of 0.
        QVERIFY2(roomy[section] > 0, qPrintable(QString::number(section)));
        QVERIFY2(shown[section] == roomy[section],
                 qPrintable(QStringLiteral("column %1: %2 of %3 caption pixels shown")
                                .arg(section)
                                .arg(shown[section])
                                .arg(roomy[section])));
    }
}

QTEST_MAIN(HeaderRowTest)
#include "headerrow_test.moc"
