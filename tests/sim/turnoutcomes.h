// Every way one turn can go from a known state, each with its exact chance:
// the engine plays the turn once for each sequence of numbers that leads
// somewhere else, one number from each interval of numbers that the rules
// treat alike.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "sim/breed.h"
#include "sim/payoff.h"
#include "sim/run.h"

namespace tussle::outcomes {

// Both populations' counts and pools, in one array so it can be a map key.
using State = std::array<std::int16_t, 16>;
using Distribution = std::map<State, double>;

inline State stateof(const PopulationState& pop1, const PopulationState& pop2) {
    State s{};
    for (std::size_t i = 0; i < 4; ++i) {
        s[i] = pop1.count[i];
        s[4 + i] = pop2.count[i];
        s[8 + i] = pop1.pool[i];
        s[12 + i] = pop2.pool[i];
    }
    return s;
}

inline std::pair<PopulationState, PopulationState> populationsof(const State& s) {
    PopulationState pop1;
    PopulationState pop2;
    for (std::size_t i = 0; i < 4; ++i) {
        pop1.count[i] = s[i];
        pop2.count[i] = s[4 + i];
        pop1.pool[i] = s[8 + i];
        pop2.pool[i] = s[12 + i];
    }
    return {pop1, pop2};
}

struct Option {
    float number = 0;
    double chance = 0;
};

constexpr double lattice = 0x1p24;  // the source's numbers are k / 2^24

// How many of the source's numbers lie below `bound`.
inline double below(float bound) {
    return std::min(lattice, std::ceil(static_cast<double>(bound) * lattice));
}

// One number from each interval between the draw's cumulative shares.
inline std::vector<Option> drawoptions(const Counts& count) {
    const DrawShares shares = drawshares(count);
    std::vector<Option> out;
    double from = 0;
    for (std::size_t i = 0; i <= shares.least.size(); ++i) {
        const double to = i < shares.least.size() ? below(shares.least[i]) : lattice;
        if (to > from) out.push_back({static_cast<float>(from / lattice), (to - from) / lattice});
        from = std::max(from, to);
    }
    return out;
}

// A source that gives, at each call, the option that a path through the
// calls' options has chosen, and learns the options of calls it has not met:
// the encounter's two draws, then for each birth a mutation draw, followed by
// the mutant's strategy where it brought one.
class PathRandom final : public RandomSource {
public:
    PathRandom(std::array<std::vector<Option>, 2> draws, float mutation) : draws_(std::move(draws)) {
        const double mutant = below(mutation) / lattice;
        if (mutant > 0) mutantornot_.push_back({0.0f, mutant});
        if (mutant < 1) mutantornot_.push_back({1.0f - 1.0f / static_cast<float>(lattice), 1 - mutant});
    }
    void reseed() override {}
    float next() override {
        if (taken_ == chosen_.size()) {
            const Kind kind = kindat(taken_);
            kinds_.push_back(kind);
            options_.push_back(kind == Kind::Draw       ? draws_[taken_]
                               : kind == Kind::Mutation ? mutantornot_
                                                        : quarters);
            chosen_.push_back(0);
        }
        const Option& o = options_[taken_][chosen_[taken_]];
        ++taken_;
        return o.number;
    }
    // The chance of the path the last turn took.
    double chance() const {
        double c = 1;
        for (std::size_t i = 0; i < chosen_.size(); ++i) c *= options_[i][chosen_[i]].chance;
        return c;
    }
    // Moves to the next path; false after the last.
    bool step() {
        while (!chosen_.empty() && chosen_.back() + 1 >= options_.back().size()) {
            chosen_.pop_back();
            options_.pop_back();
            kinds_.pop_back();
        }
        taken_ = 0;
        if (chosen_.empty()) return false;
        ++chosen_.back();
        return true;
    }

private:
    enum class Kind { Draw, Mutation, Strategy };
    static inline const std::vector<Option> quarters{
        {0.0f, 0.25}, {0.25f, 0.25}, {0.5f, 0.25}, {0.75f, 0.25}};

    Kind kindat(std::size_t call) const {
        if (call < (draws_[0].empty() ? 0u : 2u)) return Kind::Draw;
        const bool mutant = call > 0 && kinds_[call - 1] == Kind::Mutation &&
                            options_[call - 1][chosen_[call - 1]].number == 0.0f;
        return mutant ? Kind::Strategy : Kind::Mutation;
    }

    std::array<std::vector<Option>, 2> draws_;  // none: no encounter
    std::vector<Option> mutantornot_;
    std::vector<Kind> kinds_;
    std::vector<std::vector<Option>> options_;
    std::vector<std::size_t> chosen_;
    std::size_t taken_ = 0;
};

// The states one turn leads to from `from`, with their chances.
inline Distribution oneturn(const SimulationSettings& settings, const State& from) {
    const auto [start1, start2] = populationsof(from);
    const bool two = settings.mode == PopulationMode::TwoPopulations;
    const bool drawable = total(start1) > 0 && (!two || total(start2) > 0);
    std::array<std::vector<Option>, 2> draws{};
    if (drawable) draws = {drawoptions(start1.count), drawoptions(two ? start2.count : start1.count)};
    PathRandom random(draws, mutationchance(settings));
    Distribution out;
    do {
        PopulationState pop1 = start1;
        PopulationState pop2 = start2;
        playturn(pop1, pop2, settings, random);
        out[stateof(pop1, pop2)] += random.chance();
    } while (random.step());
    return out;
}

// The exact distribution after `turns` turns from a known state.
inline Distribution turns(const SimulationSettings& settings, const State& from, int turns) {
    Distribution now{{from, 1.0}};
    for (int t = 0; t < turns; ++t) {
        Distribution next;
        for (const auto& [state, chance] : now) {
            for (const auto& [to, c] : oneturn(settings, state)) next[to] += chance * c;
        }
        now = std::move(next);
    }
    return now;
}

}  // namespace tussle::outcomes
