// The value a sweep's chart shows at each point, read from the point's runs
// as --map names it, and the map's colour scale.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "experiment/chartdata.h"
#include "experiment/mapvalues.h"
#include "experiment/pointstats.h"

namespace tussle::experiment {
namespace {

// Both populations start with 100 members, which fixes the growth values: a population that ends
// with 40 grows by (40 - 100) / 40 = -1.5, the mean that the growth1 case expects.
RunOutcome outcome(PopulationMode mode, Counts pop1, Counts pop2) {
    RunOutcome o;
    o.mode = mode;
    o.initialtotal = {100, 100};
    o.final = {pop1, pop2};
    return o;
}

// Sets the turn of each named extinction by looking its name up in extinctionnames; the ones left
// out keep the empty turn that means it never happened. A name that matches no entry sets nothing.
Extinction extinct(std::vector<std::pair<const char*, int>> turns, bool two) {
    Extinction e;
    e.two = two;
    for (const auto& [name, turn] : turns) {
        for (std::size_t i = 0; i < extinctioncount; ++i) {
            if (std::string(extinctionnames[i]) == name) e.turn[i] = turn;
        }
    }
    return e;
}

// Point 0 has one population, point 1 two: --mode 1,2 by --death -100,-50.
Sweep modesweep() {
    // Two axes of two values make four points. The last axis runs fastest: points 0 and 1 have one
    // population, points 2 and 3 two.
    Sweep sweep;
    sweep.axes.push_back({Field::Mode, {1, 2}, "1,2"});
    sweep.axes.push_back({Field::Death, {-100, -50}, "-100,-50"});
    return sweep;
}

// Three runs of two populations whose values are worked out by hand below.
PointValueCounts twopopulationruns() {
    const auto two = PopulationMode::TwoPopulations;
    PointValueCounts counts;
    // Run by run, the Hawk share over both populations is 30/60, 25/60 and 0/40, and population 2
    // ends with 20, 20 and 0 members. The last argument asks for the final counts too, which cases
    // such as hawkcount1 and dovecount2 read.
    addrun(counts, outcome(two, {30, 10, 0, 0}, {0, 20, 0, 0}), extinct({{"hawkextinct2", 120}}, true), true);
    addrun(counts, outcome(two, {20, 20, 0, 0}, {5, 15, 0, 0}), extinct({}, true), true);
    // Population 2 is gone in this run, so its total of 0 still counts towards total2, while its
    // shares have no value and drop out of their mean.
    addrun(counts, outcome(two, {0, 40, 0, 0}, {0, 0, 0, 0}),
           extinct({{"hawkextinct1", 200}, {"hawkextinct2", 80}, {"doveextinct2", 150}, {"extinct2", 150}},
                   true),
           true);
    return counts;
}

PointValueCounts onepopulationruns() {
    const auto one = PopulationMode::OnePopulation;
    PointValueCounts counts;
    // Population 2's 50 and 50 must go unread with one population. If they were counted, the first
    // run's Dove share would be 60/140 instead of 10/40.
    addrun(counts, outcome(one, {30, 10, 0, 0}, {50, 50, 0, 0}), extinct({}, false), true);
    addrun(counts, outcome(one, {10, 40, 0, 0}, {50, 50, 0, 0}), extinct({}, false), true);
    return counts;
}

// One value name at one point, with what the chart should show there. An empty mean is itself an
// expectation, that the chart shows no value; an empty low or high only means that the bound is
// not checked.
struct ValueCase {
    const char* name;
    long long point;  // 0: one population, 1: two
    std::optional<double> mean, low = std::nullopt,
                                high = std::nullopt;  // the interval is checked where given
    // Tells the two kinds of empty mean apart: true where the value has no meaning at the point,
    // as for population 2 in a run of one population, false where it has one but no run supplied a
    // number.
    bool absent = false;
};

// GoogleTest finds this through the argument's namespace and prints the case by name in failure
// messages instead of as raw bytes.
void PrintTo(const ValueCase& c, std::ostream* out) { *out << c.name << " at point " << c.point; }

class MapValueAtPoint : public testing::TestWithParam<ValueCase> {};

// Builds an empty chart for the named value, adds the hand-made runs as one point and compares
// what that point holds. The order matters: sweepchartframe lays out the points that addsweeppoint
// then fills.
TEST_P(MapValueAtPoint, IsReadFromThePointsRuns) {
    const ValueCase& c = GetParam();
    const MapValue* value = findmapvalue(c.name);
    ASSERT_NE(value, nullptr);
    const Sweep sweep = modesweep();
    SweepChart chart = sweepchartframe(sweep, 3, 0, 1, value);
    const PointValueCounts counts = c.point == 0 ? onepopulationruns() : twopopulationruns();
    // The point of the other mode sits beside it, unread.
    const long long point = c.point == 0 ? 0 : 2;
    // Case point 1 becomes sweep point 2, the first one with two populations, since point 1 of the
    // sweep still has one.
    addsweeppoint(chart, sweep, point, counts, nullptr);
    const SweepChartPoint& p = chart.points[static_cast<std::size_t>(point)];
    // The lines below read element 0 of mean, low and high, so a wrong size has to end the test
    // here.
    ASSERT_EQ(p.mean.size(), 1u);
    EXPECT_EQ(p.absent, c.absent);
    ASSERT_EQ(p.mean[0].has_value(), c.mean.has_value());
    // Cases without a mean end here, after the absent flag has been checked. Past this line both
    // optionals hold a number and may be dereferenced.
    if (!c.mean) return;
    EXPECT_NEAR(*p.mean[0], *c.mean, 1e-12);
    if (c.low) {
        // A missing bound turns into -1, which none of the expected bounds comes near, so it fails
        // the comparison instead of being dereferenced while empty.
        EXPECT_NEAR(p.low[0].value_or(-1), *c.low, 1e-6);
    }
    if (c.high) {
        EXPECT_NEAR(p.high[0].value_or(-1), *c.high, 1e-6);
    }
}

// Student's interval of three values: mean -+ 4.302653 sd / sqrt(3).
double half(double sd) { return 4.302652729911275 * sd / std::sqrt(3.0); }

// Each run weighs the same whatever its number of members: (0.5 + 0.41667 + 0) / 3 = 0.30556, not
// 55 Hawks over 160 members.
const double hawks = (0.5 + 25.0 / 60) / 3;  // 30/60, 25/60 and 0/40 over both populations
// The sample deviation divides by n - 1 = 2 and comes to about 0.268. The interval is then about
// 0.306 -+ 0.666, so its expected low end lies below 0 although the value is a share: Student's
// interval is not cut to the range of the value.
const double hawksd = std::sqrt(
    ((0.5 - hawks) * (0.5 - hawks) + (25.0 / 60 - hawks) * (25.0 / 60 - hawks) + hawks * hawks) / 2);

// Means of shares, members and growth are held to Student's interval, and the part of runs with an
// extinction to Wilson's. For example, total2 takes 20, 20 and 0: mean 40/3, deviation 20/sqrt(3).
// The turn values average only the runs where the extinction happened: (120 + 80) / 2 = 100 for
// hawkextinct2turn.
INSTANTIATE_TEST_SUITE_P(
    Values, MapValueAtPoint,
    testing::Values(ValueCase{"hawkshare", 1, hawks, hawks - half(hawksd), hawks + half(hawksd)},
                    ValueCase{"doveshare", 0, (0.25 + 0.8) / 2, std::nullopt, std::nullopt},
                    ValueCase{"total2", 1, 40.0 / 3, 40.0 / 3 - half(20 / std::sqrt(3.0)),
                              40.0 / 3 + half(20 / std::sqrt(3.0))},
                    ValueCase{"growth1", 1, -1.5},
                    // Population 2 has no members in the third run: no share there.
                    ValueCase{"hawkshare2", 1, 0.125, std::nullopt, std::nullopt},
                    ValueCase{"hawkcount1", 1, 50.0 / 3, 50.0 / 3 - half(std::sqrt(700.0 / 3)),
                              50.0 / 3 + half(std::sqrt(700.0 / 3))},
                    ValueCase{"dovecount2", 1, 35.0 / 3, std::nullopt, std::nullopt},
                    ValueCase{"hawkcount1", 0, 20, std::nullopt, std::nullopt},
                    // Wilson's 95% interval of 1 in 3.
                    ValueCase{"hawkextinct1", 1, 1.0 / 3, 0.0614919447, 0.7923403992},
                    ValueCase{"extinct2", 1, 1.0 / 3, 0.0614919447, 0.7923403992},
                    ValueCase{"hawkextinct2", 1, 2.0 / 3, 0.2076596008, 0.9385080553},
                    // Not empty at none: Wilson's interval of 0 in 2.
                    ValueCase{"doveextinct1", 0, 0.0, 0.0, 0.6576197725},
                    // In the two runs in which population 2's Hawks died out.
                    ValueCase{"hawkextinct2turn", 1, 100}, ValueCase{"extinct2turn", 1, 150},
                    // Never died out: empty, but the value has its meaning there.
                    ValueCase{"doveextinct1turn", 1, std::nullopt},
                    ValueCase{"extinct1turn", 0, std::nullopt},
                    // Population 2's values where there is none.
                    ValueCase{"hawkshare2", 0, std::nullopt, std::nullopt, std::nullopt, true},
                    ValueCase{"total2", 0, std::nullopt, std::nullopt, std::nullopt, true},
                    ValueCase{"bullycount2", 0, std::nullopt, std::nullopt, std::nullopt, true},
                    ValueCase{"hawkextinct2", 0, std::nullopt, std::nullopt, std::nullopt, true}),
    [](const testing::TestParamInfo<ValueCase>& info) {
        // The suffix keeps the test names unique, which GoogleTest requires: hawkcount1,
        // hawkshare2, total2 and hawkextinct2 are each tried at both points.
        return std::string(info.param.name) + (info.param.point == 0 ? "OfOnePopulation" : "OfTwo");
    });

// The vectors are compared whole, so the order is held as well as the names: per-run values, final
// counts, extinctions, then each extinction again with "turn" added. A value put in another place
// fails here.
TEST(MapValues, NameEveryPerRunColumnAndExtinctionOnce) {
    std::vector<std::string> expected(valuenames.begin(), valuenames.end());
    expected.insert(expected.end(), finalcountnames.begin(), finalcountnames.end());
    expected.insert(expected.end(), extinctionnames.begin(), extinctionnames.end());
    for (const char* name : extinctionnames) expected.push_back(std::string(name) + "turn");
    std::vector<std::string> names;
    for (const MapValue& v : mapvalues()) names.push_back(v.name);
    EXPECT_EQ(names, expected);
    EXPECT_EQ(defaultmapvalue().name, "hawkshare");
    EXPECT_EQ(mapvaluetitle(defaultmapvalue()), "Mean final Hawk share");
    EXPECT_EQ(mapvaluetitle(*findmapvalue("total1")), "Mean final size of population 1 (members)");
    // A name that is no map value gives a null pointer, so callers have to check the result before
    // they use it.
    EXPECT_EQ(findmapvalue("hawks1"), nullptr);
}

// Final counts are counted only where a chart asks for them.
TEST(MapValues, FinalCountsAreCountedOnlyWhenAskedFor) {
    PointValueCounts counts;
    addrun(counts, outcome(PopulationMode::TwoPopulations, {3, 4, 0, 0}, {5, 6, 0, 0}), extinct({}, true),
           false);
    for (std::size_t i = 0; i < finalcountcount; ++i) EXPECT_EQ(counts[finalcountsat + i].total(), 0) << i;
    // The run itself was added, so the zeros above come from the false flag and not from an empty
    // set of counts.
    EXPECT_EQ(counts[totalsat].total(), 1);
}

// The values a map shows and the two ends its colour scale should then have.
struct ScaleCase {
    const char* name;
    const char* value;
    std::vector<double> shown;
    double low, high;
};

void PrintTo(const ScaleCase& c, std::ostream* out) { *out << c.name; }

class MapScale : public testing::TestWithParam<ScaleCase> {};

// The scale follows the values shown, but never shrinks to nothing: values that lie too close
// together get a least width, which depends on the kind of value.
TEST_P(MapScale, SpansTheValuesShown) {
    const ScaleCase& c = GetParam();
    const auto [low, high] = mapscale(*findmapvalue(c.value), c.shown);
    EXPECT_NEAR(low, c.low, 1e-12);
    EXPECT_NEAR(high, c.high, 1e-12);
}

// Shares and growth span at least 0.01, members and turns at least 1, centred on the values: turns
// 150.2 and 150.4 have their middle at 150.3 and give 149.8 to 150.8. A scale that would pass a
// limit is moved, not cut: a share of 0 gives 0 to 0.01, not -0.005 to 0.005. Growth is limited at
// 1 only, and no values at all give 0 to 1.
INSTANTIATE_TEST_SUITE_P(
    Bounds, MapScale,
    testing::Values(ScaleCase{"SharesFromLeastToGreatest", "hawkshare", {0.5, 0.39, 0.69}, 0.39, 0.69},
                    ScaleCase{"OneShareInTheMiddleOfAHundredth", "hawkshare1", {0.6, 0.6}, 0.595, 0.605},
                    ScaleCase{"ShareOfNoneStaysAboveZero", "doveshare", {0}, 0, 0.01},
                    ScaleCase{"ShareOfAllStaysBelowOne", "hawkextinct1", {1, 1}, 0.99, 1},
                    ScaleCase{"MembersFromLeastToGreatest", "total1", {312, 3011, 460}, 312, 3011},
                    ScaleCase{"OneMemberCountSpansOne", "hawkcount2", {312}, 311.5, 312.5},
                    ScaleCase{"NoMembersStaysAboveZero", "hawkcount1", {0}, 0, 1},
                    ScaleCase{"CloseTurnsSpanOne", "extinct1turn", {150.2, 150.4}, 149.8, 150.8},
                    ScaleCase{"GrowthMayBeNegative", "growth1", {-1.5}, -1.505, -1.495},
                    ScaleCase{"GrowthOfOneStaysAtMostOne", "growth2", {1}, 0.99, 1},
                    ScaleCase{"NothingShown", "total1", {}, 0, 1}),
    [](const testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

// An empty text means that the value fits the sweep, any other is the message to show. A value of
// population 2 fits as soon as some point has two populations, which is why modesweep passes
// although half its points have one.
TEST(MapValues, MisfitsAreSaidBeforeAnyRun) {
    Sweep one;
    one.axes.push_back({Field::Death, {-100, -50}, "-100,-50"});
    EXPECT_EQ(mapmisfit(*findmapvalue("total1"), one), "");
    EXPECT_NE(mapmisfit(*findmapvalue("total2"), one).find("--map total2: not allowed with one population"),
              std::string::npos);
    EXPECT_EQ(mapmisfit(*findmapvalue("total2"), modesweep()), "");
    EXPECT_NE(mapmisfit(*findmapvalue("hawkshare"), Sweep{}).find("without a swept setting"),
              std::string::npos);
}

}  // namespace
}  // namespace tussle::experiment
