// This model's expected values against the mean of many runs, as --stats
// puts them side by side.
#include <gtest/gtest.h>

#include <string>

#include "csvtext.h"
#include "program.h"

namespace {

using tussle::csvtext::readtable;
using tussle::csvtext::Table;

// 100,000 runs give intervals of about 0.00008 for the Hawk share and 0.13
// members: the first-order path lay 7 and 8 half-widths outside them. The
// seed makes the test deterministic; with another seed a value on the edge
// of its interval may fall just outside it one time in twenty.
TEST(Prediction, DefaultsAtTheLastOf3000TurnsLieInTheIntervalsOf100000Runs) {
    const auto o =
        tussle::programrun::runprogram({"--runs", "100000", "--turns", "3000", "--seed", "9", "--stats"});
    ASSERT_EQ(o.exitcode, 0) << o.err;
    const Table t = readtable(o.out);
    int checked = 0;
    for (const auto& row : t.rows) {
        // Extinctions have no expected value.
        if (row.at("mean").empty() || row.at("expected").empty()) continue;
        const std::string& value = row.at("value");
        const double expected = std::stod(row.at("expected"));
        EXPECT_GE(expected, std::stod(row.at("ci95low"))) << value;
        EXPECT_LE(expected, std::stod(row.at("ci95high"))) << value;
        ++checked;
    }
    EXPECT_EQ(checked, 10);  // the four shares, growth1, total1 and population 1's shares
}

}  // namespace
