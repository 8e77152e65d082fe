/*
 * Fills the manual's template in two ways, as a manual page and as Markdown. manpage() and
 * manual() both start with filled(), which puts in the version, the date and the CSV headers; each
 * then sets its own form of the flag list at @OPTIONS@. The page's text goes on to markdownroff(),
 * the Markdown's to markdownonly(), which drops what is meant for the page.
 */
#include <string>

#include "experiment/csv.h"
#include "packaging/batchdocs.h"
#include "packaging/markdownroff.h"

namespace tussle::packaging {

namespace {

// The search goes on behind the inserted text, so a text that holds the key itself is not filled
// again without end.
void replace(std::string& page, const std::string& key, const std::string& text) {
    for (auto at = page.find(key); at != std::string::npos; at = page.find(key, at + text.size()))
        page.replace(at, key.size(), text);
}

// The build machine's core count is no default of the installed program.
std::string portabledefault(std::string text) {
    // With 8 threads this cuts " (8)" from the text.
    replace(text, " (" + std::to_string(batch::defaultthreads()) + ")", "");
    return text;
}

std::string ending(std::string text) {
    if (!text.empty() && text.back() != '.') text += '.';
    return text;
}

// roffline() comes after roff(), which would escape the backslash of its \&.
std::string sentence(const std::string& text) { return roffline(roff(ending(text))) + "\n"; }

std::string optionsection(const std::vector<batch::FlagDoc>& flags) {
    std::string out;
    for (const batch::FlagDoc& f : flags) {
        // The line after .TP is the tag, here the flag in bold, and the sentences below it are the
        // indented body.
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

std::string optionlist(const std::vector<batch::FlagDoc>& flags) {
    std::string out;
    for (const batch::FlagDoc& f : flags) {
        out += "- ";
        if (f.name == "--help") out += "`-h`, ";
        out += "`" + f.name + (f.takesvalue ? " VALUE" : "") + "`: " + ending(f.purpose);
        if (!f.allowed.empty()) out += " Allowed: " + ending(f.allowed);
        if (!f.defaulttext.empty()) out += " Default: " + ending(portabledefault(f.defaulttext));
        out += "\n";
    }
    return out;
}

// The fields that both forms of the manual fill alike.
std::string filled(std::string source, const std::string& version, const std::string& date) {
    replace(source, "@VERSION@", version);
    replace(source, "@DATE@", date);
    replace(source, "@RUNHEADER@", experiment::runheader(experiment::Sweep{}.columns()));
    replace(source, "@STATSHEADER@", experiment::statsheader(experiment::Sweep{}.columns()));
    // Both the replacing of "@OPTIONS@" with its line break and markdownonly()'s search for line
    // ends need the last line closed.
    if (!source.empty() && source.back() != '\n') source += '\n';
    return source;
}

// The Markdown without the parts for the page alone, and one blank line at most between blocks.
std::string markdownonly(const std::string& source) {
    std::string out;
    // blank starts true so that blank lines at the top are dropped as well.
    bool inpage = false, blank = true;
    std::size_t from = 0;
    for (std::size_t end; (end = source.find('\n', from)) != std::string::npos; from = end + 1) {
        const std::string line = source.substr(from, end - from);
        if (inpage) {
            inpage = line != "-->";
            continue;
        }
        if (line.rfind("<!-- man", 0) == 0) inpage = true;
        // The markers go, but the lines between the two markdown ones stay.
        if (inpage || line == "<!-- markdown -->" || line == "<!-- /markdown -->") continue;
        if (line.empty() && blank) continue;
        blank = line.empty();
        out += line + "\n";
    }
    while (out.size() > 1 && out[out.size() - 2] == '\n') out.pop_back();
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

std::string manpage(const std::string& source, const std::vector<batch::FlagDoc>& flags,
                    const std::string& version, const std::string& date) {
    std::string page = filled(source, version, date);
    // The options are roff already, so they go in as a man block, which markdownroff() copies
    // without escaping it again.
    replace(page, "@OPTIONS@\n", "<!-- man\n" + optionsection(flags) + "-->\n");
    return markdownroff(page);
}

std::string manual(const std::string& source, const std::vector<batch::FlagDoc>& flags) {
    std::string text = filled(source, "", "");
    replace(text, "@OPTIONS@\n", optionlist(flags));
    return markdownonly(text);
}

}  // namespace tussle::packaging
