/*
 * Turns results computed elsewhere (a game's equilibria, a model's rest points, an expected path)
 * into English sentences. Nothing is kept between calls: each function builds its text from its
 * arguments alone. Small helpers write one number, using the exact fraction where there is one and
 * a rounded decimal otherwise; the mix and list helpers join those, and the public functions wrap
 * them into whole lines. Rest point lines, equilibrium lines and the shares line come bare, while
 * answertext and expectednote put "# " and the line ends in themselves.
 */
#include "sim/modeltext.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "sim/game.h"
#include "sim/inplay.h"

namespace tussle {

namespace {

// Always 4 decimals. A tiny negative such as -0.00001 rounds to "-0.0000", so the sign is dropped
// there.
std::string fixed4(double value) {
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4).ptr;
    std::string text(buffer, end);
    return text == "-0.0000" ? "0.0000" : text;
}

// With no format or precision given, to_chars writes the fewest digits that read back as the same
// double: 0.6 gives "0.6", a third gives "0.3333333333333333".
std::string shortest(double value) {
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return {buffer, end};
}

std::string name(Strategy s) { return std::string(strategyname(s)); }

int populationsof(const SimulationSettings& s) { return s.mode == PopulationMode::OnePopulation ? 1 : 2; }

// "Hawk 3/5 (0.6), Dove 2/5 (0.4)" over the strategies in play, or "Hawk alone".
std::string mixtext(const std::vector<Strategy>& inplay, const Shares& share,
                    const std::array<std::optional<Fraction>, strategycount>& exact) {
    // Strategies at share 0 are left out, so a point on an edge names only those with members.
    // `share` and `exact` go by slot, not by place in `inplay`.
    std::vector<Strategy> present;
    for (Strategy s : inplay) {
        if (share[static_cast<std::size_t>(slot(s))] > 0) present.push_back(s);
    }
    if (present.size() == 1) return name(present[0]) + " alone";
    std::string out;
    for (Strategy s : present) {
        const auto i = static_cast<std::size_t>(slot(s));
        if (!out.empty()) out += ", ";
        out += name(s) + " " + sharetext(share[i], exact[i]);
    }
    return out;
}

// "Hawk, Dove and Bully" with `last` = " and "; `joiner` between the others.
std::string namelist(const std::vector<Strategy>& strategies, std::string_view joiner,
                     std::string_view last) {
    std::string out;
    for (std::size_t i = 0; i < strategies.size(); ++i) {
        // `last` goes before the final name only: three names take `joiner` then `last`, two names
        // take `last` alone, and a single name takes neither.
        if (i > 0) out += i + 1 == strategies.size() ? last : joiner;
        out += name(strategies[i]);
    }
    return out;
}

double sum(const std::array<double, strategycount>& a) {
    double s = 0;
    for (double v : a) s += v;
    return s;
}

// Expected members are rarely whole, so one decimal is kept: 12.34 gives "12.3".
std::string memberstext(double members) {
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, members, std::chars_format::fixed, 1).ptr;
    return {buffer, end};
}

// To 4 decimals at most, without trailing zeros: "0.5833".
std::string decimaltext(Fraction r) {
    if (r.den == 1) return std::to_string(r.num);
    char buffer[64];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, r.value(), std::chars_format::fixed, 4).ptr;
    // Four decimals are always written, so the text holds a point and the stripping of zeros stops
    // there at the latest: 1/2 goes from "0.5000" to "0.5".
    std::string text(buffer, end);
    while (text.back() == '0') text.pop_back();
    // A fraction that rounds to a whole number loses all its decimals: 99999/100000 gives
    // "1.0000", then "1.", then "1".
    if (text.back() == '.') text.pop_back();
    return text;
}

// "7/12 (0.5833)"; whole numbers alone.
std::string numbertext(Fraction r) {
    if (r.den == 1) return std::to_string(r.num);
    return fractiontext(r) + " (" + decimaltext(r) + ")";
}

// "Hawk 7/12 (0.5833), Dove 5/12 (0.4167)", or "Hawk alone".
std::string equilibriumtext(const GameAnswer& answer, const Equilibrium& e) {
    // Places in answer.strategies, which the mix follows; they are not slots, so names must be
    // looked up through the answer.
    std::vector<std::size_t> used;
    for (std::size_t i = 0; i < e.mix.size(); ++i) {
        // The shares are exact fractions, so comparing with 0 needs no tolerance.
        if (e.mix[i] != Fraction(0)) used.push_back(i);
    }
    if (used.size() == 1) return std::string(strategyname(answer.strategies[used[0]])) + " alone";
    std::string out;
    for (std::size_t i : used) {
        if (!out.empty()) out += ", ";
        out += std::string(strategyname(answer.strategies[i])) + " " + numbertext(e.mix[i]);
    }
    return out;
}

}  // namespace

// Only the denominator is looked at, so whole numbers print without one if fractions come in
// lowest terms: 3/1 gives "3", while 6/2 would stay "6/2".
std::string fractiontext(Fraction r) {
    if (r.den == 1) return std::to_string(r.num);
    return std::to_string(r.num) + "/" + std::to_string(r.den);
}

