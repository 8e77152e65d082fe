/*
 * Holds the table of values a sweep's chart can show and answers questions about them: finding one
 * by name, whether it suits a sweep, its statistics at a point and the ends of its colour scale.
 * Each entry's row says where its counts lie in a point's array, which runs from the run values
 * through the extinctions to the final counts. The table is built once, and the pointers and
 * references handed out point into it.
 */
#include "experiment/mapvalues.h"

#include <algorithm>

#include "experiment/refusal.h"

namespace tussle::experiment {

namespace {

// Both lists are indexed by a strategy's place in code order, so they must keep the order of the
// names in valuenames, finalcountnames and extinctionnames.
constexpr std::array<const char*, strategycount> singular{"Hawk", "Dove", "Bully", "Retaliator"};
constexpr std::array<const char*, strategycount> plural{"Hawks", "Doves", "Bullies", "Retaliators"};

std::string of(int population) { return "population " + std::to_string(population); }

std::string nomembers(int population) {
    return "Grey, crossed: no run's " + of(population) + " had members at the last turn";
}

// The row is the same index as the value's place in valuenames, so name and counts stay paired.
// The total sizes carry no empty note, as a population without members still has a size, 0.
void addrunvalues(std::vector<MapValue>& out) {
    for (std::size_t s = 0; s < strategycount; ++s) {
        out.push_back({valuenames[s], std::string("Mean final ") + singular[s] + " share", "", MapKind::Share,
                       s, 0, "Grey, crossed: no run had members at the last turn"});
    }
    for (int p = 1; p <= 2; ++p) {
        const auto at = static_cast<std::size_t>(p - 1);
        out.push_back({valuenames[4 + at], "Mean growth of " + of(p), "change / final members",
                       MapKind::Growth, 4 + at, p, nomembers(p)});
    }
    for (int p = 1; p <= 2; ++p) {
        const auto at = static_cast<std::size_t>(p - 1);
        out.push_back({valuenames[totalsat + at], "Mean final size of " + of(p), "members", MapKind::Members,
                       totalsat + at, p, ""});
    }
    for (int p = 1; p <= 2; ++p) {
        for (std::size_t s = 0; s < strategycount; ++s) {
            const std::size_t row = (p == 1 ? population1at : population2at) + s;
            out.push_back({valuenames[row], std::string("Mean final ") + singular[s] + " share of " + of(p),
                           "", MapKind::Share, row, p, nomembers(p)});
        }
    }
}

void addcounts(std::vector<MapValue>& out) {
    for (std::size_t i = 0; i < finalcountcount; ++i) {
        // Four names per population: i = 5 gives population 5 / 4 + 1 = 2 and strategy 5 % 4 = 1,
        // Doves.
        const int p = static_cast<int>(i / strategycount) + 1;
        out.push_back({finalcountnames[i],
                       std::string("Mean final count of ") + plural[i % strategycount] + " in " + of(p),
                       "members", MapKind::Members, finalcountsat + i, p, ""});
    }
}

// The population of extinctionnames[i].
int extinctpopulation(std::size_t i) {
    // The first eight entries are strategies, four to a population, and the last two are whole
    // populations: 6 gives 2, 8 gives 1 and 9 gives 2.
    return i >= 2 * strategycount ? static_cast<int>(i - 2 * strategycount) + 1
                                  : static_cast<int>(i / strategycount) + 1;
}

// What died out: "population 1's Hawks", or "population 1" for the whole.
std::string extinctwhat(std::size_t i) {
    if (i >= 2 * strategycount) return of(extinctpopulation(i));
    return of(extinctpopulation(i)) + "'s " + plural[i % strategycount];
}

// Two loops, so that all the shares come before all the turns, both in the table and in the rows,
// where the turns start extinctioncount places after the shares.
void addextinctions(std::vector<MapValue>& out) {
    for (std::size_t i = 0; i < extinctioncount; ++i) {
        out.push_back({extinctionnames[i], "Share of runs in which " + extinctwhat(i) + " died out", "",
                       MapKind::ExtinctShare, valuecount + i, extinctpopulation(i), ""});
    }
    for (std::size_t i = 0; i < extinctioncount; ++i) {
        const int p = extinctpopulation(i);
        const std::string what = extinctwhat(i);
        const std::string they = i >= 2 * strategycount ? "it" : "they";
        out.push_back({std::string(extinctionnames[i]) + "turn", "Mean turn at which " + what + " died out",
                       "in the runs where " + they + " did", MapKind::Turn, valuecount + extinctioncount + i,
                       p, "Grey, crossed: in no run did " + what + " die out"});
    }
}

std::vector<MapValue> maketable() {
    std::vector<MapValue> out;
    addrunvalues(out);
    addcounts(out);
    addextinctions(out);
    return out;
}

// The kinds that have both a lowest value, 0, and a highest, 1. Growth has only the upper limit.
bool bounded(MapKind kind) { return kind == MapKind::Share || kind == MapKind::ExtinctShare; }

}  // namespace

// counts points at the first final count, not at the start of the point's array. After a
// one-population run the last four are left untouched, so they do not fill up with zeros for a
// population that was not there.
void addfinalcounts(ValueCounts* counts, const RunOutcome& outcome) {
    const std::size_t populations = outcome.mode == PopulationMode::TwoPopulations ? 2 : 1;
    for (std::size_t p = 0; p < populations; ++p) {
        for (std::size_t s = 0; s < strategycount; ++s)
            counts[strategycount * p + s].add({outcome.final[p][s], 1});
    }
}

// The table never changes after the first call, so pointers from findmapvalue stay valid until the
// program ends.
const std::vector<MapValue>& mapvalues() {
    static const std::vector<MapValue> table = maketable();
    return table;
}

const MapValue* findmapvalue(std::string_view name) {
    const auto& table = mapvalues();
    const auto at =
        std::find_if(table.begin(), table.end(), [&](const MapValue& v) { return v.name == name; });
    return at == table.end() ? nullptr : &*at;
}

const MapValue* chosenmapvalue(const std::string& name) {
    return name.empty() ? nullptr : findmapvalue(name);
}

// The final counts are the last rows of a point's array, so one comparison tells them from the run
// values and extinctions. Null, the chart's own value, needs none.
bool needsfinalcounts(const MapValue* value) { return value && value->row >= finalcountsat; }

std::string mapvaluelist() {
    std::string out;
    for (const MapValue& v : mapvalues()) out += (out.empty() ? "" : ", ") + v.name;
    return out;
}

// Depends on addrunvalues putting the Hawk share first; the help of --map names that default in
// words, so a new order would need a new text there.
const MapValue& defaultmapvalue() { return mapvalues().front(); }

// The sweep is tested for axes first, so a chart of one point gets that reason even for a value of
// population 2. Values over both populations have population 0 and pass the second test.
std::string mapmisfit(const MapValue& value, const Sweep& sweep) {
    if (sweep.axes.empty()) {
        return badvalue(
            "--map", value.name,
            "not allowed without a swept setting: the chart of one point shows its shares per turn",
            "--map with --chart over one or two swept settings");
    }
    if (value.population == 2 && !sweep.twopopulations()) {
        return badvalue("--map", value.name, "not allowed with one population: no point has a population 2",
                        "a value of population 2 with --mode 2, or with a --mode list that holds 2");
    }
    return "";
}

std::string mapvaluetitle(const MapValue& value) {
    return value.unit.empty() ? value.words : value.words + " (" + value.unit + ")";
}

Statistics mapstatistics(const MapValue& value, std::span<const ValueCounts> counts) {
    if (value.kind != MapKind::ExtinctShare) return describe(counts[value.row]);
    // Wilson's interval stays inside 0 to 1 and is not empty at 0 or all runs.
    const std::size_t i = value.row - valuecount;
    // The statistics alternate between share and turn, unlike the counts, so entry i has its share
    // at 2 * i: retaliatorextinct1 is entry 3 and its share is at 6.
    return extinctionstatistics(counts.data() + valuecount)[2 * i];
}

// Widens a span that is too narrow about its middle, then shifts it to stay within what the kind
// can take. A share of 0 everywhere gives 0 to 0.01, one of 1 gives 0.99 to 1, and 12 members
// everywhere give 11.5 to 12.5.
std::pair<double, double> mapscale(const MapValue& value, std::span<const double> shown) {
    // minmax_element returns the end of an empty range, which must not be read.
    if (shown.empty()) return {0, 1};
    const auto [least, most] = std::minmax_element(shown.begin(), shown.end());
    const double low = *least, high = *most;
    const bool fraction = value.kind != MapKind::Members && value.kind != MapKind::Turn;
    const double narrowest = fraction ? 0.01 : 1;
    if (high - low >= narrowest) return {low, high};
    double middle = (low + high) / 2;
    // The middle is kept half a span away from each limit, so neither end can pass it. Growth is
    // held only below 1, as it may be negative, and members and turns only above 0.
    if (bounded(value.kind)) middle = std::clamp(middle, narrowest / 2, 1 - narrowest / 2);
    if (value.kind == MapKind::Growth) middle = std::min(middle, 1 - narrowest / 2);
    if (!fraction) middle = std::max(middle, narrowest / 2);
    return {middle - narrowest / 2, middle + narrowest / 2};
}

}  // namespace tussle::experiment
