// The strategy look: what each combination of the two strategy boxes shows.
#pragma once

#include <span>

namespace tussle::ui {

enum class ListState {
    Off,          // disabled, set to "0", label grey
    On,           // enabled, label in button text
    OnInTwoPops,  // as On in two-population mode; left as it is in one
};

struct ListLook {
    const char* list;
    const char* label;
    ListState state;
};

struct StrategyCase {
    bool bully;
    bool retaliator;
    std::span<const char* const> shown;  // parts of the matrix, shown in this order
    std::span<const ListLook> lists;
};

// Compared in this order: Bully only, both, Retaliator only, neither.
std::span<const StrategyCase> strategycases();

// The third and fourth rows and columns of the matrix, in the order they are hidden.
std::span<const char* const> extracells();

}  // namespace tussle::ui
