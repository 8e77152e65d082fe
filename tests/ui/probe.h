// Reading and working the window as a user would, for the window's tests.
#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QMap>
#include <QString>
#include <QStringList>

#include "ui/frmtussle.h"

namespace probe {

// Shows the window and waits until it can take input.
void show(frmtussle& window);

QComboBox* list(const frmtussle& window, const char* name);
QAbstractButton* button(const frmtussle& window, const char* name);
QString text(const frmtussle& window, const char* name);  // a list's current text or a label's caption
bool shown(const frmtussle& window, const char* name);    // laid out to show with the window
bool enabled(const frmtussle& window, const char* name);
bool grey(const frmtussle& window, const char* name);        // text colour is grey text
bool buttontext(const frmtussle& window, const char* name);  // text colour is button text

// A mouse click in the middle of a button, through the event system.
void click(const frmtussle& window, const char* name);
// Chooses a list's entry by its text, as a user picking it from the list.
void choose(const frmtussle& window, const char* list, const QString& entry);

// The names of the payoff matrix's parts now shown, sorted.
QStringList shownmatrix(const frmtussle& window);

// The parts of the matrix that the look of these switches shows, sorted.
QStringList expectedmatrix(bool two, bool bully, bool retaliator);

// One line per named control: kind, shown, enabled, colour, text, checked.
QMap<QString, QString> snapshot(const frmtussle& window);

// A grid cell's text, in grid rows (row 0 is the header row).
QString cell(const frmtussle& window, int row, int column);
int gridrows(const frmtussle& window);

}  // namespace probe
