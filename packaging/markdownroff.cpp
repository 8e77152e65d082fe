/*
 * Turns a small subset of Markdown into roff. A Converter splits the text into lines and walks
 * them with one cursor; block() looks at the line under it, picks the kind of block and handles it
 * there or in a method of its own. Text within a block goes through inlineroff() for its marks,
 * then textlines(), which guards the start of each line. roff() escapes characters and has to run
 * once on a piece of text, before roff requests or font changes are added to it.
 */
#include "packaging/markdownroff.h"

#include <cctype>
#include <sstream>
#include <vector>

namespace tussle::packaging {

namespace {

bool startswith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Works byte by byte, and on headings before inlineroff(), as it would spoil escapes such as \fB.
std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The span from a mark to its closing mark, or npos where it is not closed.
std::size_t closing(const std::string& text, std::size_t from, const std::string& mark) {
    return text.find(mark, from);
}

// `code`, **bold**, *italic*, [text](target) and ![picture](target) in roff.
std::string inlineroff(const std::string& text) {
    // A backtick or bracket that is not closed falls to the last branch and comes out as itself.
    // What stands in code, bold or italic goes through roff() alone, so marks nested there are not
    // converted.
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        std::size_t end = std::string::npos;
        if (c == '`' && (end = closing(text, i + 1, "`")) != std::string::npos) {
            out += "\\fB" + roff(text.substr(i + 1, end - i - 1)) + "\\fR";
            i = end;
        } else if (startswith(text.substr(i, 2), "**") &&
                   (end = closing(text, i + 2, "**")) != std::string::npos) {
            out += "\\fB" + roff(text.substr(i + 2, end - i - 2)) + "\\fR";
            // One more than end, as the closing mark has two characters.
            i = end + 1;
        } else if (c == '*' && i + 1 < text.size() && text[i + 1] != ' ' &&
                   (end = closing(text, i + 1, "*")) != std::string::npos) {
            out += "\\fI" + roff(text.substr(i + 1, end - i - 1)) + "\\fR";
            i = end;
        } else if ((c == '[' || startswith(text.substr(i, 2), "![")) &&
                   (end = closing(text, i, "](")) != std::string::npos && text.find(']', i) == end &&
                   text.find(')', end) != std::string::npos) {
            // A link reads as its text; a picture is left out.
            if (c == '[') out += inlineroff(text.substr(i + 1, end - i - 1));
            // Go on behind the target: "see [docs](a.md) first" becomes "see docs first".
            i = text.find(')', end);
        } else {
            out += roff(std::string(1, c));
        }
    }
    return out;
}

// Each line of a converted block, as roff text lines.
std::string textlines(const std::string& text) {
    std::string out;
    std::istringstream lines(text);
    // Trimmed because roff breaks the line at a leading space.
    for (std::string line; std::getline(lines, line);) out += roffline(trimmed(line)) + "\n";
    return out;
}

bool onlypictures(const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        if (!startswith(trimmed(line), "![") || line.back() != ')') return false;
    return true;
}

std::vector<std::string> cells(const std::string& row) {
    std::vector<std::string> out;
    std::string inner = trimmed(row);
    // The leading bar goes, and the closing one if it is there: "| a | b |" gives "a" and "b". A
    // bar inside `code` divides cells as well.
    inner = inner.substr(1, inner.size() - (inner.back() == '|' ? 2 : 1));
    std::size_t from = 0;
    for (std::size_t bar; (bar = inner.find('|', from)) != std::string::npos; from = bar + 1)
        out.push_back(trimmed(inner.substr(from, bar - from)));
    out.push_back(trimmed(inner.substr(from)));
    return out;
}

class Converter {
public:
    explicit Converter(const std::string& markdown) {
        std::istringstream in(markdown);
        for (std::string line; std::getline(in, line);) lines_.push_back(line);
    }

    std::string run() {
        while (at_ < lines_.size()) block();
        return out_;
    }

private:
    const std::string& line() const { return lines_[at_]; }
    bool more() const { return at_ < lines_.size(); }

