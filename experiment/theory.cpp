/*
 * Collects what the game and the model say of one set of settings and joins it into text.
 * theoryparts works out the game's answer and the rest points once each and passes both on to
 * differencelines, so the explanation rests on the same results as the lines listed before it.
 * theorytext only flattens those parts in order.
 */
#include "experiment/theory.h"

#include "experiment/difference.h"
#include "sim/expectedpath.h"
#include "sim/game.h"
#include "sim/inplay.h"
#include "sim/modeltext.h"
#include "sim/payoffrules.h"
#include "sim/restpoint.h"

namespace tussle::experiment {

TheoryParts theoryparts(const SimulationSettings& settings) {
    TheoryParts parts;
    const GameAnswer game = analysegame(strategiesinplay(settings), rowpayoffs(settings));
    parts.game = answerlines(game);
    // Added after the game's own lines because it qualifies their stability marks; with no
    // strategies there is nothing to qualify.
    if (settings.mode == PopulationMode::TwoPopulations && !game.strategies.empty()) {
        // Between two populations a mixed equilibrium is never stable: a drift
        // of one population away from it is not pushed back by the other.
        parts.game.push_back(
            "With two populations these are the mixes at which both populations stand alike; the stability "
            "marks hold for one population meeting itself, while between two populations no mix of two or "
            "more strategies is evolutionarily stable.");
    }
    const RestPoints rest = restpoints(settings);
    parts.model = restpointlines(settings, rest);
    parts.difference = differencelines(settings, game, rest);
    parts.expected = expectedsharesline(settings, expectedpath(settings, lastturnonly));
    return parts;
}

std::string theorytext(const SimulationSettings& settings) {
    const TheoryParts parts = theoryparts(settings);
    std::string out;
    // Pointers spare copying the lists; an empty list adds no line.
    for (const auto* lines : {&parts.game, &parts.model, &parts.difference}) {
        for (const std::string& line : *lines) out += "# " + line + "\n";
    }
    return out + "# " + parts.expected + "\n";
}

}  // namespace tussle::experiment
