/*
 * Does integer arithmetic on half-open stretches of run places. RunStretches merges single runs
 * into stretches; piececount compares such stretches with the cuts piecestart makes to infer the
 * number of pieces. From the same cuts missingpieces finds the pieces that lack runs, while gaps
 * works on the runs alone.
 */
#include "experiment/pieces.h"

#include <algorithm>
#include <iterator>

namespace tussle::experiment {

namespace {

// Total times a piece number can overflow a long long, so products are taken in 128 bits.
__extension__ typedef __int128 wide;

// Whether a piece of `parts` starts at `at`, or all end there.
bool boundary(long long total, long long parts, long long at) {
    // The first piece that starts at or after `at`.
    const wide k = (static_cast<wide>(at) * parts + total - 1) / total;
    // 10 runs in 3 pieces start at 0, 3 and 6: at 6, k is 2 and starts there; at 5, k is 2 as
    // well, but 6 is not 5.
    return k <= parts && piecestart(total, static_cast<long long>(k), parts) == at;
}

}  // namespace

long long piecestart(long long total, long long k, long long parts) {
    return static_cast<long long>(static_cast<wide>(total) * k / parts);
}

// Keys are starts, values ends, and no two stretches touch: with 0 to 3 and 4 to 6 held, adding
// run 3 leaves one stretch, 0 to 6.
bool RunStretches::add(long long place) {
    auto after = stretches_.upper_bound(place);
    if (after != stretches_.begin()) {
        const auto before = std::prev(after);
        if (place < before->second) return false;
        if (place == before->second) {
            before->second = place + 1;
            if (after != stretches_.end() && after->first == place + 1) {
                before->second = after->second;
                stretches_.erase(after);
            }
            return true;
        }
    }
    if (after != stretches_.end() && after->first == place + 1) {
        // A map's key cannot change, so a stretch that grows downwards is entered anew.
        const long long to = after->second;
        stretches_.erase(after);
        stretches_[place] = to;
    } else {
        stretches_[place] = place + 1;
    }
    return true;
}

std::vector<RunStretch> RunStretches::stretches() const {
    std::vector<RunStretch> out;
    out.reserve(stretches_.size());
    for (const auto& [from, to] : stretches_) out.push_back({from, to});
    return out;
}

std::optional<long long> piececount(long long total, const RunStretch& first,
                                    const std::vector<RunStretch>& others, long long most) {
    if (total <= 0 || first.from != 0 || first.to <= 0 || first.to > total) return std::nullopt;
    // Piece 1 of N ends at total / N, rounded down.
    const long long low = total / (first.to + 1) + 1;
    // For 10 runs and a first piece of 3, low is 10 / 4 + 1 = 3 and high is 10 / 3 = 3, leaving
    // only N = 3 to try.
    const long long high = std::min(most, total / first.to);
    std::optional<long long> found;
    for (long long n = low; n <= high; ++n) {
        const bool fits = std::all_of(others.begin(), others.end(),
                                      [&](const RunStretch& s) { return boundary(total, n, s.from); });
        if (!fits) continue;
        if (found) return std::nullopt;
        found = n;
    }
    return found;
}

std::vector<MissingPiece> missingpieces(long long total, long long parts,
                                        const std::vector<RunStretch>& have) {
    std::vector<MissingPiece> out;
    std::size_t i = 0;
    for (long long k = 1; k <= parts; ++k) {
        const long long from = piecestart(total, k - 1, parts), to = piecestart(total, k, parts);
        // With more pieces than runs some are empty and lack nothing.
        if (from == to) continue;
        while (i < have.size() && have[i].to <= from) ++i;
        // A single stretch must cover the piece, so touching stretches have to come merged, as add
        // leaves them.
        if (i < have.size() && have[i].from <= from && have[i].to >= to) continue;
        out.push_back({k, i == have.size() || have[i].from >= to});
    }
    return out;
}

std::vector<RunStretch> gaps(long long total, const std::vector<RunStretch>& have) {
    std::vector<RunStretch> out;
    long long at = 0;
    for (const RunStretch& s : have) {
        if (s.from > at) out.push_back({at, s.from});
        at = std::max(at, s.to);
    }
    if (at < total) out.push_back({at, total});
    return out;
}

std::string numberlist(const std::vector<long long>& numbers) {
    std::string out;
    for (std::size_t i = 0; i < numbers.size();) {
        std::size_t j = i;
        while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
        if (!out.empty()) out += ',';
        out += std::to_string(numbers[i]);
        // Two in a row stay apart, as in 3,4; from three on they become a range, as in 7-9.
        if (j >= i + 2) {
            out += '-' + std::to_string(numbers[j]);
            i = j + 1;
        } else {
            ++i;
        }
    }
    return out;
}

}  // namespace tussle::experiment
