// Shares as whole numbers of 2^-52, in which the per-turn statistics sum
// them exactly.
#pragma once

#include <bit>
#include <cstdint>

namespace tussle::experiment {

inline constexpr double unit = 0x1p52;

// The whole number nearest share * 2^52, ties to even, for 0 <= share <= 1:
// share * 2^52 + 2^52 is a whole number in [2^52, 2^53], so its bits past
// those of 2^52 are that number less 2^52. Without a conversion to integer,
// whose unsigned form branches, and inline: a call spills the loop's registers.
[[gnu::always_inline]] inline std::uint64_t units(double share) {
    return std::bit_cast<std::uint64_t>(share * unit + 0x1p52) - std::bit_cast<std::uint64_t>(0x1p52);
}

}  // namespace tussle::experiment
