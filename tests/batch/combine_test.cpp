// Statistics and charts of per-run files read back with --stats-from: the same
// as those of the same runs made in one batch, and one clear line for files
// that are not such runs.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <string>
#include <vector>

#include <unistd.h>

#include "csvtext.h"
#include "experiment/csv.h"
#include "experiment/runfile.h"
#include "program.h"
#include "sim/run.h"

namespace {

using tussle::csvtext::withoutcomments;
using tussle::programrun::drawscharts;
using tussle::programrun::oneline;
using tussle::programrun::Outcome;

Outcome run(const QStringList& args) { return tussle::programrun::runprogram(args); }

std::string readall(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

void writeall(const QString& file, const std::string& bytes) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

std::vector<std::string> linesof(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find('\n', start);
        out.push_back(text.substr(start, end - start + 1));
        start = end + 1;
    }
    return out;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l;
    return out;
}

// Pieces of a batch made apart, as on a cluster.
class StatsFrom : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    QString file(const QString& name) const { return folder.filePath(name); }

    // The batch's pieces as files piece-1.csv ... piece-N.csv.
    QStringList pieces(const QStringList& args, int parts) {
        QStringList files;
        for (int k = 1; k <= parts; ++k) {
            const QString name = file(QString("piece-%1.csv").arg(k));
            const Outcome o =
                run(args + QStringList{"--part", QString("%1/%2").arg(k).arg(parts), "--output", name});
            EXPECT_EQ(o.exitcode, 0) << o.err;
            files << name;
        }
        return files;
    }

    // The one line and exit code 2 that a bad set of files gets, and nothing written.
    std::string refused(const QStringList& files) {
        const QString chart = file("refused.svg");
        const QStringList drawn = drawscharts ? QStringList{"--chart", chart} : QStringList{};
        const Outcome o = run(QStringList{"--stats-from"} + files + drawn);
        EXPECT_EQ(o.exitcode, 2) << o.out;
        EXPECT_TRUE(o.out.empty()) << o.out;
        EXPECT_TRUE(oneline(o.err)) << o.err;
        EXPECT_FALSE(QFile::exists(chart));
        return o.err;
    }

    QTemporaryDir folder;
};

const QStringList sweep{"--death", "-50,-100", "--reproduction", "90:110", "--runs",     "25",
                        "--seed",  "9",        "--turns",        "150",    "--mutation", "0.5"};

TEST_F(StatsFrom, PiecesGiveTheStatisticsAndChartsOfTheWholeBatch) {
    if (!drawscharts) GTEST_SKIP() << "built without charts";
    const QStringList files = pieces(sweep, 4);
    const Outcome whole = run(sweep + QStringList{"--stats", "--chart", file("whole.svg")});
    ASSERT_EQ(whole.exitcode, 0) << whole.err;
    // In any order of files, and of the lines within them.
    std::vector<std::string> lines = linesof(readall(files[2]));
    std::reverse(lines.begin(), lines.end());
    writeall(file("reversed.csv"), joined(lines));
    const Outcome combined = run({"--stats-from", files[3], file("reversed.csv"), files[0], files[1],
                                  "--chart", file("combined.svg")});
    ASSERT_EQ(combined.exitcode, 0) << combined.err;
    EXPECT_EQ(withoutcomments(combined.out), withoutcomments(whole.out));
    EXPECT_NE(combined.out.find("\n# seed: 9\n"), std::string::npos) << "the first piece gives the seed";
    EXPECT_NE(combined.out.find("\n# runs: 25 of each of 6 points, from run 0\n"), std::string::npos);
    EXPECT_EQ(readall(file("combined.svg")), readall(file("whole.svg")));

    // Two swept settings: the map.
    const Outcome map =
        run({"--stats-from", files[0], files[1], files[2], files[3], "--chart", file("c.png")});
    ASSERT_EQ(map.exitcode, 0) << map.err;
    ASSERT_EQ(run(sweep + QStringList{"--chart", file("w.png"), "--output", file("w.csv")}).exitcode, 0);
    EXPECT_EQ(readall(file("c.png")), readall(file("w.png")));
}

