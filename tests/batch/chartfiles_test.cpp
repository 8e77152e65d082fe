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