std::string modelsettingstext(const SimulationSettings& s) {
    std::string out = "reproduction " + std::to_string(s.reproductionthreshold) + ", death " +
                      std::to_string(s.deaththreshold);
    // The rate is already a percentage and is written as it stands: 0.1 gives ", mutation 0.1%".
    // At 0 the text ends after the death threshold.
    if (s.mutationrate > 0) out += ", mutation " + shortest(s.mutationrate) + "%";
    return out;
}

// Where an exact value exists, `share` is ignored. The bracket then holds the shortest form of the
// double, not 4 decimals as in numbertext: 1/3 gives "1/3 (0.3333333333333333)" here and "1/3
// (0.3333)" there.
std::string sharetext(double share, const std::optional<Fraction>& exact) {
    if (!exact) return fixed4(share);
    if (exact->den == 1) return std::to_string(exact->num);
    return fractiontext(*exact) + " (" + shortest(exact->value()) + ")";
}

std::vector<std::string> restpointlines(const SimulationSettings& settings, const RestPoints& rest) {
    const int populations = populationsof(settings);
    std::vector<std::string> lines;
    const std::string under = "This model's rest points under " + modelsettingstext(settings);
    // Tested first, since the lines further down speak of mixes, and a population without members
    // has none.
    if (rest.noencounter) {
        lines.push_back(under +
                        ": none, since a population that takes part has no members, so no encounter "
                        "ever happens and nothing changes.");
        return lines;
    }
    // True only if each population that takes part has exactly one strategy in play; with one in
    // the first and two in the second, shares can still move and the full list follows.
    bool single = true;
    for (int p = 0; p < populations; ++p)
        single = single && rest.inplay[static_cast<std::size_t>(p)].size() == 1;
    if (single) {
        lines.push_back(under + ": with one strategy in play in each population, its share stays 1.");
        return lines;
    }
    lines.push_back(under +
                    " (mixes at which every strategy present gains members at the same rate per member, so "
                    "the expected shares stand still; each pool resets to 0 at a birth and loses what lay "
                    "above the threshold, which the game's equilibria leave out):");
    // Only the first point is asked, so this relies on a point inside the mix, if there is one,
    // standing at the front of the list. An empty list counts as having none inside.
    const bool inside = !rest.points.empty() && rest.points.front().inside;
    if (!inside) {
        std::string mix = namelist(rest.inplay[0], ", ", " and ");
        if (populations == 2) {
            mix = "population 1's " + mix + " and population 2's " + namelist(rest.inplay[1], ", ", " and ");
        }
        lines.push_back("No rest point lies inside the mix of " + mix +
                        ": each one lies on an edge, where a strategy in play has no members.");
    }
    for (const RestPoint& point : rest.points) {
        std::string line;
        if (populations == 1) {
            line = mixtext(rest.inplay[0], point.share[0], point.exact[0]);
        } else {
            line = "population 1 " + mixtext(rest.inplay[0], point.share[0], point.exact[0]) +
                   "; population 2 " + mixtext(rest.inplay[1], point.share[1], point.exact[1]);
        }
        // The edge note comes before the verdict, giving lines such as "Hawk alone, on an edge:
        // attracting".
        if (!point.inside) line += ", on an edge";
        line += point.attracting ? ": attracting" : ": not attracting";
        lines.push_back(line);
    }
    // The lines of rest points are only mentioned, not listed, so this sentence has to follow the
    // single points it refers to.
    if (rest.continua) {
        lines.push_back(
            "Besides these, whole lines of mixes are rest points, where two strategies meet only opponents "
            "against whom they fare alike.");
    }
    return lines;
}

std::string expectedsharesline(const SimulationSettings& settings, const ExpectedPath& path) {
    const int last = path.turns();
    const bool both = settings.mode == PopulationMode::TwoPopulations;
    std::string out = "This model's expected shares at turn " + std::to_string(last);
    if (both) out += ", over both populations";
    const ExpectedCounts& n = path.counts.back();
    // Asking for Hawk stands for asking for all: the loop below dereferences every strategy's
    // share without a test, so the share must be empty for all strategies or for none.
    if (!expectedshare(path, last, Strategy::Hawk)) return out + ": none, since no members are expected.";
    out += both ? " (a deterministic approximation of the mean of many runs, which the mean of runs that "
                  "drift apart leaves):"
                : " (a deterministic approximation of the mean of many runs):";
    bool first = true;
    // Goes by the strategies in play, not by those with members left, so one that has all but
    // vanished still shows as 0.0000.
    for (Strategy s : strategiesinplay(settings)) {
        out += first ? " " : ", ";
        first = false;
        out += name(s) + " " + fixed4(*expectedshare(path, last, s));
    }
    // The shares above may cover both populations together, but members are given for each one:
    // index 0 is population 1.
    out += "; expected members " + memberstext(sum(n[0]));
    if (both) out += " and " + memberstext(sum(n[1]));
    return out;
}

