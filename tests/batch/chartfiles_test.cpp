// The charts of experiments through the built program: over one swept
// setting and over two, and more refused.
#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <string>

#include "charts/sweepchart.h"
#include "csvtext.h"
#include "program.h"

namespace {

using namespace tussle::charts;
using tussle::csvtext::readtable;
using tussle::csvtext::Table;
using tussle::programrun::oneline;
using tussle::programrun::Outcome;

Outcome run(const QStringList& args) { return tussle::programrun::runprogram(args); }

Outcome ran(const QStringList& args) {
    const Outcome o = run(args);
    EXPECT_EQ(o.exitcode, 0) << args.join(' ').toStdString() << ": " << o.err;
    return o;
}

std::string readall(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

TEST(Charts, OverMoreThanTwoSweptSettingsAreRefusedBeforeAnyRun) {
    QTemporaryDir folder;
    const QString chart = folder.filePath("c.png");
    const Outcome o = run({"--death", "-50,-100", "--reproduction", "90,100", "--turns", "50,100", "--chart",
                           chart, "--runs", "100000"});
    EXPECT_EQ(o.exitcode, 2);
    EXPECT_TRUE(oneline(o.err)) << o.err;
    EXPECT_NE(o.err.find("3 swept settings (--death, --reproduction, --turns)"), std::string::npos) << o.err;
    EXPECT_TRUE(o.out.empty());
    EXPECT_FALSE(QFile::exists(chart));
}

// Over one setting, each strategy's mean final share, band and this model's
// lines; over two, a map coloured by each point's mean final Hawk share.
TEST(Charts, OverOneOrTwoSweptSettings) {
    QTemporaryDir folder;
    const QString line = folder.filePath("line.svg");
    ran({"--death", "-200:0:50", "--runs", "20", "--seed", "1", "--turns", "300", "--chart", line});
    const std::string svg = readall(line);
    for (const char* text :
         {"Hawk", "Dove", "Hawk at this model's rest point", "Dove expected by this model at the last turn",
          "Death threshold (--death)", "Mean final share of each strategy against --death"})
        EXPECT_NE(svg.find(text), std::string::npos) << text;
    EXPECT_EQ(svg.find("Dotted:"), std::string::npos);
    // Only the settings that apply, worded for one population.
    EXPECT_NE(
        svg.find("mode 1, hawks1 50, doves1 50, turns 300, reproduction 100, death -200:0:50, mutation 0"),
        std::string::npos);
    EXPECT_NE(svg.find("20 runs of each point, seed 1"), std::string::npos);
    for (const char* text : {"hawks2", "bullies1", "bully off", "over both populations"})
        EXPECT_EQ(svg.find(text), std::string::npos) << text;
    EXPECT_NE(svg.find("Final share (mean, 95% confidence band)"), std::string::npos);
    // Four strategies' lines have no room in the legend: the title says what they are.
    const QString four = folder.filePath("four.svg");
    ran({"--mutation", "0,1", "--runs", "5", "--seed", "1", "--turns", "50", "--chart", four});
    EXPECT_NE(readall(four).find("Dotted: expected by this model at the last turn"), std::string::npos);

    const QStringList two{"--hawks1", "0,25,50", "--reproduction", "50,100", "--runs", "10",
                          "--seed",   "1",       "--turns",        "100"};
    const QString map = folder.filePath("map.svg");
    ran(two + QStringList{"--chart", map});
    const std::string drawn = readall(map);
    for (const char* text : {"Mean final Hawk share", "Hawks at the start, population 1 (--hawks1)",
                             "Reproduction threshold (--reproduction)"})
        EXPECT_NE(drawn.find(text), std::string::npos) << text;
    // The scale spans the means shown, its ends labelled with them, and each
    // point's cell has the scale's colour for its mean.
    const Table stats = readtable(ran(two + QStringList{"--stats"}).out);
    double low = 1, high = 0;
    for (const auto& row : stats.rows) {
        if (row.at("value") != "hawkshare") continue;
        low = std::min(low, std::stod(row.at("mean")));
        high = std::max(high, std::stod(row.at("mean")));
    }
    ASSERT_GT(high - low, 0.01);
    for (const double bound : {low, high}) {
        const std::string label = ">" + QString::number(bound, 'f', 3).toStdString() + "<";
        EXPECT_NE(drawn.find(label), std::string::npos) << label;
    }
    int cells = 0;
    for (const auto& row : stats.rows) {
        if (row.at("value") != "hawkshare") continue;
        ++cells;
        const double scaled = (std::stod(row.at("mean")) - low) / (high - low);
        const QString colour = QColor::fromRgb(scalecolour(scaled)).name();
        EXPECT_NE(drawn.find("fill=\"" + colour.toStdString() + "\""), std::string::npos)
            << "point " << row.at("point") << " mean " << row.at("mean");
    }
    EXPECT_EQ(cells, 6);
    const QString png = folder.filePath("map.png");
    ran(two + QStringList{"--chart", png});
    const QImage image(png);
    EXPECT_EQ(image.size(), QSize(1200, 720));
}

// The least and the greatest mean of a value over the points, from --stats.
std::pair<double, double> meanrange(const Table& stats, const std::string& value) {
    double low = 1e300, high = -1e300;
    for (const auto& row : stats.rows) {
        if (row.at("value") != value || row.at("mean").empty()) continue;
        low = std::min(low, std::stod(row.at("mean")));
        high = std::max(high, std::stod(row.at("mean")));
    }
    return {low, high};
}

// --map shows any value: named in the title and the scale with its unit, the
// scale spanning the points' means as --stats gives them; a share of runs
// with its Wilson interval in each cell where there is room.
TEST(Charts, MapOfAChosenValue) {
    QTemporaryDir folder;
    const QStringList two{"--hawks1", "0,25,50", "--reproduction", "50,100", "--runs", "10",
                          "--seed",   "1",       "--turns",        "100"};
    const QString map = folder.filePath("total.svg");
    ran(two + QStringList{"--map", "total1", "--chart", map});
    const std::string drawn = readall(map);
    EXPECT_NE(drawn.find("Mean final size of population 1 (members) over --hawks1 (across) and "
                         "--reproduction (up)"),
              std::string::npos);
    EXPECT_EQ(drawn.find("Mean final Hawk share"), std::string::npos);
    const Table stats = readtable(ran(two + QStringList{"--stats"}).out);
    const auto [low, high] = meanrange(stats, "total1");
    // Whole members where the scale's steps are 10 or more.
    ASSERT_GE(high - low, 50);
    for (const double bound : {low, high}) {
        const std::string label = ">" + QString::number(bound, 'f', 0).toStdString() + "<";
        EXPECT_NE(drawn.find(label), std::string::npos) << label;
    }

    // Few Hawks at the start die out in some runs, not in others.
    const QStringList few{"--hawks1", "1,2",    "--death", "-100,-20", "--runs",
                          "40",       "--seed", "4",       "--turns",  "200"};
    const QString extinct = folder.filePath("extinct.svg");
    ran(few + QStringList{"--map", "hawkextinct1", "--chart", extinct});
    const std::string cells = readall(extinct);
    EXPECT_NE(cells.find("Share of runs in which population 1's Hawks died out"), std::string::npos);
    EXPECT_NE(cells.find("Below each share: its 95% Wilson interval"), std::string::npos);
    int intervals = 0;
    for (const auto& row : readtable(ran(few + QStringList{"--stats"}).out).rows) {
        if (row.at("value") != "hawkextinct1") continue;
        ++intervals;
        const QString interval = QString::number(std::stod(row.at("ci95low")), 'f', 2) + QChar(0x2013) +
                                 QString::number(std::stod(row.at("ci95high")), 'f', 2);
        EXPECT_NE(cells.find(interval.toStdString()), std::string::npos) << interval.toStdString();
    }
    EXPECT_EQ(intervals, 4);
}

// Over one setting, --map draws the value's mean and band against the setting.
TEST(Charts, LineOfAChosenValue) {
    QTemporaryDir folder;
    const QString line = folder.filePath("line.svg");
    ran({"--death", "-200:0:50", "--runs", "20", "--seed", "1", "--turns", "300", "--map", "total1",
         "--chart", line});
    const std::string svg = readall(line);
    for (const char* text : {"Mean final size of population 1 (members) against --death", "Mean of the runs",
                             "Expected by this model at the last turn",
                             "Mean final size of population 1 (members; 95% confidence band)"})
        EXPECT_NE(svg.find(text), std::string::npos) << text;
    for (const char* text : {"Dove", "rest point"}) EXPECT_EQ(svg.find(text), std::string::npos) << text;
    // This model expects no extinction: the legend names no line it has not drawn.
    const QString extinct = folder.filePath("extinct.svg");
    ran({"--death", "-200:0:50", "--runs", "20", "--seed", "1", "--turns", "300", "--map", "hawkextinct1",
         "--chart", extinct});
    const std::string shares = readall(extinct);
    EXPECT_NE(shares.find("Share of runs in which population 1's Hawks died out (95% Wilson interval)"),
              std::string::npos);
    EXPECT_EQ(shares.find("Expected by this model"), std::string::npos);
}

// Two populations: each population's shares, and below them how far apart
// their mixes lie; one population keeps its chart of the shares alone.
TEST(Charts, OfTwoPopulationsDrawEachAndTheirDistance) {
    QTemporaryDir folder;
    const QStringList batch{"--runs", "20", "--turns", "200", "--seed", "2"};
    const QString two = folder.filePath("two.svg");
    ran(batch + QStringList{"--mode", "2", "--doves2", "80", "--chart", two});
    const std::string svg = readall(two);
    for (const char* text :
         {"Hawk (population 1)", "Dove (population 2)", "Dove expected by this model (population 2)",
          "Drift between the two populations",
          "mean over the runs of |h1 - h2|, h the Hawk share of each population"})
        EXPECT_NE(svg.find(text), std::string::npos) << text;
    const QString png = folder.filePath("two.png");
    ran(batch + QStringList{"--mode", "2", "--chart", png});
    EXPECT_EQ(QImage(png).size(), QSize(1200, 1020));

    const QString one = folder.filePath("one.png");
    ran(batch + QStringList{"--chart", one});
    EXPECT_EQ(QImage(one).size(), QSize(1200, 720));
    const QString onesvg = folder.filePath("one.svg");
    ran(batch + QStringList{"--chart", onesvg});
    for (const char* text : {"Drift", "(population 1)"})
        EXPECT_EQ(readall(onesvg).find(text), std::string::npos);
}

}  // namespace

// A batch of one population with three strategies in play draws their simplex
// in a file beside the chart; with two or four in play there is none.
struct SimplexCase {
    const char* name;
    QStringList settings;
    bool simplex;
};

class SimplexFile : public testing::TestWithParam<SimplexCase> {};

TEST_P(SimplexFile, IsDrawnBesideTheChartOnlyForThreeStrategies) {
    QTemporaryDir folder;
    for (const char* kind : {"png", "svg"}) {
        const QString chart = folder.filePath(QStringLiteral("runs.%1").arg(kind));
        const QString simplex = folder.filePath(QStringLiteral("runs-simplex.%1").arg(kind));
        ran(QStringList{"--runs", "20", "--turns", "100", "--seed", "3", "--chart", chart} +
            GetParam().settings);
        EXPECT_TRUE(QFile::exists(chart));
        EXPECT_EQ(QFile::exists(simplex), GetParam().simplex) << kind;
        if (!GetParam().simplex) continue;
        const std::string drawn = readall(simplex);
        if (std::string(kind) == "svg") {
            for (const char* text :
                 {"Mix of Hawk, Dove and Bully", "mean of 20 runs", "rest point, attracting"})
                EXPECT_NE(drawn.find(text), std::string::npos) << text;
        } else {
            EXPECT_FALSE(QImage(simplex).isNull());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Batch, SimplexFile,
    testing::Values(
        SimplexCase{"HawksDovesAndBullies", {"--bully", "--bullies1", "30"}, true},
        SimplexCase{"HawksAndDoves", {}, false},
        SimplexCase{"MutantsOfEveryStrategy", {"--bully", "--bullies1", "30", "--mutation", "0.5"}, false},
        SimplexCase{"TwoPopulations", {"--mode", "2", "--bully", "--bullies1", "30"}, false}),
    [](const testing::TestParamInfo<SimplexCase>& info) { return std::string(info.param.name); });
