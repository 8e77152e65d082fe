/*
 * Reads per-run CSV files back into run records, and accepts a run's line only if writing its
 * record again gives the same text. One line splitter feeds both ways in: the full read, which
 * sorts out headers and comments and parses the rest, and the quick scan, which takes only point
 * and run numbers. Parsing goes from settings to counts and extinction turns, since these are
 * checked against the settings. A memo carried from line to line saves reading the same settings
 * again. Refusals are thrown as InputError, with the file and, where one is at fault, the line.
 */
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
// Besides the setting columns, which are the first basefieldcount rows of the
// settings' table and those added later up to the last the batch sets.
constexpr std::size_t fixedcolumns = settingscolumn + extinctioncount;

// `settings` must not exceed the number of rows in the table, since first() does not check it.
std::span<const FieldInfo> shownrows(std::size_t settings) { return std::span(fields()).first(settings); }

// The header of a file with any allowed number of setting columns.
bool isrunheader(std::string_view line) {
    // The number of setting columns differs between files, so each width from the base columns to
    // the whole table is tried.
    for (std::size_t n = basefieldcount; n <= fields().size(); ++n) {
        if (line == runheader(shownrows(n))) return true;
    }
    return false;
}

// What an earlier version wrote, without the setting columns.
constexpr std::string_view oldheader =
    "run,seed,hawkshare,doveshare,bullyshare,retaliatorshare,growth1,growth2,total1,total2";

// The fields are views into `line`, which must outlive them. Empty fields are kept: "a,,b" gives
// three, and an empty line gives one.
std::vector<std::string_view> splitfields(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        // After the last comma the length comes from npos and is larger than what is left; substr
        // cuts it to the end of the line.
        out.push_back(line.substr(start, comma - start));
        if (comma == std::string_view::npos) return out;
        start = comma + 1;
    }
}

// Makes a field fit for an error message: at most 40 bytes, with control characters shown as '?',
// so that the message stays one short line.
std::string shortened(std::string_view text) {
    std::string out;
    for (const char c : text.substr(0, 40)) {
        out += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
    }
    return text.size() > 40 ? out + "..." : out;
}

// Both bounds are allowed values. Text that is no decimal, has a fraction or lies outside the
// bounds gives nullopt, and the caller words the error.
std::optional<long long> wholenumber(std::string_view text, long long low, long long high) {
    const auto d = readdecimal(text);
    if (!d || !d->fraction.empty()) return std::nullopt;
    const auto v = scaled(*d, 0);
    if (!v || *v < low || *v > high) return std::nullopt;
    return v;
}

}  // namespace

InputError::InputError(const std::string& file, long long line, const std::string& why)
    : std::runtime_error(
          file.empty() ? why : file + (line > 0 ? " line " + std::to_string(line) : "") + ": " + why) {}

namespace {

// The line's fields, and words on one of them for an error.
struct Fields {
    std::vector<std::string_view> f;
    const std::string& file;
    long long number;
    // Holds the base count until readline has checked the number of fields and sets the real one;
    // column() and extinctioncolumn() are right only after that.
    std::size_t settings = basefieldcount;  // the setting columns of the line

    // The extinction columns come after the settings, so they move with the line's width: with n
    // setting columns they start at 19 + n.
    std::size_t extinctioncolumn() const { return settingscolumn + settings; }

