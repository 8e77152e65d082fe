/*
 * Walks codeorder and keeps a strategy when mutation can bring it in or a starting count is above
 * 0, so both lists come out in that order without duplicates.
 */
#include "sim/inplay.h"

namespace tussle {

namespace {

// `population` counts from 1 and must be 1 or 2; the settings' array counts from 0.
bool present(const SimulationSettings& settings, int population, Strategy s) {
    return settings
               .initialcount[static_cast<std::size_t>(population - 1)][static_cast<std::size_t>(slot(s))] > 0;
}

}  // namespace

std::vector<Strategy> strategiesinplay(const SimulationSettings& settings, int population) {
    std::vector<Strategy> out;
    for (Strategy s : codeorder) {
        if (settings.mutationrate > 0 || present(settings, population, s)) out.push_back(s);
    }
    return out;
}

std::vector<Strategy> strategiesinplay(const SimulationSettings& settings) {
    const bool both = settings.mode == PopulationMode::TwoPopulations;
    std::vector<Strategy> out;
    for (Strategy s : codeorder) {
        if (settings.mutationrate > 0 || present(settings, 1, s) || (both && present(settings, 2, s)))
            out.push_back(s);
    }
    return out;
}

}  // namespace tussle
