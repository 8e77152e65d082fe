// Adding runs' per-turn records to the statistics: the program's inner
// loop wherever per-turn statistics are kept, as costly as the runs.
#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

#include "experiment/shareunits.h"
#include "experiment/turnstats.h"

namespace tussle::experiment {

namespace {

bool vectorsallowed = true;

// The vector path is built for AVX2 where the processor family has it and
// taken only where the processor at hand does; elsewhere it is plain code
// the compiler vectorises as it can, and never chosen.
#if defined(__x86_64__) || defined(__i386__)
#define TUSSLE_VECTOR_TARGET gnu::target("avx2")
bool havevectors() { return __builtin_cpu_supports("avx2"); }
#else
#define TUSSLE_VECTOR_TARGET
bool havevectors() { return false; }
#endif

// How many turns ahead the rows are asked for from memory.
constexpr int lookahead = 4;

// How far on the rows a few turns later lie, to be asked for from memory
// now: those of a new tile come from memory.
std::ptrdiff_t rowsahead(const RecordPlace& place, int turn, int turns) {
    return static_cast<std::ptrdiff_t>(place.at(0, std::min(turn + lookahead, turns))) -
           static_cast<std::ptrdiff_t>(place.at(0, turn));
}

// A turn's runs folded into its cells: the squares summed, the runs counted,
// and the smallest and largest share as the smallest and largest units.
template <std::size_t width, typename Cell, typename Shares>
void foldturn(Cell* sums, const std::array<widesum, width>& squares, std::uint32_t counted,
              const Shares& least, const Shares& most) {
    for (std::size_t s = 0; s < width; ++s) {
        sums[s].squares = squares[s];
        sums[s].count += counted;
        if (most[s] >= 0) {
            sums[s].least = std::min(sums[s].least, units(least[s]));
            sums[s].most = std::max(sums[s].most, units(most[s]));
        }
    }
}

}  // namespace

void useturnvectors(bool allowed) { vectorsallowed = allowed; }

// Each turn's cells over the runs at once, all strategies of a run together:
// what is summed stays in registers, and the histograms' increments of one
// run do not wait on each other as those of one strategy's runs would.
template <std::size_t width, bool spread>
void TurnStats::addturns(const TurnRecord* first, const RecordPlace& place, std::size_t runs, int fromturn,
                         int toturn) {
    // A share is at most 2^52 units: the sum of 2^11 of them fits in 64 bits.
    constexpr std::size_t part = 2048;
    const std::size_t runapart = place.runapart;
    for (int turn = fromturn; turn < toturn; ++turn) {
        const TurnRecord* rows = first + place.at(0, turn);
        const std::ptrdiff_t ahead = rowsahead(place, turn, turns_);
        const std::size_t cell = static_cast<std::size_t>(turn - 1) * width;
        Sums* sums = &sums_[cell];
        std::uint32_t* histogram = &histogram_[cell * cells];
        std::array<double, width> least, most;
        least.fill(2);
        most.fill(-1);
        std::array<widesum, width> squares;
        for (std::size_t s = 0; s < width; ++s) squares[s] = sums[s].squares;
        std::uint32_t counted = 0;
        for (std::size_t from = 0; from < runs; from += part) {
            std::array<std::uint64_t, width> sum{};
            const TurnRecord* row = rows + from * runapart;
            for (std::size_t r = from; r < std::min(runs, from + part); ++r, row += runapart) {
                __builtin_prefetch(row + ahead);
                if (row[0] == 0) continue;  // no members, no shares
                ++counted;
                const double total = row[0];
#pragma GCC unroll 4
                for (std::size_t s = 0; s < width; ++s) {
                    const double share = row[1 + s] / total;
                    const std::uint64_t q = units(share);
                    sum[s] += q;
                    if constexpr (spread) squares[s] += static_cast<widesum>(q) * q;
                    least[s] = std::min(least[s], share);
                    most[s] = std::max(most[s], share);
                    // A share of 1 falls in the last bin.
                    ++histogram[s * cells +
                                static_cast<std::size_t>(std::min(static_cast<int>(share * bins), bins - 1))];
                }
            }
            for (std::size_t s = 0; s < width; ++s) sums[s].sum += sum[s];
        }
        foldturn<width>(sums, squares, counted, least, most);
    }
}

// The vectors of a run's shares of `lanes` strategies, as many as fit.
template <std::size_t lanes>
struct Lanes;
template <>
struct Lanes<2> {
    typedef TurnRecord counts __attribute__((vector_size(2 * sizeof(TurnRecord))));
    typedef double shares __attribute__((vector_size(16)));
    typedef std::uint64_t units __attribute__((vector_size(16)));
    typedef std::int32_t bins __attribute__((vector_size(8)));
};
template <>
struct Lanes<4> {
    typedef TurnRecord counts __attribute__((vector_size(4 * sizeof(TurnRecord))));
    typedef double shares __attribute__((vector_size(32)));
    typedef std::uint64_t units __attribute__((vector_size(32)));
    typedef std::int32_t bins __attribute__((vector_size(16)));
};

// Each turn's cells over the runs at once, the shares of a run's strategies
// formed together: the divisions side by side in vectors, what is summed
// kept in registers, and the histograms' increments of one run independent
// of each other. The same operations as one strategy at a time, so the same
// bits.
template <std::size_t width, bool spread>
[[TUSSLE_VECTOR_TARGET]] void TurnStats::addvectors(const TurnRecord* first, const RecordPlace& place,
                                                    std::size_t runs, int fromturn, int toturn) {
    using V = Lanes<width <= 2 ? 2 : 4>;
    // A share is at most 2^52 units: the sum of 2^11 of them fits in 64 bits.
    constexpr std::size_t part = 2048;
    const std::size_t runapart = place.runapart;
    for (int turn = fromturn; turn < toturn; ++turn) {
        const TurnRecord* rows = first + place.at(0, turn);
        const std::ptrdiff_t ahead = rowsahead(place, turn, turns_);
        const std::size_t cell = static_cast<std::size_t>(turn - 1) * width;
        Sums* sums = &sums_[cell];
        std::uint32_t* histogram = &histogram_[cell * cells];
        typename V::shares least = {}, most = {};
        least += 2;
        most -= 1;
        std::array<widesum, width> squares;
        for (std::size_t s = 0; s < width; ++s) squares[s] = sums[s].squares;
        std::uint32_t counted = 0;
        for (std::size_t from = 0; from < runs; from += part) {
            typename V::units sum = {};
            const TurnRecord* row = rows + from * runapart;
            for (std::size_t r = from; r < std::min(runs, from + part); ++r, row += runapart) {
                __builtin_prefetch(row + ahead);
                if (row[0] == 0) continue;  // no members, no shares
                ++counted;
                typename V::counts members = {};
                std::memcpy(&members, row + 1, width * sizeof(TurnRecord));
                const auto share =
                    __builtin_convertvector(members, typename V::shares) / static_cast<double>(row[0]);
                const typename V::units q = __builtin_bit_cast(typename V::units, share * unit + 0x1p52) -
                                            std::bit_cast<std::uint64_t>(0x1p52);
                sum += q;
                least = share < least ? share : least;
                most = most < share ? share : most;
                // A share of 1 falls in the last bin.
                auto bin = __builtin_convertvector(share * static_cast<double>(bins), typename V::bins);
                bin = bin < bins - 1 ? bin : bins - 1;
#pragma GCC unroll 4
                for (std::size_t s = 0; s < width; ++s) {
                    if constexpr (spread) squares[s] += static_cast<widesum>(q[s]) * q[s];
                    ++histogram[s * cells + static_cast<std::size_t>(bin[s])];
                }
            }
            for (std::size_t s = 0; s < width; ++s) sums[s].sum += sum[s];
        }
        foldturn<width>(sums, squares, counted, least, most);
    }
}

void TurnStats::add(const TurnRecord* first, const RecordPlace& place, std::size_t runs, int fromturn,
                    int toturn) {
    toturn = std::min(toturn, turns_ + 1);
    static const bool avx2 = havevectors();
    const bool vectors = avx2 && vectorsallowed;
    const auto with = [&]<std::size_t width>() {
        if (vectors && spread_) return addvectors<width, true>(first, place, runs, fromturn, toturn);
        if (vectors) return addvectors<width, false>(first, place, runs, fromturn, toturn);
        if (spread_) return addturns<width, true>(first, place, runs, fromturn, toturn);
        addturns<width, false>(first, place, runs, fromturn, toturn);
    };
    switch (strategies_.size()) {
        case 1: return with.operator()<1>();
        case 2: return with.operator()<2>();
        case 3: return with.operator()<3>();
        case 4: return with.operator()<4>();
        default: throw std::logic_error("per-turn statistics of more than four strategies");
    }
}

}  // namespace tussle::experiment
