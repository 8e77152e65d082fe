// The charts of experiments through the built program: over one swept
// setting and over two, and more refused.
#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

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
    // Each point's cell has the scale's colour for its mean.
    const Table stats = readtable(ran(two + QStringList{"--stats"}).out);
    int cells = 0;
    for (const auto& row : stats.rows) {
        if (row.at("value") != "hawkshare") continue;
        ++cells;
        const QString colour = QColor::fromRgb(scalecolour(std::stod(row.at("mean")))).name();
        EXPECT_NE(drawn.find("fill=\"" + colour.toStdString() + "\""), std::string::npos)
            << "point " << row.at("point") << " mean " << row.at("mean");
    }
    EXPECT_EQ(cells, 6);
    const QString png = folder.filePath("map.png");
    ran(two + QStringList{"--chart", png});
    const QImage image(png);
    EXPECT_EQ(image.size(), QSize(1200, 720));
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
