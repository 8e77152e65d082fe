/*
 * Colours are read from palettes when asked for, and changes are made on a copy of a widget's
 * palette that is then set back. The three plain getters read the application's palette, so
 * recolouring one widget does not alter their answers. On the same widget, applywindowcolours
 * after settextcolour replaces the chosen text colour.
 */
#include "ui/syscolours.h"

#include <QApplication>
#include <QComboBox>
#include <QPalette>
#include <QWidget>

namespace tussle::ui {

namespace {

// Writing all three groups keeps a colour the same when the window loses focus or the widget is
// disabled.
constexpr QPalette::ColorGroup allgroups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};

}  // namespace

QColor greytext() { return QApplication::palette().color(QPalette::Disabled, QPalette::ButtonText); }

QColor buttontext() { return QApplication::palette().color(QPalette::Active, QPalette::ButtonText); }

QColor windowtext() { return QApplication::palette().color(QPalette::Active, QPalette::WindowText); }

void applywindowcolours(QWidget& window) {
    QPalette palette = window.palette();
    for (QPalette::ColorGroup group : allgroups) {
        // Copies brushes within the same group, so a texture or gradient survives and disabled
        // text keeps its own shade.
        palette.setBrush(group, QPalette::Window, palette.brush(group, QPalette::Button));
        palette.setBrush(group, QPalette::WindowText, palette.brush(group, QPalette::ButtonText));
    }
    window.setPalette(palette);
}

void applylistcolours(QComboBox& list) {
    // A disabled list keeps the button face, so its state shows.
    QPalette palette = list.palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        // Base and Text are read but not changed, so a second call gives the same result.
        palette.setBrush(group, QPalette::Button, palette.brush(group, QPalette::Base));
        palette.setBrush(group, QPalette::ButtonText, palette.brush(group, QPalette::Text));
    }
    list.setPalette(palette);
}

void settextcolour(QWidget& widget, const QColor& colour) {
    QPalette palette = widget.palette();
    for (QPalette::ColorGroup group : allgroups) palette.setColor(group, QPalette::WindowText, colour);
    widget.setPalette(palette);
}

QColor textcolour(const QWidget& widget) {
    // Reading one group is enough after settextcolour, which gives every group the same colour.
    return widget.palette().color(QPalette::Active, QPalette::WindowText);
}

}  // namespace tussle::ui
