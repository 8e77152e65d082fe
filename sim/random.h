// The random source the rules take numbers from. The run and the rules only
// see this interface, so tests can script the exact numbers a rule takes.
#pragma once

#include <cstdint>
#include <functional>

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

// Re-seeded from a clock. The clock reading is mixed into the generator's
// running state, so two re-seeds within one clock tick still give different
// numbers.
class ClockRandom final : public RandomSource {
public:
    using Clock = std::function<std::uint64_t()>;
    ClockRandom();  // the system clock, in nanoseconds
    explicit ClockRandom(Clock clock);
    void reseed() override;
    float next() override;

private:
    Clock clock_;
    pcg32 generator_;
};

// Seeded with a number: each re-seed mixes a re-seed counter into the state
// instead of the clock, so a seeded run is reproducible.
class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(std::uint64_t seed);
    void reseed() override;
    float next() override;

private:
    pcg32 generator_;
    std::uint64_t reseeds_ = 0;
};

// The splitmix64 finaliser, a strong 64-bit mixer.
constexpr std::uint64_t mix64(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

}  // namespace tussle
