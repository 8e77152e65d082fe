// Which turns a run's per-turn record holds: every `every`-th turn and always
// the last, so that a long run's statistics per turn stay a few thousand
// turns long. Position 1 of the record is turn `every`, the last position the
// run's last turn.
#pragma once

#include <algorithm>
#include <string>

namespace tussle::experiment {

struct TurnSampling {
    int every = 1;
    int turns = 0;  // the run's last turn

    // Turns held: every `every`-th, and the last where it is not one of them.
    int recorded() const { return (turns + every - 1) / every; }
    // The turn at a position (from 1); with every turn recorded, the position.
    int turnat(int position) const { return every == 1 ? position : std::min(position * every, turns); }
};

// "recorded every 100 turns", as titles and settings lines say it.
inline std::string everytext(int every) { return "recorded every " + std::to_string(every) + " turns"; }

}  // namespace tussle::experiment
