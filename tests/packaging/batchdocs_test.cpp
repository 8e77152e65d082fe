#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "batch/options.h"
#include "packaging/allowedvalues.h"
#include "packaging/batchdocs.h"

namespace tussle::packaging {
namespace {

using Kind = AllowedValues::Kind;

TEST(AllowedValues, ReadsTheFormsOfTheHelp) {
    const struct {
        const char* text;
        Kind kind;
        std::vector<std::string> values;
    } cases[] = {
        {"1 or 2", Kind::List, {"1", "2"}},
        {"3, 5 or 8", Kind::List, {"3", "5", "8"}},
        {"0 to 3", Kind::List, {"0", "1", "2", "3"}},
        {"0 to 3; only 0 without --bully", Kind::List, {"0", "1", "2", "3"}},
        {"50 to 200 in steps of 50", Kind::List, {"50", "100", "150", "200"}},
        {"0 down to -30 in steps of 10", Kind::List, {"0", "-10", "-20", "-30"}},
        {"0 to 0.2 in steps of 0.05", Kind::List, {"0", "0.05", "0.1", "0.15", "0.2"}},
        {"-0.5 to 1 in steps of 0.5", Kind::List, {"-0.5", "0", "0.5", "1"}},
        {"1 to 10000000", Kind::Open, {}},
        {"0 to 18446744073709551615", Kind::Open, {}},
        {"K/N with 1 <= K <= N <= 10", Kind::Open, {}},
        {"0 to 10 in steps of 3", Kind::Unknown, {}},  // 10 is off the steps
        {"5 to 1", Kind::Unknown, {}},
        {"any text", Kind::Unknown, {}},
        {"", Kind::Unknown, {}},
    };
    for (const auto& c : cases) {
        const AllowedValues a = readallowed(c.text);
        EXPECT_EQ(a.kind, c.kind) << c.text;
        EXPECT_EQ(a.values, c.values) << c.text;
    }
    const AllowedValues files = readallowed("a new or writable file ending in .svg or .png, in a folder");
    EXPECT_EQ(files.kind, Kind::Files);
    EXPECT_EQ(files.extensions, (std::vector<std::string>{"svg", "png"}));
    const AllowedValues anyfile = readallowed("a new or writable file, in a folder that exists");
    EXPECT_EQ(anyfile.kind, Kind::Files);
    EXPECT_TRUE(anyfile.extensions.empty());
}

bool accepted(const std::string& flag, const std::string& value) {
    return batch::parseoptions({"--bully", "--retaliator", flag, value}).options.has_value();
}

// The completion offers exactly what the program takes: every value offered
// is accepted, and the whole numbers one step past either end are not.
TEST(BatchDocs, EveryValueFlagIsUnderstoodAndItsValuesAreTheProgramsOwn) {
    for (const batch::FlagDoc& f : batch::flagdocs()) {
        if (!f.takesvalue) continue;
        const AllowedValues a = readallowed(f.allowed);
        EXPECT_NE(a.kind, Kind::Unknown) << f.name << ": the completion cannot read \"" << f.allowed << "\"";
        if (a.kind != Kind::List) continue;
        for (const std::string& v : a.values) EXPECT_TRUE(accepted(f.name, v)) << f.name << " " << v;
        const auto whole = [](const std::string& v) { return v.find('.') == std::string::npos; };
        if (a.values.size() < 2 || !whole(a.values[0]) || !whole(a.values[1]) || !whole(a.values.back()))
            continue;
        const long long first = std::stoll(a.values.front()), second = std::stoll(a.values[1]);
        const long long last = std::stoll(a.values.back());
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
        if (text[i] != '-' ||
            (i > 0 && (part(i - 1) || std::isupper(static_cast<unsigned char>(text[i - 1])))))
            continue;
        const std::size_t name = i + (i + 1 < text.size() && text[i + 1] == '-' ? 2 : 1);
        if (!letter(name)) continue;
        std::size_t end = name;
        while (end < text.size() && part(end)) ++end;
        flags.insert(text.substr(i, end - i));
        i = end;
    }
    return flags;
}

TEST(BatchDocs, ThePageAndTheCompletionNameEveryFlagOfTheHelp) {
    const std::string help = batch::parseoptions({"--help"}).out;
    const std::set<std::string> flags = flagsof(help);
    ASSERT_TRUE(flags.count("--turns") && flags.count("--version") && flags.count("-h")) << help;

    const auto all = everyflag();
    const std::string page = manpage("@OPTIONS@\n", all, "1", "2000-01-01");
    const std::string script = completion(all);
    // The words offered where a flag is expected.
    const auto listed = script.rfind("compgen -W '") + 12;
    const std::set<std::string> offered = flagsof(script.substr(listed, script.find('\'', listed) - listed));
    for (const std::string& f : flags) {
        EXPECT_NE(page.find("\\fB" + roff(f) + "\\fR"), std::string::npos) << f << " is not in the page";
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
    const std::string page =
        manpage(".TH X 1 \"@DATE@\" \"@VERSION@\"\n@OPTIONS@\n.SH END\n@RUNHEADER@\n@STATSHEADER@\n", flags,
                "9.8", "2001-02-03");
    EXPECT_EQ(page.find('@'), std::string::npos) << page;
    EXPECT_NE(
        page.find(".TH X 1 \"2001-02-03\" \"9.8\"\n.TP\n\\fB\\-\\-size\\fR \\fIVALUE\\fR\nSize of a\\eb.\n"
                  "Allowed: 1 to 3.\nDefault: 2.\n"),
        std::string::npos)
        << page;
    EXPECT_NE(page.find("\n\\&.starts with a dot.\n.SH END\nrun,seed,"), std::string::npos) << page;
    EXPECT_NE(page.find("\nvalue,n,mean,expected,sd,"), std::string::npos) << page;
}

TEST(BatchDocs, TheDefaultThreadsAreNotTheBuildMachines) {
    const std::string page = manpage("@OPTIONS@\n", everyflag(), "1", "2000-01-01");
    EXPECT_NE(page.find("Default: every core the program may run on.\n"), std::string::npos) << page;
}

}  // namespace
}  // namespace tussle::packaging
