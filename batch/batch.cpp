#include "batch/batch.h"

#include <chrono>
#include <cmath>
#include <exception>
#include <optional>
#include <stdexcept>

#include "batch/chart.h"
#include "batch/csv.h"
#include "batch/progress.h"
#include "batch/runner.h"
#include "batch/safefile.h"
#include "batch/statistics.h"
#include "batch/theory.h"
#include "batch/valuecounts.h"
#include "sim/expectedpath.h"
#include "sim/random.h"
#include "sim/summary.h"

namespace tussle::batch {

namespace {

constexpr const char* unwritten = "cannot write to standard output";

// A full disk or a closed pipe must not pass for a finished batch.
void checkwritten(std::ostream& out) {
    if (!out.flush()) throw std::runtime_error(unwritten);
}

// A run's summary values and totals as exact quotients, undefined where empty.
std::array<Quotient, summarynames.size() + totalnames.size()> exactvalues(const RunRecord& r) {
    std::array<Quotient, summarynames.size() + totalnames.size()> out{};
    const auto summary = summaryvalues(r.summary);
    for (std::size_t i = 0; i < summary.size(); ++i) out[i] = summary[i].value_or(Quotient{});
    for (std::size_t i = 0; i < r.totals.size(); ++i) {
        if (r.totals[i]) out[summary.size() + i] = {*r.totals[i], 1};
    }
    return out;
}

}  // namespace

std::uint64_t clockseed() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return mix64(
        static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
}

int runprogram(const BatchOptions& options, std::ostream& out, std::ostream& err, bool progressbar) {
    try {
        // The output file is written whole or not at all; standard output as it comes.
        std::optional<SafeFile> file;
        if (!options.outputfile.empty()) file.emplace(options.outputfile);
        const auto put = [&](std::string_view text) {
            if (file) {
                file->write(text);
            } else {
                out << text;
                checkwritten(out);
            }
        };
        const bool needruns = options.output != OutputKind::Theory || !options.chart.empty();
        const std::uint64_t seed = options.seed ? *options.seed : clockseed();
        if (!options.seed && needruns) err << "tussle-batch: seed " << seed << "\n" << std::flush;

        if (options.output == OutputKind::Theory) put(theorytext(options.settings));
        if (!needruns) {
            if (file) file->commit();
            return 0;
        }

        BatchPlan plan{options.settings, options.firstrun,
                       options.runs,     seed,
                       options.threads,  options.output == OutputKind::Table};
        std::optional<ShareAggregate> shares;
        if (!options.chart.empty())
            shares.emplace(strategiesinplay(options.settings), options.settings.turns);

        std::array<ValueCounts, summarynames.size() + totalnames.size()> columns;
        std::string text;
        if (options.output == OutputKind::Runs && options.firstrun == 0) text = std::string(runheader) + "\n";

        ProgressBar bar(progressbar, options.runs);
        const bool sharesterminal = progressbar && stdoutisterminal();
        runbatch(
            plan,
            [&](const std::vector<RunRecord>& records) {
                for (const RunRecord& r : records) {
                    switch (options.output) {
                        case OutputKind::Runs: appendrunline(text, r); break;
                        case OutputKind::Table: text += r.table; break;
                        case OutputKind::Stats: {
                            const auto values = exactvalues(r);
                            for (std::size_t i = 0; i < values.size(); ++i) columns[i].add(values[i]);
                            break;
                        }
                        case OutputKind::Theory: break;
                    }
                }
                // On a terminal the lines must not start after the bar's text.
                if (!text.empty() && !file && sharesterminal) bar.clear();
                if (!text.empty()) put(text);
                text.clear();
            },
            shares ? &*shares : nullptr, [&](long long done) { bar.update(done); });
        bar.finish();

        if (options.output == OutputKind::Stats) {
            text = theorytext(options.settings);
            text += "# " + std::to_string(options.runs) + (options.runs == 1 ? " run" : " runs") +
                    " from run " + std::to_string(options.firstrun) + ", seed " + std::to_string(seed) + "\n";
            text += std::string(statsheader) + "\n";
            const auto expected = expectedsummary(expectedpath(options.settings), options.settings);
            for (std::size_t i = 0; i < columns.size(); ++i) {
                const char* name =
                    i < summarynames.size() ? summarynames[i] : totalnames[i - summarynames.size()];
                appendstatsline(text, name, describe(columns[i]), expected[i]);
            }
            put(text);
        }
        if (file) file->commit();
        if (shares) {
            writechart(shares->bands(), charttitle(options.settings, options.runs, options.firstrun, seed),
                       chartreferences(options.settings, shares->strategies()), options.chart);
        }
        return 0;
    } catch (const std::exception& e) {
        err << "tussle-batch: " << e.what() << "\n";
        return 1;
    }
}

int runmain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool progressbar) {
    const ParseResult parsed = parseoptions(args);
    if (!parsed.out.empty()) {
        out << parsed.out;
        if (!out.flush()) {
            err << "tussle-batch: " << unwritten << "\n";
            return 1;
        }
    }
    if (!parsed.err.empty()) err << parsed.err << "\n";
    if (!parsed.options) return parsed.exitcode;
    return runprogram(*parsed.options, out, err, progressbar);
}

}  // namespace tussle::batch
