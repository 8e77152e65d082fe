// The manual of tussle-batch is written once, in plain Markdown, and turned
// into the roff of its manual page here, so the page and docs/tussle-batch.md
// cannot drift apart.
#pragma once

#include <string>

namespace tussle::packaging {

// The roff of a Markdown text of the few forms the manual uses: "##" and
// "###" headings, paragraphs, "-" lists, fenced code, tables of two columns
// (one .TP each row), and within a paragraph `code`, **bold**, *italic* and
// [links](target) (their text). A paragraph that is only pictures, a line
// "<!-- ... -->" and "# title" are left out: the page has no place for them.
// A block "<!-- man" ... "-->" is roff already and goes in as it is; a block
// "<!-- markdown -->" ... "<!-- /markdown -->" is for the Markdown alone.
std::string markdownroff(const std::string& markdown);

// Text for a roff text line: backslashes and minus signs escaped.
std::string roff(const std::string& text);

// A text line as roff reads it: one starting with a dot or an apostrophe
// would be a request, so it is led by the zero-width \&.
std::string roffline(const std::string& line);

}  // namespace tussle::packaging
