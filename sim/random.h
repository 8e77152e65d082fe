// The random source the rules take numbers from. The rules are templates over
// the source, so a run with SeededRandom or ClockRandom calls them directly;
// tests script the exact numbers a rule takes through RandomSource.
#pragma once

#include <array>
#include <cstddef>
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

// The k of unitfloat(bits) = k / 2^24, for rules that compare it with bounds
// on the same grid instead of converting it.
constexpr std::uint32_t unitgrid(std::uint32_t bits) { return bits >> 8; }

// splitmix64's step: 2^64 / the golden ratio, odd.
inline constexpr std::uint64_t goldengamma = 0x9e3779b97f4a7c15ULL;

// The splitmix64 finaliser alone, a bijection of 64-bit words.
constexpr std::uint64_t finalise64(std::uint64_t x) {
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// splitmix64's output for state x: a strong 64-bit mixer.
constexpr std::uint64_t mix64(std::uint64_t x) { return finalise64(x + goldengamma); }

namespace detail {

// pcg32's multiplier, default increment and output, which it keeps protected.
struct Pcg32Parts : pcg32 {
    static constexpr std::uint64_t multiplier() { return pcg32::multiplier(); }
    static constexpr std::uint64_t defaultincrement() {
        return pcg_detail::default_increment<std::uint64_t>::increment();
    }
    static std::uint32_t outputof(std::uint64_t state) { return pcg32::output(state); }
};

// M^q and 1 + M + ... + M^(q-1) for q below `positions`: state q of a stream
// is factor[q] * base + increments[q] * inc.
template <std::size_t positions>
struct Pcg32Steps {
    std::array<std::uint64_t, positions> factor{};
    std::array<std::uint64_t, positions> increments{};
};

template <std::size_t positions>
constexpr Pcg32Steps<positions> pcg32steps() {
    Pcg32Steps<positions> s;
    std::uint64_t power = 1;
    std::uint64_t sum = 0;
    for (std::size_t q = 0; q < positions; ++q) {
        s.factor[q] = power;
        s.increments[q] = sum;
        sum += power;
        power *= Pcg32Parts::multiplier();
    }
    return s;
}

}  // namespace detail

// pcg32 read by position: the number i places after the next one is known
// without taking the ones before it, so a turn can look at the numbers its
// breeding pass would take before it takes them, and skip them at once when
// it needs none of them. The numbers are pcg32's, in the same order.
class LookaheadPcg32 {
public:
    // How far ahead a number can be read, and how many can be skipped at once.
    static constexpr int reach = 8;

    // The state and stream pcg32(initstate, stream) starts with.
    LookaheadPcg32(std::uint64_t initstate, std::uint64_t stream) { seed(initstate, stream); }
    // As pcg32(initstate), on pcg32's default stream.
    explicit LookaheadPcg32(std::uint64_t initstate) { seed(initstate); }

    void seed(std::uint64_t initstate, std::uint64_t stream) {
        inc_ = (stream << 1) | 1;
        start(initstate);
    }
    void seed(std::uint64_t initstate) {
        inc_ = detail::Pcg32Parts::defaultincrement();
        start(initstate);
    }

    // The state the next number comes from, as a plain pcg32 would hold it,
    // plus `offset`.
    std::uint64_t current(std::uint64_t offset = 0) const { return state_ + offset; }
    // Goes on from `state` on the same stream, without pcg32's seeding step.
    void restart(std::uint64_t state) { state_ = state; }

    // The output i places after the next one (0: the next); i < reach.
    std::uint32_t ahead(int i) const { return detail::Pcg32Parts::outputof(state(i)); }
    std::uint32_t operator()() {
        const std::uint32_t bits = detail::Pcg32Parts::outputof(state_);
        state_ = state_ * detail::Pcg32Parts::multiplier() + inc_;
        return bits;
    }
    // Takes n numbers unread; n <= reach.
    void skip(int n) { state_ = state(n); }

private:
    static constexpr detail::Pcg32Steps<reach + 1> steps = detail::pcg32steps<reach + 1>();

    std::uint64_t state(int q) const {
        const auto at = static_cast<std::size_t>(q);
        return steps.factor[at] * state_ + steps.increments[at] * inc_;
    }
    // pcg32's seeding: one step from initstate + inc.
    void start(std::uint64_t initstate) {
        state_ = (initstate + inc_) * detail::Pcg32Parts::multiplier() + inc_;
    }

    std::uint64_t state_ = 0;  // the state the next number comes from
    std::uint64_t inc_ = 0;
};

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
        generator_.seed(mix64(generator_.ahead(0) ^ reading));
        if (!clock_) ticks_ = clockticks();
    }
    float next() override { return unitfloat(generator_()); }
    // The number i places after the next one, not taken; i < LookaheadPcg32::reach.
    float ahead(int i) const { return unitfloat(generator_.ahead(i)); }
    // The same as its k: ahead(i) is aheadgrid(i) / 2^24.
    std::uint32_t aheadgrid(int i) const { return unitgrid(generator_.ahead(i)); }
    void skip(int n) { generator_.skip(n); }

