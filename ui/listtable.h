// The fixed entries of the twelve drop-down lists and the default settings.
#pragma once

#include <QStringList>
#include <span>

namespace tussle::ui {

struct ListFill {
    const char* list;
    QStringList (*entries)();
};

// In the order the lists are filled when the window loads.
std::span<const ListFill> listfills();

// The mutation rate k / 20 written with the pattern "0.##": "0.", "0.05", ..., "1.".
QString mutationentry(int k);

struct ListDefault {
    const char* list;
    const char* text;
};

// In the order the defaults are selected.
std::span<const ListDefault> listdefaults();

}  // namespace tussle::ui
