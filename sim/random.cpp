/*
 * Reads the clocks as nanosecond counts and gives ClockRandom its first seed.
 */
#include "sim/random.h"

#include <chrono>

namespace tussle {

std::uint64_t systemclock() {
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch() /
                                      std::chrono::nanoseconds(1));
}

std::uint64_t steadyclock() {
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch() /
                                      std::chrono::nanoseconds(1));
}

ClockRandom::ClockRandom() : generator_(mix64(systemclock())) {}

// clock_ is declared before generator_, so it is already set when the seed is computed.
ClockRandom::ClockRandom(Clock clock) : clock_(clock), generator_(mix64(clock_ ? clock_() : systemclock())) {}

}  // namespace tussle
