#include "sim/settings.h"

#include <sstream>
#include <stdexcept>
#include <string>

namespace tussle {

int initialtotal(const SimulationSettings& settings, int population) {
    int sum = 0;
    for (int c : settings.initialcount.at(static_cast<std::size_t>(population - 1))) sum += c;
    return sum;
}

namespace {

[[noreturn]] void refuse(const std::string& field, const std::string& value,
                         const std::string& allowed) {
    throw std::invalid_argument(field + ": " + value + " is not allowed; allowed: " + allowed);
}

std::string describe(const IntRange& r) {
    std::ostringstream out;
    out << r.first << " to " << r.last;
    if (r.step != 1 && r.step != -1) out << " in steps of " << r.step;
    return out.str();
}

void checkrange(const std::string& field, int value, const IntRange& r) {
    if (!r.contains(value)) refuse(field, std::to_string(value), describe(r));
}

}  // namespace

void validatesettings(const SimulationSettings& settings) {
    for (int p = 0; p < 2; ++p) {
        for (Strategy s : codeorder) {
            const std::string field = "initialcount of population " + std::to_string(p + 1) +
                                      ", " + std::string(strategyname(s));
            checkrange(field, settings.initialcount[static_cast<std::size_t>(p)]
                                                   [static_cast<std::size_t>(slot(s))],
                       countrange);
        }
    }
    checkrange("turns", settings.turns, turnsrange);
    checkrange("reproductionthreshold", settings.reproductionthreshold, reproductionrange);
    checkrange("deaththreshold", settings.deaththreshold, deathrange);

    bool rateallowed = false;
    for (int k = 0; k < mutationsteps; ++k) rateallowed |= settings.mutationrate == mutationrateat(k);
    if (!rateallowed) {
        std::ostringstream value;
        value.precision(17);
        value << settings.mutationrate;
        refuse("mutationrate", value.str(), "0 to 1 in steps of 0.05");
    }
    if (settings.mode != PopulationMode::OnePopulation &&
        settings.mode != PopulationMode::TwoPopulations) {
        refuse("mode", std::to_string(static_cast<int>(settings.mode)),
               "OnePopulation, TwoPopulations");
    }
}

}  // namespace tussle
