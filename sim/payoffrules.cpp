#include "sim/payoffrules.h"

#include <array>
#include <cstdlib>
#include <numeric>
#include <stdexcept>

#include "sim/payoff.h"

namespace tussle {

namespace {

constexpr PayoffRule fight{1, -1, 0, "(V - C) / 2"};
constexpr PayoffRule win{2, 0, 0, "V"};
constexpr PayoffRule lose{0, 0, 0, "0"};
constexpr PayoffRule displays{1, 0, -2, "V / 2 - T"};
constexpr PayoffRule share{1, 0, 0, "V / 2"};

// Hawks fight whoever does not retreat; Doves display to each other and flee
// a Hawk or a Bully; Bullies threaten Doves, share with Bullies and flee any
// who fights back; Retaliators fight Hawks, display to Doves and to each
// other, and fight back against Bullies, who flee.
constexpr std::array<std::array<PayoffRule, strategycount>, strategycount> rules{{
    {{fight, win, win, fight}},
    {{lose, displays, lose, displays}},
    {{lose, win, share, lose}},
    {{fight, displays, win, displays}},
}};

std::size_t at(Strategy s) { return static_cast<std::size_t>(slot(s)); }

bool nodeathtest(Strategy s) { return s == Strategy::Dove || s == Strategy::Bully; }

std::string halftext(int doubled) {
    const int size = std::abs(doubled);
    return (doubled < 0 ? "-" : "") + std::to_string(size / 2) + (size % 2 ? ".5" : "");
}

std::string settingstext(const SimulationSettings& s) {
    return "value " + std::to_string(s.value) + ", cost " + std::to_string(s.cost) + ", display " +
           std::to_string(s.display) + ": ";
}

void checkderived(const SimulationSettings& s) {
    const PayoffMatrix doubled = doubledpayoffs(s.value, s.cost, s.display);
    for (Strategy row : codeorder) {
        for (Strategy column : codeorder) {
            const int twice = doubled[at(row)][at(column)];
            if (twice % 2 == 0) continue;
            throw std::invalid_argument(settingstext(s) + entryname(row, column) + " would pay " +
                                        payoffrule(row, column).text + " = " + halftext(twice) +
                                        ", which is not a whole number; payoffs are whole numbers");
        }
    }
}

[[noreturn]] void refuseentry(const SimulationSettings& s, Strategy row, Strategy column, int p,
                              const std::string& why) {
    throw std::invalid_argument((s.payoffs ? "payoffs: " : settingstext(s)) + entryname(row, column) +
                                " pays " + std::to_string(p) + ", " + why);
}

// Texts are formed only on refusal, so accepting a table allocates nothing.
void checkbounds(const SimulationSettings& s, const PayoffMatrix& table) {
    for (Strategy row : codeorder) {
        for (Strategy column : codeorder) {
            const int p = table[at(row)][at(column)];
            if (std::abs(p) > payoffbound) {
                refuseentry(s, row, column, p,
                            "beyond the payoffs the run's pools can hold: -" + std::to_string(payoffbound) +
                                " to " + std::to_string(payoffbound));
            }
            if (p < 0 && nodeathtest(row)) {
                refuseentry(s, row, column, p,
                            "a loss: a " + std::string(strategyname(row)) +
                                " has no death threshold, so its pool would fall without end");
            }
        }
    }
}

// The window's game, which almost every run plays: its table is known, whole
// and within every bound, so a run need not derive it or check it again.
bool standardgame(const SimulationSettings& s) {
    const SimulationSettings standard;
    return !s.payoffs && s.value == standard.value && s.cost == standard.cost &&
           s.display == standard.display;
}

}  // namespace

const PayoffRule& payoffrule(Strategy row, Strategy column) { return rules[at(row)][at(column)]; }

PayoffMatrix doubledpayoffs(int value, int cost, int display) {
    PayoffMatrix out{};
    for (Strategy row : codeorder) {
        for (Strategy column : codeorder) {
            const PayoffRule& r = payoffrule(row, column);
            out[at(row)][at(column)] = r.v * value + r.c * cost + r.t * display;
        }
    }
    return out;
}

PayoffMatrix rowpayoffs(const SimulationSettings& settings) {
    if (settings.payoffs) return *settings.payoffs;
    if (standardgame(settings)) return standardpayoffs();
    PayoffMatrix out = doubledpayoffs(settings.value, settings.cost, settings.display);
    for (auto& row : out) {
        for (int& p : row) p /= 2;
    }
    return out;
}

void checkpayoffs(const SimulationSettings& settings) {
    if (standardgame(settings)) return;
    if (!settings.payoffs) checkderived(settings);
    checkbounds(settings, rowpayoffs(settings));
}

int poolgrain(const PayoffMatrix& payoffs) {
    int g = 0;
    for (const auto& row : payoffs) {
        for (const int p : row) g = std::gcd(g, std::abs(p));
    }
    return g == 0 ? 1 : g;
}

std::string entryname(Strategy row, Strategy column) {
    return std::string(strategyname(row)) + " against " + std::string(strategyname(column));
}

}  // namespace tussle
