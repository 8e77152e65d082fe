/*
 * Plays one seeded run with default settings and checks the table reaches turn 200.
 */
#include <gtest/gtest.h>

#include "sim/run.h"

TEST(Run, DefaultSettingsFillEveryRow) {
    tussle::SeededRandom random(1);
    const auto result = tussle::runsimulation(tussle::SimulationSettings{}, random);
    EXPECT_EQ(result.table.rows(), 201);
    EXPECT_EQ(result.table.cell(200, 0), "200");
}
