// Lists and ranges of setting values, and the points of a sweep.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "experiment/sweep.h"
#include "experiment/valuelist.h"

namespace tussle::experiment {
namespace {

// A range is first:last or first:last:step with both ends included, and it may stand among single
// values in one list. Mutation is held in whole hundredths, so 0.25 is read as 25 and 0:1:0.25 as
// 0, 25, 50, 75, 100.
TEST(ValueList, ListsAndRangesGiveTheirValuesInOrder) {
    struct Case {
        Field field;
        const char* text;
        std::vector<int> values;
    };
    const Case cases[] = {
        {Field::Death, "-50", {-50}},
        {Field::Death, "-0", {0}},
        {Field::Death, "-50,-100,-150", {-50, -100, -150}},
        {Field::Death, "-200:0:50", {-200, -150, -100, -50, 0}},
        {Field::Death, "0:-200:100", {0, -100, -200}},  // downward
        {Field::Death, "-30:0", {-30, -20, -10, 0}},    // the setting's own step
        {Field::Death, "-10,-200:-180", {-10, -200, -190, -180}},
        {Field::Turns, "50:2900:950", {50, 1000, 1950, 2900}},
        {Field::Turns, "100:100", {100}},
        {Field::Mutation, "0:1:0.25", {0, 25, 50, 75, 100}},
        {Field::Mutation, ".05,0.5000", {5, 50}},
        {Field::Mode, "1,2", {1, 2}},
        {Field::Hawks1, "0:100:25", {0, 25, 50, 75, 100}},
        {Field::Reproduction, "+10,020", {10, 20}},
    };
    for (const Case& c : cases) {
        const ValueList list = readvaluelist(c.text, fieldinfo(c.field));
        // A failed read leaves the values empty, so entry and why go into the message to tell what
        // was refused.
        EXPECT_EQ(list.values, c.values) << c.text << ": " << list.entry << " " << list.why;
    }
}

// The entry at fault is named, so the error line can show it.
TEST(ValueList, BadEntriesAreNamedWithWhy) {
    struct Case {
        Field field;
        const char* text;
        const char* entry;
        const char* why;
    };
    const Case cases[] = {
        {Field::Death, "-105", "-105", "not allowed"},
        {Field::Death, "-50,-105", "-105", "not allowed"},
        {Field::Death, "-50,,-100", "-50,,-100", "empty entry"},
        {Field::Death, "-50,", "-50,", "empty entry"},
        {Field::Death, "-200:0:15", "-200:0:15", "not a whole number of the setting's steps"},
        {Field::Death, "-200:0:0", "-200:0:0", "above 0"},
        {Field::Death, "-200:0:-10", "-200:0:-10", "above 0"},
        {Field::Death, "-200:0:30", "-200:0:30", "do not lead from first to last"},
        {Field::Death, "-250:0", "-250", "not allowed"},
        {Field::Death, "-200:10", "10", "not allowed"},
        {Field::Death, "1:2:3:4", "1:2:3:4", "not a value or a range"},
        {Field::Death, "-50,-100,-50", "-50", "more than once"},
        {Field::Death, "-100,-200:0:50", "-100", "more than once"},
        {Field::Death, "ten", "ten", "not a whole number"},
        {Field::Death, "-50,x", "x", "not a whole number"},
        {Field::Mutation, "0.07", "0.07", "not allowed"},
        {Field::Mutation, "0:1:0.07", "0:1:0.07", "not a whole number of the setting's steps"},
        {Field::Mutation, "half", "half", "not a number"},
        {Field::Turns, "2e2", "2e2", "not a whole number"},
        {Field::Mode, "1:3", "3", "not allowed"},
    };
    // What is named depends on the fault: an end that is not allowed is named alone (-250 of
    // -250:0), a bad step names its whole range, and an empty entry names the whole text, having
    // nothing of its own to show.
    for (const Case& c : cases) {
        const ValueList list = readvaluelist(c.text, fieldinfo(c.field));
        // One bad entry voids the list: -50,-105 must not give back the good -50.
        EXPECT_TRUE(list.values.empty()) << c.text;
        EXPECT_EQ(list.entry, c.entry) << c.text;
        EXPECT_NE(list.why.find(c.why), std::string::npos) << c.text << ": " << list.why;
    }
}

// Points are numbered like digits with the last axis fastest. With 2 deaths and 3 reproductions,
// point 4 is death 4 / 3 = 1 and reproduction 4 % 3 = 1, that is -100 and 100, the label checked
// below.
TEST(Sweep, PointsCountEveryCombinationTheFirstAxisSlowest) {
    Sweep sweep;
    sweep.axes.push_back({Field::Death, {-50, -100}, "-50,-100"});
    sweep.axes.push_back({Field::Reproduction, {90, 100, 110}, "90:110"});
    // Asserted, since the loop below asks for points 0 to 5 and may not go past the sweep's end.
    ASSERT_EQ(sweep.points(), 6);
    const int death[] = {-50, -50, -50, -100, -100, -100};
    const int reproduction[] = {90, 100, 110, 90, 100, 110};
    for (long long p = 0; p < 6; ++p) {
        const SimulationSettings s = sweep.at(p);
        EXPECT_EQ(s.deaththreshold, death[p]) << p;
        EXPECT_EQ(s.reproductionthreshold, reproduction[p]) << p;
        EXPECT_EQ(s.turns, 200) << "the settings not swept are the base's";
    }
    EXPECT_EQ(sweep.label(4), "death -100, reproduction 100");
    // The second argument is the most points allowed: a product of 1000 cubed is above it and
    // gives -1, while a product equal to it still counts.
    EXPECT_EQ(pointcount({1000, 1000, 1000}, 1'000'000), -1);
    EXPECT_EQ(pointcount({1000, 1000}, 1'000'000), 1'000'000);
}

TEST(Sweep, FieldsReadAndWriteEverySetting) {
    SimulationSettings s;
    for (const FieldInfo& f : fields()) {
        // The last value of each range is written and read back. The checks after the loop then
        // look at the settings themselves, so a setter and getter that agree on a wrong place or
        // scale are still caught.
        const int v = f.range.at(f.range.size() - 1);
        setfield(s, f.field, v);
        EXPECT_EQ(fieldvalue(s, f.field), v) << f.name;
    }
    EXPECT_EQ(s.mode, PopulationMode::TwoPopulations);
    EXPECT_EQ(s.mutationrate, 1.0);
    EXPECT_EQ(s.initialcount[1][3], 10000);
    // The way back from hundredths: 5 becomes 0.05, and trailing zeros go, so 50 is 0.5 and 100 is
    // 1.
    EXPECT_EQ(fieldtext(Field::Mutation, 5), "0.05");
    EXPECT_EQ(fieldtext(Field::Mutation, 50), "0.5");
    EXPECT_EQ(fieldtext(Field::Mutation, 100), "1");
    EXPECT_EQ(fieldtext(Field::Death, -200), "-200");
}

}  // namespace
}  // namespace tussle::experiment
