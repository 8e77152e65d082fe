/*
 * Turns the command line into flags and their texts in two passes over the arguments. shapefault
 * goes first and reports the first fault of form it meets. The FlagValues constructor then walks
 * the same arguments with no checks of its own, so it must only be given arguments that shapefault
 * passed with the same flags. Values stay text until whole or seed reads them, and a text that
 * does not fit ends in a thrown Refusal.
 */
#include "experiment/flagvalues.h"

#include <algorithm>
#include <set>

#include "experiment/decimal.h"
#include "experiment/refusal.h"

namespace tussle::experiment {

// What is wrong with the arguments' shape, before any value is read: a stray
// argument, an unknown flag, a flag given twice (switches and valued flags
// alike), a value where none belongs or none where one does. A flag followed
// by another flag has no value: "--chart --stats" lacks the chart's name.
std::optional<std::string> shapefault(const std::vector<std::string>& args,
                                      const std::vector<FlagDoc>& flags) {
    // These two are not in the table of flags, so they are added by hand here and allowed by name
    // below.
    std::vector<std::string> known{"--help", "--version"};
    for (const FlagDoc& f : flags) known.push_back(f.name);
    std::set<std::string> seen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& token = args[i];
        // A lone "-" is not caught here but by the next test, as a stray argument. A negative
        // value such as the -5 in "--cost -5" reaches neither, because its flag has already
        // stepped over it.
        if (token.size() > 1 && token[0] == '-' && token.rfind("--", 0) != 0)
            return unknownflag(token, known);
        if (token.rfind("--", 0) != 0 || token == "--") {
            return std::string(programname) + ": " + shown(token) +
                   ": unexpected argument; allowed: the flags listed by --help";
        }
        const auto equals = token.find('=');
        const std::string name = token.substr(0, equals);
        const bool inlinevalue = equals != std::string::npos;
        const auto flag =
            std::find_if(flags.begin(), flags.end(), [&](const FlagDoc& f) { return name == f.name; });
        if (flag == flags.end() && name != "--help" && name != "--version") return unknownflag(token, known);
        // The name is compared without its value, so "--runs=1 --runs 2" counts as given twice.
        if (!seen.insert(name).second) {
            return std::string(programname) + ": " + name + ": given more than once; allowed: once";
        }
        const bool takesvalue = flag != flags.end() && flag->takesvalue;
        if (!takesvalue) {
            if (inlinevalue) {
                return badvalue(name, token.substr(equals + 1), "takes no value", "the flag alone");
            }
            continue;
        }
        // "--runs=" has nothing after the equals sign and so lacks its value. A value that itself
        // begins with "--" can only be given in the inline form, since as a separate argument it
        // would be taken for the next flag.
        if (inlinevalue ? equals + 1 == token.size()
                        : i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
            return std::string(programname) + ": " + name + ": missing value; allowed: " + flag->allowed;
        }
        // Steps over the value, which would otherwise be read as a stray argument in the next
        // round.
        if (!inlinevalue) ++i;
        // Files to read are all the arguments up to the next flag.
        if (name == manyfilesflag) {
            while (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) ++i;
        }
    }
    return std::nullopt;
}

// flags_ is declared before the two vectors sized from it, so it is already filled when they are
// made. given_ has one slot more than the table, for names that are not in it, such as --help.
FlagValues::FlagValues(const std::vector<std::string>& args, std::vector<FlagDoc> flags)
    : flags_(std::move(flags)), values_(flags_.size()), given_(flags_.size() + 1) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& token = args[i];
        const auto equals = token.find('=');
        const std::size_t at = index(token.substr(0, equals));
        given_[at] = true;
        if (at == flags_.size() || !flags_[at].takesvalue) continue;
        // Reads the next argument without a bounds check, relying on shapefault having found a
        // value there.
        std::string text = equals != std::string::npos ? token.substr(equals + 1) : args[++i];
        if (flags_[at].name != manyfilesflag) {
            values_[at] = std::move(text);
            continue;
        }
        // The files go to statsfrom_ alone, so value() stays empty for this flag even when it was
        // given.
        statsfrom_.push_back(std::move(text));
        while (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) statsfrom_.push_back(args[++i]);
    }
}

// Returns the table's size for an unknown name. given_ has a slot there but values_ and flags_ do
// not, so value, flag and refuse need a name from the table.
std::size_t FlagValues::index(std::string_view name) const {
    for (std::size_t i = 0; i < flags_.size(); ++i) {
        if (flags_[i].name == name) return i;
    }
    return flags_.size();
}

void FlagValues::refuse(std::string_view name, const std::string& why) const {
    throw Refusal{badvalue(flag(name).name, value(name), why, flag(name).allowed)};
}

// Every number flag reads its text the same way, by its exact value.
std::optional<long long> FlagValues::whole(std::string_view name, long long low, long long high) const {
    if (!given(name)) return std::nullopt;
    const std::optional<Decimal> decimal = readdecimal(value(name));
    // A text that is no whole number is refused apart from one that is out of range, so that the
    // message gives the right reason.
    if (!decimal || !decimal->fraction.empty()) refuse(name, "not a whole number");
    const auto number = scaled(*decimal, 0);
    if (!number || *number < low || *number > high) refuse(name, "not allowed");
    return number;
}

// Does not ask first whether the flag was given, as whole does; an absent flag has an empty text
// here. The full unsigned range is read, beyond what whole's long long can return.
std::uint64_t FlagValues::seed(std::string_view name) const {
    const std::optional<Decimal> decimal = readdecimal(value(name));
    if (!decimal || !decimal->fraction.empty()) refuse(name, "not a whole number");
    const auto seed = unsignedvalue(*decimal);
    if (!seed) refuse(name, "not allowed");
    return *seed;
}

}  // namespace tussle::experiment
