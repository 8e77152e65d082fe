// The window's controls as the benchmarks reach them, and the largest run
// set through them as a user would set it.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QString>
#include <QWidget>

#include <stdexcept>
#include <string>

#include "ui/frmtussle.h"

namespace windowsettings {

template <typename Control>
Control& control(const QWidget& window, const char* name) {
    auto* found = window.findChild<Control*>(QString::fromLatin1(name));
    if (found == nullptr) throw std::runtime_error(std::string("no control ") + name);
    return *found;
}

inline void choose(frmtussle& window, const char* list, const char* entry) {
    auto& box = control<QComboBox>(window, list);
    const int index = box.findText(QString::fromLatin1(entry));
    if (index < 0) throw std::runtime_error(std::string(list) + " has no entry " + entry);
    box.setCurrentIndex(index);
}

// Two populations, every strategy at 50, 3000 turns, mutation 1%.
inline void setlargestrun(frmtussle& window) {
    control<QRadioButton>(window, "Opt2pop").click();
    control<QCheckBox>(window, "Chkbully").click();
    control<QCheckBox>(window, "Chkretaliate").click();
    for (const char* list : {"cbohawkset1", "cbodoveset1", "cbobullyset1", "cboretaliateset1", "cbohawkset2",
                             "cbodoveset2", "cbobullyset2", "cboretaliateset2"})
        choose(window, list, "50");
    choose(window, "cboturns", "3000");
    choose(window, "cbomutate", "1.");
}

}  // namespace windowsettings
