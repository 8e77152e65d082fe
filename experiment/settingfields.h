// The settings of a run, one row each: everything the programs say about a
// setting comes from its row, so a setting is described in one place.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "sim/settings.h"

namespace tussle::experiment {

// The settings in the order of --help, of the setting columns of the output
// and of a run's seed.
enum class Field {
    Mode,
    Hawks1,
    Doves1,
    Bullies1,
    Retaliators1,
    Hawks2,
    Doves2,
    Bullies2,
    Retaliators2,
    Turns,
    Reproduction,
    Death,
    Mutation,
    Bully,
    Retaliator,
    Value,
    Cost,
    Display
};
inline constexpr int fieldcount = 18;
// The rows before the first added later (SeedPart::OffDefault): an output
// shows every one of them, and a later one only where its batch sets it off
// its default (Sweep::columns), so that outputs at the defaults stay as they were.
inline constexpr int basefieldcount = 15;

// Value: a flag with one value or a list of them, which a sweep runs over.
// Switch: a flag alone, on for every point; its value is 0 or 1.
enum class FieldKind { Value, Switch };

// Always: every value is part of a run's seed. OffDefault: only a value other
// than the default is, so that a setting added later keeps the seeds of the
// runs made before it.
enum class SeedPart { Always, OffDefault };

struct FieldAccess {
    int (*get)(const SimulationSettings&);
    void (*set)(SimulationSettings&, int);
};

struct FieldInfo {
    Field field;
    const char* name;  // the setting's column; its flag is "--" and the name
    // The column's name where the name is taken: "value" heads the statistics' first column.
    const char* column = nullptr;
    FieldKind kind = FieldKind::Value;
    IntRange range{0, 1, 1};  // the values as whole numbers of 10^-decimals
    int decimals = 0;         // places of the flag's text: 2 where the value is in hundredths
    const char* unit = "";    // after the value in a chart's title
    const char* help = "";    // the flag's purpose in --help; the title of a chart's axis over it
    // The setting with its value in a chart's title, "{}" for the value; a
    // switch shows it only when on. Null where the title shows it otherwise.
    const char* shown = nullptr;
    FieldAccess access{};
    int population = 0;                         // 1 or 2 for a setting of that population alone
    std::optional<Field> needs = std::nullopt;  // the switch without which only 0 is allowed
    SeedPart seed = SeedPart::Always;           // its part of a run's seed
};

const std::array<FieldInfo, fieldcount>& fields();

// The name of the setting's column.
constexpr const char* columnname(const FieldInfo& f) { return f.column ? f.column : f.name; }
const FieldInfo& fieldinfo(Field f);

// A field's value as a whole number: the mode is 1 or 2, a switch 0 or 1, the
// mutation rate in hundredths of a percent.
int fieldvalue(const SimulationSettings& s, Field f);
void setfield(SimulationSettings& s, Field f, int value);
// The value as the flag and the setting column take it: "0.05" for 5
// hundredths of mutation, "1" for a switch that is on.
std::string fieldtext(Field f, int value);
// The value as a number, for a chart's axis: the mutation rate in percent.
double fieldnumber(Field f, int value);
// The value as the settings line of an output's head shows it: a switch "on"
// or "off", any other as its flag takes it.
std::string settingtext(Field f, int value);

// A row added later at its default: texts of settings leave it out, as they
// did before it was added.
bool atlaterdefault(const FieldInfo& f, const SimulationSettings& s);

// For --help and the manual page: "0 down to -200 in steps of 10", "1 or 2",
// "0 to 100; only 0 without --bully"; empty for a switch.
std::string allowedtext(const FieldInfo& f);
// The default's text: "100", or "off" for a switch.
std::string defaulttext(const FieldInfo& f);
// Every value the flag takes, as it takes them; none for a switch, nor where
// they are more than a list can offer (listedvalues).
inline constexpr int listedvalues = 200;
std::vector<std::string> allowedvalues(const FieldInfo& f);

}  // namespace tussle::experiment
