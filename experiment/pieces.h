// The pieces of a batch as --part K/N cuts it: piece K holds the runs from
// (K - 1) / N to K / N of the whole, counted point by point, so the pieces in
// order are the whole. Runs are numbered here by their place in the batch:
// point times the runs of a point, plus the run's place in its point.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tussle::experiment {

// Where piece k + 1 of `parts` starts, for k from 0 to parts: piece k + 1 ends
// where piece k + 2 starts, and piecestart(total, parts, parts) is `total`.
long long piecestart(long long total, long long k, long long parts);

// Runs from `from` to one before `to`.
struct RunStretch {
    long long from = 0;
    long long to = 0;
    bool operator==(const RunStretch&) const = default;
};

// Runs as stretches of their places, each run once.
class RunStretches {
public:
    // False when the run is there already.
    bool add(long long place);
    // In order, each as long as it goes.
    std::vector<RunStretch> stretches() const;
    bool empty() const { return stretches_.empty(); }
    long long first() const { return stretches_.begin()->first; }

private:
    std::map<long long, long long> stretches_;  // from -> to
};

// The number of pieces N for which the files are pieces: the first is piece
// 1, and every other one starts where a piece of N does (it may lack runs at
// its end). Empty when no N up to `most`, or more than one, would do.
std::optional<long long> piececount(long long total, const RunStretch& first,
                                    const std::vector<RunStretch>& others, long long most);

struct MissingPiece {
    long long piece = 0;  // from 1
    bool whole = false;   // none of its runs is there
};

// The pieces of `parts` that lack runs, given the runs there as disjoint
// stretches in order.
std::vector<MissingPiece> missingpieces(long long total, long long parts,
                                        const std::vector<RunStretch>& have);

// The stretches of [0, total) that `have` (disjoint, in order) leaves out.
std::vector<RunStretch> gaps(long long total, const std::vector<RunStretch>& have);

// "3,7-9,12": the numbers, in order, as sbatch --array takes them.
std::string numberlist(const std::vector<long long>& numbers);

}  // namespace tussle::experiment