    // The lines up to (not with) the first for which stop is true; at_ then stands on it.
    template <typename Stop>
    std::vector<std::string> until(Stop stop) {
        // Without a stopping line this takes the rest of the text; a caller's ++at_ may then pass
        // the end, which more() allows for.
        std::vector<std::string> taken;
        while (more() && !stop(line())) taken.push_back(lines_[at_++]);
        return taken;
    }

    // A .SH or .SS already starts a paragraph, so the first one after it gets no .PP.
    void paragraphbreak() {
        if (!afterheading_) out_ += ".PP\n";
        afterheading_ = false;
    }

    void block() {
        // Stays valid as at_ moves, since lines_ does not change after the constructor.
        const std::string& l = line();
        if (trimmed(l).empty()) {
            ++at_;
        } else if (startswith(l, "<!-- man")) {
            // This test has to stand before the one for "<!--", which would pass over the opening
            // line and take the roff for Markdown.
            ++at_;
            for (const std::string& r : until([](const std::string& s) { return s == "-->"; }))
                out_ += r + "\n";
            ++at_;
            // The text that follows gets no .PP; the block's roff sets the layout it goes on in.
            afterheading_ = true;
        } else if (l == "<!-- markdown -->") {
            until([](const std::string& s) { return s == "<!-- /markdown -->"; });
            ++at_;
        } else if (startswith(l, "<!--") || startswith(l, "# ")) {
            ++at_;
        } else if (startswith(l, "## ") || startswith(l, "### ")) {
            const bool section = startswith(l, "## ");
            const std::string title = l.substr(section ? 3 : 4);
            out_ +=
                (section ? ".SH " + roffline(inlineroff(upper(title))) : ".SS " + inlineroff(title)) + "\n";
            afterheading_ = true;
            ++at_;
        } else if (startswith(l, "```")) {
            code();
        } else if (startswith(l, "|")) {
            table();
        } else if (startswith(l, "- ")) {
            listitem();
        } else {
            paragraph();
        }
    }

    void code() {
        ++at_;
        paragraphbreak();
        out_ += ".RS\n.EX\n";
        // Neither trimmed nor searched for marks, as code keeps its indentation and its stars.
        for (const std::string& l : until([](const std::string& s) { return startswith(s, "```"); }))
            out_ += roffline(roff(l)) + "\n";
        ++at_;
        out_ += ".EE\n.RE\n";
    }

    void table() {
        const auto rows = until([](const std::string& s) { return !startswith(s, "|"); });
        // The heading row and the rule under it name the columns, which .TP has no place for.
        for (std::size_t r = 2; r < rows.size(); ++r) {
            const auto row = cells(rows[r]);
            std::string rest;
            // The first cell is the tag; further cells are joined by spaces into its body.
            for (std::size_t c = 1; c < row.size(); ++c) rest += (c > 1 ? " " : "") + row[c];
            out_ += ".TP\n" + textlines(inlineroff(row[0])) + textlines(inlineroff(rest));
        }
        // The next paragraph needs its .PP to leave the .TP indentation.
        afterheading_ = false;
    }

    void listitem() {
        std::string text = line().substr(2);
        ++at_;
        // Lines indented by two spaces belong to the item; they are joined before inlineroff(), so
        // a mark may span lines.
        for (const std::string& l : until([](const std::string& s) { return !startswith(s, "  "); }))
            text += "\n" + l;
        out_ += ".IP \\(bu 2\n" + textlines(inlineroff(text));
        afterheading_ = false;
    }

    void paragraph() {
        // List and table lines do not end a paragraph, so these need a blank line before them.
        const auto taken = until([](const std::string& s) {
            return trimmed(s).empty() || startswith(s, "```") || startswith(s, "<!--") || startswith(s, "#");
        });
        if (onlypictures(taken)) return;
        std::string text;
        for (const std::string& l : taken) text += (text.empty() ? "" : "\n") + l;
        paragraphbreak();
        out_ += textlines(inlineroff(text));
    }

    std::vector<std::string> lines_;
    std::size_t at_ = 0;
    std::string out_;
    bool afterheading_ = true;
};

}  // namespace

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

std::string roffline(const std::string& line) {
    if (!line.empty() && (line.front() == '.' || line.front() == '\'')) return "\\&" + line;
    return line;
}

std::string markdownroff(const std::string& markdown) { return Converter(markdown).run(); }

}  // namespace tussle::packaging
