/*
 * Checks that the manual page, the shell completion and the Markdown manual agree with the options
 * the batch program takes. The lists of flags come from the program itself, through flagdocs,
 * everyflag and the help text, and the values offered are tried on the real option parser, so a
 * flag added or changed in one place alone fails here. The remaining tests give manpage and manual
 * small made-up flags and sources and compare the text that comes out.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "batch/options.h"
#include "experiment/csv.h"
#include "experiment/settingfields.h"
#include "packaging/batchdocs.h"

namespace tussle::packaging {
namespace {

// With both strategies switched on, and two populations for a setting of
// population 2; a chart's value on the chart of a sweep with points of both.
bool accepted(const std::string& flag, const std::string& value) {
    std::vector<std::string> args{"--bully", "--retaliator", flag, value};
    for (const experiment::FieldInfo& f : experiment::fields()) {
        // A flag of population 2 means something just when there are two populations, so the mode
        // is added for it alone.
        if (f.population == 2 && flag == "--" + std::string(f.name)) args.insert(args.end(), {"--mode", "2"});
    }
    // The mode is swept over 1 and 2 so that the chart has points of both kinds. The chart needs a
    // file name, but here the options are merely parsed.
    if (flag == "--map") args.insert(args.end(), {"--mode", "1,2", "--chart", "/tmp/map.svg"});
    return batch::parseoptions(args).options.has_value();
}

// The completion offers exactly what the program takes: every value offered
// is accepted, and the whole numbers one step past either end are not.
TEST(BatchDocs, TheValuesOfferedAreThoseTheProgramTakes) {
    for (const batch::FlagDoc& f : batch::flagdocs()) {
        if (!f.takesvalue) {
            // A flag without a value must offer none, neither a list nor file names.
            EXPECT_TRUE(f.values.empty() && !f.file) << f.name;
            continue;
        }
        for (const std::string& v : f.values) EXPECT_TRUE(accepted(f.name, v)) << f.name << " " << v;
        const auto whole = [](const std::string& v) {
            return v.find('.') == std::string::npos &&
                   v.find_first_not_of("-0123456789") == std::string::npos;
        };
        // The step is taken from the first two values, so at least two are needed, and words and
        // decimals are passed over.
        if (f.values.size() < 2 || !whole(f.values[0]) || !whole(f.values[1]) || !whole(f.values.back()))
            continue;
        const long long first = std::stoll(f.values.front()), second = std::stoll(f.values[1]);
        const long long last = std::stoll(f.values.back());
        // For values 1, 2, 3 the step is 1, and 0 and 4 must be refused.
        EXPECT_FALSE(accepted(f.name, std::to_string(first - (second - first)))) << f.name;
        EXPECT_FALSE(accepted(f.name, std::to_string(last + (second - first)))) << f.name;
    }
}

// Every word that starts with "-" and a letter, or "--" and a letter.
std::set<std::string> flagsof(const std::string& text) {
    const auto letter = [&](std::size_t i) { return i < text.size() && text[i] >= 'a' && text[i] <= 'z'; };
    const auto part = [&](std::size_t i) {
        return letter(i) || std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '-';
    };
    std::set<std::string> flags;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A hyphen inside a word starts no flag: it is skipped when a letter, a digit or another
        // hyphen stands before it.
        if (text[i] != '-' ||
            (i > 0 && (part(i - 1) || std::isupper(static_cast<unsigned char>(text[i - 1])))))
            continue;
        // The name starts after one hyphen or two. Numbers such as -100 drop out next, since a
        // name must begin with a small letter.
        const std::size_t name = i + (i + 1 < text.size() && text[i + 1] == '-' ? 2 : 1);
        if (!letter(name)) continue;
        std::size_t end = name;
        while (end < text.size() && part(end)) ++end;
        flags.insert(text.substr(i, end - i));
        // The loop's own step then passes the character at end, which is no part of a name and so
        // cannot be the hyphen of another flag.
        i = end;
    }
    return flags;
}

TEST(BatchDocs, ThePageAndTheCompletionNameEveryFlagOfTheHelp) {
    const std::string help = batch::parseoptions({"--help"}).out;
    const std::set<std::string> flags = flagsof(help);
    // Without this guard a help text in which no flags were found would let the loop below pass
    // with nothing checked.
    ASSERT_TRUE(flags.count("--turns") && flags.count("--version") && flags.count("-h")) << help;

    const auto all = everyflag();
    const std::string page = manpage("@OPTIONS@\n", all, "1", "2000-01-01");
    const std::string script = completion(all);
    // The words offered where a flag is expected.
    const auto listed = script.rfind("compgen -W '") + 12;
    // The last word list in the script is the one for flags. The 12 added above is the length of
    // the search text, so the list runs from just after its opening quote to the closing one.
    const std::set<std::string> offered = flagsof(script.substr(listed, script.find('\'', listed) - listed));
    for (const std::string& f : flags) {
        // The page sets flags in bold with their hyphens escaped, so the name goes through roff
        // before the search.
        EXPECT_NE(page.find("\\fB" + roff(f) + "\\fR"), std::string::npos) << f << " is not in the page";
        // The short form is in the help and the page, but completion need not offer it.
        if (f != "-h") {
            EXPECT_TRUE(offered.count(f)) << f << " is not completed";
        }
    }
}

TEST(BatchDocs, ThePageFillsEveryFieldAndEscapesForRoff) {
    const std::vector<batch::FlagDoc> flags{
        {"--size", true, "1 to 3", "2", "Size of a\\b"},
        {".dot", false, "", "", ".starts with a dot"},
    };
    const std::string source =
        "<!-- man\n.TH X 1 \"@DATE@\" \"@VERSION@\"\n-->\n@OPTIONS@\n## End\n\n```\n@RUNHEADER@\n"
        "@STATSHEADER@\n```\n";
    const std::string page = manpage(source, flags, "9.8", "2001-02-03");
    // None of the made-up flags holds an at sign, so one left in the page is a field that was not
    // filled.
    EXPECT_EQ(page.find('@'), std::string::npos) << page;
    EXPECT_NE(
        page.find(".TH X 1 \"2001-02-03\" \"9.8\"\n.TP\n\\fB\\-\\-size\\fR \\fIVALUE\\fR\nSize of a\\eb.\n"
                  "Allowed: 1 to 3.\nDefault: 2.\n"),
        std::string::npos)
        << page;
    // A line starting with a dot would be read as a request, hence the escape before it. A flag
    // without allowed values or a default gets no lines for them.
    EXPECT_NE(page.find("\n\\&.starts with a dot.\n.SH END\n.RS\n.EX\nrun,seed,"), std::string::npos) << page;
    EXPECT_NE(page.find("\nvalue,n,mean,expected,sd,"), std::string::npos) << page;
}

// The Markdown is the same source with the page's own parts left out, the
// flags as a list, and nothing of the build in it.
TEST(BatchDocs, TheManualIsTheSourceWithoutThePagesParts) {
    // One description ends without a full stop and one with it: the list adds the missing one and
    // does not double the other.
    const std::vector<batch::FlagDoc> flags{
        {"--size", true, "1 to 3", "2", "Size of a *b*"},
        {"--quiet", false, "", "", "Say less."},
    };
    const std::string source =
        "<!-- markdown -->\n# Title\n<!-- /markdown -->\n<!-- man\n.TH X 1 \"@DATE@\" \"@VERSION@\"\n-->\n\n"
        "## Options\n\n@OPTIONS@\n\n<!-- slurm: a.sh -->\n```\n@RUNHEADER@\n```\n<!-- man\n.SH FILES\n-->\n";
    // The markdown block keeps its content and loses its markers, the man blocks go entirely, and
    // the slurm comment stays. The run header is that of a sweep without axes.
    EXPECT_EQ(manual(source, flags),
              "# Title\n\n## Options\n\n- `--size VALUE`: Size of a *b*. Allowed: 1 to 3. Default: 2.\n"
              "- `--quiet`: Say less.\n\n<!-- slurm: a.sh -->\n```\n" +
                  experiment::runheader(experiment::Sweep{}.columns()) + "\n```\n");
}

// The default must be given in words: a number of cores would be that of the machine the page was
// made on.
TEST(BatchDocs, TheDefaultThreadsAreNotTheBuildMachines) {
    const std::string page = manpage("@OPTIONS@\n", everyflag(), "1", "2000-01-01");
    EXPECT_NE(page.find("Default: every core the program may run on.\n"), std::string::npos) << page;
}

}  // namespace
}  // namespace tussle::packaging