// The figures in this text are fixed words, not computed from a run. A change to the default
// settings or to how the expected path is worked out means measuring them again.
std::string expectednote(bool twopopulations) {
    std::string out =
        "# expected: this model's prediction of each mean, a deterministic approximation that carries the "
        "spread between runs through the turns; against 100,000 runs of 3000 turns it lay inside their 95% "
        "interval at the defaults, at reproduction 90, at death -200 and with Bullies (the Dove share on its "
        "edge), and within 1.7 half-widths of the mean at every point of death -200 to -10 and reproduction "
        "10 to 200, but it leaves the mean where runs lose a strategy at different turns: at death 0 by up "
        "to 0.4% of the members.\n";
    if (twopopulations) {
        out +=
            "# In two populations the runs drift apart from their even mix, and the mean of runs that drift "
            "apart leaves the expected path, the more the longer they run: at turn 3000 of the defaults each "
            "population's expected Hawk share lay inside its interval, but the share over both populations "
            "0.002 above the mean, 18 times the interval's half-width.\n";
    }
    return out;
}

// Gives a point only when exactly one attracts. With two, a run could settle at either, so neither
// can serve as the reference; with none, `found` is returned empty.
std::optional<RestPoint> hawkreference(const SimulationSettings& settings, const RestPoints& rest) {
    if (settings.mode != PopulationMode::OnePopulation) return std::nullopt;
    std::optional<RestPoint> found;
    for (const RestPoint& point : rest.points) {
        if (!point.attracting) continue;
        if (found) return std::nullopt;
        found = point;
    }
    const auto& inplay = rest.inplay[0];
    // Without Hawk in play its share is 0 from the start, and a Hawk reference would say nothing.
    if (std::find(inplay.begin(), inplay.end(), Strategy::Hawk) == inplay.end()) return std::nullopt;
    return found;
}

// For example "this model's rest point under reproduction 100, death -100: 7/12 Hawks".
std::string restpointlabel(const SimulationSettings& settings, const RestPoint& point) {
    return "this model's rest point under " + modelsettingstext(settings) + ": " + hawksharetext(point) +
           " Hawks";
}

// Reads population 1 only, which is the whole model for the points hawkreference returns. Unlike
// sharetext it adds no decimal after a fraction.
std::string hawksharetext(const RestPoint& point) {
    const auto i = static_cast<std::size_t>(slot(Strategy::Hawk));
    const auto& exact = point.exact[0][i];
    return exact ? fractiontext(*exact) : fixed4(point.share[0][i]);
}

// Without the settings, labels of points found under different thresholds can read the same.
std::string restpointlabel(const RestPoint& point) {
    return "this model's rest point: " + hawksharetext(point) + " Hawks";
}

std::vector<std::string> answerlines(const GameAnswer& answer) {
    // Returns before the heading, which would otherwise name an empty list of strategies.
    if (answer.strategies.empty()) return {"Game equilibria: no strategy has members, so there is no game."};
    std::vector<std::string> lines{"Game equilibria of the payoff table for " +
                                   namelist(answer.strategies, ", ", ", ") +
                                   " (the game played for its payoffs; each mix gives the strategies' shares "
                                   "of the population):"};
    for (const auto& e : answer.equilibria) {
        std::string line = equilibriumtext(answer, e) + ": ";
        switch (e.stability) {
            case Stability::EvolutionarilyStable: line += "evolutionarily stable"; break;
            case Stability::NeutrallyStable:
                line += "neutrally stable, not strictly";
                // The strategies that do as well against the mix are why it is not strictly
                // stable. They are named here only, with the verb following their number: "Dove
                // earns", "Dove and Bully earn".
                if (!e.alternatives.empty()) {
                    line += " (" + namelist(e.alternatives, " and ", " and ") +
                            (e.alternatives.size() == 1 ? " earns" : " earn") + " as much against it)";
                }
                break;
            case Stability::Unstable: line += "unstable"; break;
        }
        line += "; payoffs:";
        // Covers every strategy of the game, also those equilibriumtext leaves out at share 0, so
        // a reader can compare what an unused strategy would earn with what the used ones do.
        for (std::size_t i = 0; i < e.payoff.size(); ++i) {
            line += (i == 0 ? " " : ", ") + std::string(strategyname(answer.strategies[i])) + " " +
                    numbertext(e.payoff[i]);
        }
        lines.push_back(line);
    }
    // The pairs are indices into answer.equilibria, so they hold only while that list keeps its
    // order. Both ends are written out as mixes because the lines above carry no numbers to refer
    // to.
    for (const auto& [i, j] : answer.continua) {
        lines.push_back("Every mix between " + equilibriumtext(answer, answer.equilibria[i]) + " and " +
                        equilibriumtext(answer, answer.equilibria[j]) +
                        " is an equilibrium too, so none of them is evolutionarily stable.");
    }
    return lines;
}

// Every line gets its own mark and line end, the last one too, so more text can be appended
// directly.
std::string answertext(const GameAnswer& answer) {
    std::string out;
    for (const std::string& line : answerlines(answer)) out += "# " + line + "\n";
    return out;
}

}  // namespace tussle
