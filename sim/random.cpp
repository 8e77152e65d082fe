#include "sim/random.h"

#include <chrono>
#include <utility>

namespace tussle {

namespace {

std::uint64_t systemclock() {
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch() /
                                      std::chrono::nanoseconds(1));
}

// New state and stream from the generator's own output and an outside value.
void remix(pcg32& generator, std::uint64_t outside) {
    const std::uint64_t high = generator();
    const std::uint64_t low = generator();
    const std::uint64_t running = (high << 32) | low;
    const std::uint64_t state = mix64(running ^ mix64(outside));
    generator.seed(state, mix64(state));
}

}  // namespace

ClockRandom::ClockRandom() : ClockRandom(systemclock) {}

ClockRandom::ClockRandom(Clock clock) : clock_(std::move(clock)), generator_(mix64(clock_())) {}

void ClockRandom::reseed() { remix(generator_, clock_()); }

float ClockRandom::next() { return unitfloat(generator_()); }

SeededRandom::SeededRandom(std::uint64_t seed) : generator_(mix64(seed), mix64(~seed)) {}

void SeededRandom::reseed() { remix(generator_, ++reseeds_); }

float SeededRandom::next() { return unitfloat(generator_()); }

}  // namespace tussle
