/*
 * Numbers the combinations of the swept values from 0 and rebuilds a point's settings from its
 * number alone, so points can be computed in any order. Sweep::coordinates splits the number into
 * one index per axis, and at and label read the axes through it. Seeds take another way:
 * settingskey hashes the settings themselves, not the point's number, and runseed joins that key
 * with the batch's seed and the run.
 */
#include "experiment/sweep.h"

#include <algorithm>

#include "experiment/payoffflag.h"
#include "sim/inplay.h"
#include "sim/random.h"

namespace tussle::experiment {

long long pointcount(const std::vector<std::size_t>& sizes, long long most) {
    long long n = 1;
    for (const std::size_t size : sizes) {
        if (size == 0) return 0;
        // Tested by division before multiplying, so n cannot overflow: sizes 10 and 20 with most
        // 150 give 20 > 150 / 10, hence -1.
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

bool Sweep::twopopulations() const {
    for (const Axis& a : axes) {
        // A swept mode replaces the base's, so base.mode counts only when no axis sweeps it.
        if (a.field == Field::Mode) return std::find(a.values.begin(), a.values.end(), 2) != a.values.end();
    }
    return base.mode == PopulationMode::TwoPopulations;
}

int Sweep::mostturns() const {
    int most = base.turns;
    for (const Axis& a : axes) {
        if (a.field == Field::Turns) most = *std::max_element(a.values.begin(), a.values.end());
    }
    return most;
}

std::vector<std::size_t> Sweep::coordinates(long long point) const {
    std::vector<std::size_t> at(axes.size());
    // The last axis is the lowest digit: with 2 and 3 values, point 4 gives 4 % 3 = 1, then 4 / 3
    // = 1, so (1, 1).
    for (std::size_t i = axes.size(); i-- > 0;) {
        const auto size = static_cast<long long>(axes[i].values.size());
        at[i] = static_cast<std::size_t>(point % size);
        point /= size;
    }
    return at;
}

std::span<const FieldInfo> Sweep::columns() const {
    std::size_t shown = basefieldcount;
    for (std::size_t i = shown; i < fields().size(); ++i) {
        const FieldInfo& f = fields()[i];
        const bool swept =
            std::any_of(axes.begin(), axes.end(), [&](const Axis& a) { return a.field == f.field; });
        // Moving the end here also takes in the unswept default rows before it, as the result must
        // be one unbroken stretch.
        if (swept || !atlaterdefault(f, base)) shown = i + 1;
    }
    return std::span<const FieldInfo>(fields()).first(shown);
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

std::uint64_t settingskey(const SimulationSettings& s) { return settingskey(s, fields()); }

std::uint64_t settingskey(const SimulationSettings& s, std::span<const FieldInfo> rows) {
    static const SimulationSettings defaults;
    std::uint64_t key = 0x7475'7373'6c65ULL;
    for (const FieldInfo& f : rows) {
        const auto value = static_cast<std::uint64_t>(fieldvalue(s, f.field));
        // These rows enter the key even at their defaults; a row of another kind leaves it
        // untouched until its value differs.
        if (f.seed == SeedPart::Always) {
            key = mix64(key ^ value);
        } else if (fieldvalue(s, f.field) != fieldvalue(defaults, f.field)) {
            // Named, so that two such settings off their defaults cannot trade places.
            const auto name = static_cast<std::uint64_t>(f.field) + 1;
            key = mix64(key ^ mix64((name << 40) ^ value));
        }
    }
    return withpayoffs(key, s);
}

std::uint64_t runseed(std::uint64_t batchseed, std::uint64_t key, long long run) {
    // Mixed in stages, since a bare xor would give key 5, run 1 and key 4, run 0 the same seed.
    return mix64(batchseed ^ mix64(key ^ mix64(static_cast<std::uint64_t>(run))));
}

std::vector<Strategy> sweepstrategies(const Sweep& sweep) {
    std::array<bool, strategycount> seen{};
    // Visits every point, as a swept setting can change which strategies are in play.
    for (long long p = 0; p < sweep.points(); ++p) {
        for (const Strategy s : strategiesinplay(sweep.at(p))) seen[static_cast<std::size_t>(slot(s))] = true;
    }
    std::vector<Strategy> out;
    for (const Strategy s : codeorder) {
        if (seen[static_cast<std::size_t>(slot(s))]) out.push_back(s);
    }
    return out;
}

}  // namespace tussle::experiment
