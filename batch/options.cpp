#include "batch/options.h"

#include <CLI/CLI.hpp>

#include "experiment/flagvalues.h"
#include "experiment/optionread.h"
#include "experiment/refusal.h"

namespace tussle::batch {

using namespace experiment;

namespace {

std::string helptext(const FlagDoc& f) {
    std::string out = f.purpose;
    if (!f.allowed.empty()) out += "; allowed: " + f.allowed;
    if (!f.defaulttext.empty()) out += "; default: " + f.defaulttext;
    return out;
}

// The command line as CLI11 reads it, for --help, --version and the faults of
// shape it finds; the values are read and checked by the experiment library.
class Help {
public:
    explicit Help(const std::vector<FlagDoc>& flags);
    Help(const Help&) = delete;
    Help& operator=(const Help&) = delete;

    // False after --help, --version or an error, with `result` filled in.
    bool parse(const std::vector<std::string>& args, ParseResult& result);

private:
    std::vector<std::string> values_;
    std::vector<std::string> statsfrom_;
    CLI::App app_{
        "Runs many seeded simulations of the Hawks and Doves contest and prints their results.\n"
        "By default: CSV, one line per run.\n"
        "Every setting flag with a value also takes a list of values and ranges first:last[:step], such as\n"
        "-50,-100,-150 or -200:0:10 for the death threshold: every combination of the lists is a point of\n"
        "its own, each with the same number of runs.",
        programname};
};

Help::Help(const std::vector<FlagDoc>& flags) : values_(flags.size()) {
    app_.get_formatter()->column_width(24);
    app_.set_version_flag("--version", std::string(programname) + " " + TUSSLE_BATCH_VERSION);
    for (std::size_t i = 0; i < flags.size(); ++i) {
        const FlagDoc& f = flags[i];
        if (f.name == manyfilesflag) {
            app_.add_option(f.name, statsfrom_, helptext(f))->type_name("FILE...")->expected(1, 1 << 20);
        } else if (f.takesvalue) {
            app_.add_option(f.name, values_[i], helptext(f))->type_name("VALUE");
        } else {
            app_.add_flag(f.name)->description(helptext(f))->disable_flag_override();
        }
    }
}

bool Help::parse(const std::vector<std::string>& args, ParseResult& result) {
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app_.parse(reversed);
        return true;
    } catch (const CLI::CallForHelp&) {
        result.out = app_.help();
    } catch (const CLI::CallForVersion& e) {
        result.out = std::string(e.what()) + "\n";
    } catch (const CLI::ParseError& e) {
        result.exitcode = 2;
        result.err = std::string(programname) + ": " + e.what();
    }
    return false;
}

ParseResult parsearguments(const std::vector<std::string>& args) {
    const std::vector<FlagDoc> flags = flagdocs();
    ParseResult result;
    if (const auto fault = shapefault(args, flags)) {
        result.exitcode = 2;
        result.err = *fault;
        return result;
    }
    Help help(flags);
    if (!help.parse(args, result)) return result;
    OptionsRead read = readoptions(args);
    result.options = std::move(read.options);
    if (!result.options) {
        result.exitcode = 2;
        result.err = read.err;
    }
    return result;
}

}  // namespace

int defaultthreads() { return experiment::defaultthreads(); }

ParseResult parseoptions(const std::vector<std::string>& args) {
    ParseResult result = parsearguments(args);
    result.err = oneline(result.err);
    return result;
}

std::vector<FlagDoc> flagdocs() { return experiment::flagdocs(); }

}  // namespace tussle::batch
