// Writes the seeded stream to standard output as runs take it, for a battery
// of tests of randomness (bench/dieharder): runs of the busiest settings, seeds
// counting up from the first argument, each number taken through the turn loop
// across its re-seeds, its 24 bits written as three bytes, low byte first.
// Stops when the reader closes the pipe.
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/largest.h"
#include "sim/run.h"

namespace {

// A seeded source that keeps every number the run takes, those read ahead
// and skipped included.
class Recorded final {
public:
    explicit Recorded(std::uint64_t seed, std::vector<unsigned char>& out) : random_(seed), out_(&out) {}
    void reseed() { random_.reseed(); }
    float next() {
        const float x = random_.next();
        keep(x);
        return x;
    }
    float ahead(int i) const { return random_.ahead(i); }
    void skip(int n) {
        for (int i = 0; i < n; ++i) keep(random_.ahead(i));
        random_.skip(n);
    }

private:
    void keep(float x) {
        const auto bits = static_cast<std::uint32_t>(x * 0x1p24f);
        const std::size_t at = out_->size();
        out_->resize(at + 3);
        (*out_)[at] = static_cast<unsigned char>(bits);
        (*out_)[at + 1] = static_cast<unsigned char>(bits >> 8);
        (*out_)[at + 2] = static_cast<unsigned char>(bits >> 16);
    }

    tussle::SeededRandom random_;
    std::vector<unsigned char>* out_;
};

}  // namespace

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);  // a closed pipe ends the loop through fwrite's failure
    std::uint64_t seed = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1;
    const tussle::SimulationSettings s = benchsettings::largest();
    std::vector<unsigned char> out;
    for (;; ++seed) {
        out.clear();
        Recorded random(seed, out);
        tussle::runturns(s, random);
        if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size()) return errno == EPIPE ? 0 : 1;
    }
}
