// Invariants of the rules, and the run's agreement with the rules played one by
// one, checked after every turn of many runs over random valid settings.
#include <gtest/gtest.h>

#include <pcg_random.hpp>

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sim/resultstext.h"
#include "sim/run.h"

namespace tussle {
namespace {

// A percent cell in hundredths of a percent: "12.34%" gives 1234.
long long hundredths(std::string_view cell) {
    EXPECT_GE(cell.size(), 5u) << cell;
    EXPECT_EQ(cell.back(), '%') << cell;
    std::string digits;
    for (char ch : cell.substr(0, cell.size() - 1)) {
        if (ch != '.') digits += ch;
    }
    long long value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    EXPECT_TRUE(error == std::errc() && end == digits.data() + digits.size()) << cell;
    return value;
}

class SettingsMaker {
public:
    explicit SettingsMaker(std::uint64_t seed) : generator_(seed) {}

    SimulationSettings next() {
        SimulationSettings s;
        s.mode = pick(2) == 0 ? PopulationMode::OnePopulation : PopulationMode::TwoPopulations;
        s.bullyon = pick(2) == 1;
        s.retaliatoron = pick(2) == 1;
        for (auto& population : s.initialcount) {
            for (std::size_t i = 0; i < population.size(); ++i) {
                const bool off = (i == 2 && !s.bullyon) || (i == 3 && !s.retaliatoron);
                // Small populations often, so that some die out; now and then
                // large ones, whose counts the run holds in wide lanes.
                const int top = pick(4) == 0 ? 3 : pick(8) == 0 ? countrange.last : 100;
                population[i] = off ? 0 : pick(top + 1);
            }
        }
        // Most runs short, some as long as the window's longest.
        s.turns = pick(4) == 0 ? turnsrange.at(pick(60)) : turnsrange.at(pick(4));
        s.reproductionthreshold = reproductionrange.at(pick(reproductionrange.size()));
        s.deaththreshold = deathrange.at(pick(deathrange.size()));
        s.mutationrate = mutationrateat(pick(mutationsteps));
        return s;
    }

private:
    int pick(int n) { return static_cast<int>(generator_(static_cast<std::uint32_t>(n))); }
    pcg32 generator_;
};

std::string describe(const SimulationSettings& s) {
    std::string text = s.mode == PopulationMode::OnePopulation ? "one population" : "two populations";
    for (const auto& population : s.initialcount) {
        text += " [";
        for (int c : population) text += " " + std::to_string(c);
        text += " ]";
    }
    return text + " turns " + std::to_string(s.turns) + " reproduction " +
           std::to_string(s.reproductionthreshold) + " death " + std::to_string(s.deaththreshold) +
           " mutation " + std::to_string(s.mutationrate) + (s.bullyon ? " bully" : "") +
           (s.retaliatoron ? " retaliator" : "");
}

void checkpopulation(const PopulationState& pop, const SimulationSettings& s, int turn, int start,
                     int gainperturn) {
    for (Strategy st : codeorder) {
        const auto i = static_cast<std::size_t>(slot(st));
        ASSERT_GE(pop.count[i], 0) << strategyname(st) << " turn " << turn;
        const int pool = pop.pool[i];
        ASSERT_GE(pool, s.deaththreshold - 50) << strategyname(st) << " turn " << turn;
        ASSERT_LE(pool, s.reproductionthreshold + 50) << strategyname(st) << " turn " << turn;
        // Tighter, after the breeding pass: below the reproduction threshold,
        // Hawk and Retaliator pools above the death threshold or 0, the others
        // never negative; always a multiple of 5.
        ASSERT_LT(pool, s.reproductionthreshold) << strategyname(st) << " turn " << turn;
        if (st == Strategy::Hawk || st == Strategy::Retaliator) {
            ASSERT_TRUE(pool > s.deaththreshold || pool == 0) << strategyname(st) << " turn " << turn;
        } else {
            ASSERT_GE(pool, 0) << strategyname(st) << " turn " << turn;
        }
        ASSERT_EQ(pool % 5, 0) << strategyname(st) << " turn " << turn;
    }
    ASSERT_LE(total(pop), 4 * countrange.last + 4 * turn) << "turn " << turn;
    ASSERT_LE(total(pop), start + gainperturn * turn) << "turn " << turn;
}

void checkshares(const ResultsTable& table, int turn, int firstcolumn, const PopulationState& pop) {
    if (total(pop) == 0) {
        for (int c = firstcolumn; c < firstcolumn + 4; ++c) ASSERT_EQ(table.cell(turn, c), "");
        return;
    }
    long long sum = 0;
    for (int c = firstcolumn; c < firstcolumn + 4; ++c) sum += hundredths(table.cell(turn, c));
    ASSERT_NEAR(sum, 10000, 2) << "shares of row " << turn << " from column " << firstcolumn;
}

// A turn as the rules state it, one by one, beside the run's own turn, which
// tests the breeding pass on whole words and reads mutation numbers ahead.
void playplainturn(PopulationState& pop1, PopulationState& pop2, const SimulationSettings& s,
                   SeededRandom& random) {
    random.reseed();
    if (s.mode == PopulationMode::TwoPopulations) {
        if (total(pop1) > 0 && total(pop2) > 0) {
            const std::optional<Strategy> row = drawstrategy(pop1.count, random.next());
            const std::optional<Strategy> column = drawstrategy(pop2.count, random.next());
            play2pop(*row, *column, pop1.pool, pop2.pool);
        }
        breed2pop(pop1, pop2, s, random);
    } else {
        if (total(pop1) > 0) {
            const std::optional<Strategy> first = drawstrategy(pop1.count, random.next());
            const std::optional<Strategy> second = drawstrategy(pop1.count, random.next());
            play1pop(*first, *second, pop1.pool);
        }
        breed1pop(pop1, s, random);
    }
}

TEST(Property, InvariantsHoldAfterEveryTurn) {
    SettingsMaker maker(20240601);
    constexpr int runs = 500;
    for (int run = 0; run < runs; ++run) {
        const SimulationSettings s = maker.next();
        SCOPED_TRACE("run " + std::to_string(run) + ": " + describe(s));
        ASSERT_NO_THROW(validatesettings(s));
        const bool both = s.mode == PopulationMode::TwoPopulations;
        const bool allcells = s.bullyon && s.retaliatoron;

        SeededRandom random(static_cast<std::uint64_t>(run));
        SeededRandom plainrandom(static_cast<std::uint64_t>(run));
        plainrandom.reseed();
        PopulationState plain1 = startpopulation(s, 1);
        PopulationState plain2 = startpopulation(s, 2);
        // Every row formed afresh, by a writer that has seen no row before it.
        ResultsTable table(s.turns + 1);
        int turns = 0;
        runturns(s, random, [&](int turn, const PopulationState& pop1, const PopulationState& pop2) {
            if (::testing::Test::HasFatalFailure()) return;
            ASSERT_EQ(turn, ++turns);
            playplainturn(plain1, plain2, s, plainrandom);
            ASSERT_EQ(pop1.count, plain1.count) << "turn " << turn;
            ASSERT_EQ(pop1.pool, plain1.pool) << "turn " << turn;
            ASSERT_EQ(pop2.count, plain2.count) << "turn " << turn;
            ASSERT_EQ(pop2.pool, plain2.pool) << "turn " << turn;
            TableWriter(table, s)(turn, pop1.count, pop2.count);
            checkpopulation(pop1, s, turn, initialtotal(s, 1), both ? 2 : 4);
            if (both) checkpopulation(pop2, s, turn, initialtotal(s, 2), 2);
            if (!both || allcells) checkshares(table, turn, 1, pop1);
            if (both && allcells) checkshares(table, turn, 5, pop2);
            ASSERT_EQ(table.cell(turn, 9), std::to_string(total(pop1)));
        });
        if (::testing::Test::HasFatalFailure()) return;
        ASSERT_EQ(turns, s.turns);
        ASSERT_EQ(random.next(), plainrandom.next()) << "both took the same numbers";

        // The run's own table, which forms a population's cells only when its
        // counts change, gives the same rows.
        if (run % 10 == 0) {
            SeededRandom again(static_cast<std::uint64_t>(run));
            const RunResult result = runsimulation(s, again);
            for (int r = 0; r <= s.turns; ++r) {
                for (int c = 0; c < resultscolumns; ++c) {
                    ASSERT_EQ(result.table.cell(r, c), table.cell(r, c)) << "row " << r << " column " << c;
                }
            }
        }
    }
}

// An observer that asks only for the turns whose pass met a test sees every
// turn at which the counts changed, with the counts every turn's observer sees
// then, and the run ends as it does for that one.
struct ChangesSeen {
    static constexpr bool changesonly = true;
    std::vector<std::pair<int, std::array<Counts, 2>>>* seen;
    void operator()(int turn, const Counts& pop1, const Counts& pop2) const {
        seen->push_back({turn, {pop1, pop2}});
    }
};

TEST(Property, ChangesOnlyObserversSeeEveryChange) {
    SettingsMaker maker(20251219);
    for (int run = 0; run < 200; ++run) {
        const SimulationSettings s = maker.next();
        SCOPED_TRACE("run " + std::to_string(run) + ": " + describe(s));
        std::vector<std::array<Counts, 2>> every{{startpopulation(s, 1).count, startpopulation(s, 2).count}};
        SeededRandom random(static_cast<std::uint64_t>(run));
        const RunOutcome full = runturns(s, random, [&](int, const Counts& pop1, const Counts& pop2) {
            every.push_back({pop1, pop2});
        });
        std::vector<std::pair<int, std::array<Counts, 2>>> seen;
        SeededRandom again(static_cast<std::uint64_t>(run));
        const RunOutcome changes = runturns(s, again, ChangesSeen{&seen});
        ASSERT_EQ(changes.final, full.final);
        std::size_t next = 0;
        for (int turn = 1; turn <= s.turns; ++turn) {
            const auto at = static_cast<std::size_t>(turn);
            const bool seenhere = next < seen.size() && seen[next].first == turn;
            if (seenhere) {
                ASSERT_EQ(seen[next++].second, every[at]) << "turn " << turn;
            }
            if (every[at] != every[at - 1]) {
                ASSERT_TRUE(seenhere) << "a change at turn " << turn << " unseen";
            }
        }
        ASSERT_EQ(next, seen.size()) << "turns seen out of order";
    }
}

}  // namespace
}  // namespace tussle