    InputError fail(const std::string& why) const { return InputError(file, number, why); }
    // Names a field by its header and its text. The header is built for the line's own width, so
    // that index i means the same column in both.
    std::string column(std::size_t i) const {
        const std::string header = runheader(shownrows(settings));
        return std::string(splitfields(header)[i]) + " " + shortened(f[i]);
    }
};

SimulationSettings readsettings(const Fields& in) {
    SimulationSettings s;
    // Settings beyond the line's columns keep the defaults of SimulationSettings.
    for (std::size_t i = 0; i < in.settings; ++i) {
        const FieldInfo& info = fields()[i];
        const std::string_view text = in.f[settingscolumn + i];
        if (info.kind == FieldKind::Switch) {
            if (text != "0" && text != "1") throw in.fail(in.column(settingscolumn + i) + ": not 0 or 1");
            setfield(s, info.field, text == "1" ? 1 : 0);
            continue;
        }
        // A setting column holds one value, so text with a colon is not parsed as a list at all;
        // the empty list then fails the test below.
        const ValueList list =
            text.find(':') == std::string_view::npos ? readvaluelist(text, info) : ValueList{};
        if (list.values.size() != 1) throw in.fail(in.column(settingscolumn + i) + ": not an allowed value");
        setfield(s, info.field, list.values[0]);
    }
    // Checked only when all columns are in, as a field's switch may stand in a later column than
    // the field. Rows the line does not have are checked with their defaults.
    for (const FieldInfo& info : fields()) {
        if (info.needs && fieldvalue(s, info.field) != 0 && fieldvalue(s, *info.needs) == 0)
            throw in.fail("Bullies or Retaliators at the start with their switch off");
    }
    return s;
}

// The final counts, from each population's total and shares.
RunOutcome readcounts(const Fields& in, const SimulationSettings& s) {
    RunOutcome outcome;
    outcome.mode = s.mode;
    outcome.initialtotal = {initialtotal(s, 1), initialtotal(s, 2)};
    // Starts from the counts at the first turn. In a one-population run the loop below leaves
    // population 2 alone, so it keeps these.
    outcome.final = {startpopulation(s, 1).count, startpopulation(s, 2).count};
    const bool both = s.mode == PopulationMode::TwoPopulations;
    for (std::size_t p = 0; p < (both ? 2u : 1u); ++p) {
        const std::size_t at = valuescolumn + totalsat + p;
        const auto all = wholenumber(in.f[at], 0, mostmembers);
        if (!all) throw in.fail(in.column(at) + ": not a population's total");
        long long sum = 0;
        for (std::size_t k = 0; k < strategycount; ++k) {
            // The shares stand in blocks of four, one block for each population.
            const std::size_t i = valuescolumn + population1at + 4 * p + k;
            const std::string_view text = in.f[i];
            long long members = 0;
            // An empty population has no shares to multiply, so their text is not parsed here; the
            // comparison at the end of readline still checks it.
            if (*all > 0) {
                double share = -1;
                const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), share);
                // The whole field must be a number. The range test is written as a negation so
                // that "nan", which from_chars accepts, is refused too.
                if (error != std::errc() || end != text.data() + text.size() || !(share >= 0 && share <= 1))
                    throw in.fail(in.column(i) + ": not a share");
                // Shares are rounded decimals, so the count is the nearest whole number: 0.3333 of
                // 3 members is 0.9999, which gives 1.
                members = std::llround(share * static_cast<double>(*all));
            }
            outcome.final[p][k] = static_cast<std::int32_t>(members);
            sum += members;
        }
        // Rounding each share alone can miss the total: two shares of 0.5 in a total of 3 both
        // round from 1.5 to 2, and 4 is not 3.
        if (sum != *all) throw in.fail(in.column(at) + ": not the sum of the population's members");
    }
    return outcome;
}

// The turns at which strategies and populations died out: empty for never,
// and always for population 2 of a one-population run.
Extinction readextinction(const Fields& in, const SimulationSettings& s) {
    Extinction e;
    e.two = s.mode == PopulationMode::TwoPopulations;
    for (std::size_t i = 0; i < extinctioncount; ++i) {
        const std::string_view text = in.f[in.extinctioncolumn() + i];
        if (text.empty()) continue;
        // The columns run through the strategies of population 1, then those of population 2, then
        // the populations as wholes, so population 2 has the second block and the last column.
        const bool population2 = i == extinctioncount - 1 || (i >= strategycount && i < 2 * strategycount);
        const auto turn = wholenumber(text, 1, s.turns);
        if (!turn || (population2 && !e.two))
            throw in.fail(in.column(in.extinctioncolumn() + i) + ": not a turn of the run");
        e.turn[i] = static_cast<int>(*turn);
    }
    return e;
}

}  // namespace

// For a single line: the memo is new, so nothing is reused from other lines.
RunLine RunFileReader::readline(const std::string& file, long long number, std::string_view line) {
    LineMemo memo;
    return readline(file, number, line, memo);
}

