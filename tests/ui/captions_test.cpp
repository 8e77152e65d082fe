// No caption is cut off: every label, button, check box, option button, frame
// caption and grid header text fits its box in the window's font.
#include <QCheckBox>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTest>

#include "probe.h"
#include "ui/framebox.h"

namespace {

// A caption and the room it has, both in pixels.
struct Fit {
    // Serves only to tell captions apart in a failure: the widget's object name, or "header 3" for
    // a grid column, which has no widget of its own.
    QString name;
    QString caption;
    QSize needed;
    QSize room;
};

// The width is the larger of the advance width and the ink's bounding box, so a slanted or
// overhanging last letter is not missed. The height is the font's line height, whatever the
// letters.
QSize textsize(const QFontMetrics& metrics, const QString& text) {
    const QSize flat = metrics.size(Qt::TextSingleLine | Qt::TextShowMnemonic, text);
    // Overhanging glyphs count as well.
    QString plain = text;
    // boundingRect takes no mnemonic flag here and would measure the ampersand as a letter, making
    // the caption seem too wide.
    plain.remove(QLatin1Char('&'));
    return {std::max(flat.width(), metrics.boundingRect(plain).width()), metrics.height()};
}

// Reads the boxes as they stand at the call, so the window has to have its final font and sizes by
// then.
QList<Fit> measure(const frmtussle& window) {
    QList<Fit> fits;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (label->text().isEmpty()) continue;
        // contentsRect leaves out the label's frame but not its margin, which is taken off each
        // side here.
        const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                          -label->margin());
        fits.append(
            {label->objectName(), label->text(), textsize(label->fontMetrics(), label->text()), room.size()});
    }
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        // Qt's own helper buttons, such as the corner button of a table view, carry no caption of
        // the window's.
        if (button->objectName().isEmpty() || button->objectName().startsWith(QLatin1String("qt_"))) continue;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.rect = button->rect();
        // The style says what is left for the text: a check box or option button loses the width
        // of its indicator.
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        if (qobject_cast<const QCheckBox*>(button)) contents = QStyle::SE_CheckBoxContents;
        if (qobject_cast<const QRadioButton*>(button)) contents = QStyle::SE_RadioButtonContents;
        const QRect room = button->style()->subElementRect(contents, &option, button);
        fits.append({button->objectName(), button->text(), textsize(button->fontMetrics(), button->text()),
                     room.size()});
    }
    for (const tussle::ui::FrameBox* frame : window.findChildren<tussle::ui::FrameBox*>()) {
        if (frame->title().isEmpty()) continue;
        const QRect caption = frame->captionrect();
        // The room runs from the caption's left edge to 2 pixels short of the frame's right: a
        // caption at 8 in a frame 200 wide has 190. The height is the whole frame's, so in
        // practice the width decides.
        const QSize room(frame->width() - caption.left() - 2, frame->height());
        fits.append(
            {frame->objectName(), frame->title(), textsize(frame->fontMetrics(), frame->title()), room});
    }
    const auto* grid = window.control<QTableView>("grdresults");
    const QHeaderView* header = grid->horizontalHeader();
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        const QString text = grid->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        const QSize room(header->sectionSize(c) - 2 * margin, header->height() - 2 * margin);
        fits.append({QStringLiteral("header %1").arg(c), text, textsize(header->fontMetrics(), text), room});
    }
    return fits;
}

// One line for each caption too wide or too high; a text exactly as large as its room fits.
QStringList cutoff(const QList<Fit>& fits) {
    QStringList cut;
    for (const Fit& f : fits) {
        if (f.needed.width() > f.room.width() || f.needed.height() > f.room.height())
            cut.append(QStringLiteral("%1 \"%2\" needs %3x%4, has %5x%6")
                           .arg(f.name, f.caption)
                           .arg(f.needed.width())
                           .arg(f.needed.height())
                           .arg(f.room.width())
                           .arg(f.room.height()));
    }
    return cut;
}

}  // namespace

class CaptionsTest : public QObject {
    Q_OBJECT
private slots:
    void everyCaptionFitsItsBox();
    void theMeasureCatchesAWiderFont();
};

void CaptionsTest::everyCaptionFitsItsBox() {
    frmtussle window;
    probe::show(window);
    // The count is checked first because an empty list would pass the fit check. It holds before a
    // run, while the value boxes are still empty and skipped.
    const QList<Fit> fits = measure(window);
    // 57 labels less the 6 empty value boxes, 6 buttons, 2 frame captions, 11 headers.
    QCOMPARE(fits.size(), 51 + 6 + 2 + 11);
    const QStringList cut = cutoff(fits);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

// Shows that the measure can fail: if it came out too small, the test above would pass whatever
// the font.
void CaptionsTest::theMeasureCatchesAWiderFont() {
    if (!QFontDatabase::hasFamily(QStringLiteral("DejaVu Sans"))) QSKIP("DejaVu Sans is not installed");
    frmtussle window;
    QFont wide(QStringLiteral("DejaVu Sans"));
    wide.setPointSizeF(8.25);
    // Set before the window is shown, and inherited by the child widgets that set no font of their
    // own.
    window.setFont(wide);
    probe::show(window);
    const QStringList cut = cutoff(measure(window));
    QVERIFY(cut.size() >= 5);
    QVERIFY(cut.join(' ').contains(QLatin1String("Reproduction Threshold")));
    QVERIFY(cut.join(' ').contains(QLatin1String("(-25,-25)")));
}

QTEST_MAIN(CaptionsTest)
#include "captions_test.moc"
