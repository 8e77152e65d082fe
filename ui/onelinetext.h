// The read-only text of a control that shows one line, as a screen reader
// reads it: the characters, and where each is drawn on the screen.
#pragma once

#include <QAccessibleInterface>
#include <QFontMetrics>
#include <QRect>
#include <QString>

class QWidget;

namespace tussle::ui {

class OneLineText : public QAccessibleTextInterface {
public:
    QString text(int start, int end) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    QString attributes(int offset, int* start, int* end) const override;
    // Nothing to select, no cursor, nothing to scroll.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    void scrollToSubstring(int, int) override {}

protected:
    // The line as the control shows it now.
    virtual QString line() const = 0;
    virtual const QWidget& owner() const = 0;
    // Where the control draws the line, in its own pixels.
    virtual QRect linebox(const QFontMetrics& metrics) const = 0;
};

}  // namespace tussle::ui