RunLine RunFileReader::readline(const std::string& file, long long number, std::string_view line,
                                LineMemo& memo) {
    Fields in{splitfields(line), file, number};
    const std::vector<std::string_view>& f = in.f;
    // This must come before any field is used by its index, as the columns below are read without
    // a further check.
    if (f.size() < fixedcolumns + basefieldcount || f.size() > fixedcolumns + fields().size()) {
        throw in.fail("not a run's line of tussle-batch's per-run CSV: " + std::to_string(f.size()) +
                      " fields where it has " + std::to_string(fixedcolumns + basefieldcount) + " to " +
                      std::to_string(fixedcolumns + fields().size()));
    }
    in.settings = f.size() - fixedcolumns;
    RunLine out;
    out.line = number;
    // The lines of a point have the same settings: read once.
    const std::string_view settingstext(f[settingscolumn].data(),
                                        f[in.extinctioncolumn()].data() - 1 - f[settingscolumn].data());
    // The raw text from the first setting to the last is compared, so a changed setting or a
    // different number of columns makes the settings be read again.
    if (!memo.known || settingstext != memo.settingstext) {
        memo.settings = readsettings(in);
        memo.settingstext = settingstext;
        memo.known = true;
        // The kept columns were written from the old settings. No point has number -1, so they are
        // made again below even if the point number is the same.
        memo.columnspoint = -1;
    }
    out.settings = memo.settings;
    const auto run = wholenumber(f[0], 0, maxfirstrun + maxruns);
    if (!run) throw in.fail(in.column(0) + ": not a run number");
    const auto seed = readdecimal(f[seedcolumn]);
    const auto seedvalue = seed ? unsignedvalue(*seed) : std::nullopt;
    if (!seedvalue) throw in.fail(in.column(seedcolumn) + ": not a seed");
    const auto point = wholenumber(f[pointcolumn], 0, maxpoints - 1);
    if (!point) throw in.fail(in.column(pointcolumn) + ": not a point number");
    out.record.outcome = readcounts(in, out.settings);
    out.record.extinct = readextinction(in, out.settings);
    out.record.point = *point;
    out.record.run = *run;
    out.record.seed = *seedvalue;

    // Every field must be what this program writes for these counts.
    if (memo.columnspoint != *point) {
        memo.columns = settingcolumns(*point, out.settings, shownrows(in.settings));
        memo.columnspoint = *point;
    }
    memo.expected.clear();
    appendrunline(memo.expected, out.record, memo.columns);
    // The written line ends with its line break, while `line` has had its own removed.
    memo.expected.pop_back();
    // This catches what the looser parsing lets through: a share of 0.4 in a total of 3 rounds to
    // 1 member, but is not how one third is written. The error names the first field that differs.
    if (memo.expected != line) {
        const std::vector<std::string_view> e = splitfields(memo.expected);
        std::size_t i = 0;
        while (i < e.size() && e[i] == f[i]) ++i;
        throw in.fail(in.column(i) +
                      ": not what tussle-batch writes for the counts and settings of the line");
    }
    return out;
}

namespace {

// Calls online with each line, without its line break, and its number, until
// it returns false; throws InputError for a file that cannot be read, a line
// too long and a last line without a line break.
void forlines(const std::string& file,
              const std::function<bool(std::string& line, long long number)>& online) {
    // Opened as binary, so that bytes arrive unchanged on every platform; the pointer closes the
    // file on each way out, exceptions included.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), std::fclose);
    if (!in) throw InputError(file, 0, std::string("cannot be read (") + std::strerror(errno) + ")");
    std::string line;
    std::vector<char> buffer(1 << 16);
    long long number = 0;
    bool open = false;  // a line has begun and not yet ended
    for (;;) {
        const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), in.get());
        if (got == 0) break;
        std::size_t start = 0;
        for (;;) {
            const void* found = std::memchr(buffer.data() + start, '\n', got - start);
            const std::size_t end =
                found ? static_cast<std::size_t>(static_cast<const char*>(found) - buffer.data()) : got;
            // Adds to what the previous block left, so a line that crosses a block's end is put
            // together here.
            line.append(buffer.data() + start, end - start);
            // Tested after each piece and not only at a line break, so a file without line breaks
            // is refused before it fills the memory.
            if (line.size() > RunFileReader::longestline)
                throw InputError(file, number + 1, "a line too long for tussle-batch's CSV");
            if (!found) {
                // A block that ends right after a line break leaves an empty line, which does not
                // count as begun.
                open = !line.empty();
                break;
            }
            // Stopping here leaves the rest of the file unread, so its later lines and its ending
            // are not checked.
            if (!online(line, ++number)) return;
            line.clear();
            open = false;
            start = end + 1;
        }
    }
    // fread gives 0 both at the end and on an error. The error is looked for first, or a failed
    // read would be reported as a file cut short.
    if (std::ferror(in.get()))
        throw InputError(file, 0, std::string("cannot be read (") + std::strerror(errno) + ")");
    if (open) throw InputError(file, number + 1, "cut short: the last line has no line break");
}

// The whole number at the start of `text`, up to a comma, or -1.
long long leadingnumber(std::string_view text) {
    long long value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "12,5" gives 12, while "12x" and empty text give -1. A minus sign is read as such, so
    // callers must test for negative numbers.
    if (error != std::errc() || end == text.data() || (end != text.data() + text.size() && *end != ','))
        return -1;
    return value;
}

