// Heap use of a run: the table is allocated once, no cell allocates.
// Global operator new is replaced to count, so this file is its own program.
// Under AddressSanitizer the sanitizer's own allocator must stay in place.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <new>

#include "sim/resultstext.h"
#include "sim/run.h"
#include "sim/summary.h"

#if defined(__SANITIZE_ADDRESS__)
#define TUSSLE_COUNTING_NEW 0
#else
#define TUSSLE_COUNTING_NEW 1
#endif

namespace {
std::size_t allocations = 0;
std::size_t largest = 0;
}  // namespace

#if TUSSLE_COUNTING_NEW
void* operator new(std::size_t size) {
    ++allocations;
    if (size > largest) largest = size;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace tussle {
namespace {

struct Count {
    std::size_t allocations;
    std::size_t largest;
};

template <typename F>
Count counted(F&& work) {
    allocations = 0;
    largest = 0;
    work();
    return {allocations, largest};
}

SimulationSettings largestrun(int turns) {
    SimulationSettings s;
    s.turns = turns;
    s.mode = PopulationMode::TwoPopulations;
    s.bullyon = s.retaliatoron = true;
    s.mutationrate = 1.0;
    s.initialcount = {{{50, 50, 50, 50}, {50, 50, 50, 50}}};
    return s;
}

class Allocation : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TUSSLE_COUNTING_NEW) GTEST_SKIP() << "operator new belongs to the sanitizer here";
    }
};

TEST_F(Allocation, TurnsAndRowsAllocateNothing) {
    for (PopulationMode mode : {PopulationMode::OnePopulation, PopulationMode::TwoPopulations}) {
        SimulationSettings s = largestrun(3000);
        s.mode = mode;
        ResultsTable table(s.turns + 1);
        TableWriter writer(table, s);
        SeededRandom seeded(3);
        ClockRandom clock;
        const Count c = counted([&] {
            runturns(s, seeded, writer);
            runturns(s, clock, writer);
            // As tussle-batch runs it: no per-turn record, the summary's numbers.
            summarynumbers(runturns(s, seeded));
        });
        EXPECT_EQ(c.allocations, 0u);
    }
}

TEST_F(Allocation, RunAllocatesTheSameWhateverItsLength) {
    SeededRandom shortsource(1);
    SeededRandom longsource(1);
    const Count shortrun = counted([&] { runsimulation(largestrun(50), shortsource); });
    const Count longrun = counted([&] { runsimulation(largestrun(3000), longsource); });
    EXPECT_EQ(shortrun.allocations, longrun.allocations);
    EXPECT_EQ(longrun.allocations, 1u) << "the table alone; the summary texts are short";
    // The largest block is the whole table: every cell's text in one piece.
    EXPECT_GE(longrun.largest, std::size_t{3001} * resultscolumns * ResultsTable::cellcapacity);

    const Count clockrun = counted([] { runsimulation(largestrun(3000)); });
    EXPECT_EQ(clockrun.allocations, longrun.allocations);
}

}  // namespace
}  // namespace tussle
