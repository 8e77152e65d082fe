// The batch that the leading lines of a per-run CSV describe, read back from
// the lines as the program writes them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "experiment/batchheader.h"
#include "experiment/provenance.h"

namespace tussle::experiment {
namespace {

TEST(BatchHeader, TheCommandsWordsComeBackAsTheyWereGiven) {
    // A word with a space would split in two if written bare, an empty word would vanish, and
    // quotes, backslashes and control characters would be read as syntax, so the round trip needs
    // quoting that splitcommand undoes.
    const std::vector<std::vector<std::string>> commands{
        {"--death", "-50,-100", "--runs", "10"},
        {"--death=-50", "--seed", "5"},
        {"--hawks1", "1 0", "it's", "", "a\\b"},
        {"--doves1", std::string("line\nbreak\t\x01\x7f'\\")},
    };
    for (const std::vector<std::string>& args : commands) {
        // The arguments come without the program's name; commandtext puts it in front, so it is
        // the first word to come back.
        std::vector<std::string> expected{"tussle-batch"};
        expected.insert(expected.end(), args.begin(), args.end());
        EXPECT_EQ(splitcommand(commandtext(args)), expected) << commandtext(args);
    }
    // A quote left open, or an \x escape with one hex digit, gives nullopt for the whole text and
    // not the words read so far.
    EXPECT_EQ(splitcommand("tussle-batch 'open"), std::nullopt);
    EXPECT_EQ(splitcommand("tussle-batch $'\\x4'"), std::nullopt);
}

// The points are numbered by the order of the flags in the command, which the
// settings line, in the columns' order, does not show.
TEST(BatchHeader, TheSweepFollowsTheCommandsOrder) {
    const std::string settings =
        "mode 1, hawks1 50, doves1 50, bullies1 0, retaliators1 0, hawks2 50, doves2 50, bullies2 0, "
        "retaliators2 0, turns 150, reproduction 90:110, death -50,-100, mutation 0.5, bully off, "
        "retaliator off";
    // The command mixes the two spellings of a flag, with a space and with =, and names death
    // first while the settings line has reproduction first.
    const BatchHeader h =
        readheader(9, "tussle-batch --death -50,-100 --reproduction=90:110 --seed 9 --runs 25", settings,
                   "25 of each of 6 points, from run 0");
    ASSERT_EQ(h.sweep.axes.size(), 2u);
    EXPECT_EQ(h.sweep.axes[0].field, Field::Death);
    EXPECT_EQ(h.sweep.axes[1].field, Field::Reproduction);
    // The last axis runs fastest: points 0 to 2 are death -50 with reproduction 90, 100 and 110,
    // and point 3 starts again at 90 with death -100. In the settings line's order point 1 would
    // have reproduction 90.
    EXPECT_EQ(h.sweep.at(1).reproductionthreshold, 100);
    EXPECT_EQ(h.sweep.at(3).deaththreshold, -100);
    EXPECT_EQ(h.total(), 150);
    // Runs are laid out point after point, so run 3 of point 2 is at 2 * 25 + 3 = 53.
    EXPECT_EQ(h.place(2, 3), 53);
    EXPECT_EQ(h.seed, 9u);

    struct Case {
        const char* what;
        std::string command, settings, runs;
        HeaderError::Line line;
    };
    const std::string command = "tussle-batch --death -50,-100 --reproduction 90:110";
    // Each case spoils one of the three texts and leaves the others in agreement, so the error has
    // one line to blame. The missing setting is made by cutting the settings up to the first
    // comma, which drops the mode.
    const std::vector<Case> cases{
        {"a swept flag the command lacks", "tussle-batch --death -50,-100", settings,
         "25 of each of 6 points, from run 0", HeaderError::Line::Command},
        {"not this program's command", "other --death -50,-100 --reproduction 90:110", settings,
         "25 of each of 6 points, from run 0", HeaderError::Line::Command},
        {"a setting missing", command, settings.substr(settings.find(", ") + 2),
         "25 of each of 6 points, from run 0", HeaderError::Line::Settings},
        {"another count of points", command, settings, "25 of each of 5 points, from run 0",
         HeaderError::Line::Runs},
        {"no runs line", command, settings, "25 runs", HeaderError::Line::Runs},
    };
    for (const Case& c : cases) {
        try {
            readheader(9, c.command, c.settings, c.runs);
            ADD_FAILURE() << c.what << ": read";
        } catch (const HeaderError& e) {
            EXPECT_EQ(e.line, c.line) << c.what << ": " << e.what();
        }
    }
}

}  // namespace
}  // namespace tussle::experiment
