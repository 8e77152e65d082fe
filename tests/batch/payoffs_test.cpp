// tussle-batch's payoff settings: the game's equilibrium they move, their
// refusals, the outputs and seeds they leave alone at their defaults, and
// their columns read back.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sstream>
#include <string>
#include <vector>

#include "batch/batch.h"
#include "experiment/chartdata.h"
#include "experiment/csv.h"
#include "experiment/optionread.h"
#include "inprocess.h"

namespace tussle::batch {
using namespace experiment;
namespace {

using inprocess::Output;
using inprocess::runwith;

// The lines after the command line, which names the flags as given.
std::string aftercommand(const std::string& out) {
    // The cut starts at the newline before the seed line, so two outputs compare equal only from
    // there on. Without a seed line the whole text comes back, command line included, and outputs
    // of differently spelled commands then compare unequal.
    const std::size_t seed = out.find("\n# seed:");
    return seed == std::string::npos ? out : out.substr(seed);
}

// The classic exercise: the equilibrium moves to V / C.
TEST(Payoffs, TheoryPutsTheGamesEquilibriumAtValueOverCost) {
    // V / C is 60 / 100, so 3/5 Hawks. A Hawk then earns 0.6 * -20 + 0.4 * 60 = 12 and a Dove 0.6
    // * 0 + 0.4 * 30 = 12. Equal payoffs are what make the mix an equilibrium. Display 0 keeps
    // Dove against Dove at V / 2 = 30.
    const Output o = runwith({"--value", "60", "--cost", "100", "--display", "0", "--theory"});
    ASSERT_EQ(o.exitcode, 0) << o.err;
    EXPECT_NE(
        o.out.find("# Hawk 3/5 (0.6), Dove 2/5 (0.4): evolutionarily stable; payoffs: Hawk 12, Dove 12"),
        std::string::npos)
        << o.out;
    // With V above C, Hawk against Hawk pays (120 - 100) / 2 = 10, more than the 0 a Dove gets
    // from a Hawk, so no mix is left.
    const Output hawks = runwith({"--value", "120", "--cost", "100", "--theory"});
    EXPECT_NE(hawks.out.find("# Hawk alone"), std::string::npos) << hawks.out;
}

// Shared by both instantiations of PayoffRefusal below, for derived payoffs and for whole tables.
struct RefusalCase {
    // Becomes part of the test's name, so it must be unique within its instantiation and hold only
    // characters GoogleTest accepts there, hence no spaces.
    const char* name;
    std::vector<std::string> args;
    // Held without its newline, which the test appends before comparing.
    const char* err;  // the whole line
};

std::string refusalname(const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; }

class PayoffRefusal : public ::testing::TestWithParam<RefusalCase> {};

// The comparison is exact on both streams: a refusal must leave standard output empty, and any
// second line on standard error fails the test too.
TEST_P(PayoffRefusal, IsOneLineThatSaysWhy) {
    const Output o = runwith(GetParam().args);
    EXPECT_EQ(o.exitcode, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, std::string(GetParam().err) + "\n");
}

// Each case breaks one rule and keeps the others. Display 30 makes Dove against Dove 50 / 2 - 30 =
// -5. Cost 0 leaves Hawk against Hawk at 5000, within the pools, so that Hawk against Dove, at the
// full 10000, is the one refused. Cost 10002 is even, so it fails on its range and not on a half
// payoff.
INSTANTIATE_TEST_SUITE_P(
    Cases, PayoffRefusal,
    ::testing::Values(
        RefusalCase{"OddValue",
                    {"--value", "61"},
                    "tussle-batch: value 61, cost 100, display 10: Hawk against Hawk would pay (V - C) / 2 = "
                    "-19.5, which is not a whole number; payoffs are whole numbers"},
        // A sweep's every point is checked before any run.
        RefusalCase{"OnePointOfASweep",
                    {"--value", "50,52,55", "--runs", "3"},
                    "tussle-batch: value 55, cost 100, display 10: Hawk against Hawk would pay (V - C) / 2 = "
                    "-22.5, which is not a whole number; payoffs are whole numbers"},
        RefusalCase{
            "DovesWouldLose",
            {"--display", "30"},
            "tussle-batch: value 50, cost 100, display 30: Dove against Dove pays -5, a loss: a Dove has "
            "no death threshold, so its pool would fall without end"},
        RefusalCase{"BeyondThePools",
                    {"--value", "10000", "--cost", "0"},
                    "tussle-batch: value 10000, cost 0, display 10: Hawk against Dove pays 10000, beyond the "
                    "payoffs the run's pools can hold: -8000 to 8000"},
        RefusalCase{"OutOfRange",
                    {"--cost", "10002"},
                    "tussle-batch: --cost 10002: not allowed; allowed: 0 to 10000"}),
    refusalname);

// The settings at their defaults, given or not, change no output and no seed;
// off their defaults they change the seeds and add their columns at the end
// of the settings.
TEST(Payoffs, DefaultsLeaveEveryOutputAndSeedAsItWas) {
    // The seed is fixed so that any difference between two outputs comes from the payoff flags
    // alone.
    const std::vector<std::string> plain{"--runs", "4", "--seed", "8", "--turns", "100"};
    for (const char* output : {"", "--stats", "--per-turn"}) {
        std::vector<std::string> args = plain, given = plain;
        // The comma operator puts both pushes under the one condition, so the two argument lists
        // differ only in the payoff flags added next.
        if (*output) args.push_back(output), given.push_back(output);
        given.insert(given.end(), {"--value", "50", "--cost", "100", "--display", "10"});
        const Output a = runwith(args), b = runwith(given);
        ASSERT_EQ(a.exitcode, 0) << a.err;
        // The command lines differ by the added flags, so only the text from the seed line on can
        // match.
        EXPECT_EQ(aftercommand(a.out), aftercommand(b.out)) << output;
        // At its default the value is not named anywhere in the output, the head included.
        EXPECT_EQ(a.out.find("value 50"), std::string::npos) << output;
    }
    // Point 0 of a sweep over the value has the default's runs and seeds.
    const Output defaults = runwith(plain);
    std::vector<std::string> swept = plain;
    swept.insert(swept.end(), {"--value", "50,60"});
    const Output sweep = runwith(swept);
    ASSERT_EQ(sweep.exitcode, 0) << sweep.err;
    // The value's column is named prize and sits between the last of the usual settings and the
    // first extinction column. Only the swept setting gets a column here.
    EXPECT_NE(sweep.out.find(",retaliator,prize,hawkextinct1,"), std::string::npos) << sweep.out;
    // Run 0's row is found by its leading number after a newline; adding 1 drops that newline, and
    // the next line cuts the row at its end.
    const std::string firstrun = defaults.out.substr(defaults.out.find("\n0,") + 1);
    const std::string line = firstrun.substr(0, firstrun.find('\n'));
    const std::string swepttail = sweep.out.substr(sweep.out.find("\n0,") + 1);
    const std::string sweptline = swepttail.substr(0, swepttail.find('\n'));
    // The same line with the value's column, 50, before the extinction columns.
    const std::string runvalues = line.substr(0, line.find(",1,50,50,0,0,50,50,0,0,100,100,-100,0,0,0"));
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // swept row begins with the default row's run number, seed and results. Had the settings text
    // not been found in the default row, its whole length would be required here, extinction
    // columns included.
    EXPECT_EQ(sweptline.rfind(runvalues, 0), 0u) << line << "\n" << sweptline;
    // The three zeros are the end of the usual settings; the 50 right after them is the new
    // column.
    EXPECT_NE(sweptline.find(",0,0,0,50,"), std::string::npos) << sweptline;
}

// The same flags go through two routes: runs written to a file and summed up from there, and
// statistics taken directly. Reading back must recover the settings from the file alone, since
// --stats-from is given no payoff flags.
TEST(Payoffs, RunFilesWithTheirColumnsReadBack) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string file = dir.filePath("runs.csv").toStdString();
    // The values 40, 60 and 80 give Hawk against Hawk -30, -20 and -10, all whole, so no point of
    // the sweep is refused.
    const std::vector<std::string> flags{"--value", "40:80:20", "--display", "0",
                                         "--runs",  "30",       "--seed",    "2"};
    std::vector<std::string> runs = flags;
    runs.insert(runs.end(), {"--output", file});
    ASSERT_EQ(runwith(runs).exitcode, 0);
    std::vector<std::string> stats = flags;
    stats.push_back("--stats");
    const Output direct = runwith(stats);
    const Output readback = runwith({"--stats-from", file});
    ASSERT_EQ(readback.exitcode, 0) << readback.err;
    EXPECT_EQ(aftercommand(readback.out), aftercommand(direct.out));
    // The cost has its column although no flag sets it, and the three payoff columns end the
    // header in this order.
    EXPECT_NE(direct.out.find(",prize,cost,display\n"), std::string::npos) << direct.out;
}

// The table that value 60, cost 100 and display 0 give, given whole.
const std::string sixty = "-20,60,60,-20,0,30,0,30,0,60,30,0,-20,30,60,30";

// The table is read in rows of four, each row one strategy's payoffs against the others: it starts
// with Hawk against Hawk, (60 - 100) / 2 = -20, and its fifth number is Dove against Hawk, 0.
TEST(Payoffs, AWholeTableIsPlayedReadBackAndSeededApart) {
    const Output table = runwith({"--payoffs", sixty, "--theory"});
    // The cost is left out because its default, 100, is the one the table was worked out from.
    const Output derived = runwith({"--value", "60", "--display", "0", "--theory"});
    ASSERT_EQ(table.exitcode, 0) << table.err;
    // The same game, so the same theory after the head's lines.
    const auto theory = [](const std::string& out) { return out.substr(out.find("# Game equilibria")); };
    // If either output lacked the heading, substr would throw and fail the test, so two missing
    // sections cannot pass as equal.
    EXPECT_EQ(theory(table.out), theory(derived.out));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string file = dir.filePath("table.csv").toStdString();
    ASSERT_EQ(runwith({"--payoffs", sixty, "--runs", "20", "--seed", "6", "--output", file}).exitcode, 0);
    const Output direct = runwith({"--payoffs", sixty, "--runs", "20", "--seed", "6", "--stats"});
    const Output readback = runwith({"--stats-from", file});
    ASSERT_EQ(readback.exitcode, 0) << readback.err;
    EXPECT_EQ(aftercommand(readback.out), aftercommand(direct.out));
    // The head gives the whole table, as the last thing on its line.
    EXPECT_NE(direct.out.find(", payoffs " + sixty + "\n"), std::string::npos) << direct.out;
    // Another table, another seed for the same run.
    const Output plain = runwith({"--runs", "1", "--seed", "6"});
    const Output played = runwith({"--payoffs", sixty, "--runs", "1", "--seed", "6"});
    const auto seedof = [](const std::string& out) {
        // Adding 3 skips the newline, the run number 0 and its comma, which leaves the seed as the
        // first field.
        const std::string line = out.substr(out.find("\n0,") + 3);
        return line.substr(0, line.find(','));
    };
    // Both commands give --seed 6, so run 0's own seed must depend on the payoffs as well.
    EXPECT_NE(seedof(plain.out), seedof(played.out));
}

// The prefix Tables keeps these names apart from the first set, which also has a BeyondThePools.
// The last two cases change one number of the valid table: the fifth to -1, and the first to
// -8001, one past the limit.
INSTANTIATE_TEST_SUITE_P(
    Tables, PayoffRefusal,
    ::testing::Values(
        RefusalCase{
            "TooFewPayoffs",
            {"--payoffs", "1,2,3"},
            "tussle-batch: --payoffs 1,2,3: not 16 whole numbers separated by commas; allowed: 16 whole "
            "numbers from -8000 to 8000, separated by commas"},
        RefusalCase{"AFraction",
                    {"--payoffs", "-20,60,60,-20,0,30,0,30,0,60,30,0,-20,30,60,30.5"},
                    "tussle-batch: --payoffs -20,60,60,-20,0,30,0,30,0,60,30,0,-20,30,60,30.5: not 16 whole "
                    "numbers separated by commas; allowed: 16 whole numbers from -8000 to 8000, separated by "
                    "commas"},
        RefusalCase{
            "BesideTheValue",
            {"--payoffs", "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0", "--value", "60"},
            "tussle-batch: --value: not allowed with --payoffs; allowed: --value, --cost and --display, "
            "or --payoffs"},
        RefusalCase{
            "ALossForADove",
            {"--payoffs", "-20,60,60,-20,-1,30,0,30,0,60,30,0,-20,30,60,30"},
            "tussle-batch: payoffs: Dove against Hawk pays -1, a loss: a Dove has no death threshold, so "
            "its pool would fall without end"},
        RefusalCase{
            "BeyondThePools",
            {"--payoffs", "-8001,60,60,-20,0,30,0,30,0,60,30,0,-20,30,60,30"},
            "tussle-batch: payoffs: Hawk against Hawk pays -8001, beyond the payoffs the run's pools can "
            "hold: -8000 to 8000"}),
    refusalname);

// The one-setting sweep chart's game line: V / C Hawks, then Hawks alone.
TEST(Payoffs, SweepChartPointsHoldTheGamesEquilibrium) {
    const OptionsRead read = readoptions({"--value", "20,60,120", "--display", "0"});
    ASSERT_TRUE(read.options) << read.err;
    // A reference into read, which must outlive every use of the sweep below.
    const Sweep& sweep = read.options->sweep;
    SweepChart chart = sweepchartframe(sweep, 1, 0, 1);
    // The counts are left empty because the game's line comes from the settings and not from any
    // run.
    const std::vector<ValueCounts> counts(valuecount);
    // Hawk's share, then Dove's, at cost 100: 20 / 100, 60 / 100, and 120 / 100 held at 1.
    const std::vector<std::vector<double>> expected{{0.2, 0.8}, {0.6, 0.4}, {1.0, 0.0}};
    for (long long p = 0; p < sweep.points(); ++p) {
        addsweeppoint(chart, sweep, p, counts, nullptr);
        const auto& game = chart.points[static_cast<std::size_t>(p)].game;
        // Stops the test before the dereferences below if a point has no game line.
        ASSERT_TRUE(game) << p;
        ASSERT_EQ(game->size(), 2u);
        EXPECT_DOUBLE_EQ((*game)[0], expected[static_cast<std::size_t>(p)][0]) << p;
        EXPECT_DOUBLE_EQ((*game)[1], expected[static_cast<std::size_t>(p)][1]) << p;
    }
}

}  // namespace
}  // namespace tussle::batch
