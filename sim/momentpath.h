// The runs in the mean with their spread: the mean counts, the covariances of
// the counts between runs, and each pool's chances together with how the
// counts lean at each pool value, carried from turn to turn.
//
// A run's encounter chances are products of shares, quotients of its counts,
// so the mean of runs that spread apart is not the run of the mean counts: a
// recursion of the means alone misses terms of the order of one member among
// all. Here the encounter chances are expanded to second order about the mean
// counts, and the counts' spread and their covariance with each pool's value
// are advanced by the same draw and breeding rules. From one known state the
// turn is exact; after that it leaves out third moments, and takes two pools
// to be independent where one encounter moves both.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "sim/poolmoves.h"
#include "sim/settings.h"
#include "sim/strategy.h"

namespace tussle {

// Counts of both populations, index 4 * (population - 1) + slot.
inline constexpr int countindices = 2 * strategycount;
using CountVector = std::array<double, countindices>;

struct PoolMoments {
    PoolRange range;
    // The chance that the pool holds each value of its range.
    std::vector<double> chance;
    // E[(n - mean) 1(the pool holds the value)], per value and count index.
    std::vector<CountVector> lean;
    // The values whose chance or lean may be other than 0, so a turn need
    // not look at the others.
    std::vector<std::size_t> support;
};

struct CountMoments {
    int populations = 1;
    CountVector mean{};
    std::array<CountVector, countindices> covariance{};
    std::array<PoolMoments, countindices> pools;  // index as the counts
};

// Every run in one state: the given counts and pool values of each
// population (population 2's only in two-population mode). Throws
// std::invalid_argument for a pool value outside its strategy's range.
CountMoments knownstate(const SimulationSettings& settings, const std::array<std::array<int, 4>, 2>& counts,
                        const std::array<std::array<int, 4>, 2>& pools);

// The state every run starts in.
CountMoments startmoments(const SimulationSettings& settings);

// Advances the moments turn by turn: the encounter (none while a population
// that takes part has a mean total of 0), the breeding pass and the mutants,
// by the engine's rules. A mean count that the rules would take below 0 stops
// at 0 and loses its spread, as runs keep a strategy they have lost at 0.
class MomentRecursion {
public:
    // Throws std::invalid_argument for settings outside their allowed values.
    explicit MomentRecursion(const SimulationSettings& settings);
    ~MomentRecursion();
    MomentRecursion(const MomentRecursion&) = delete;
    MomentRecursion& operator=(const MomentRecursion&) = delete;

    void advance(CountMoments& state);

private:
    struct Rules;
    std::unique_ptr<Rules> rules_;
};

// The mean over runs of each strategy's share, to second order: in
// population 0 or 1, or in both together (-1). Empty where the mean total is 0.
std::optional<Shares> meanshares(const CountMoments& state, int population);

// The mean over runs of 1 / a population's total (0 or 1), to second order.
// Empty where the mean total is 0.
std::optional<double> meaninverse(const CountMoments& state, int population);

}  // namespace tussle
