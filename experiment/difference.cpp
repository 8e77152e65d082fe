/*
 * Explains in sentences why equal payoff does not give equal growth. differencelines() starts with
 * the birth and death rule, then looks for a mixed equilibrium of the game and asks
 * pointspermember() what a member costs each strategy in that mix. costline() reports those costs,
 * and outcomeline() compares the lowest with the highest to say which strategy gains members
 * faster. The last two sentences come together or not at all, since both need the equilibrium and
 * a cost for each strategy in it.
 */
#include "experiment/difference.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "sim/membercost.h"
#include "sim/modeltext.h"
#include "sim/poolmoves.h"

namespace tussle::experiment {

namespace {

// The names stand in the order of slot(), which indexes them.
std::string plural(Strategy s) {
    static constexpr std::array<const char*, strategycount> names{"Hawks", "Doves", "Bullies", "Retaliators"};
    return names[static_cast<std::size_t>(slot(s))];
}

std::string name(Strategy s) { return std::string(strategyname(s)); }

// "a, b and c"
std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += i + 1 == parts.size() ? " and " : ", ";
        out += parts[i];
    }
    return out;
}

// Whole within 0.05, else one decimal: 12.04 gives "12", and 12.34 becomes 12.3, printed as
// "12.300000" and cut after the first decimal.
std::string pointstext(double points) {
    const double whole = std::round(points);
    if (std::abs(points - whole) < 0.05) return std::to_string(static_cast<long long>(whole));
    const double tenths = std::round(points * 10) / 10;
    std::string text = std::to_string(tenths);
    return text.substr(0, text.find('.') + 2);
}

// How payoff becomes members, for every strategy in play.
std::string mechanism(const SimulationSettings& settings, const std::vector<Strategy>& inplay) {
    std::string out =
        "Why they differ: the game weighs every point of payoff alike, while this model turns payoff into "
        "members one birth at a time: a pool breeds a member when it reaches the reproduction threshold of " +
        std::to_string(settings.reproductionthreshold) +
        ", then starts again at 0 and loses what lay above it";
    std::vector<std::string> mortals;
    for (Strategy s : inplay) {
        if (mortal(s)) mortals.push_back(name(s));
    }
    if (!mortals.empty()) {
        const std::string pool =
            "a " + (mortals.size() == 1 ? mortals[0] : mortals[0] + " or " + mortals[1]) + " pool";
        // At a threshold of 0 a pool that has just started again is already at it, so the wording
        // speaks of standing there rather than of falling.
        out += settings.deaththreshold == 0
                   ? "; " + pool +
                         " at or below the death threshold of 0 after a turn costs a member, even "
                         "one that was not played"
                   : "; " + pool + " that falls to the death threshold of " +
                         std::to_string(settings.deaththreshold) + " costs a member";
    }
    return out + ".";
}

// The game's equilibrium to hold this model against: a mix of two strategies
// or more, an evolutionarily stable one where there is one.
const Equilibrium* mixedequilibrium(const GameAnswer& game) {
    const Equilibrium* found = nullptr;
    for (const Equilibrium& e : game.equilibria) {
        const auto used =
            std::count_if(e.mix.begin(), e.mix.end(), [](Fraction r) { return r != Fraction(0); });
        if (used < 2) continue;
        // A stable mix ends the search; otherwise the first mix found stands in. The pointer leads
        // into `game`, and stays null when every equilibrium is pure.
        if (e.stability == Stability::EvolutionarilyStable) return &e;
        if (!found) found = &e;
    }
    return found;
}

struct Spent {
    Strategy strategy;
    double points;
};

// What a member costs each strategy of the mix there; empty where one has no cost.
std::optional<std::vector<Spent>> costsat(const SimulationSettings& settings, const GameAnswer& game,
                                          const Equilibrium& e) {
    // pointspermember() takes the shares by slot, while e.mix follows the order of
    // game.strategies, so they are moved over; strategies not in play keep 0.
    Shares opponents{};
    for (std::size_t i = 0; i < game.strategies.size(); ++i)
        opponents[static_cast<std::size_t>(slot(game.strategies[i]))] = e.mix[i].value();
    std::vector<Spent> out;
    for (std::size_t i = 0; i < game.strategies.size(); ++i) {
        if (e.mix[i] == Fraction(0)) continue;
        const auto points = pointspermember(settings, game.strategies[i], opponents);
        // One missing cost drops the whole comparison, as the cheapest and dearest would otherwise
        // be picked from part of the mix.
        if (!points) return std::nullopt;
        out.push_back({game.strategies[i], *points});
    }
    return out;
}

std::string costline(const SimulationSettings& settings, const GameAnswer& game, const Equilibrium& e,
                     const std::vector<Spent>& costs) {
    std::vector<std::string> mix, spent;
    Fraction earns;
    for (std::size_t i = 0; i < game.strategies.size(); ++i) {
        if (e.mix[i] == Fraction(0)) continue;
        mix.push_back(name(game.strategies[i]) + " " + fractiontext(e.mix[i]));
        // Strategies used in an equilibrium earn the same, so whichever comes last supplies the
        // figure.
        earns = e.payoff[i];
    }
    for (const Spent& c : costs) spent.push_back("a " + name(c.strategy) + " pool " + pointstext(c.points));
    // Only the first cost names the unit: "a Hawk pool 120 points of payoff and a Dove pool 80".
    // front() needs an entry, which a mix of two or more gives.
    spent.front() += " points of payoff";
    const bool both = settings.mode == PopulationMode::TwoPopulations;
    return "At the game's equilibrium, " + joined(mix) + (both ? " in both populations" : "") +
           ", where every strategy earns " + fractiontext(earns) +
           " a meeting, each member gained (births less deaths) costs " + joined(spent) + ".";
}

std::string outcomeline(const SimulationSettings& settings, const RestPoints& rest,
                        const std::vector<Spent>& costs) {
    const auto [cheapest, dearest] = std::minmax_element(
        costs.begin(), costs.end(), [](const Spent& a, const Spent& b) { return a.points < b.points; });
    // Costs of 100.2 and 100.6 differ by 0.4 and count as alike. With equal earnings there, the
    // strategy that pays less per member gains members faster.
    if (dearest->points - cheapest->points < 0.5)
        return "So there every strategy gains members alike, and this model rests close to the game's "
               "equilibrium.";
    std::string out = "So there " + plural(cheapest->strategy) + " gain members " +
                      (costs.size() == 2 ? "faster" : "fastest") +
                      ", and the shares move away from the game's equilibrium";
    const auto reference = hawkreference(settings, rest);
    // Along a line of two strategies, the motion away leads to the one rest point that attracts.
    if (reference && rest.inplay[0].size() == 2)
        out += ", towards this model's rest point of " + hawksharetext(*reference) + " Hawks";
    return out + ".";
}

}  // namespace

std::vector<std::string> differencelines(const SimulationSettings& settings, const GameAnswer& game,
                                         const RestPoints& rest) {
    if (game.strategies.size() < 2 || rest.noencounter) return {};
    std::vector<std::string> lines{mechanism(settings, game.strategies)};
    const Equilibrium* e = mixedequilibrium(game);
    if (!e) return lines;
    const auto costs = costsat(settings, game, *e);
    if (!costs) return lines;
    lines.push_back(costline(settings, game, *e, *costs));
    lines.push_back(outcomeline(settings, rest, *costs));
    return lines;
}

}  // namespace tussle::experiment
