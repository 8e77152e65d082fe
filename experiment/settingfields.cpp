/*
 * Reads, writes and formats the settings of a run through one constant table, whose rows pair a
 * setting's texts and range with a getter and a setter working on whole numbers. Lookups index the
 * table by the enum's value, so the compile-time checks on the row order keep them right. The
 * texts build on each other: fieldtext turns a whole number into decimal text, settingtext and
 * rangetext call it, and defaulttext and allowedtext call those. Defaults are read from a freshly
 * constructed SimulationSettings, so the table holds none of its own.
 */
#include "experiment/settingfields.h"

#include <stdexcept>

namespace tussle::experiment {

namespace {

// P is the population and S the strategy's place in it, both from 0: count<1, 2> reads and sets
// initialcount[1][2] for the bullies2 row. They are template parameters because FieldAccess holds
// plain function pointers, and a lambda that captured them could not become one.
template <std::size_t P, std::size_t S>
constexpr FieldAccess count{[](const SimulationSettings& s) { return s.initialcount[P][S]; },
                            [](SimulationSettings& s, int v) { s.initialcount[P][S] = v; }};

constexpr FieldAccess mode{
    [](const SimulationSettings& s) { return s.mode == PopulationMode::TwoPopulations ? 2 : 1; },
    [](SimulationSettings& s, int v) {
        // Any value other than 2 selects one population, so an out-of-range number is not reported
        // here.
        s.mode = v == 2 ? PopulationMode::TwoPopulations : PopulationMode::OnePopulation;
    }};

constexpr FieldAccess turns{[](const SimulationSettings& s) { return s.turns; },
                            [](SimulationSettings& s, int v) { s.turns = v; }};

constexpr FieldAccess reproduction{[](const SimulationSettings& s) { return s.reproductionthreshold; },
                                   [](SimulationSettings& s, int v) { s.reproductionthreshold = v; }};

constexpr FieldAccess death{[](const SimulationSettings& s) { return s.deaththreshold; },
                            [](SimulationSettings& s, int v) { s.deaththreshold = v; }};

// In hundredths of a percent: the rates are k / 20 for k = 0..20.
int mutationhundredths(const SimulationSettings& s) {
    // The doubles are compared exactly, which works for a rate that came from mutationrateat, as
    // the setter's does. The same rate computed another way may differ in its last bit and match
    // no step.
    for (int k = 0; k < mutationsteps; ++k) {
        if (s.mutationrate == mutationrateat(k)) return 5 * k;
    }
    // A rate on no step is never rounded to a near one, so any reading of the mutation field, for
    // its text too, can throw.
    throw std::invalid_argument("mutation rate outside its allowed values");
}

// The integer division turns hundredths into a step: 15 gives step 3, and so does 17, which then
// reads back as 15.
constexpr FieldAccess mutation{mutationhundredths,
                               [](SimulationSettings& s, int v) { s.mutationrate = mutationrateat(v / 5); }};

// Any nonzero value switches it on and reads back as 1.
constexpr FieldAccess bully{[](const SimulationSettings& s) { return s.bullyon ? 1 : 0; },
                            [](SimulationSettings& s, int v) { s.bullyon = v != 0; }};

constexpr FieldAccess retaliator{[](const SimulationSettings& s) { return s.retaliatoron ? 1 : 0; },
                                 [](SimulationSettings& s, int v) { s.retaliatoron = v != 0; }};

constexpr FieldAccess value{[](const SimulationSettings& s) { return s.value; },
                            [](SimulationSettings& s, int v) { s.value = v; }};

constexpr FieldAccess cost{[](const SimulationSettings& s) { return s.cost; },
                           [](SimulationSettings& s, int v) { s.cost = v; }};

constexpr FieldAccess display{[](const SimulationSettings& s) { return s.display; },
                              [](SimulationSettings& s, int v) { s.display = v; }};

constexpr FieldKind onoff = FieldKind::Switch;
constexpr SeedPart later = SeedPart::OffDefault;

// clang-format off
constexpr std::array<FieldInfo, fieldcount> table{{
    {.field = Field::Mode, .name = "mode", .range = {1, 2, 1}, .help = "Number of populations",
     .access = mode},
    {.field = Field::Hawks1, .name = "hawks1", .range = countrange, .help = "Hawks at the start, population 1",
     .access = count<0, 0>, .population = 1},
    {.field = Field::Doves1, .name = "doves1", .range = countrange, .help = "Doves at the start, population 1",
     .access = count<0, 1>, .population = 1},
    {.field = Field::Bullies1, .name = "bullies1", .range = countrange,
     .help = "Bullies at the start, population 1", .access = count<0, 2>, .population = 1,
     .needs = Field::Bully},
    {.field = Field::Retaliators1, .name = "retaliators1", .range = countrange,
     .help = "Retaliators at the start, population 1", .access = count<0, 3>, .population = 1,
     .needs = Field::Retaliator},
    {.field = Field::Hawks2, .name = "hawks2", .range = countrange, .help = "Hawks at the start, population 2",
     .access = count<1, 0>, .population = 2},
    {.field = Field::Doves2, .name = "doves2", .range = countrange, .help = "Doves at the start, population 2",
     .access = count<1, 1>, .population = 2},
    {.field = Field::Bullies2, .name = "bullies2", .range = countrange,
     .help = "Bullies at the start, population 2", .access = count<1, 2>, .population = 2,
     .needs = Field::Bully},
    {.field = Field::Retaliators2, .name = "retaliators2", .range = countrange,
     .help = "Retaliators at the start, population 2", .access = count<1, 3>, .population = 2,
     .needs = Field::Retaliator},
    {.field = Field::Turns, .name = "turns", .range = turnsrange, .help = "Turns per run",
     .shown = "{} turns", .access = turns},
    {.field = Field::Reproduction, .name = "reproduction", .range = reproductionrange,
     .help = "Reproduction threshold", .shown = "reproduction {}", .access = reproduction},
    {.field = Field::Death, .name = "death", .range = deathrange, .help = "Death threshold",
     .shown = "death {}", .access = death},
    {.field = Field::Mutation, .name = "mutation", .range = {0, 100, 5}, .decimals = 2, .unit = "%",
     .help = "Mutation rate, in percent per birth", .shown = "mutation {}", .access = mutation},
    {.field = Field::Bully, .name = "bully", .kind = onoff,
     .help = "Switch on the Bully strategy, so that Bullies can be there at the start; mutants of any "
             "strategy, Bullies too, appear whether it is on or off",
     .shown = "Bully on", .access = bully},
    {.field = Field::Retaliator, .name = "retaliator", .kind = onoff,
     .help = "Switch on the Retaliator strategy, so that Retaliators can be there at the start; mutants of "
             "any strategy, Retaliators too, appear whether it is on or off",
     .shown = "Retaliator on", .access = retaliator},
    {.field = Field::Value, .name = "value", .column = "prize", .range = valuerange,
     .help = "Value V of the prize",
     .shown = "value {}", .access = value, .seed = later},
    {.field = Field::Cost, .name = "cost", .range = costrange,
     .help = "Cost C of losing a fight", .shown = "cost {}",
     .access = cost, .seed = later},
    {.field = Field::Display, .name = "display", .range = displayrange,
     .help = "Cost T of a display, to each side", .shown = "display {}",
     .access = display, .seed = later},
}};
// clang-format on

constexpr bool inorder() {
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (static_cast<std::size_t>(table[i].field) != i) return false;
    }
    return true;
}
// fieldinfo uses the enum's value as an index, so a row out of place would give one setting the
// range and accessors of another. A missing row fails too: the array fills its end with a row
// whose field is 0, which fits only index 0.
static_assert(inorder(), "the rows are in the order of Field");

// The test works both ways: rows 0 to 14 must not be OffDefault and rows from 15 on must be, so a
// new row at the end needs that mark and leaves basefieldcount as it is.
constexpr bool laterlast() {
    for (std::size_t i = 0; i < table.size(); ++i) {
        if ((table[i].seed == SeedPart::OffDefault) != (i >= static_cast<std::size_t>(basefieldcount)))
            return false;
    }
    return true;
}
static_assert(laterlast(), "the rows added later, and only they, follow the first basefieldcount");

// The whole numbers a value is counted in per unit of the flag's text.
int scaleof(const FieldInfo& f) {
    // Two decimals give 100 and none gives 1, so the scale can always be divided by.
    int scale = 1;
    for (int i = 0; i < f.decimals; ++i) scale *= 10;
    return scale;
}

std::string rangetext(const FieldInfo& f) {
    const IntRange& r = f.range;
    // Ends and step all pass through fieldtext, so they share the field's scale: mutation's {0,
    // 100, 5} becomes "0 to 1 in steps of 0.05".
    if (r.size() == 2) return fieldtext(f.field, r.first) + " or " + fieldtext(f.field, r.last);
    std::string out =
        fieldtext(f.field, r.first) + (r.step < 0 ? " down to " : " to ") + fieldtext(f.field, r.last);
    // The words "down to" already tell the direction, so the step is shown without its sign.
    const int step = r.step < 0 ? -r.step : r.step;
    if (step != 1) out += " in steps of " + fieldtext(f.field, step);
    return out;
}

}  // namespace

