#include "experiment/runfile.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "experiment/batchoptions.h"
#include "experiment/csv.h"
#include "experiment/decimal.h"
#include "experiment/provenance.h"
#include "experiment/runvalues.h"
#include "experiment/valuelist.h"

namespace tussle::experiment {

namespace {

// The columns of a run's line.
constexpr std::size_t seedcolumn = 1, valuescolumn = 2, pointcolumn = 18, settingscolumn = 19;
constexpr std::size_t bullycolumn = settingscolumn + fieldcount, columncount = bullycolumn + 2;

// What an earlier version wrote, without the setting columns.
constexpr std::string_view oldheader =
    "run,seed,hawkshare,doveshare,bullyshare,retaliatorshare,growth1,growth2,total1,total2";

std::vector<std::string_view> splitfields(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        out.push_back(line.substr(start, comma - start));
        if (comma == std::string_view::npos) return out;
        start = comma + 1;
    }
}

std::string shortened(std::string_view text) {
    std::string out;
    for (const char c : text.substr(0, 40)) {
        out += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
    }
    return text.size() > 40 ? out + "..." : out;
}

std::optional<long long> wholenumber(std::string_view text, long long low, long long high) {
    const auto d = readdecimal(text);
    if (!d || !d->fraction.empty()) return std::nullopt;
    const auto v = scaled(*d, 0);
    if (!v || *v < low || *v > high) return std::nullopt;
    return v;
}

}  // namespace

InputError::InputError(const std::string& file, long long line, const std::string& why)
    : std::runtime_error(file + (line > 0 ? " line " + std::to_string(line) : "") + ": " + why) {}

RunLine RunFileReader::readline(const std::string& file, long long number, std::string_view line) {
    const auto fail = [&](const std::string& why) -> InputError { return InputError(file, number, why); };
    const std::vector<std::string_view> f = splitfields(line);
    if (f.size() != columncount) {
        throw fail("not a run's line of tussle-batch's per-run CSV: " + std::to_string(f.size()) +
                   " fields where it has " + std::to_string(columncount));
    }
    const std::string header = runheader();
    const std::vector<std::string_view> names = splitfields(header);
    const auto column = [&](std::size_t i) { return std::string(names[i]) + " " + shortened(f[i]); };

    RunLine out;
    out.line = number;
    SimulationSettings& s = out.settings;
    for (std::size_t i = 0; i < fieldcount; ++i) {
        const FieldInfo& info = fields()[i];
        const std::string_view text = f[settingscolumn + i];
        const ValueList list =
            text.find(':') == std::string_view::npos ? readvaluelist(text, info) : ValueList{};
        if (list.values.size() != 1) throw fail(column(settingscolumn + i) + ": not an allowed value");
        setfield(s, info.field, list.values[0]);
    }
    for (std::size_t i = 0; i < 2; ++i) {
        const std::string_view text = f[bullycolumn + i];
        if (text != "0" && text != "1") throw fail(column(bullycolumn + i) + ": not 0 or 1");
        (i == 0 ? s.bullyon : s.retaliatoron) = text == "1";
    }
    for (int p = 0; p < 2; ++p) {
        if ((s.initialcount[static_cast<std::size_t>(p)][2] != 0 && !s.bullyon) ||
            (s.initialcount[static_cast<std::size_t>(p)][3] != 0 && !s.retaliatoron))
            throw fail("Bullies or Retaliators at the start with their switch off");
    }
    const auto run = wholenumber(f[0], 0, maxfirstrun + maxruns);
    if (!run) throw fail(column(0) + ": not a run number");
    const auto seed = readdecimal(f[seedcolumn]);
    const auto seedvalue = seed ? unsignedvalue(*seed) : std::nullopt;
    if (!seedvalue) throw fail(column(seedcolumn) + ": not a seed");
    const auto point = wholenumber(f[pointcolumn], 0, maxpoints - 1);
    if (!point) throw fail(column(pointcolumn) + ": not a point number");

    // The final counts, from each population's total and shares.
    RunOutcome& outcome = out.record.outcome;
    outcome.mode = s.mode;
    outcome.initialtotal = {initialtotal(s, 1), initialtotal(s, 2)};
    outcome.final = {startpopulation(s, 1).count, startpopulation(s, 2).count};
    const bool both = s.mode == PopulationMode::TwoPopulations;
    for (std::size_t p = 0; p < (both ? 2u : 1u); ++p) {
        const std::size_t at = valuescolumn + totalsat + p;
        const auto all = wholenumber(f[at], 0, 32767);
        if (!all) throw fail(column(at) + ": not a population's total");
        long long sum = 0;
        for (std::size_t k = 0; k < strategycount; ++k) {
            const std::size_t i = valuescolumn + population1at + 4 * p + k;
            long long members = 0;
            if (*all > 0) {
                double share = -1;
                const auto [end, error] = std::from_chars(f[i].data(), f[i].data() + f[i].size(), share);
                if (error != std::errc() || end != f[i].data() + f[i].size() || !(share >= 0 && share <= 1))
                    throw fail(column(i) + ": not a share");
                members = std::llround(share * static_cast<double>(*all));
            }
            outcome.final[p][k] = static_cast<std::int16_t>(members);
            sum += members;
        }
        if (sum != *all) throw fail(column(at) + ": not the sum of the population's members");
    }
    out.record.point = *point;
    out.record.run = *run;
    out.record.seed = *seedvalue;

    // Every field must be what this program writes for these counts.
    std::string expected;
    appendrunline(expected, out.record, settingcolumns(*point, s));
    expected.pop_back();
    if (expected != line) {
        const std::vector<std::string_view> e = splitfields(expected);
        std::size_t i = 0;
        while (i < e.size() && e[i] == f[i]) ++i;
        throw fail(column(i) + ": not what tussle-batch writes for the counts and settings of the line");
    }
    return out;
}

