#include "experiment/sweep.h"

#include <stdexcept>

#include "sim/random.h"

namespace tussle::experiment {

namespace {

constexpr IntRange moderange{1, 2, 1};
constexpr IntRange mutationrange{0, 100, 5};

constexpr std::array<FieldInfo, fieldcount> table{{
    {Field::Mode, "mode", moderange, "Number of populations"},
    {Field::Hawks1, "hawks1", countrange, "Hawks at the start, population 1"},
    {Field::Doves1, "doves1", countrange, "Doves at the start, population 1"},
    {Field::Bullies1, "bullies1", countrange, "Bullies at the start, population 1"},
    {Field::Retaliators1, "retaliators1", countrange, "Retaliators at the start, population 1"},
    {Field::Hawks2, "hawks2", countrange, "Hawks at the start, population 2"},
    {Field::Doves2, "doves2", countrange, "Doves at the start, population 2"},
    {Field::Bullies2, "bullies2", countrange, "Bullies at the start, population 2"},
    {Field::Retaliators2, "retaliators2", countrange, "Retaliators at the start, population 2"},
    {Field::Turns, "turns", turnsrange, "Turns per run"},
    {Field::Reproduction, "reproduction", reproductionrange, "Reproduction threshold"},
    {Field::Death, "death", deathrange, "Death threshold"},
    {Field::Mutation, "mutation", mutationrange, "Mutation rate, in percent per birth"},
}};

int countindex(Field f) { return static_cast<int>(f) - static_cast<int>(Field::Hawks1); }

bool iscount(Field f) { return f >= Field::Hawks1 && f <= Field::Retaliators2; }

}  // namespace

const std::array<FieldInfo, fieldcount>& fields() { return table; }

const FieldInfo& fieldinfo(Field f) { return table[static_cast<std::size_t>(f)]; }

int fieldvalue(const SimulationSettings& s, Field f) {
    if (iscount(f)) {
        const int i = countindex(f);
        return s.initialcount[static_cast<std::size_t>(i / 4)][static_cast<std::size_t>(i % 4)];
    }
    switch (f) {
        case Field::Mode: return s.mode == PopulationMode::TwoPopulations ? 2 : 1;
        case Field::Turns: return s.turns;
        case Field::Reproduction: return s.reproductionthreshold;
        case Field::Death: return s.deaththreshold;
        case Field::Mutation:
            for (int k = 0; k < mutationsteps; ++k) {
                if (s.mutationrate == mutationrateat(k)) return 5 * k;
            }
            throw std::invalid_argument("mutation rate outside its allowed values");
        default: break;
    }
    return 0;
}

void setfield(SimulationSettings& s, Field f, int value) {
    if (iscount(f)) {
        const int i = countindex(f);
        s.initialcount[static_cast<std::size_t>(i / 4)][static_cast<std::size_t>(i % 4)] = value;
        return;
    }
    switch (f) {
        case Field::Mode:
            s.mode = value == 2 ? PopulationMode::TwoPopulations : PopulationMode::OnePopulation;
            break;
        case Field::Turns: s.turns = value; break;
        case Field::Reproduction: s.reproductionthreshold = value; break;
        case Field::Death: s.deaththreshold = value; break;
        case Field::Mutation: s.mutationrate = mutationrateat(value / 5); break;
        default: break;
    }
}

std::string fieldtext(Field f, int value) {
    if (f != Field::Mutation) return std::to_string(value);
    std::string text = std::to_string(value / 100);
    if (value % 100 != 0) {
        const int hundredths = value % 100;
        text += '.';
        text += static_cast<char>('0' + hundredths / 10);
        if (hundredths % 10 != 0) text += static_cast<char>('0' + hundredths % 10);
    }
    return text;
}

long long pointcount(const std::vector<std::size_t>& sizes, long long most) {
    long long n = 1;
    for (const std::size_t size : sizes) {
        if (size == 0) return 0;
        if (static_cast<long long>(size) > most / n) return -1;
        n *= static_cast<long long>(size);
    }
    return n;
}

long long Sweep::points() const {
    long long n = 1;
    for (const Axis& a : axes) n *= static_cast<long long>(a.values.size());
    return n;
}

std::vector<std::size_t> Sweep::coordinates(long long point) const {
    std::vector<std::size_t> at(axes.size());
    for (std::size_t i = axes.size(); i-- > 0;) {
        const auto size = static_cast<long long>(axes[i].values.size());
        at[i] = static_cast<std::size_t>(point % size);
        point /= size;
    }
    return at;
}

SimulationSettings Sweep::at(long long point) const {
    SimulationSettings s = base;
    const std::vector<std::size_t> c = coordinates(point);
    for (std::size_t i = 0; i < axes.size(); ++i) setfield(s, axes[i].field, axes[i].values[c[i]]);
    return s;
}

std::string Sweep::label(long long point) const {
    std::string out;
    const std::vector<std::size_t> c = coordinates(point);
    for (std::size_t i = 0; i < axes.size(); ++i) {
        if (!out.empty()) out += ", ";
        out +=
            std::string(fieldinfo(axes[i].field).name) + " " + fieldtext(axes[i].field, axes[i].values[c[i]]);
    }
    return out;
}

std::uint64_t settingskey(const SimulationSettings& s) {
    std::uint64_t key = 0x7475'7373'6c65ULL;
    for (const FieldInfo& f : table) key = mix64(key ^ static_cast<std::uint64_t>(fieldvalue(s, f.field)));
    key = mix64(key ^ (s.bullyon ? 1u : 0u));
    return mix64(key ^ (s.retaliatoron ? 1u : 0u));
}

std::uint64_t runseed(std::uint64_t batchseed, std::uint64_t key, long long run) {
    return mix64(batchseed ^ mix64(key ^ mix64(static_cast<std::uint64_t>(run))));
}

}  // namespace tussle::experiment
