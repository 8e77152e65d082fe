// The random source the rules take numbers from. The rules are templates over
// the source, so a run with SeededRandom or ClockRandom calls them directly;
// tests script the exact numbers a rule takes through RandomSource.
#pragma once

#include <cstdint>

#include <pcg_random.hpp>

namespace tussle {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Called before a run and at the start of every turn.
    virtual void reseed() = 0;
    // Uniform single-precision number in [0, 1), never 1.
    virtual float next() = 0;
};

// Maps 32 random bits to [0, 1) through their top 24 bits, so the result is
// exact in single precision and identical with every compiler.
constexpr float unitfloat(std::uint32_t bits) { return static_cast<float>(bits >> 8) * 0x1p-24f; }

// The splitmix64 finaliser, a strong 64-bit mixer.
constexpr std::uint64_t mix64(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// New state and stream from the generator's own output and an outside value.
inline void remix(pcg32& generator, std::uint64_t outside) {
    const std::uint64_t high = generator();
    const std::uint64_t low = generator();
    const std::uint64_t state = mix64(((high << 32) | low) ^ mix64(outside));
    generator.seed(state, mix64(state));
}

// The system clock in nanoseconds since the epoch, and a steady clock in
// nanoseconds.
std::uint64_t systemclock();
std::uint64_t steadyclock();

// The processor's own clock where it has one that a program may read (the
// time-stamp counter), else a steady clock in nanoseconds: read at every turn,
// so it must cost little.
inline std::uint64_t clockticks() {
#if defined(__x86_64__) || defined(__i386__)
    return __builtin_ia32_rdtsc();
#elif defined(__aarch64__)
    std::uint64_t ticks;
    asm volatile("mrs %0, cntvct_el0" : "=r"(ticks));
    return ticks;
#else
    return steadyclock();
#endif
}

// Re-seeded from a clock. The clock reading is mixed into the generator's
// running state, so two re-seeds within one clock tick still give different
// numbers.
class ClockRandom final : public RandomSource {
public:
    // A plain function: the run copies the source into registers, which a
    // callable holding state of its own would prevent.
    using Clock = std::uint64_t (*)();
    // Seeded from the system clock, re-seeded from clockticks().
    ClockRandom();
    // Seeded and re-seeded from `clock`.
    explicit ClockRandom(Clock clock);
    // The clock's stream need not be reproducible, so its re-seed is shorter than
    // the seeded one: the running output and the reading, mixed once, become the
    // new state.
    // The processor's clock is read one re-seed ahead, so the reading's latency
    // overlaps the turn instead of lengthening the chain of re-seeds.
    void reseed() override {
        const std::uint64_t reading = clock_ ? clock_() : ticks_;
        generator_.seed(mix64(generator_() ^ reading));
        if (!clock_) ticks_ = clockticks();
    }
    float next() override { return unitfloat(generator_()); }

private:
    Clock clock_ = nullptr;  // null: clockticks(), read without an indirect call
    pcg32 generator_;
    std::uint64_t ticks_ = clockticks();  // the reading the next re-seed takes
};

// Seeded with a number: each re-seed mixes a re-seed counter into the state
// instead of the clock, so a seeded run is reproducible.
class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(std::uint64_t seed) : generator_(mix64(seed), mix64(~seed)) {}
    void reseed() override { remix(generator_, ++reseeds_); }
    float next() override { return unitfloat(generator_()); }

private:
    pcg32 generator_;
    std::uint64_t reseeds_ = 0;
};

}  // namespace tussle
