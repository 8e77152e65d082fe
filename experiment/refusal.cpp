#include "experiment/refusal.h"

#include <algorithm>
#include <string_view>

#include "experiment/flags.h"

namespace tussle::experiment {

namespace {

// Edits (insertions, deletions, substitutions, swaps of neighbours) from a to b.
std::size_t editdistance(std::string_view a, std::string_view b) {
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] != b[j - 1])});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

// The flag a misspelt one most likely meant: one or two edits away (one for
// short names), or the only flag that starts with it; empty when none is near.
std::string nearestflag(std::string name, const std::vector<std::string>& known) {
    if (name.rfind("--", 0) != 0) name = "-" + name;  // -stats for --stats
    if (name.size() > 40) return "";
    std::string best;
    std::size_t bestdistance = name.size() <= 6 ? 2 : 3;
    std::vector<std::string> extending;
    for (const std::string& flag : known) {
        const std::size_t distance = editdistance(name, flag);
        if (distance < bestdistance) {
            bestdistance = distance;
            best = flag;
        }
        if (name.size() >= 4 && flag.rfind(name, 0) == 0) extending.push_back(flag);
    }
    if (best.empty() && extending.size() == 1) best = extending.front();
    return best;
}

}  // namespace

std::string oneline(const std::string& text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (byte < 0x20 || byte == 0x7f) {
            static constexpr char hex[] = "0123456789abcdef";
            out += "\\x";
            out += hex[byte >> 4];
            out += hex[byte & 0xf];
        } else {
            out += c;
        }
    }
    return out;
}

// A refused value as the error line shows it: escaped, and cut when long, so
// that a pasted file or a runaway shell expansion still gives one short line.
std::string shown(const std::string& value) {
    constexpr std::size_t longest = 80, kept = 60;
    const std::string text = oneline(value);
    if (text.size() <= longest) return text;
    std::size_t cut = kept;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80)
        --cut;  // not inside a character
    const auto characters = std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; });
    return text.substr(0, cut) + "... (" + std::to_string(characters) + " characters)";
}

std::string badvalue(const std::string& flag, const std::string& value, const std::string& why,
                     const std::string& allowed) {
    return std::string(programname) + ": " + flag + " " + shown(value) + ": " + why + "; allowed: " + allowed;
}

std::string unknownflag(const std::string& token, const std::vector<std::string>& known) {
    const std::string name = token.substr(0, token.find('='));
    const std::string near = nearestflag(name, known);
    return std::string(programname) + ": " + shown(token) + ": unknown flag" +
           (near.empty() ? "" : " (did you mean " + near + "?)") + "; allowed: the flags listed by --help";
}

[[noreturn]] void notwith(const std::string& flag, const std::string& other, const std::string& allowed) {
    throw Refusal{std::string(programname) + ": " + flag + ": not allowed with " + other +
                  "; allowed: " + allowed};
}

}  // namespace tussle::experiment
