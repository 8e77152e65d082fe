// The per-run CSV's lines: the writer that keeps the text of its fractions
// forms every line byte for byte as the line formed alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "experiment/csv.h"
#include "experiment/sweep.h"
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

// Lines as this program has always written them, pinned: runs of a batch
// (settings, batch seed, run) and a record made by hand with a negative
// growth, a seed of twenty digits and extinction turns of several digits.
struct PinnedCase {
    const char* name;  // of its settings in pinnedsettings()
    std::uint64_t batchseed;
    long long run;
    const char* line;  // without the setting columns, which follow the values
    const char* extinction;
};

SimulationSettings pinnedsettings(const char* name) {
    SimulationSettings s;
    const std::string n = name;
    if (n == "defaults") s.turns = 50;
    if (n == "everystrategytwo") {
        s.turns = 50;
        s.mode = PopulationMode::TwoPopulations;
        s.bullyon = s.retaliatoron = true;
        s.mutationrate = 1;
        s.initialcount = {{{50, 50, 50, 50}, {50, 50, 50, 50}}};
    }
    if (n == "diesout") {
        s.initialcount = {{{5, 0, 0, 0}, {50, 50, 0, 0}}};
        s.deaththreshold = 0;
        s.turns = 500;
    }
    if (n == "twoextinct") {
        s.mode = PopulationMode::TwoPopulations;
        s.initialcount = {{{3, 2, 0, 0}, {1, 3, 0, 0}}};
        s.deaththreshold = -10;
        s.turns = 3000;
    }
    if (n == "bullyretaliator") {
        s.bullyon = s.retaliatoron = true;
        s.initialcount = {{{100, 0, 30, 70}, {50, 50, 0, 0}}};
        s.reproductionthreshold = 10;
        s.deaththreshold = -200;
        s.mutationrate = 0.5;
        s.turns = 1000;
    }
    return s;
}

class PinnedLine : public ::testing::TestWithParam<const char*> {};

RunRecord pinnedrecord(const char* name, long long run, std::uint64_t batchseed) {
    const SimulationSettings s = pinnedsettings(name);
    if (std::string(name) != "byhand")
        return simulaterun(s, 0, run, runseed(batchseed, settingskey(s), run), nullptr, nullptr, {});
    RunRecord r;
    r.run = 999999999999;
    r.seed = 18446744073709551615ULL;
    r.outcome.initialtotal = {100, 100};
    r.outcome.final = {Counts{3, 1, 0, 0}, Counts{50, 50, 0, 0}};
    r.extinct.turn = {0, 123, 0, 0, 0, 0, 0, 0, 2999, 0};
    return r;
}

TEST_P(PinnedLine, IsWhatThisProgramWrites) {
    static const std::vector<PinnedCase> cases{
        {"defaults", 1, 0,
         "0,5197342383917540628,0.5092592592592593,0.49074074074074076,0,0,0.07407407407407407,,108,,"
         "0.5092592592592593,0.49074074074074076,0,0,,,,,",
         ",,,,,,,,,,"},
        {"everystrategytwo", 1, 1,
         "1,8282830848375645144,0.254278728606357,0.24449877750611246,0.2567237163814181,"
         "0.24449877750611246,0.024390243902439025,0.0196078431372549,205,204,0.25853658536585367,"
         "0.24390243902439024,0.25365853658536586,0.24390243902439024,0.25,0.24509803921568626,"
         "0.25980392156862747,0.24509803921568626,",
         ",,,,,,,,,,"},
        {"diesout", 3, 0, "0,6992134271016993006,,,,,,,0,,,,,,,,,,", ",5,,,,,,,,5,"},
        {"twoextinct", 3, 1,
         "1,11695190450380172563,0.9886058981233244,0.011394101876675604,0,0,0.9966284558327714,"
         "0.5555555555555556,1483,9,0.9946055293324343,0.005394470667565745,0,0,0,1,0,0,",
         ",,,,,20,,,,,"},
        {"bullyretaliator", 11, 1,
         "1,5455865691087042439,0.1902654867256637,0.0022123893805309734,0.09955752212389381,"
         "0.7079646017699115,0.5575221238938053,,452,,0.1902654867256637,0.0022123893805309734,"
         "0.09955752212389381,0.7079646017699115,,,,,",
         ",,,,,,,,,,"},
        {"byhand", 0, 0, "999999999999,18446744073709551615,0.75,0.25,0,0,-24,,4,,0.75,0.25,0,0,,,,,",
         ",,123,,,,,,,2999,"},
    };
    const auto found = std::find_if(cases.begin(), cases.end(),
                                    [](const PinnedCase& c) { return std::string(c.name) == GetParam(); });
    ASSERT_NE(found, cases.end());
    const RunRecord r = pinnedrecord(found->name, found->run, found->batchseed);
    const std::string columns = settingcolumns(0, pinnedsettings(found->name), Sweep{}.columns());
    const std::string expected = std::string(found->line) + columns.substr(1) + found->extinction + "\n";
    std::string alone;
    appendrunline(alone, r, columns);
    EXPECT_EQ(alone, expected);
    RunLineWriter writer;
    for (int pass = 0; pass < 2; ++pass) {  // the texts found, then those kept
        std::string kept;
        writer.append(kept, r, columns);
        EXPECT_EQ(kept, expected) << "pass " << pass;
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, PinnedLine,
                         ::testing::Values("defaults", "everystrategytwo", "diesout", "twoextinct",
                                           "bullyretaliator", "byhand"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace tussle::experiment
