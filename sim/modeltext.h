// The words of the theory, formed in one place with the fractions and lists
// of names in them: the game's equilibria, which come from the payoffs alone,
// and this model's own prediction: its rest points, its expected shares and
// the label of its reference line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sim/expectedpath.h"
#include "sim/fraction.h"
#include "sim/game.h"
#include "sim/restpoint.h"
#include "sim/settings.h"

namespace tussle {

// "7/12", "-25", "25/4".
std::string fractiontext(Fraction f);

// The game's equilibria as lines of plain text; answertext starts each with
// "# " so that CSV readers can skip them as comments.
std::vector<std::string> answerlines(const GameAnswer& answer);
std::string answertext(const GameAnswer& answer);

// "reproduction 100, death -100", with ", mutation 1%" when there are mutants.
std::string modelsettingstext(const SimulationSettings& settings);

// A share as a fraction with its decimal where it is one ("3/5 (0.6)"), else
// to 4 decimals ("0.5251"); whole numbers alone ("1").
std::string sharetext(double share, const std::optional<Fraction>& exact);

// The rest points, one line each, led by a line that says what they are.
std::vector<std::string> restpointlines(const SimulationSettings& settings, const RestPoints& rest);

// The expected shares of the strategies in play and the expected members at
// the path's last turn.
std::string expectedsharesline(const SimulationSettings& settings, const ExpectedPath& path);

// What the expected values beside the runs' means are, as comment lines each
// led by "# ", with what leaves them where two populations take part.
std::string expectednote(bool twopopulations);

// In one population: the one attracting rest point, when there is exactly one
// and Hawks are in play, for a reference line at its Hawk share.
std::optional<RestPoint> hawkreference(const SimulationSettings& settings, const RestPoints& rest);

// "this model's rest point under reproduction 100, death -100: 3/5 Hawks".
std::string restpointlabel(const SimulationSettings& settings, const RestPoint& point);
// "this model's rest point: 3/5 Hawks", beside a title that gives the settings.
std::string restpointlabel(const RestPoint& point);
// Population 1's Hawk share at the point: "3/5", else to 4 decimals.
std::string hawksharetext(const RestPoint& point);

}  // namespace tussle
