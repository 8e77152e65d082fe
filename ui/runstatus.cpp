/*
 * Tells assistive technology that a run has ended and composes the sentence for it. announce
 * stores the text and reports it as an object that disappears and appears again, with no widget
 * involved, while runfinishedtext builds the text from the settings and the summary.
 */
#include "ui/runstatus.h"

#include <QAccessible>

#include <array>
#include <string>

#include "sim/inplay.h"
#include "sim/results.h"
#include "sim/settings.h"
#include "sim/textform.h"

namespace tussle::ui {

// The line is a child of the status, which therefore deletes it.
RunStatus::RunStatus(QObject* parent) : QObject(parent), line_(new RunStatusLine(this)) {
    setObjectName(QStringLiteral("runstatus"));
}

void RunStatus::announce(const QString& text) {
    // The old text is hidden before it is replaced, so a repeated text still counts as newly
    // shown. The first announcement has nothing to hide, and an empty text stops after this step.
    if (!text_.isEmpty()) {
        QAccessibleEvent hidden(this, QAccessible::ObjectHide);
        QAccessible::updateAccessibility(&hidden);
    }
    text_ = text;
    if (text_.isEmpty()) return;
    // The line's new name is reported before the status is shown, so the text is in place when a
    // reader reacts.
    QAccessibleEvent named(line_, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

QString runfinishedtext(const SimulationSettings& settings, const RunSummary& summary) {
    // In code order: Hawk, Dove, Bully, Retaliator.
    static constexpr std::array<const char*, strategycount> plural{"Hawks", "Doves", "Bullies",
                                                                   "Retaliators"};
    // Has to keep the same order as the plurals, because slot(s) indexes both.
    const std::array<const std::string*, strategycount> shares{&summary.hawkshare, &summary.doveshare,
                                                               &summary.bullyshare, &summary.retaliatorshare};
    std::string text = "Run finished: " + wholetext(settings.turns) + " turns";
    for (Strategy s : strategiesinplay(settings)) {
        const std::string& share = *shares[static_cast<std::size_t>(slot(s))];
        // The share already carries its percent sign. A strategy in play without a share in the
        // summary is left out.
        if (!share.empty()) text += ", " + share + " " + plural[static_cast<std::size_t>(slot(s))];
    }
    return QString::fromStdString(text);
}

}  // namespace tussle::ui
