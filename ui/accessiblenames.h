// What a screen reader calls each control that takes the focus, and each value
// box of the summary panel.
#pragma once

#include <span>

namespace tussle::ui {

struct AccessibleName {
    const char* control;
    const char* name;   // nullptr: the caption of `label`
    const char* label;  // nullptr: `name`
};

// The command buttons, option buttons and check boxes are named by their own
// captions and are not listed.
std::span<const AccessibleName> accessiblenames();

}  // namespace tussle::ui
