/*
 * Counts fractions in a hash table with linear probing and lists them in order on request. add()
 * stores pairs unreduced, which keeps it cheap; sorted() reduces them, orders them and joins those
 * that became equal. The table's size must stay a power of two, because a mask cuts the hash to a
 * slot.
 */
#include "experiment/valuecounts.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace tussle::experiment {

namespace {

__extension__ typedef __int128 wide;

std::size_t hashof(long long num, long long den, std::size_t mask) {
    const auto bits =
        static_cast<std::uint64_t>(num) * 0x9e3779b97f4a7c15ULL ^ static_cast<std::uint64_t>(den);
    return static_cast<std::size_t>(mix64(bits)) & mask;
}

}  // namespace

void ValueCounts::add(Fraction q) {
    if (q.den == 0) return;
    // With the sign moved to the numerator, 1/-2 and -1/2 share a slot.
    if (q.den < 0) q = {-q.num, -q.den};
    // Staying at most half full guarantees the empty slot that ends the probing below. It also
    // allocates the table on the first add.
    if (2 * (used_ + 1) > slots_.size()) grow();
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hashof(q.num, q.den, mask);; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (slot.den == 0) {
            slot = {q.num, q.den, 1};
            ++used_;
            break;
        }
        if (slot.num == q.num && slot.den == q.den) {
            ++slot.count;
            break;
        }
    }
    ++total_;
}

void ValueCounts::grow() {
    std::vector<Slot> old(std::max<std::size_t>(64, 2 * slots_.size()));
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
        if (s.den == 0) continue;
        std::size_t i = hashof(s.num, s.den, mask);
        while (slots_[i].den != 0) i = (i + 1) & mask;
        slots_[i] = s;
    }
}

std::vector<ValueCounts::Entry> ValueCounts::sorted() const {
    std::vector<Entry> entries;
    entries.reserve(used_);
    for (const Slot& s : slots_) {
        if (s.den == 0) continue;
        // Zero becomes 0/1 whatever its denominator, since gcd(0, 5) is 5.
        const long long g = std::gcd(s.num, s.den);
        entries.push_back({{s.num / g, s.den / g}, s.count});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        // Cross-multiplying keeps the order exact; it needs both denominators positive, and 128
        // bits hold any product of two 64-bit values.
        return static_cast<wide>(a.value.num) * b.value.den < static_cast<wide>(b.value.num) * a.value.den;
    });
    std::vector<Entry> merged;
    for (const Entry& e : entries) {
        if (!merged.empty() && merged.back().value.num == e.value.num &&
            merged.back().value.den == e.value.den) {
            merged.back().count += e.count;
        } else {
            merged.push_back(e);
        }
    }
    return merged;
}

}  // namespace tussle::experiment
