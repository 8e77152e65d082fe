// The largest run the window allows: two populations of every strategy at 50,
// 3000 turns, mutation 1%.
#pragma once

#include "sim/settings.h"

namespace benchsettings {

inline tussle::SimulationSettings largest() {
    tussle::SimulationSettings s;
    s.turns = 3000;
    s.mode = tussle::PopulationMode::TwoPopulations;
    s.bullyon = s.retaliatoron = true;
    s.mutationrate = 1.0;
    s.initialcount = {{{50, 50, 50, 50}, {50, 50, 50, 50}}};
    return s;
}

}  // namespace benchsettings
