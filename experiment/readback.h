// Runs read back from per-run CSV files, such as the pieces of a batch made
// on many machines: each point's counts of values, as the same runs made in
// one batch give them. The piece with the header lines says what batch the
// files must make up; then the files are read in the batch's order, whatever
// order they are given in, so that a point's counts are held only until its
// runs are all read.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "experiment/batchheader.h"
#include "experiment/extinction.h"
#include "experiment/pieces.h"
#include "experiment/pointstats.h"
#include "experiment/runfile.h"
#include "experiment/runvalues.h"
#include "experiment/valuecounts.h"

namespace tussle::experiment {

class ReadBack {
public:
    // Reads the leading lines of every file; throws InputError where a file
    // cannot be read, holds no runs, or none has the header lines.
    explicit ReadBack(std::vector<std::string> files);

    const BatchHeader& batch() const { return batch_; }

    // Reads every run and hands each point's counts to `onpoint`, in point
    // order, once all its runs are read. Throws InputError for a line that is
    // not a run of the batch, a run that is there twice, and when runs are
    // missing, naming the missing pieces. Before the files are read whole,
    // a quick pass finds where their runs are, so that missing or repeated
    // runs are found without parsing every line. The final counts are
    // counted where `finalcounts` asks for them.
    void read(const std::function<void(long long point, const PointValueCounts& counts)>& onpoint,
              bool finalcounts = false);

private:
    struct File {
        std::string name;
        RunStretches runs;      // where its runs are, from the quick pass
        bool placed = false;    // the quick pass read the place of every run
        bool labelled = false;  // it has the leading lines, which name its stream
    };
    // What the full read holds: the points whose runs are not all handed on.
    struct Reading {
        RunStretches seen;
        std::map<long long, std::pair<PointValueCounts, long long>> open;  // point -> counts, runs read
        long long next = 0;                                                // the next point to hand on
        long long keypoint = -1;                                           // the point of `key`
        std::uint64_t key = 0;
        bool finalcounts = false;
    };
    using OnPoint = std::function<void(long long, const PointValueCounts&)>;

    void takeheader();
    RunStretches placeruns();
    void take(const std::string& file, const RunLine& r, Reading& state, const OnPoint& onpoint) const;
    void checkorigin(const std::string& file, const OriginLine& o) const;
    void checkstream(const std::string& file, const RunLine& r) const;
    [[noreturn]] void missing(const RunStretches& have) const;
    std::string where(OriginLine::Kind kind) const;

    std::vector<File> files_;
    BatchHeader batch_;
    std::map<OriginLine::Kind, OriginLine> origin_;  // the header lines
    std::size_t headerfile_ = 0;                     // the file that has them
};

}  // namespace tussle::experiment