const std::array<FieldInfo, fieldcount>& fields() { return table; }

const FieldInfo& fieldinfo(Field f) { return table[static_cast<std::size_t>(f)]; }

int fieldvalue(const SimulationSettings& s, Field f) { return fieldinfo(f).access.get(s); }

// The value is stored without a check against the row's range; the caller has to pass one that
// fits.
void setfield(SimulationSettings& s, Field f, int value) { fieldinfo(f).access.set(s, value); }

std::string fieldtext(Field f, int value) {
    const int scale = scaleof(fieldinfo(f));
    // The sign is split off first, because at scale 100 a value of -5 has the whole part 0, whose
    // text would lose the minus.
    const int size = value < 0 ? -value : value;
    std::string text = (value < 0 ? "-" : "") + std::to_string(size / scale);
    // Adding the scale keeps the leading zeros: 5 at scale 100 gives 105, and without its first
    // digit "05". At scale 1 nothing is left, so a whole number gets no point. Trailing zeros then
    // go, so that 50 reads "0.5" and 100 reads "1".
    std::string fraction = std::to_string(size % scale + scale).substr(1);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    return fraction.empty() ? text : text + "." + fraction;
}

// The cast comes before the division, which would otherwise drop the fraction: 5 hundredths give
// 0.05.
double fieldnumber(Field f, int value) { return static_cast<double>(value) / scaleof(fieldinfo(f)); }

