// Every control of the window as data: one row each, in twips.
#pragma once

#include <span>

namespace tussle::ui {

enum class Kind { Frame, Label, List, Option, Check, Button, Line, Grid };

// How a label shows its caption.
enum Look : unsigned {
    Plain = 0,
    Left = 1u << 0,
    Right = 1u << 1,
    Centred = 1u << 2,
    Transparent = 1u << 3,  // paints no background, what lies below shows through
    Bordered = 1u << 4,     // thin sunken border: a value box
};

struct ControlRow {
    const char* name;
    Kind kind;
    const char* parent;  // nullptr: the window's client area
    int left;            // twips, relative to the parent's top-left corner
    int top;
    int width;  // a line has width 0 (vertical) or height 0 (horizontal)
    int height;
    const char* caption;
    unsigned look;
    bool shown;  // laid out shown or hidden
};

// In creation order, which is also the stacking order: a later control lies above.
std::span<const ControlRow> controlrows();

// The controls in the order Tab visits them.
std::span<const char* const> taborder();

}  // namespace tussle::ui
