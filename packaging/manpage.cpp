#include <string>

#include "experiment/csv.h"
#include "packaging/batchdocs.h"

namespace tussle::packaging {

namespace {

void replace(std::string& page, const std::string& key, const std::string& text) {
    for (auto at = page.find(key); at != std::string::npos; at = page.find(key, at + text.size()))
        page.replace(at, key.size(), text);
}

// The build machine's core count is no default of the installed program.
std::string portabledefault(std::string text) {
    replace(text, " (" + std::to_string(batch::defaultthreads()) + ")", "");
    return text;
}

std::string sentence(const std::string& text) {
    std::string line = roff(text);
    if (!line.empty() && line.back() != '.') line += '.';
    if (!line.empty() && (line.front() == '.' || line.front() == '\'')) line.insert(0, "\\&");
    return line + "\n";
}

std::string optionsection(const std::vector<batch::FlagDoc>& flags) {
    std::string out;
    for (const batch::FlagDoc& f : flags) {
        out += ".TP\n";
        if (f.name == "--help") out += "\\fB\\-h\\fR, ";
        out += "\\fB" + roff(f.name) + "\\fR";
        if (f.takesvalue) out += " \\fIVALUE\\fR";
        out += "\n" + sentence(f.purpose);
        if (!f.allowed.empty()) out += sentence("Allowed: " + f.allowed);
        if (!f.defaulttext.empty()) out += sentence("Default: " + portabledefault(f.defaulttext));
    }
    return out;
}

}  // namespace

std::vector<batch::FlagDoc> everyflag() {
    std::vector<batch::FlagDoc> flags{
        {"--help", false, "", "", "Print every flag with its allowed values and default, and exit"},
        {"--version", false, "", "", "Print the program's name and version, and exit"}};
    for (batch::FlagDoc& f : batch::flagdocs()) flags.push_back(std::move(f));
    return flags;
}

std::string roff(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else {
            out += c;
        }
    }
    return out;
}

std::string manpage(std::string page, const std::vector<batch::FlagDoc>& flags, const std::string& version,
                    const std::string& date) {
    replace(page, "@VERSION@", version);
    replace(page, "@DATE@", date);
    replace(page, "@RUNHEADER@", roff(experiment::runheader()));
    replace(page, "@STATSHEADER@", roff(experiment::statsheader()));
    if (!page.empty() && page.back() != '\n') page += '\n';
    replace(page, "@OPTIONS@\n", optionsection(flags));
    return page;
}

}  // namespace tussle::packaging
