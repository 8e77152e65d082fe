#include "experiment/turndistance.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include "experiment/shareunits.h"

namespace tussle::experiment {

namespace {

// How many turns ahead the rows are asked for from memory.
constexpr int lookahead = 4;

}  // namespace

TurnDistance::TurnDistance(std::size_t strategies, int turns)
    : strategies_(strategies),
      sum_(static_cast<std::size_t>(turns)),
      count_(static_cast<std::size_t>(turns)) {}

// The distance of each run's two mixes: sum |c1 * t2 - c2 * t1| / (2 t1 t2),
// formed from whole numbers and rounded once, so that it is the same bits
// wherever it is formed.
template <std::size_t width>
void TurnDistance::addturns(const TurnRecord* pop1, const TurnRecord* pop2, const RecordPlace& place,
                            std::size_t runs, int fromturn, int toturn) {
    const std::size_t runapart = place.runapart;
    const std::ptrdiff_t second = pop2 - pop1;
    for (int turn = fromturn; turn < toturn; ++turn) {
        const std::size_t at = static_cast<std::size_t>(turn - 1);
        const TurnRecord* rows = pop1 + place.at(0, turn);
        // The rows a few turns on are asked for now: those of a new tile come from memory.
        const std::ptrdiff_t ahead =
            static_cast<std::ptrdiff_t>(place.at(0, std::min(turn + lookahead, turns()))) -
            static_cast<std::ptrdiff_t>(place.at(0, turn));
        std::uint32_t count = count_[at];
        // A distance is at most 2^52 units: the sum of 2^11 of them fits in 64 bits.
        constexpr std::size_t part = 2048;
        const TurnRecord* one = rows;
        for (std::size_t from = 0; from < runs; from += part) {
            std::uint64_t sum = 0;
            for (std::size_t r = from; r < std::min(runs, from + part); ++r, one += runapart) {
                __builtin_prefetch(one + ahead);
                const TurnRecord* two = one + second;
                const std::int64_t t1 = one[0], t2 = two[0];
                if (t1 == 0 || t2 == 0) continue;  // no mix in one of them
                std::int64_t apart = 0;
#pragma GCC unroll 4
                for (std::size_t s = 1; s <= width; ++s) apart += std::llabs(one[s] * t2 - two[s] * t1);
                sum += units(static_cast<double>(apart) / static_cast<double>(2 * t1 * t2));
                ++count;
            }
            sum_[at] += sum;
        }
        count_[at] = count;
    }
}

void TurnDistance::add(const TurnRecord* pop1, const TurnRecord* pop2, const RecordPlace& place,
                       std::size_t runs, int fromturn, int toturn) {
    toturn = std::min(toturn, this->turns() + 1);
    switch (strategies_) {
        case 1: return addturns<1>(pop1, pop2, place, runs, fromturn, toturn);
        case 2: return addturns<2>(pop1, pop2, place, runs, fromturn, toturn);
        case 3: return addturns<3>(pop1, pop2, place, runs, fromturn, toturn);
        case 4: return addturns<4>(pop1, pop2, place, runs, fromturn, toturn);
        default: throw std::logic_error("a distance over more than four strategies");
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
