// The population and strategy switches: which lists take part, and the matrix.
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

#include "ui/frmtussle.h"
#include "ui/strategylook.h"
#include "ui/syscolours.h"

using namespace tussle::ui;

// Works from the state of Opt1pop, not from which button was clicked, so both buttons can share
// it. One population greys and disables everything of the second; two bring it back, with Bully
// and Retaliator subject to their own switches.
void frmtussle::Opt1pop_Click() {
    const char* const lists2[] = {"cbohawkset2", "cbodoveset2", "cbobullyset2", "cboretaliateset2"};
    const char* const labels2[] = {"lblhawkset2", "lbldoveset2", "lblbullyset2", "lblretaliateset2"};
    if (control<QRadioButton>("Opt1pop")->isChecked()) {
        control("lblpop1")->hide();
        control("lblpop2")->hide();
        for (const char* list : lists2) control(list)->setEnabled(false);
        settextcolour(*control("Frapop2"), greytext());
        for (const char* label : labels2) settextcolour(*control(label), greytext());
        return;
    }
    control("lblpop1")->show();
    control("lblpop2")->show();
    control("cbohawkset2")->setEnabled(true);
    control("cbodoveset2")->setEnabled(true);
    // When the switch is off, the list and its label are left as they are, so choosing two
    // populations does not enable a strategy that takes no part.
    if (control<QCheckBox>("Chkbully")->isChecked()) {
        control("cbobullyset2")->setEnabled(true);
        settextcolour(*control("lblbullyset2"), buttontext());
    }
    if (control<QCheckBox>("Chkretaliate")->isChecked()) {
        control("cboretaliateset2")->setEnabled(true);
        settextcolour(*control("lblretaliateset2"), buttontext());
    }
    settextcolour(*control("Frapop2"), buttontext());
    settextcolour(*control("lblhawkset2"), buttontext());
    settextcolour(*control("lbldoveset2"), buttontext());
}

void frmtussle::Opt2pop_Click() { Opt1pop_Click(); }

// Serves both check boxes: the case must match the two switches together, and the first match is
// applied. Without a match the window stays unchanged.
void frmtussle::Chkbully_Click() {
    const bool bully = control<QCheckBox>("Chkbully")->isChecked();
    const bool retaliator = control<QCheckBox>("Chkretaliate")->isChecked();
    const bool twopops = control<QRadioButton>("Opt2pop")->isChecked();
    for (const StrategyCase& look : strategycases()) {
        if (look.bully != bully || look.retaliator != retaliator) continue;
        // Goes before the loop that shows this case's cells, so those of the previous case do not
        // remain.
        hideextracells();
        for (const char* name : look.shown) control(name)->show();
        for (const ListLook& entry : look.lists) {
            auto* list = control<QComboBox>(entry.list);
            QWidget* label = control(entry.label);
            switch (entry.state) {
                case ListState::Off:
                    // The count goes back to 0 before the list is disabled, because readsettings
                    // reads disabled lists too. The exact match keeps "0" from finding "10".
                    list->setCurrentIndex(list->findText(QStringLiteral("0"), Qt::MatchExactly));
                    list->setEnabled(false);
                    settextcolour(*label, greytext());
                    break;
                case ListState::OnInTwoPops:
                    // With one population the list is left as it stands; with two it is treated
                    // like On.
                    if (!twopops) break;
                    [[fallthrough]];
                case ListState::On:
                    list->setEnabled(true);
                    settextcolour(*label, buttontext());
                    break;
            }
        }
        return;
    }
}

void frmtussle::Chkretaliate_Click() { Chkbully_Click(); }
