// What the window says when a run ends, for screen readers only: a status in
// the accessibility layer, not a control of the window. It is announced as a
// notification, the nearest a Qt 6.4 program comes to an announcement; its
// text is a line within it, which a reader also shows in braille and keeps
// among its notifications.
#pragma once

#include <QObject>
#include <QString>

namespace tussle {
struct RunSummary;
struct SimulationSettings;
}  // namespace tussle

namespace tussle::ui {

// The status's one line.
class RunStatusLine final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
};

class RunStatus final : public QObject {
    Q_OBJECT
public:
    explicit RunStatus(QObject* parent);

    QString text() const { return text_; }
    RunStatusLine* line() const { return line_; }
    // Shows `text` afresh, so a reader speaks it even when it is the last one
    // again; an empty text shows nothing.
    void announce(const QString& text);

private:
    QString text_;
    RunStatusLine* line_;
};

// "Run finished: 3000 turns, 61.33% Hawks, 38.67% Doves": the turns and the
// summary's share of each strategy in play.
QString runfinishedtext(const SimulationSettings& settings, const RunSummary& summary);

}  // namespace tussle::ui