// A chart of any value read back, final counts and extinctions too, is that
// of the batch; a value the files' sweep does not have is refused before they are read.
TEST_F(StatsFrom, ChartsOfAChosenValueAreThoseOfTheBatch) {
    if (!drawscharts) GTEST_SKIP() << "built without charts";
    const QStringList files = pieces(sweep, 3);
    for (const char* value : {"hawkcount1", "retaliatorextinct1", "doveextinct1turn", "total1"}) {
        const QStringList map{"--map", value};
        ASSERT_EQ(run(sweep + map + QStringList{"--chart", file("whole.svg")}).exitcode, 0) << value;
        const Outcome combined =
            run(QStringList{"--stats-from"} + files + map + QStringList{"--chart", file("combined.svg")});
        ASSERT_EQ(combined.exitcode, 0) << combined.err;
        EXPECT_EQ(readall(file("combined.svg")), readall(file("whole.svg"))) << value;
    }
    const Outcome two =
        run(QStringList{"--stats-from"} + files +
            QStringList{"--map", "total2", "--chart", file("two.svg"), "--output", file("o.csv")});
    EXPECT_EQ(two.exitcode, 2);
    EXPECT_NE(two.err.find("--map total2: not allowed with one population"), std::string::npos) << two.err;
    EXPECT_FALSE(QFile::exists(file("two.svg")));
    EXPECT_FALSE(QFile::exists(file("o.csv")));
}

// One point's chart of every turn replays the runs from their seeds; in two
// populations with each population's shares and their distance.
TEST_F(StatsFrom, OnePointsChartOfEveryTurnIsThatOfTheBatch) {
    if (!drawscharts) GTEST_SKIP() << "built without charts";
    const QStringList one{"--runs", "30", "--seed", "6", "--turns", "150", "--death", "-80"};
    for (const QStringList& batch : {one, one + QStringList{"--mode", "2", "--hawks2", "20"}}) {
        const QStringList files = pieces(batch, 3);
        ASSERT_EQ(
            run(batch + QStringList{"--chart", file("whole.svg"), "--stats", "--output", file("whole.txt")})
                .exitcode,
            0);
        const Outcome combined =
            run({"--stats-from", files[0], files[1], files[2], "--chart", file("combined.svg")});
        ASSERT_EQ(combined.exitcode, 0) << combined.err;
        EXPECT_EQ(readall(file("combined.svg")), readall(file("whole.svg")));
        EXPECT_EQ(
            readall(file("combined.svg")).find("Drift between the two populations") != std::string::npos,
            batch.contains("--mode"));
        EXPECT_EQ(withoutcomments(combined.out), withoutcomments(readall(file("whole.txt"))));
        // Without the first piece there is no batch seed to replay from.
        EXPECT_NE(refused({files[1], files[2]}).find("piece 1 is missing"), std::string::npos);
    }
}

// Past 10000 turns the chart read back records the K-th turns the batch's
// own chart would, K chosen from the files' turns or given.
TEST_F(StatsFrom, ChartOfALongPointRecordsTheTurnsOfTheBatch) {
    if (!drawscharts) GTEST_SKIP() << "built without charts";
    const QStringList batch{"--runs", "3", "--seed", "6", "--turns", "20000"};
    const QStringList files = pieces(batch, 2);
    for (const QStringList& every : {QStringList{}, QStringList{"--every", "400"}}) {
        ASSERT_EQ(run(batch + every + QStringList{"--chart", file("whole.svg")}).exitcode, 0);
        const Outcome combined =
            run(QStringList{"--stats-from", files[0], files[1], "--chart", file("combined.svg")} + every);
        ASSERT_EQ(combined.exitcode, 0) << combined.err;
        EXPECT_EQ(readall(file("combined.svg")), readall(file("whole.svg")));
        const std::string k = every.isEmpty() ? "2" : "400";
        EXPECT_NE(readall(file("combined.svg")).find("recorded every " + k + " turns"), std::string::npos);
    }
    const Outcome many =
        run({"--stats-from", files[0], files[1], "--chart", file("many.svg"), "--every", "1"});
    EXPECT_EQ(many.exitcode, 2);
    EXPECT_NE(many.err.find("--every 2 or more for 20000 turns"), std::string::npos) << many.err;
    EXPECT_FALSE(QFile::exists(file("many.svg")));
}

