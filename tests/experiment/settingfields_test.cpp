/*
 * Holds the table of settings to its own rules. Each row describes one setting with its range,
 * kind, default and part in the seed, and the same rows drive the reading and writing of values,
 * the help texts and the key that the seed comes from. The tests walk over all rows or change
 * copies of them, so a new row is covered without a new test, apart from the texts spelled out
 * here.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "experiment/settingfields.h"
#include "experiment/sweep.h"
#include "experiment/valuelist.h"

namespace tussle::experiment {
namespace {

// Each value a row allows reads back from its text to the same setting, and
// the default is one of them.
TEST(SettingFields, EveryAllowedValueGoesThroughItsTextAndBack) {
    std::set<std::string> names;
    for (const FieldInfo& f : fields()) {
        EXPECT_TRUE(names.insert(f.name).second) << f.name << " twice";
        EXPECT_TRUE(f.range.contains(fieldvalue(SimulationSettings{}, f.field))) << f.name;
        // A setting may depend on another only if that one is a switch, as Bullies depend on
        // --bully.
        if (f.needs) {
            EXPECT_EQ(fieldinfo(*f.needs).kind, FieldKind::Switch) << f.name;
        }
        for (int i = 0; i < f.range.size(); ++i) {
            const int v = f.range.at(i);
            SimulationSettings s;
            setfield(s, f.field, v);
            EXPECT_EQ(fieldvalue(s, f.field), v) << f.name;
            // A switch is checked through setfield and fieldvalue only; its text is not read back
            // as a list of values.
            if (f.kind == FieldKind::Switch) continue;
            const ValueList list = readvaluelist(fieldtext(f.field, v), f);
            EXPECT_EQ(list.values, std::vector<int>{v}) << f.name << " " << fieldtext(f.field, v);
        }
    }
}

TEST(SettingFields, AllowedAndDefaultTexts) {
    // A range that runs downwards is worded "down to", and a switch has no allowed text but still
    // a default one.
    const struct {
        Field field;
        const char* allowed;
        const char* defaulttext;
    } cases[] = {
        {Field::Mode, "1 or 2", "1"},
        {Field::Hawks2, "0 to 10000", "50"},
        {Field::Bullies1, "0 to 10000; only 0 without --bully", "0"},
        {Field::Turns, "50 to 1000000 in steps of 50", "200"},
        {Field::Death, "0 down to -200 in steps of 10", "-100"},
        {Field::Mutation, "0 to 1 in steps of 0.05", "0"},
        {Field::Retaliator, "", "off"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(allowedtext(fieldinfo(c.field)), c.allowed);
        EXPECT_EQ(defaulttext(fieldinfo(c.field)), c.defaulttext);
    }
    EXPECT_EQ(allowedvalues(fieldinfo(Field::Mutation)).at(3), "0.15");
    EXPECT_TRUE(allowedvalues(fieldinfo(Field::Bully)).empty());
    // The same switch has two texts: "on" from settingtext and "1" from fieldtext.
    EXPECT_EQ(settingtext(Field::Bully, 1), "on");
    EXPECT_EQ(fieldtext(Field::Bully, 1), "1");
    // Mutation is kept as a whole number of hundredths, so 35 stands for 0.35 and steps of 0.05
    // are steps of 5.
    EXPECT_DOUBLE_EQ(fieldnumber(Field::Mutation, 35), 0.35);
}

// A setting added later adds nothing to the seed at its default, so the runs
// made before it keep theirs; off its default it does, under its own name.
TEST(SettingFields, ASettingOffItsDefaultOnlyIsPartOfTheSeed) {
    // Makes two copies of the table: one marks the two rows of population 2 as counted only off
    // their default, the other lacks them altogether. At the defaults both must give the same key.
    const std::vector<FieldInfo> before(fields().begin(), fields().end());
    std::vector<FieldInfo> later, neither;
    for (FieldInfo r : before) {
        const bool added = r.field == Field::Hawks2 || r.field == Field::Doves2;
        if (!added) neither.push_back(r);
        if (added) r.seed = SeedPart::OffDefault;
        later.push_back(r);
    }
    SimulationSettings s;
    s.turns = 300;
    EXPECT_EQ(settingskey(s, later), settingskey(s, neither)) << "both at their defaults";
    EXPECT_EQ(settingskey(s, before), settingskey(s));
    SimulationSettings a = s, b = s;
    // Both get 60 in place of the default 50, in different settings. The keys must differ, so the
    // name has to go into the key with the value.
    a.initialcount[1][0] = 60;
    b.initialcount[1][1] = 60;
    EXPECT_NE(settingskey(a, later), settingskey(s, later));
    EXPECT_NE(settingskey(a, later), settingskey(b, later)) << "the same value off the default in another";
}

}  // namespace
}  // namespace tussle::experiment