private:
    Clock clock_ = nullptr;  // null: clockticks(), read without an indirect call
    LookaheadPcg32 generator_;
    std::uint64_t ticks_ = clockticks();  // the reading the next re-seed takes
};

// Seeded with a number: each re-seed mixes a re-seed counter into the state
// instead of the clock, so a seeded run is reproducible.
//
// Stream 2: a re-seed is one mix of the running state with the counter, taken
// as the new state on the stream the seed chose. A turn's numbers wait on its
// re-seed, and each re-seed on the last, so this chain is the least a turn
// takes; stream 1 made it two numbers, two mixes and pcg32's seeding. Any
// change to the numbers a seed gives is a new stream: `streamversion` names it
// in every output that a seed can reproduce.
class SeededRandom final : public RandomSource {
public:
    static constexpr int streamversion = 2;

    explicit SeededRandom(std::uint64_t seed) : generator_(mix64(seed), mix64(~seed)) {}
    // The counter steps by splitmix64's gamma, so adding it is the mix's own
    // first step: re-seed k mixes the running state plus k times the gamma.
    void reseed() override {
        reseeds_ += goldengamma;
        generator_.restart(finalise64(generator_.current(reseeds_)));
    }
    // Always inlined: a run copies the source into registers (runturns), which
    // one call taking its address would undo.
    [[gnu::always_inline]] float next() override { return unitfloat(generator_()); }
    float ahead(int i) const { return unitfloat(generator_.ahead(i)); }
    std::uint32_t aheadgrid(int i) const { return unitgrid(generator_.ahead(i)); }
    void skip(int n) { generator_.skip(n); }

private:
    LookaheadPcg32 generator_;
    std::uint64_t reseeds_ = 0;  // re-seeds so far, times goldengamma
};

// Seeded stream 1, which earlier versions made their runs with: a re-seed took
// the next two numbers and the counter, mixed, as pcg32's seed and stream.
// Kept to tell the runs of files made with it from those of stream 2.
class SeededRandomStream1 final {
public:
    static constexpr int streamversion = 1;

    explicit SeededRandomStream1(std::uint64_t seed) : generator_(mix64(seed), mix64(~seed)) {}
    void reseed() {
        const std::uint64_t high = generator_.ahead(0);
        const std::uint64_t low = generator_.ahead(1);
        const std::uint64_t state = mix64(((high << 32) | low) ^ mix64(++reseeds_));
        generator_.seed(state, mix64(state));
    }
    float next() { return unitfloat(generator_()); }
    float ahead(int i) const { return unitfloat(generator_.ahead(i)); }
    std::uint32_t aheadgrid(int i) const { return unitgrid(generator_.ahead(i)); }
    void skip(int n) { generator_.skip(n); }

private:
    LookaheadPcg32 generator_;
    std::uint64_t reseeds_ = 0;
};

}  // namespace tussle
