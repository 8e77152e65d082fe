#include "experiment/turndistance.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace tussle::experiment {

namespace {

constexpr double unit = 0x1p52;

// The distance of one run's two mixes: sum |c1 * t2 - c2 * t1| / (2 t1 t2),
// formed from whole numbers and rounded once, so that it is the same bits
// wherever it is formed.
std::uint64_t distance(const TurnRecord* one, const TurnRecord* two, std::size_t strategies) {
    const std::int64_t t1 = one[0], t2 = two[0];
    std::int64_t apart = 0;
    for (std::size_t s = 1; s <= strategies; ++s) apart += std::llabs(one[s] * t2 - two[s] * t1);
    const double d = static_cast<double>(apart) / static_cast<double>(2 * t1 * t2);
    // Rounded to the nearest whole number, ties to even, for 0 <= d * unit <= 2^52.
    return static_cast<std::uint64_t>((d * unit + 0x1p52) - 0x1p52);
}

}  // namespace

TurnDistance::TurnDistance(std::size_t strategies, int turns)
    : strategies_(strategies),
      sum_(static_cast<std::size_t>(turns)),
      count_(static_cast<std::size_t>(turns)) {}

void TurnDistance::add(const TurnRecord* pop1, const TurnRecord* pop2, const RecordPlace& place,
                       std::size_t runs, int fromturn, int toturn) {
    toturn = std::min(toturn, this->turns() + 1);
    for (int turn = fromturn; turn < toturn; ++turn) {
        const std::size_t at = static_cast<std::size_t>(turn - 1);
        widesum sum = sum_[at];
        std::uint32_t count = count_[at];
        // The rows a few turns on are asked for now: those of a new tile come from memory.
        const std::size_t ahead = place.at(0, std::min(turn + 4, turns()));
        for (std::size_t r = 0; r < runs; ++r) {
            const TurnRecord* one = pop1 + place.at(r, turn);
            const TurnRecord* two = pop2 + place.at(r, turn);
            __builtin_prefetch(pop1 + ahead + r * place.runapart);
            if (one[0] == 0 || two[0] == 0) continue;
            sum += distance(one, two, strategies_);
            ++count;
        }
        sum_[at] = sum;
        count_[at] = count;
    }
}

std::optional<double> TurnDistance::mean(int turn) const {
    const std::size_t at = static_cast<std::size_t>(turn - 1);
    if (count_[at] == 0) return std::nullopt;
    return static_cast<double>(static_cast<long double>(sum_[at]) / count_[at] / unit);
}

std::vector<double> TurnDistance::means() const {
    std::vector<double> out;
    for (int turn = 1; turn <= turns(); ++turn)
        out.push_back(mean(turn).value_or(std::numeric_limits<double>::quiet_NaN()));
    return out;
}

}  // namespace tussle::experiment
