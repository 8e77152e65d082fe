// Settings of runs that several tests play: each reaches a part of the rules
// the defaults leave alone.
#pragma once

#include "sim/settings.h"

namespace tussle::runsettings {

// Two populations of every strategy, with mutants.
inline SimulationSettings everystrategy() {
    SimulationSettings s;
    s.turns = 3000;
    s.mode = PopulationMode::TwoPopulations;
    s.bullyon = s.retaliatoron = true;
    s.initialcount = {{{50, 50, 50, 50}, {50, 50, 50, 50}}};
    s.mutationrate = 1;
    return s;
}

// Death at a pool of 0, where strategies die out and mutants come back.
inline SimulationSettings deathzero() {
    SimulationSettings s;
    s.turns = 3000;
    s.bullyon = s.retaliatoron = true;
    s.initialcount = {{{30, 20, 10, 40}, {0, 0, 0, 0}}};
    s.mutationrate = 0.5;
    s.deaththreshold = 0;
    s.reproductionthreshold = 60;
    return s;
}

}  // namespace tussle::runsettings
