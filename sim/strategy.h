// The four strategies, their fixed codes and the population mode.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tussle {

// Codes are fixed; their order is the order of the draw's cumulative shares,
// of the payoff table's rows and columns and of the results columns.
enum class Strategy : std::int16_t { Hawk = 1, Dove = 2, Bully = 3, Retaliator = 4 };

inline constexpr int strategycount = 4;

inline constexpr std::array<Strategy, strategycount> codeorder{Strategy::Hawk, Strategy::Dove,
                                                               Strategy::Bully, Strategy::Retaliator};

// Index 0..3 of a strategy in any per-strategy array.
constexpr int slot(Strategy s) { return static_cast<int>(s) - 1; }

constexpr std::string_view strategyname(Strategy s) {
    switch (s) {
        case Strategy::Hawk: return "Hawk";
        case Strategy::Dove: return "Dove";
        case Strategy::Bully: return "Bully";
        case Strategy::Retaliator: return "Retaliator";
    }
    return "";
}

enum class PopulationMode { OnePopulation, TwoPopulations };

}  // namespace tussle
