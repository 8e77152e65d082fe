/*
 * Totals a population's starting members and decides whether a settings record is allowed. The
 * check goes through the record in a fixed order and throws at the first value it refuses, so one
 * exception names one problem even when several fields are wrong. For the ranged fields the
 * message is built from the same IntRange that the test used, so the two cannot disagree.
 */
#include "sim/settings.h"

#include <charconv>
#include <sstream>
#include <stdexcept>
#include <string>

#include "sim/payoffrules.h"

namespace tussle {

// Populations count from 1 and the array from 0; at() throws std::out_of_range for 0 or 3.
// Validated counts sum to at most 4 * 10000 = 40000.
int initialtotal(const SimulationSettings& settings, int population) {
    int sum = 0;
    for (int c : settings.initialcount.at(static_cast<std::size_t>(population - 1))) sum += c;
    return sum;
}

namespace {

[[noreturn]] void refuse(const std::string& field, const std::string& value, const std::string& allowed) {
    throw std::invalid_argument(field + ": " + value + " is not allowed; allowed: " + allowed);
}

// A step of 1 or -1 goes unsaid; deathrange reads "0 to -200 in steps of -10".
std::string describe(const IntRange& r) {
    std::ostringstream out;
    out << r.first << " to " << r.last;
    if (r.step != 1 && r.step != -1) out << " in steps of " << r.step;
    return out.str();
}

// Names are built only on refusal, so accepting settings allocates nothing.
void checkrange(const char* field, int value, const IntRange& r) {
    if (!r.contains(value)) refuse(field, std::to_string(value), describe(r));
}

// The shortest text that reads back as the same double: 0.07 reads "0.07",
// not "0.070000000000000007".
std::string shortest(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return {buffer, result.ptr};
}

}  // namespace

void validatesettings(const SimulationSettings& settings) {
    // Both populations and all four strategies are checked, whatever mode, bullyon and
    // retaliatoron say.
    for (int p = 0; p < 2; ++p) {
        for (Strategy s : codeorder) {
            const int value =
                settings.initialcount[static_cast<std::size_t>(p)][static_cast<std::size_t>(slot(s))];
            if (!countrange.contains(value)) {
                refuse("initialcount of population " + std::to_string(p + 1) + ", " +
                           std::string(strategyname(s)),
                       std::to_string(value), describe(countrange));
            }
        }
    }
    checkrange("turns", settings.turns, turnsrange);
    checkrange("reproductionthreshold", settings.reproductionthreshold, reproductionrange);
    checkrange("deaththreshold", settings.deaththreshold, deathrange);

    bool rateallowed = false;
    // The comparison is exact: 0.3 equals 6 / 20.0, but 0.1 + 0.2 lands just above it and is
    // refused. NaN equals no step.
    for (int k = 0; k < mutationsteps; ++k) rateallowed |= settings.mutationrate == mutationrateat(k);
    if (!rateallowed) refuse("mutationrate", shortest(settings.mutationrate), "0 to 1 in steps of 0.05");
    // An enum can hold a number cast into it that matches neither enumerator.
    if (settings.mode != PopulationMode::OnePopulation && settings.mode != PopulationMode::TwoPopulations) {
        refuse("mode", std::to_string(static_cast<int>(settings.mode)), "OnePopulation, TwoPopulations");
    }
    checkrange("value", settings.value, valuerange);
    checkrange("cost", settings.cost, costrange);
    checkrange("display", settings.display, displayrange);
    checkpayoffs(settings);
}

}  // namespace tussle