// Gives nullopt for comments that say nothing usable: a seed or stream given as "unknown", and any
// other comment. A seed line keeps the kind that OriginLine starts with.
std::optional<OriginLine> originline(const std::string& file, const std::string& line, long long number) {
    OriginLine origin;
    origin.line = number;
    const auto after = [&](const char* start) { return line.substr(std::strlen(start)); };
    if (line.rfind(seedlinestart, 0) == 0) {
        origin.text = after(seedlinestart);
        const auto d = readdecimal(origin.text);
        const auto seed = d ? unsignedvalue(*d) : std::nullopt;
        if (!seed && origin.text != "unknown") throw InputError(file, number, "not a seed line");
        if (!seed) return std::nullopt;
        origin.seed = *seed;
    } else if (line.rfind(commandlinestart, 0) == 0) {
        origin.kind = OriginLine::Kind::Command;
        origin.text = after(commandlinestart);
    } else if (line.rfind(settingslinestart, 0) == 0) {
        origin.kind = OriginLine::Kind::Settings;
        origin.text = after(settingslinestart);
    } else if (line.rfind(runslinestart, 0) == 0) {
        origin.kind = OriginLine::Kind::Runs;
        origin.text = after(runslinestart);
    } else if (line.rfind(streamlinestart, 0) == 0) {
        origin.kind = OriginLine::Kind::Stream;
        origin.text = after(streamlinestart);
        if (origin.text == "unknown") return std::nullopt;
        if (!wholenumber(origin.text, 1, 1 << 30)) throw InputError(file, number, "not a stream line");
    } else {
        return std::nullopt;
    }
    return origin;
}

}  // namespace

void RunFileReader::read(const std::string& file, const std::function<bool(const RunLine&)>& onrun,
                         const std::function<void(const OriginLine&)>& onorigin) {
    const std::string header = runheader(shownrows(basefieldcount));
    const std::string withoutextinction = header.substr(0, header.size() - extinctionheader().size());
    LineMemo memo;
    forlines(file, [&](std::string& line, long long number) {
        // Files saved with \r\n line ends are read as well; without this neither the headers nor
        // the rewritten lines would match.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find('\0') != std::string::npos) throw InputError(file, number, "not a text file");
        // A header is skipped wherever it stands, so files joined end to end can be read.
        if (isrunheader(line)) return true;
        if (line == withoutextinction) {
            throw InputError(file, number,
                             "made by an earlier tussle-batch, without the extinction columns; make the "
                             "runs again with this one");
        }
        if (line == oldheader) {
            throw InputError(file, number,
                             "made by an earlier tussle-batch, without the setting columns; make the runs "
                             "again with this one");
        }
        // Comes before the ASCII test, since a comment such as the command line may hold other
        // bytes.
        if (line.rfind('#', 0) == 0) {
            if (const auto origin = originline(file, line, number)) onorigin(*origin);
            return true;
        }
        // Beyond its comments, the CSV is plain ASCII.
        const auto odd = std::find_if(line.begin(), line.end(), [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return byte < 0x20 || byte >= 0x7f;
        });
        if (odd != line.end()) {
            static constexpr char hex[] = "0123456789abcdef";
            // Unsigned, as a byte from 0x80 up could be negative as a char and would then index
            // outside the digits.
            const auto byte = static_cast<unsigned char>(*odd);
            throw InputError(file, number,
                             std::string("not text of tussle-batch's per-run CSV: a byte 0x") +
                                 hex[byte >> 4] + hex[byte & 0xf] + " at column " +
                                 std::to_string(odd - line.begin() + 1));
        }
        // Headers of other tables get an error that says so, instead of one about field counts or
        // run numbers.
        if (line.rfind("run,", 0) == 0 || line.rfind("value,", 0) == 0 || line.rfind("turn,", 0) == 0)
            throw InputError(file, number, "not the header of tussle-batch's per-run CSV");
        return onrun(readline(file, number, line, memo));
    });
}

// Does not check settings or counts. Returns false at the first line whose run or point cannot be
// read, or when `onrun` returns false; a file that cannot be read still throws InputError.
bool RunFileReader::scan(const std::string& file,
                         const std::function<bool(long long point, long long run, long long line)>& onrun) {
    bool whole = true;
    forlines(file, [&](std::string& line, long long number) {
        if (line.rfind('#', 0) == 0 || isrunheader(line)) return true;
        const long long run = leadingnumber(line);
        std::size_t at = 0;
        // Steps to the comma before the point column. The search begins at the second character,
        // so a leading comma is passed over, but such a line has no run number and is refused
        // anyway.
        for (std::size_t i = 0; i < pointcolumn && at != std::string::npos; ++i) at = line.find(',', at + 1);
        const long long point =
            at == std::string::npos ? -1 : leadingnumber(std::string_view(line).substr(at + 1));
        // `onrun` is called only when both numbers were read. The result is kept outside the
        // callback because forlines does not say whether it was stopped.
        whole = run >= 0 && point >= 0 && onrun(point, run, number);
        return whole;
    });
    return whole;
}

}  // namespace tussle::experiment
