/*
 * Collects small real batches, draws them and checks the charts in two ways. Files written by
 * writechart are read back, SVG through its text elements and PNG as an image. Charts built in
 * memory are searched for line series by name, whose points are compared with the collected means,
 * the expected path and the reference levels. Names therefore act as keys: a changed label makes
 * the lookups fail. The remaining tests check the labels and titles themselves.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLineSeries>
#include <QTemporaryDir>
#include <QValueAxis>
#include <QXmlStreamReader>

#include <algorithm>

#include "charts/chart.h"
#include "charts/populationchart.h"
#include "collect.h"
#include "experiment/runner.h"
#include "sim/expectedpath.h"
#include "sim/inplay.h"
#include "sim/modeltext.h"

namespace tussle::charts {

using namespace experiment;
namespace {

// The strategies in play are set on the plan before it is collected and fix the order of the
// bands' last index: in these tests 0 is Hawk.
ShareBands bandsof(const SimulationSettings& settings, long long runs) {
    BatchPlan plan = collecting::planof(settings, runs, 3, 4);
    plan.turnshares = strategiesinplay(settings);
    return collecting::collect(plan).bands.at(0);
}

// The texts of an SVG file; fails the test unless the file is well-formed XML.
QStringList svgtexts(const QString& file) {
    QFile in(file);
    // EXPECT is used here since ASSERT returns without a value, which a function returning a list
    // can't do.
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&in);
    QStringList texts;
    bool svg = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QLatin1String("svg")) svg = true;
        // readElementText moves on to the element's end tag and raises an error if it meets a
        // child element, so a text with nested markup fails the check below.
        if (xml.name() == QLatin1String("text")) texts << xml.readElementText().trimmed();
    }
    // atEnd also becomes true at a parse error, so only this check tells a finished file from a
    // broken one.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_TRUE(svg);
    return texts;
}

const QStringList allnames{"Hawk", "Dove", "Bully", "Retaliator"};

// The application the charts that read widgets' series need, without a display.
struct OffscreenApplication {
    // Set before the application is made, which reads it.
    bool offscreen = qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps referring to argc and argv, so they are members that live as long as it
    // does. Members are made in the order declared, which puts these before the application.
    int argc = 1;
    char name[11] = "chart_test";
    char* argv[2] = {name, nullptr};
    QApplication application{argc, argv};
};

TEST(Chart, SvgHoldsOneSeriesPerStrategyInPlay) {
    QTemporaryDir folder;
    struct Case {
        SimulationSettings settings;
        QStringList names;
        bool game;      // the game's equilibrium, 7/12 Hawks
        QString model;  // this model's rest point, when one is drawn
    };
    SimulationSettings two;
    two.mode = PopulationMode::TwoPopulations;
    two.bullyon = true;
    // Counts go Hawk, Dove, Bully, Retaliator. Hawks and Bullies start in population 1 and Doves
    // in population 2, so three names are expected though neither population holds all three.
    two.initialcount = {{{10, 0, 20, 0}, {0, 5, 0, 0}}};
    SimulationSettings mutating;
    // Only the mutation rate differs from the first case, yet all four names are expected:
    // mutation can bring in strategies that no one starts with.
    mutating.mutationrate = 1.0;
    const Case cases[] = {{SimulationSettings{},
                           {"Hawk", "Dove"},
                           true,
                           "this model's rest point under reproduction 100, death -100: 3/5 Hawks"},
                          {two, {"Hawk", "Dove", "Bully"}, false, ""},
                          {mutating, allnames, false,
                           "this model's rest point under reproduction 100, death -100, mutation 1%"}};
    for (const Case& c : cases) {
        const QString file = folder.filePath("chart.svg");
        writechart(bandsof(c.settings, 8), charttitle(c.settings, 8, 0, 3),
                   chartreferences(c.settings, strategiesinplay(c.settings)), file.toStdString());
        const QStringList texts = svgtexts(file);
        for (const QString& name : allnames) {
            // count compares whole texts, so "Hawk" does not also count "Hawk expected by this
            // model".
            EXPECT_EQ(texts.count(name), c.names.contains(name) ? 1 : 0) << name.toStdString();
            EXPECT_EQ(texts.count(name + " expected by this model"), c.names.contains(name) ? 1 : 0)
                << name.toStdString();
        }
        EXPECT_EQ(texts.contains("game equilibrium: 7/12 Hawks"), c.game);
        // An empty c.model is a prefix of any text, so where no rest point is expected, a label of
        // any rest point makes this true and fails the case. Otherwise the label may go on after
        // c.model, as with a share following the mutation rate.
        const bool model = std::any_of(texts.begin(), texts.end(), [&](const QString& t) {
            return t.startsWith("this model's rest point") && t.startsWith(c.model);
        });
        EXPECT_EQ(model, !c.model.isEmpty()) << c.model.toStdString();
        EXPECT_TRUE(
            texts.contains(QString::fromStdString(charttitle(c.settings, 8, 0, 3)).section('\n', 0, 0)));
    }
}

TEST(Chart, SeriesFollowTheMeansThePathAndTheReferences) {
    const OffscreenApplication application;
    const SimulationSettings settings;
    const ShareBands bands = bandsof(settings, 6);
    const ChartReferences references = chartreferences(settings, bands.strategies);
    auto chart = buildchart(bands, "title", references);
    QMap<QString, QLineSeries*> lines;
    for (auto* series : chart->series()) {
        // Series of other kinds are passed over. Two lines of the same name would share one entry,
        // which the count below would show.
        if (auto* line = qobject_cast<QLineSeries*>(series)) lines[line->name()] = line;
    }
    // Two means, two expected paths, the game's equilibrium and the model's rest point.
    ASSERT_EQ(lines.size(), 6) << lines.keys().join(", ").toStdString();
    const QLineSeries* hawk = lines.value("Hawk");
    ASSERT_TRUE(hawk);
    ASSERT_EQ(hawk->count(), settings.turns);
    // Points count from 0 and turns from 1, so point 9 is turn 10.
    EXPECT_DOUBLE_EQ(hawk->at(9).y(), bands.at(bands.mean, 10, 0));

    const QLineSeries* expected = lines.value("Hawk expected by this model");
    ASSERT_TRUE(expected);
    ASSERT_EQ(expected->count(), settings.turns);
    EXPECT_EQ(expected->pen().style(), Qt::DotLine);
    const ExpectedPath path = expectedpath(settings);
    EXPECT_DOUBLE_EQ(expected->at(9).y(), *expectedshare(path, 10, Strategy::Hawk));
    EXPECT_DOUBLE_EQ(lines.value("Dove expected by this model")->at(199).y(),
                     *expectedshare(path, 200, Strategy::Dove));

    const QLineSeries* game = lines.value("game equilibrium: 7/12 Hawks");
    ASSERT_TRUE(game);
    EXPECT_EQ(game->pen().style(), Qt::DashLine);
    EXPECT_DOUBLE_EQ(game->at(0).y(), 7.0 / 12.0);
    const QLineSeries* model =
        lines.value("this model's rest point under reproduction 100, death -100: 3/5 Hawks");
    ASSERT_TRUE(model);
    EXPECT_EQ(model->pen().style(), Qt::DashDotLine);
    EXPECT_NEAR(model->at(0).y(), 0.6, 1e-12);
}

// The window's look: percent, and a long run drawn from every few turns.
TEST(Chart, BandsInPercentFromFewerTurns) {
    const OffscreenApplication application;
    SimulationSettings settings;
    settings.turns = 3000;
    const ShareBands bands = bandsof(settings, 4);
    // The last argument asks for percent and for about 750 points. Taking every fourth of the 3000
    // turns from turn 1 gives 750 points ending at turn 2997, and turn 3000 makes 751.
    auto chart = drawbands(bands, "title", chartreferences(settings, bands.strategies), {100, 750});
    QMap<QString, QLineSeries*> lines;
    for (auto* series : chart->series()) {
        if (auto* line = qobject_cast<QLineSeries*>(series)) lines[line->name()] = line;
    }
    const QLineSeries* hawk = lines.value("Hawk");
    ASSERT_TRUE(hawk);
    EXPECT_LE(hawk->count(), 751);
    EXPECT_GE(hawk->count(), 700);
    EXPECT_EQ(hawk->at(0).x(), 1);
    EXPECT_EQ(hawk->at(hawk->count() - 1).x(), 3000);  // the last turn is always drawn
    // Each point is looked up by its own x, so the check holds whichever turns were chosen.
    for (const QPointF& p : hawk->points())
        ASSERT_EQ(p.y(), 100 * bands.at(bands.mean, static_cast<int>(p.x()), 0)) << p.x();
    // The expected path has to be thinned like the mean, or the two lines would not share their
    // turns.
    EXPECT_EQ(lines.value("Dove expected by this model")->count(), hawk->count());
    EXPECT_DOUBLE_EQ(lines.value("game equilibrium: 7/12 Hawks")->at(0).y(), 100 * 7.0 / 12.0);
}

// Two populations: each one's lines, population 2 dashed and lighter, only the
// strategies a population ever has; below, the distance of their mixes.
TEST(Chart, TwoPopulationsDrawEachOneAndTheirDistance) {
    const OffscreenApplication application;
    SimulationSettings settings;
    settings.mode = PopulationMode::TwoPopulations;
    settings.bullyon = true;
    settings.initialcount = {{{40, 30, 20, 0}, {30, 50, 0, 0}}};  // no Bullies in population 2
    BatchPlan plan = collecting::planof(settings, 6, 3, 2);
    plan.turnshares = strategiesinplay(settings);
    // Set before collecting, as the test reads the bands of each population and their distance
    // from the result.
    plan.perpopulation = true;
    const collecting::Collected got = collecting::collect(plan);
    const std::array<ShareBands, 2>& bands = got.populations.at(0);
    const ChartReferences references = chartreferences(settings, plan.turnshares);
    auto chart = drawpopulationbands(bands, "title", references);
    QMap<QString, QLineSeries*> lines;
    for (auto* series : chart->series()) {
        if (auto* line = qobject_cast<QLineSeries*>(series)) lines[line->name()] = line;
    }
    // QMap gives its keys sorted, hence the alphabetical list. Population 1 has three strategies
    // and population 2 two, each with a mean and an expected path: 6 + 4 = 10 lines, with no
    // reference level among them.
    EXPECT_EQ(lines.keys(), QStringList({"Bully (population 1)",
                                         "Bully expected by this model (population 1)", "Dove (population 1)",
                                         "Dove (population 2)", "Dove expected by this model (population 1)",
                                         "Dove expected by this model (population 2)", "Hawk (population 1)",
                                         "Hawk (population 2)", "Hawk expected by this model (population 1)",
                                         "Hawk expected by this model (population 2)"}));
    const QLineSeries* one = lines.value("Hawk (population 1)");
    const QLineSeries* two = lines.value("Hawk (population 2)");
    ASSERT_TRUE(one && two);
    ASSERT_EQ(two->count(), settings.turns);
    EXPECT_EQ(one->at(99).y(), bands[0].at(bands[0].mean, 100, 0));
    EXPECT_EQ(two->at(99).y(), bands[1].at(bands[1].mean, 100, 0));
    EXPECT_EQ(one->pen().style(), Qt::SolidLine);
    EXPECT_EQ(two->pen().style(), Qt::DashLine);
    // Same hue but lighter: the colour tells the strategy, its lightness and the dashes tell the
    // population.
    EXPECT_GT(two->pen().color().lightness(), one->pen().color().lightness());
    EXPECT_EQ(two->pen().color().hue(), one->pen().color().hue());
    const ExpectedPath path = expectedpath(settings);
    const QLineSeries* expected = lines.value("Dove expected by this model (population 2)");
    EXPECT_EQ(expected->pen().style(), Qt::DashDotDotLine);
    // expectedshare counts populations from 1, while the array of bands counts from 0.
    EXPECT_DOUBLE_EQ(expected->at(9).y(), *expectedshare(path, 10, 2, Strategy::Dove));

    const std::vector<double>& distance = got.distance.at(0);
    auto drift = drawdistance(distance, plan.turnshares);
    ASSERT_EQ(drift->series().size(), 1);
    const auto* line = qobject_cast<QLineSeries*>(drift->series()[0]);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->name().toStdString(), distancelabel(plan.turnshares));
    ASSERT_EQ(line->count(), settings.turns);
    EXPECT_EQ(line->at(149).y(), distance[149]);
    // The starting mixes are 40, 30, 20 of 90 and 30, 50, 0 of 80. Half the sum of their
    // differences is (0.069 + 0.292 + 0.222) / 2 = 0.29, so 0.1 leaves room for the first turn's
    // changes.
    EXPECT_GT(distance[0], 0.1) << "the populations start apart";
}

// A chart of every K-th turn draws each recorded turn at its own turn, the
// last among them, and names K in its title.
TEST(Chart, EveryKthTurnIsDrawnAtItsTurn) {
    const OffscreenApplication application;
    SimulationSettings settings;
    settings.turns = 350;
    BatchPlan plan = collecting::planof(settings, 6, 3, 2);
    plan.turnshares = strategiesinplay(settings);
    // Collected before plan.every is set, so it holds each turn of the same runs and can be asked
    // for turn 350 directly.
    const ShareBands all = collecting::collect(plan).bands.at(0);
    plan.every = 100;
    ShareBands bands = collecting::collect(plan).bands.at(0);
    // The bands hold four rows; the sampling says that these are turns 100, 200, 300 and 350. The
    // last one is no multiple of 100, so the row number alone can't give it.
    bands.sampling = {100, 350};
    ASSERT_EQ(bands.turns, 4);
    auto chart = buildchart(bands, "title", chartreferences(settings, bands.strategies, 100));
    QMap<QString, QLineSeries*> lines;
    for (auto* series : chart->series()) {
        if (auto* line = qobject_cast<QLineSeries*>(series)) lines[line->name()] = line;
    }
    const ExpectedPath path = expectedpath(settings);
    for (const QString& line : {QString("Hawk"), QString("Hawk expected by this model")}) {
        const QLineSeries* hawk = lines.value(line);
        ASSERT_TRUE(hawk) << line.toStdString();
        ASSERT_EQ(hawk->count(), 4) << line.toStdString();
        const int turns[] = {100, 200, 300, 350};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(hawk->at(i).x(), turns[i]) << line.toStdString();
            const double y = line == "Hawk" ? all.at(all.mean, turns[i], 0)
                                            : *expectedshare(path, turns[i], Strategy::Hawk);
            EXPECT_DOUBLE_EQ(hawk->at(i).y(), y) << line.toStdString() << " at " << turns[i];
        }
    }
    const auto* x = qobject_cast<QValueAxis*>(chart->axes(Qt::Horizontal).value(0));
    ASSERT_TRUE(x);
    EXPECT_EQ(x->max(), 350);
    // Cutting off as many characters as the plain title has leaves just what the sampling adds at
    // the end.
    EXPECT_EQ(charttitle(settings, 6, 0, 3, 100).substr(charttitle(settings, 6, 0, 3).size()),
              "; recorded every 100 turns");
}

TEST(Chart, DistanceIsNamedForWhatItMeasures) {
    // With two strategies the Dove shares differ by as much as the Hawk shares, so half the sum is
    // the Hawk difference: shares of 0.7 and 0.4 give (0.3 + 0.3) / 2 = 0.3.
    EXPECT_EQ(distancelabel({Strategy::Hawk, Strategy::Dove}),
              "mean over the runs of |h1 - h2|, h the Hawk share of each population");
    EXPECT_NE(
        distancelabel({Strategy::Hawk, Strategy::Dove, Strategy::Bully}).find("half the sum of |s1 - s2|"),
        std::string::npos);
}

TEST(Chart, PngIsReadable) {
    QTemporaryDir folder;
    const QString file = folder.filePath("chart.png");
    const SimulationSettings settings;
    writechart(bandsof(settings, 3), "title", {}, file.toStdString());
    // QImage does not throw for a file it can't read; it stays null.
    const QImage image(file);
    EXPECT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 1200);
}

TEST(Chart, UnwritableFileThrows) {
    const SimulationSettings settings;
    EXPECT_THROW(writechart(bandsof(settings, 1), "t", {}, "/no/such/folder/chart.svg"), std::runtime_error);
}

TEST(Chart, TitleNamesTheSettings) {
    SimulationSettings s;
    // Strategies with a count of 0 are left out of the title, and a count of 1 takes the singular.
    s.initialcount[0] = {1, 2, 0, 0};
    EXPECT_EQ(
        charttitle(s, 1, 0, 5),
        "1 population: 1 Hawk, 2 Doves\n200 turns, reproduction 100, death -100, mutation 0%; 1 run, seed 5");
    s.mode = PopulationMode::TwoPopulations;
    s.bullyon = true;
    s.initialcount = {{{0, 0, 1, 0}, {0, 0, 0, 0}}};
    s.mutationrate = 0.05;
    EXPECT_EQ(
        charttitle(s, 20, 40, 5),
        "2 populations: 1 Bully and no members\n200 turns, reproduction 100, death -100, mutation 0.05%, "
        "Bully on; 20 runs from run 40, seed 5");
}

TEST(Chart, HawkLineOnlyForOnePopulationOfHawksAndDoves) {
    SimulationSettings s;
    // Compared as a fraction, so the line has to be exact and not merely near 0.5833.
    EXPECT_EQ(hawkdoveline(s), Fraction(7, 12));
    s.mode = PopulationMode::TwoPopulations;
    EXPECT_FALSE(hawkdoveline(s));
    // Starts again from the defaults, so that the Bullies alone take the line away and not the
    // second population.
    s = SimulationSettings{};
    s.bullyon = true;
    s.initialcount[0][2] = 5;
    EXPECT_FALSE(hawkdoveline(s));
}

}  // namespace
}  // namespace tussle::charts
