/*
 * Reads the per-run files of a batch made in pieces and gathers their runs into whole points. The
 * constructor reads the leading lines, takes the first labelled file as the reference and compares
 * the others with it. read() then goes over the files twice: placeruns() finds which runs each
 * file holds, so that gaps are told of early and the files can be ordered, and take() checks each
 * run against the batch, counts it and hands on points in ascending order. Runs are located by
 * their place, one number that counts through the points and their runs.
 */
#include "experiment/readback.h"

#include <algorithm>
#include <optional>

#include "experiment/batchoptions.h"
#include "experiment/provenance.h"
#include "sim/random.h"
#include "sim/run.h"

namespace tussle::experiment {

namespace {

const char* linename(OriginLine::Kind kind) {
    switch (kind) {
        case OriginLine::Kind::Seed: return "seed line";
        case OriginLine::Kind::Command: return "command line";
        case OriginLine::Kind::Settings: return "settings line";
        case OriginLine::Kind::Runs: return "runs line";
        case OriginLine::Kind::Stream: return "stream line";
    }
    return "";
}

// What a file with leading lines must have. The stream is not among them, because the constructor
// fills in stream 1 when none is named.
constexpr OriginLine::Kind headerlines[] = {OriginLine::Kind::Seed, OriginLine::Kind::Command,
                                            OriginLine::Kind::Settings, OriginLine::Kind::Runs};

// Whether a run's final counts are those its seed gives in the stream.
template <class Source>
bool remade(const RunLine& r) {
    Source random(r.record.seed);
    // A line carries its own seed and settings, so the run can be played again alone. Equal final
    // counts are taken as the sign of the same stream.
    return runturns(r.settings, random).final == r.record.outcome.final;
}

// How many runs of a file without leading lines are made again.
constexpr int remadeperfile = 8;

std::string runtext(long long run, long long point) {
    return "run " + std::to_string(run) + " of point " + std::to_string(point);
}

// "runs 20 to 24 of point 5", or from one point into another.
std::string stretchtext(const BatchHeader& b, const RunStretch& s) {
    // A place is point * runs + (run - firstrun), and a stretch ends one past its last run. With
    // 100 runs from run 0, the stretch from 520 to 525 is runs 20 to 24 of point 5.
    const long long frompoint = s.from / b.runs, topoint = (s.to - 1) / b.runs;
    const long long fromrun = b.firstrun + s.from % b.runs, torun = b.firstrun + (s.to - 1) % b.runs;
    if (s.to - s.from == 1) return runtext(fromrun, frompoint);
    if (frompoint == topoint) {
        return "runs " + std::to_string(fromrun) + " to " + std::to_string(torun) + " of point " +
               std::to_string(frompoint);
    }
    return runtext(fromrun, frompoint) + " to " + runtext(torun, topoint);
}

}  // namespace

ReadBack::ReadBack(std::vector<std::string> names) {
    bool anyruns = false;
    for (const std::string& name : names) {
        files_.push_back({name, {}, false, false});
        std::map<OriginLine::Kind, OriginLine> lead;
        bool runs = false;
        RunFileReader::read(
            name,
            [&](const RunLine&) {
                runs = true;
                return false;
            },
            [&](const OriginLine& o) { lead.emplace(o.kind, o); });
        anyruns = anyruns || runs;
        // A file with no leading lines is accepted, as a later piece of the batch; one with some
        // of them but not all is refused below.
        if (lead.empty()) continue;
        for (const OriginLine::Kind kind : headerlines) {
            if (!lead.count(kind)) {
                throw InputError(
                    name, lead.begin()->second.line,
                    std::string("not the leading lines of tussle-batch's per-run CSV: no ") + linename(kind));
            }
        }
        // Written before the stream was named: stream 1, told of at the seed line.
        lead.emplace(OriginLine::Kind::Stream,
                     OriginLine{OriginLine::Kind::Stream, "1", 0, lead.at(OriginLine::Kind::Seed).line});
        files_.back().labelled = true;
        // The first labelled file becomes the reference. It is then compared with itself too,
        // which cannot fail.
        if (origin_.empty()) {
            origin_ = lead;
            headerfile_ = files_.size() - 1;
        }
        for (const OriginLine::Kind kind : headerlines) checkorigin(name, lead.at(kind));
        checkorigin(name, lead.at(OriginLine::Kind::Stream));
    }
    std::string all;
    for (const std::string& name : names) all += (all.empty() ? "" : ", ") + name;
    if (!anyruns) throw InputError(all, 0, "no runs in the files");
    if (origin_.empty()) {
        throw InputError("", 0,
                         "piece 1 is missing: none of the files begins with the comment lines that the "
                         "batch's first piece (--part 1/N) prints, which give its seed, settings and runs "
                         "(a batch from --first-run above 0 has none: --stats makes its statistics)");
    }
    takeheader();
}

std::string ReadBack::where(OriginLine::Kind kind) const {
    return files_[headerfile_].name + " line " + std::to_string(origin_.at(kind).line);
}

void ReadBack::takeheader() {
    const auto text = [&](OriginLine::Kind kind) { return origin_.at(kind).text; };
    try {
        // The error says which text could not be read, so that the message can point at that line
        // of the reference file.
        batch_ = readheader(origin_.at(OriginLine::Kind::Seed).seed, text(OriginLine::Kind::Command),
                            text(OriginLine::Kind::Settings), text(OriginLine::Kind::Runs));
        batch_.stream = std::stoi(text(OriginLine::Kind::Stream));
    } catch (const HeaderError& e) {
        const OriginLine::Kind kind = e.line == HeaderError::Line::Command    ? OriginLine::Kind::Command
                                      : e.line == HeaderError::Line::Settings ? OriginLine::Kind::Settings
                                                                              : OriginLine::Kind::Runs;
        throw InputError(files_[headerfile_].name, origin_.at(kind).line, e.what());
    }
    // The runs of a piece without leading lines are checked against the
    // stream by making some again, which only a known stream allows.
    if (batch_.stream != SeededRandom::streamversion && batch_.stream != SeededRandomStream1::streamversion) {
        throw InputError(files_[headerfile_].name, origin_.at(OriginLine::Kind::Stream).line,
                         "runs of seeded stream " + std::to_string(batch_.stream) +
                             ", which this tussle-batch does not know (a later version's?): it makes " +
                             streamtext(SeededRandom::streamversion) + " and reads " +
                             streamtext(SeededRandomStream1::streamversion) + " too");
    }
}

void ReadBack::checkorigin(const std::string& file, const OriginLine& o) const {
    const OriginLine& known = origin_.at(o.kind);
    // Tested before the general comparison below, so that a differing stream gets the message that
    // says why such runs cannot be combined.
    if (o.kind == OriginLine::Kind::Stream && o.text != known.text) {
        throw InputError(file, o.line,
                         "runs of another seeded stream: " + streamtext(std::stoi(o.text)) + " where " +
                             where(o.kind) + " has " + streamtext(std::stoi(known.text)) +
                             "; the same seed gives other runs in each stream, so they cannot be combined");
    }
    if (o.text != known.text) {
        throw InputError(file, o.line,
                         std::string("runs of another batch: its ") + linename(o.kind) +
                             " differs from that of " + where(o.kind));
    }
}

// A file without leading lines names no stream: its first runs are made
// again in the batch's stream, and a run of another stream ends otherwise.
void ReadBack::checkstream(const std::string& file, const RunLine& r) const {
    // Only two streams can occur here: takeheader() has refused any other.
    const bool same = batch_.stream == SeededRandom::streamversion ? remade<SeededRandom>(r)
                                                                   : remade<SeededRandomStream1>(r);
    if (same) return;
    throw InputError(file, r.line,
                     "runs of another seeded stream: the run is not what " + streamtext(batch_.stream) +
                         " of " + where(OriginLine::Kind::Stream) +
                         " gives for its seed; the same seed gives other runs in each stream, so they cannot "
                         "be combined");
}

// Notes for each file which places its runs fill, and returns the places of them all. The files
// share one set, so a run that stands in two files is caught as well as one repeated within a
// file.
RunStretches ReadBack::placeruns() {
    RunStretches all;
    const long long points = batch_.sweep.points();
    for (File& f : files_) {
        f.placed = RunFileReader::scan(f.name, [&](long long point, long long run, long long line) {
            // Runs outside the batch are told of by the full read.
            if (point >= points || run < batch_.firstrun || run >= batch_.firstrun + batch_.runs)
                return false;
            const long long place = batch_.place(point, run);
            if (!all.add(place)) throw InputError(f.name, line, runtext(run, point) + " is there twice");
            f.runs.add(place);
            return true;
        });
    }
    return all;
}

// Always throws, and names the pieces to make again where the files show how the batch was split.
// That is worked out from the files that hold one unbroken stretch each; without an answer the
// error names the first gap instead.
void ReadBack::missing(const RunStretches& have) const {
    const long long total = batch_.total();
    const std::vector<RunStretch> stretches = have.stretches();
    const std::vector<RunStretch> lacking = gaps(total, stretches);
    // The number of pieces, from the header piece, which is the first, and
    // the ends of the others.
    std::optional<long long> parts;
    const File& header = files_[headerfile_];
    if (header.placed && header.runs.stretches().size() == 1) {
        std::vector<RunStretch> others;
        for (const File& f : files_) {
            // A file that was not placed, or whose runs have gaps, does not show where its piece
            // begins and ends, so it is left out.
            if (&f != &header && f.placed && f.runs.stretches().size() == 1)
                others.push_back(f.runs.stretches().front());
        }
        parts = piececount(total, header.runs.stretches().front(), others, maxparts);
    }
    if (!parts) {
        std::string why = "the files lack " + stretchtext(batch_, lacking.front());
        if (lacking.size() > 1)
            why += " and " + std::to_string(lacking.size() - 1) + " more stretches of runs";
        throw InputError("", 0, why + ": a piece of the batch is missing");
    }
    std::vector<long long> numbers;
    // Stays true only while each piece found lacks all its runs; it chooses between missing and
    // incomplete in the message.
    bool whole = true;
    for (const MissingPiece& m : missingpieces(total, *parts, stretches)) {
        numbers.push_back(m.piece);
        whole = whole && m.whole;
    }
    const std::string list = numberlist(numbers), n = std::to_string(*parts);
    if (numbers.size() == 1) {
        throw InputError(
            "", 0,
            "piece " + list + " of " + n +
                (whole ? " is missing" : " is incomplete: it lacks " + stretchtext(batch_, lacking.front())) +
                "; make it again with --part " + list + "/" + n);
    }
    throw InputError("", 0,
                     "pieces " + list + " of " + n + (whole ? " are missing" : " are missing or incomplete") +
                         "; make them again with --part K/" + n);
}

void ReadBack::take(const std::string& file, const RunLine& r, Reading& state, const OnPoint& onpoint) const {
    const long long point = r.record.point, run = r.record.run;
    const auto fail = [&](const std::string& why) { return InputError(file, r.line, why); };
    if (point >= batch_.sweep.points()) {
        throw fail("runs of another batch: point " + std::to_string(point) + ", where the batch has " +
                   std::to_string(batch_.sweep.points()) + " (" + where(OriginLine::Kind::Runs) + ")");
    }
    // read() orders the files so that a point's runs come together, so the key is kept until the
    // point changes.
    if (state.keypoint != point) {
        state.key = settingskey(batch_.sweep.at(point));
        state.keypoint = point;
    }
    // A run's line holds no table given whole: the batch's settings line does.
    SimulationSettings settings = r.settings;
    settings.payoffs = batch_.sweep.base.payoffs;
    if (settingskey(settings) != state.key) {
        throw fail("runs of another batch: point " + std::to_string(point) +
                   " does not have the settings its number has in the batch of " +
                   where(OriginLine::Kind::Settings));
    }
    // The seed follows from the batch's seed, the settings' key and the run's number, so a run of
    // a batch with another seed is refused even where its settings agree.
    if (runseed(batch_.seed, state.key, run) != r.record.seed) {
        throw fail("the seed is not that of run " + std::to_string(run) +
                   " of its point in the batch with seed " + std::to_string(batch_.seed) + " (" +
                   where(OriginLine::Kind::Seed) + ")");
    }
    if (run < batch_.firstrun || run >= batch_.firstrun + batch_.runs) {
        throw fail("runs of another batch: " + runtext(run, point) + ", where the batch has runs " +
                   std::to_string(batch_.firstrun) + " to " +
                   std::to_string(batch_.firstrun + batch_.runs - 1) + " (" + where(OriginLine::Kind::Runs) +
                   ")");
    }
    // Comes after the range checks, since a place stands for one run only inside the batch, and
    // before the counting, so that a repeated run is not counted.
    if (!state.seen.add(batch_.place(point, run))) throw fail(runtext(run, point) + " is there twice");
    auto& [counts, read] = state.open[point];
    addrun(counts, r.record.outcome, r.record.extinct, state.finalcounts);
    // Points may become whole out of order. If point 1 is whole while point 0 is still next, it
    // waits in state.open; once point 0 is whole, the loop hands on 0 and then 1. Points handed on
    // are erased, so only unfinished or waiting ones are held.
    if (++read < batch_.runs) return;
    // Hand on every point read whole, in order.
    for (auto at = state.open.find(state.next); at != state.open.end() && at->second.second == batch_.runs;
         at = state.open.find(state.next)) {
        onpoint(state.next, at->second.first);
        state.open.erase(at);
        ++state.next;
    }
}

void ReadBack::read(const OnPoint& onpoint, bool finalcounts) {
    const RunStretches all = placeruns();
    // Gaps can be told of before the full read only when every file was placed; otherwise they are
    // left to the check at the end.
    if (std::all_of(files_.begin(), files_.end(), [](const File& f) { return f.placed; }) &&
        !gaps(batch_.total(), all.stretches()).empty())
        missing(all);
    // The files in the batch's order, so that a point's runs come together.
    std::vector<const File*> order;
    for (const File& f : files_) {
        // A placed file without runs has nothing to count and is passed over. One that was not
        // placed is kept, so that take() meets its runs and can say what is wrong with them.
        if (!f.placed || !f.runs.empty()) order.push_back(&f);
    }
    std::stable_sort(order.begin(), order.end(), [](const File* a, const File* b) {
        // Files without noted runs sort as if they began at place 0; the stable sort keeps files
        // with equal starts in the order given.
        return (a->runs.empty() ? 0 : a->runs.first()) < (b->runs.empty() ? 0 : b->runs.first());
    });
    Reading state;
    state.finalcounts = finalcounts;
    for (const File* f : order) {
        // A labelled file has had its stream line compared, so none of its runs is made again.
        int remaining = f->labelled ? 0 : remadeperfile;
        RunFileReader::read(
            f->name,
            [&](const RunLine& r) {
                take(f->name, r, state, onpoint);
                if (remaining > 0) {
                    --remaining;
                    // Done after take(), which has shown that the run has the batch's settings and
                    // seed, so that a difference here points to the stream.
                    checkstream(f->name, r);
                }
                return true;
            },
            [&](const OriginLine& o) { checkorigin(f->name, o); });
    }
    // next stops at the first point that is not whole, so a value below the number of points means
    // that runs are lacking.
    if (state.next < batch_.sweep.points()) missing(state.seen);
}

}  // namespace tussle::experiment
