/*
 * Builds the bash completion script for tussle-batch as one string. completion() walks the flag
 * list once, collecting the names for the script's last word list and, for flags that take a
 * value, the shell action that completes it; flags whose action text is equal are gathered under
 * one case label. The gathered cases are then turned to text and set into a fixed frame of shell
 * code.
 */
#include <algorithm>
#include <string>

#include "packaging/batchdocs.h"

namespace tussle::packaging {

namespace {

// A flag with more values offers none: a shell would only ask whether to list them all.
constexpr std::size_t maxlisted = 200;

// The separator goes in front of a word once out holds text, so an empty list gives an empty
// string.
std::string join(const std::vector<std::string>& words, const std::string& separator) {
    std::string out;
    for (const std::string& w : words) out += (out.empty() ? "" : separator) + w;
    return out;
}

// Both cases, as the program compares extensions without case.
std::string filepattern(const std::vector<std::string>& extensions) {
    std::vector<std::string> forms;
    for (const std::string& e : extensions) {
        std::string lower = e, upper = e;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        forms.push_back(lower);
        // An extension without letters is the same in both cases and goes in once; "svg" gives
        // @(svg|SVG).
        if (upper != lower) forms.push_back(upper);
    }
    return "@(" + join(forms, "|") + ")";
}

}  // namespace

std::string completion(const std::vector<batch::FlagDoc>& flags) {
    // Flags that take the same values share one case.
    std::vector<std::pair<std::string, std::vector<std::string>>> cases;  // action, flags
    std::vector<std::string> names;
    for (const batch::FlagDoc& f : flags) {
        names.push_back(f.name);
        if (!f.takesvalue) continue;
        // Stays empty for a value that is neither a file nor from a short list; the flag still
        // gets its case.
        std::string action;
        if (f.file) {
            action = f.extensions.empty() ? "_filedir" : "_filedir '" + filepattern(f.extensions) + "'";
        } else if (!f.values.empty() && f.values.size() <= maxlisted) {
            action = "COMPREPLY=($(compgen -W '" + join(f.values, " ") + "' -- \"$cur\"))";
        }
        const auto same =
            std::find_if(cases.begin(), cases.end(), [&](const auto& c) { return c.first == action; });
        if (same != cases.end()) {
            same->second.push_back(f.name);
        } else {
            cases.push_back({action, {f.name}});
        }
    }
    std::string casetext;
    for (const auto& [action, group] : cases) {
        casetext += "        " + join(group, " | ") + ")\n";
        // With no action the case still returns, so that the flag names are not offered where a
        // value belongs.
        if (!action.empty()) casetext += "            " + action + "\n";
        casetext += "            return\n            ;;\n";
    }

    return "# bash completion for tussle-batch                         -*- shell-script -*-\n"
           "# Made from the program's flag table when it was built.\n"
           "\n"
           "_tussle_batch()\n"
           "{\n"
           "    local cur prev words cword split\n"
           "    _init_completion -s || return\n"
           "\n"
           "    case $prev in\n" +
           casetext +
           "    esac\n"
           "\n"
           "    $split && return\n"
           "\n"
           "    COMPREPLY=($(compgen -W '" +
           join(names, " ") +
           "' -- \"$cur\"))\n"
           "} &&\n"
           "    complete -F _tussle_batch tussle-batch\n"
           "\n"
           "# ex: filetype=sh\n";
}

}  // namespace tussle::packaging
