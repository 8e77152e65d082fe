/*
 * Checks the translation of Markdown into roff, one construct at a time. A table pairs each small
 * Markdown text with the exact roff expected, and one parameterized test runs markdownroff over
 * the rows, so a new rule needs just a new row.
 */
#include <gtest/gtest.h>

#include <string>

#include "packaging/markdownroff.h"

namespace tussle::packaging {
namespace {

struct Case {
    // Becomes the test's name through the generator at the end, so it must be unique and made of
    // letters, digits and underscores.
    const char* name;
    std::string markdown;
    std::string roff;
};

class MarkdownRoff : public testing::TestWithParam<Case> {};

// The whole output is compared, so a stray blank line or a missing final line break also fails.
TEST_P(MarkdownRoff, GivesThePagesRoff) { EXPECT_EQ(markdownroff(GetParam().markdown), GetParam().roff); }

// In the first row the title is dropped, the second level becomes a section in capitals and the
// third a subsection. No paragraph request follows a heading; it stands just between paragraphs or
// before a block.
const Case cases[] = {
    {"HeadingsAreSectionsInCapitalsAndSubsections",
     "# Title\n\n## Exit status\n\nText.\n\n### `--table`\n\nMore.\n",
     ".SH EXIT STATUS\nText.\n.SS \\fB\\-\\-table\\fR\nMore.\n"},
    {"ParagraphsAreSeparatedAndKeepTheirLines", "## A\n\nOne\n  two.\n\nThree.\n",
     ".SH A\nOne\ntwo.\n.PP\nThree.\n"},
    {"CodeSpansAreBoldEscapedAndMayCrossLines", "Use `--part K/N` or `a\\b\nc` here.\n",
     "Use \\fB\\-\\-part K/N\\fR or \\fBa\\eb\nc\\fR here.\n"},
    {"StrongAndEmphasis", "A **point** and run *k* at 2 * 3.\n",
     "A \\fBpoint\\fR and run \\fIk\\fR at 2 * 3.\n"},
    {"LinksReadAsTheirText", "See [the\nmodel](model.md).\n", "See the\nmodel.\n"},
    {"APictureParagraphIsLeftOut", "Before.\n\n![A chart](chart.png)\n\nAfter.\n", "Before.\n.PP\nAfter.\n"},
    {"ALineStartingWithADotIsNoRequest", "Text\n.5 and\n'quoted'.\n", "Text\n\\&.5 and\n\\&'quoted'.\n"},
    {"CodeBlocksAreExamplesEscaped", "Run:\n\n```sh\ntussle-batch \\\n    --stats\n.x\n```\n",
     "Run:\n.PP\n.RS\n.EX\ntussle\\-batch \\e\n    \\-\\-stats\n\\&.x\n.EE\n.RE\n"},
    {"TableRowsAreTaggedParagraphs",
     "| column | meaning |\n|---|---|\n| `run` | its number |\n| `a`, `b` | two |\n",
     ".TP\n\\fBrun\\fR\nits number\n.TP\n\\fBa\\fR, \\fBb\\fR\ntwo\n"},
    {"ListItemsAreBulletsWithTheirIndentedLines", "- one\n  more\n- two\n",
     ".IP \\(bu 2\none\nmore\n.IP \\(bu 2\ntwo\n"},
    {"CommentsAndMarkdownBlocksAreLeftOut",
     "<!-- markdown -->\n# T\nSee [this](x.md).\n<!-- /markdown -->\n<!-- slurm: a.sh -->\n```\nx\n```\n",
     ".RS\n.EX\nx\n.EE\n.RE\n"},
    {"PageBlocksGoInAsTheyAre", "<!-- man\n.TH X 1\n.SH NAME\nx \\- y\n-->\n\nText.\n",
     ".TH X 1\n.SH NAME\nx \\- y\nText.\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, MarkdownRoff, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace tussle::packaging