TEST_F(StatsFrom, BadOrForeignFilesAreRefusedWithTheirFileAndLine) {
    const QStringList files = pieces(sweep, 2);
    const std::vector<std::string> first = linesof(readall(files[0]));
    const std::vector<std::string> second = linesof(readall(files[1]));
    ASSERT_GT(first.size(), 20u);
    const auto make = [&](const QString& name, const std::string& bytes) {
        writeall(file(name), bytes);
        return file(name);
    };
    std::vector<std::string> changed = second;
    changed[3].replace(changed[3].find(",0."), 3, ",1.");  // a share that its counts do not give
    std::vector<std::string> extinct2 = second;
    extinct2[5].insert(extinct2[5].size() - 1, "7");  // population 2's turn in a one-population run
    std::vector<std::string> lateturn = first;
    const std::size_t hawks =
        lateturn.back().size() - 10;  // hawkextinct1: nine cells and the line break after it
    ASSERT_EQ(lateturn.back().substr(hawks - 1), ",,,,,,,,,,\n") << "no extinction in this run";
    lateturn.back().insert(hawks, "151");  // past the 150 turns of the run
    std::string earlier = readall(files[0]);
    const std::string columns =
        ",hawkextinct1,doveextinct1,bullyextinct1,retaliatorextinct1,hawkextinct2,"
        "doveextinct2,bullyextinct2,retaliatorextinct2,extinct1,extinct2";
    ASSERT_NE(earlier.find(columns), std::string::npos);
    earlier.erase(earlier.find(columns), columns.size());
    // Its header is the line that lacks the columns, after the comment lines.
    const auto header = std::find_if(first.begin(), first.end(), [](const std::string& line) {
        return line.find(",hawkextinct1,") != std::string::npos;
    });
    const std::string headerline = std::to_string(header - first.begin() + 1);
    std::vector<std::string> reseeded = second;
    reseeded[4].replace(0, reseeded[4].find(','), "999");  // a run number its seed does not belong to
    const std::string otherbatch =
        run(QStringList{"--death", "-50,-60"} + sweep.mid(2) + QStringList{"--part", "2/2"}).out;
    const std::string reseededbatch =
        run(QStringList(sweep).replaceInStrings(QRegularExpression("^9$"), "10") +
            QStringList{"--part", "2/2"})
            .out;
    std::string badsettings = readall(files[0]);
    const auto death = badsettings.find(", death ");
    ASSERT_NE(death, std::string::npos);
    badsettings.insert(death + 8, "x");
    struct Case {
        const char* what;
        QStringList files;
        std::vector<std::string> mentions;
    };
    const std::vector<Case> cases{
        {"truncated within a line",
         {files[0], make("cut.csv", readall(files[1]).substr(0, readall(files[1]).size() - 7))},
         {"cut.csv line " + std::to_string(second.size()), "cut short"}},
        {"truncated at a line's end, the batch's runs line says how many",
         {files[0], make("short.csv", joined({second.begin(), second.end() - 25}))},
         {"piece 2 of 2 is incomplete", "runs 0 to 24 of point 5", "--part 2/2"}},
        {"a point cut short",
         {files[0], make("shorter.csv", joined({second.begin(), second.end() - 5}))},
         {"piece 2 of 2 is incomplete", "runs 20 to 24 of point 5"}},
        {"the first piece missing", {files[1]}, {"piece 1 is missing"}},
        {"a line twice",
         {files[0], make("twice.csv", joined(second) + second[7])},
         {"twice.csv line " + std::to_string(second.size() + 1), "is there twice"}},
        {"a piece twice", {files[0], files[1], files[1]}, {"piece-2.csv line 1", "is there twice"}},
        {"pieces of batches with other settings",
         {files[0], make("other.csv", otherbatch)},
         {"other.csv line 1", "another batch"}},
        {"pieces of batches with another seed",
         {files[0], make("reseeded.csv", reseededbatch)},
         {"reseeded.csv line 1", "not that of run"}},
        {"a value its counts do not give",
         {files[0], make("changed.csv", joined(changed))},
         {"changed.csv line 4", "not what tussle-batch writes"}},
        {"population 2's extinction in a one-population run",
         {files[0], make("extinct2.csv", joined(extinct2))},
         {"extinct2.csv line 6", "extinct2 7: not a turn of the run"}},
        {"an extinction after the last turn",
         {make("late.csv", joined(lateturn)), files[1]},
         {"late.csv line " + std::to_string(first.size()), "hawkextinct1 151: not a turn of the run"}},
        {"made before the extinction columns",
         {make("earlier.csv", earlier), files[1]},
         {"earlier.csv line " + headerline, "earlier tussle-batch, without the extinction columns"}},
        {"a run number its seed does not belong to",
         {files[0], make("renumbered.csv", joined(reseeded))},
         {"renumbered.csv line 5", "not that of run 999"}},
        {"not CSV",
         {make("picture.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16))},
         {"picture.png line 1", "not"}},
        {"another program's CSV",
         {make("foreign.csv", "a,b,c\n1,2,3\n")},
         {"foreign.csv line 1", "not a run's line"}},
        {"the statistics, not the runs",
         {make("stats.csv", run(sweep + QStringList{"--stats"}).out)},
         {"stats.csv line", "not the header of tussle-batch's per-run CSV"}},
        {"an earlier version's CSV",
         {make("old.csv",
               "run,seed,hawkshare,doveshare,bullyshare,retaliatorshare,growth1,growth2,total1,total2\n")},
         {"old.csv line 1", "earlier tussle-batch"}},
        {"a settings line that cannot be read",
         {make("badsettings.csv", badsettings), files[1]},
         {"badsettings.csv line 4", "not a settings line"}},
        {"no runs at all", {make("empty.csv", "")}, {"no runs in the files"}},
        {"no such file", {file("none.csv")}, {"none.csv", "cannot be read"}},
        {"a folder", {folder.path()}, {"cannot be read"}},
    };
    for (const Case& c : cases) {
        const std::string err = refused(c.files);
        for (const std::string& m : c.mentions)
            EXPECT_NE(err.find(m), std::string::npos) << c.what << ": " << err;
    }
    EXPECT_TRUE(QDir(folder.path())
                    .entryList({"refused.*", ".tussle-batch-*"}, QDir::Files | QDir::Hidden)
                    .isEmpty());
}

// A failed task leaves no piece. The refusal names every missing piece as
// --part and sbatch --array take them, taking their number from the header
// piece, and comes before the lines are read whole: a damaged line in a
// piece that is there is not what it reports.
TEST_F(StatsFrom, NamesEveryMissingPieceBeforeReadingTheRuns) {
    const QStringList files = pieces(sweep, 7);
    std::vector<std::string> last = linesof(readall(files[6]));
    last.back().insert(last.back().size() - 1, ",9");  // a field too many
    writeall(files[6], joined(last));
    const auto given = [&](std::initializer_list<int> numbers) {
        QStringList out;
        for (const int k : numbers) out << files[k - 1];
        return out;
    };
    struct Case {
        const char* what;
        QStringList files;
        std::string says;
    };
    const std::vector<Case> cases{
        {"one", given({1, 2, 3, 5, 6, 7}), "piece 4 of 7 is missing; make it again with --part 4/7"},
        {"several together, the header piece last", given({7, 2, 6, 1}),
         "pieces 3-5 of 7 are missing; make them again with --part K/7"},
        {"several apart", given({1, 3, 5, 7}), "pieces 2,4,6 of 7 are missing"},
        {"the last", given({1, 2, 3, 4, 5, 6}), "piece 7 of 7 is missing"},
        {"all there: the damaged line", given({1, 2, 3, 4, 5, 6, 7}), "piece-7.csv line "},
    };
    for (const Case& c : cases) {
        const std::string err = refused(c.files);
        EXPECT_NE(err.find(c.says), std::string::npos) << c.what << ": " << err;
    }
}

// A request that the batch cannot meet is refused before its runs are read,
// so the damaged line of this batch is never reached.
TEST_F(StatsFrom, RefusesAChartOverThreeSettingsBeforeReadingTheRuns) {
    if (!drawscharts) GTEST_SKIP() << "built without charts";
    const QStringList three{"--death", "-50,-100", "--reproduction", "90,100", "--mutation", "0,0.5",
                            "--runs",  "3",        "--seed",         "4",      "--turns",    "50"};
    const QStringList files = pieces(three, 2);
    std::vector<std::string> last = linesof(readall(files[1]));
    last.back().insert(last.back().size() - 1, ",9");
    writeall(files[1], joined(last));
    const std::string err = refused(files);
    EXPECT_NE(err.find("--chart: not allowed with 3 swept settings"), std::string::npos) << err;
    const Outcome statsonly = run(QStringList{"--stats-from"} + files);
    EXPECT_EQ(statsonly.exitcode, 2);
    EXPECT_NE(statsonly.err.find("piece-2.csv line "), std::string::npos) << statsonly.err;
}

TEST_F(StatsFrom, StandsOnlyWithTheOutputsItCanMake) {
    const QStringList files = pieces(sweep, 1);
    for (const QStringList& other :
         {QStringList{"--death", "-50"}, QStringList{"--runs", "5"}, QStringList{"--seed", "2"},
          QStringList{"--table"}, QStringList{"--per-turn"}, QStringList{"--bully"}}) {
        const Outcome o = run(QStringList{"--stats-from", files[0]} + other);
        EXPECT_EQ(o.exitcode, 2) << other.join(' ').toStdString();
        EXPECT_TRUE(oneline(o.err)) << o.err;
    }
    const Outcome missing = run({"--stats-from", "--stats"});
    EXPECT_NE(missing.err.find("missing value"), std::string::npos) << missing.err;
    const Outcome stats = run({"--stats-from", files[0], "--stats", "--output", file("s.csv")});
    EXPECT_EQ(stats.exitcode, 0) << stats.err;
    EXPECT_NE(readall(file("s.csv")).find("\nvalue,n,mean,"), std::string::npos);

    // An output over a file it reads would destroy the runs: by its name, a
    // symbolic link or a hard link.
    const std::string runs = readall(files[0]);
    ASSERT_TRUE(QFile::link(files[0], file("symbolic.csv")));
    for (const char* name : {"hard.csv", "hard.svg"})
        ASSERT_EQ(::link(files[0].toLocal8Bit().constData(), file(name).toLocal8Bit().constData()), 0);
    for (const QStringList& over :
         {QStringList{"--output", files[0]}, QStringList{"--output", file("symbolic.csv")},
          QStringList{"--output", file("hard.csv")}, QStringList{"--chart", file("hard.svg")}}) {
        const Outcome o = run(QStringList{"--stats-from", files[0]} + over);
        EXPECT_EQ(o.exitcode, 2) << over.join(' ').toStdString();
        EXPECT_NE(o.err.find("a file --stats-from reads"), std::string::npos) << o.err;
    }
    EXPECT_EQ(readall(files[0]), runs);
}

// A file as an earlier tussle-batch made it: the same lines, but each run's
// counts from seeded stream 1, and no stream line.
std::string asstream1(const std::string& text) {
    std::string out;
    for (const std::string& line : linesof(text)) {
        if (line.rfind("# stream: ", 0) == 0) continue;
        if (line.rfind('#', 0) == 0 || line.rfind("run,", 0) == 0) {
            out += line;
            continue;
        }
        tussle::experiment::RunLine r = tussle::experiment::RunFileReader::readline(
            "", 0, std::string_view(line).substr(0, line.size() - 1));
        tussle::SeededRandomStream1 random(r.record.seed);
        r.record.outcome = tussle::runturns(r.settings, random);
        tussle::experiment::appendrunline(
            out, r.record,
            tussle::experiment::settingcolumns(r.record.point, r.settings,
                                               tussle::experiment::Sweep{}.columns()));
    }
    return out;
}

// The same seed gives other runs in each seeded stream: files of two streams
// are not one batch, whichever pieces name their stream.
TEST_F(StatsFrom, RunsOfAnotherSeededStreamAreRefused) {
    const QStringList one{"--runs", "30", "--seed", "6", "--turns", "150", "--death", "-80"};
    const QStringList files = pieces(one, 3);
    QStringList old;
    for (int k = 0; k < 3; ++k) {
        old << file(QString("old-%1.csv").arg(k + 1));
        writeall(old[k], asstream1(readall(files[k])));
    }
    ASSERT_NE(readall(old[0]), readall(files[0]));
    struct Case {
        const char* what;
        QStringList files;
        std::vector<std::string> mentions;
    };
    const std::vector<Case> cases{
        {"a piece of stream 1 in a batch of stream 2",
         {files[0], old[1], files[2]},
         {"old-2.csv line 1", "another seeded stream", "stream 2 of ", "piece-1.csv line 6"}},
        {"pieces of stream 2 in a batch of stream 1",
         {old[0], files[1], files[2]},
         {"piece-2.csv line 1", "stream 1 (an earlier tussle-batch's, with no stream line) of ",
          "old-1.csv line 3"}},
        {"the first piece of each stream",
         {old[0], files[0]},
         {"piece-1.csv line 6", "stream 2 where ", "old-1.csv line 3 has stream 1"}},
    };
    for (const Case& c : cases) {
        // Without --chart, which a batch of stream 1 refuses before its runs are read.
        const Outcome o = run(QStringList{"--stats-from"} + c.files);
        EXPECT_EQ(o.exitcode, 2) << c.what;
        EXPECT_TRUE(o.out.empty()) << c.what;
        EXPECT_TRUE(oneline(o.err)) << o.err;
        const std::string& err = o.err;
        for (const std::string& m : c.mentions)
            EXPECT_NE(err.find(m), std::string::npos) << c.what << ": " << err;
    }

    // An earlier batch's pieces alone still give their statistics, named as
    // stream 1; its chart of every turn would replay other runs.
    const Outcome earlier = run(QStringList{"--stats-from"} + old);
    ASSERT_EQ(earlier.exitcode, 0) << earlier.err;
    EXPECT_NE(earlier.out.find("\n# stream: 1\n"), std::string::npos) << earlier.out;
    EXPECT_NE(earlier.out.find("\nvalue,n,mean,"), std::string::npos);
    if (drawscharts) {
        const Outcome chart =
            run(QStringList{"--stats-from"} + old + QStringList{"--chart", file("old.svg")});
        EXPECT_EQ(chart.exitcode, 2);
        EXPECT_TRUE(oneline(chart.err)) << chart.err;
        EXPECT_NE(chart.err.find("those of stream 2 alone"), std::string::npos) << chart.err;
        EXPECT_FALSE(QFile::exists(file("old.svg")));
    }
    const Outcome whole = run(QStringList{"--stats-from"} + files);
    ASSERT_EQ(whole.exitcode, 0) << whole.err;
    EXPECT_NE(whole.out.find("\n# stream: 2\n"), std::string::npos) << whole.out;

    // A stream this version does not make cannot be checked in the pieces
    // without leading lines, so it is not taken on the first piece's word.
    std::string later = readall(files[0]);
    const std::size_t at = later.find("\n# stream: 2\n");
    ASSERT_NE(at, std::string::npos);
    later.replace(at, 12, "\n# stream: 3");
    writeall(file("later-1.csv"), later);
    const Outcome unknown = run(QStringList{"--stats-from", file("later-1.csv"), files[1], files[2]});
    EXPECT_EQ(unknown.exitcode, 2);
    EXPECT_TRUE(unknown.out.empty());
    EXPECT_TRUE(oneline(unknown.err)) << unknown.err;
    for (const char* m : {"later-1.csv line 6", "seeded stream 3", "does not know", "makes stream 2"})
        EXPECT_NE(unknown.err.find(m), std::string::npos) << unknown.err;
}

}  // namespace