std::string settingtext(Field f, int value) {
    if (fieldinfo(f).kind == FieldKind::Switch) return value != 0 ? "on" : "off";
    return fieldtext(f, value);
}

bool atlaterdefault(const FieldInfo& f, const SimulationSettings& s) {
    // The seed part is tested first, so an earlier row gives false without its getter being
    // called, even at its default.
    return f.seed == SeedPart::OffDefault && f.access.get(s) == f.access.get(SimulationSettings{});
}

std::string allowedtext(const FieldInfo& f) {
    if (f.kind == FieldKind::Switch) return "";
    std::string out = rangetext(f);
    // The flag is taken from the switch's own row, so renaming that row changes this text with it.
    if (f.needs) out += "; only 0 without --" + std::string(fieldinfo(*f.needs).name);
    return out;
}

std::string defaulttext(const FieldInfo& f) {
    return settingtext(f.field, f.access.get(SimulationSettings{}));
}

std::vector<std::string> allowedvalues(const FieldInfo& f) {
    std::vector<std::string> out;
    // A range of exactly listedvalues entries is still listed. An empty result does not tell a
    // switch from a range that is too long.
    if (f.kind == FieldKind::Switch || f.range.size() > listedvalues) return out;
    for (int i = 0; i < f.range.size(); ++i) out.push_back(fieldtext(f.field, f.range.at(i)));
    return out;
}

}  // namespace tussle::experiment
