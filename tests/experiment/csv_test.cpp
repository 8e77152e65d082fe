// The per-run CSV's lines: the writer that keeps the text of its fractions
// forms every line byte for byte as the line formed alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "experiment/csv.h"
#include "sim/run.h"

namespace tussle::experiment {
namespace {

// With its extinction turns, as the batch runs it.
RunRecord seededrun(const SimulationSettings& s, std::uint64_t seed) {
    return simulaterun(s, 0, static_cast<long long>(seed), seed * 0x9e3779b97f4a7c15ULL, nullptr, nullptr,
                       {});
}

std::vector<RunRecord> records() {
    std::vector<RunRecord> out;
    SimulationSettings two;
    two.mode = PopulationMode::TwoPopulations;
    two.bullyon = two.retaliatoron = true;
    two.initialcount = {{{50, 50, 50, 50}, {3, 0, 0, 1}}};
    two.mutationrate = 1;
    two.turns = 500;
    SimulationSettings dying;  // Hawks alone at death 0 die out: empty fields
    dying.initialcount = {{{5, 0, 0, 0}, {0, 0, 0, 0}}};
    dying.deaththreshold = 0;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        out.push_back(seededrun(SimulationSettings{}, seed));
        out.push_back(seededrun(two, seed));
        out.push_back(seededrun(dying, seed));
    }
    // Far more distinct fractions than the writer keeps, so that they push
    // each other out; large counts and a growth below -1.
    for (int h = 0; h < 3000; h += 7) {
        RunRecord r;
        r.run = h;
        r.seed = ~static_cast<std::uint64_t>(h);
        r.outcome.mode = PopulationMode::TwoPopulations;
        r.outcome.initialtotal = {400, 7};
        r.outcome.final = {Counts{static_cast<std::int16_t>(h), 1, 0, static_cast<std::int16_t>(h / 3 + 2)},
                           Counts{1, static_cast<std::int16_t>(29000 + h), 2, 0}};
        out.push_back(r);
    }
    return out;
}

TEST(RunLineWriter, FormsTheLinesOfEachRunFormedAlone) {
    const std::vector<RunRecord> all = records();
    const std::string columns = settingcolumns(3, SimulationSettings{}, Sweep{}.columns());
    RunLineWriter writer;
    for (int pass = 0; pass < 2; ++pass) {  // the second finds every text kept or pushed out
        for (const RunRecord& r : all) {
            std::string kept;
            std::string alone;
            writer.append(kept, r, columns);
            appendrunline(alone, r, columns);
            ASSERT_EQ(kept, alone) << "run " << r.run << ", pass " << pass;
        }
    }
}

}  // namespace
}  // namespace tussle::experiment