void RunFileReader::read(const std::string& file, const std::function<void(const RunLine&)>& onrun,
                         const std::function<void(const FileOrigin&)>& onorigin) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), std::fclose);
    if (!in) throw InputError(file, 0, std::string("cannot be read (") + std::strerror(errno) + ")");
    const std::string header = runheader();
    std::string line;
    std::vector<char> buffer(1 << 16);
    long long number = 0;
    bool open = false;       // a line has begun and not yet ended
    long long seedline = 0;  // where the seed line stands, 0 for none
    bool streamline = false;
    const auto take = [&] {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find('\0') != std::string::npos) throw InputError(file, number, "not a text file");
        if (line == header) return;
        if (line == oldheader) {
            throw InputError(file, number,
                             "made by an earlier tussle-batch, without the setting columns; make the runs "
                             "again with this one");
        }
        if (line.rfind('#', 0) == 0) {
            FileOrigin origin;
            origin.line = number;
            if (line.rfind(seedlinestart, 0) == 0) {
                const std::string text = line.substr(std::strlen(seedlinestart));
                const auto d = readdecimal(text);
                origin.seed = d ? unsignedvalue(*d) : std::nullopt;
                if (!origin.seed && text != "unknown") throw InputError(file, number, "not a seed line");
                if (!origin.seed) return;
                seedline = number;
            } else if (line.rfind(streamlinestart, 0) == 0) {
                const std::string text = line.substr(std::strlen(streamlinestart));
                streamline = true;
                if (text == "unknown") return;
                const auto stream = wholenumber(text, 1, 1 << 30);
                if (!stream) throw InputError(file, number, "not a stream line");
                origin.stream = static_cast<int>(*stream);
            } else if (line.rfind(settingslinestart, 0) == 0) {
                origin.settings = line.substr(std::strlen(settingslinestart));
            } else if (line.rfind(runslinestart, 0) == 0) {
                origin.runs = line.substr(std::strlen(runslinestart));
            } else {
                return;
            }
            onorigin(origin);
            return;
        }
        // Beyond its comments, the CSV is plain ASCII.
        const auto odd = std::find_if(line.begin(), line.end(), [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return byte < 0x20 || byte >= 0x7f;
        });
        if (odd != line.end()) {
            static constexpr char hex[] = "0123456789abcdef";
            const auto byte = static_cast<unsigned char>(*odd);
            throw InputError(file, number,
                             std::string("not text of tussle-batch's per-run CSV: a byte 0x") +
                                 hex[byte >> 4] + hex[byte & 0xf] + " at column " +
                                 std::to_string(odd - line.begin() + 1));
        }
        if (line.rfind("run,", 0) == 0 || line.rfind("value,", 0) == 0 || line.rfind("turn,", 0) == 0)
            throw InputError(file, number, "not the header of tussle-batch's per-run CSV");
        onrun(readline(file, number, line));
    };
    for (;;) {
        const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), in.get());
        if (got == 0) break;
        std::size_t start = 0;
        for (;;) {
            const void* found = std::memchr(buffer.data() + start, '\n', got - start);
            const std::size_t end =
                found ? static_cast<std::size_t>(static_cast<const char*>(found) - buffer.data()) : got;
            line.append(buffer.data() + start, end - start);
            if (line.size() > longestline)
                throw InputError(file, number + 1, "a line too long for tussle-batch's CSV");
            if (!found) {
                open = !line.empty();
                break;
            }
            take();
            line.clear();
            open = false;
            start = end + 1;
        }
    }
    if (std::ferror(in.get()))
        throw InputError(file, 0, std::string("cannot be read (") + std::strerror(errno) + ")");
    if (open) throw InputError(file, number + 1, "cut short: the last line has no line break");
    if (seedline > 0 && !streamline) {
        // Written before the stream was named.
        FileOrigin origin;
        origin.stream = 1;
        origin.line = seedline;
        onorigin(origin);
    }
}

}  // namespace tussle::experiment
