// Every setting of the table reaches every place a user meets it: the help,
// the completion, the command the window copies and the columns of the output.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "batch/batch.h"
#include "batch/options.h"
#include "experiment/command.h"
#include "experiment/settingfields.h"
#include "packaging/batchdocs.h"

namespace tussle::packaging {
namespace {

using namespace experiment;

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, separator);) out.push_back(part);
    return out;
}

// Every setting away from its default: the allowed value next to it, and
// both populations with every strategy switched on, so that a run reads all.
// Each setting at the next value that the others allow: a value or a cost
// one off its default would make a payoff fractional.
SimulationSettings offdefaults() {
    SimulationSettings s;
    for (const FieldInfo& f : fields()) {
        const int now = fieldvalue(s, f.field);
        const IntRange& r = f.range;
        int i = 0;
        while (i < r.size() && r.at(i) != now) ++i;
        const int step = i + 1 < r.size() ? 1 : -1;
        for (int k = i + step; k >= 0 && k < r.size(); k += step) {
            setfield(s, f.field, r.at(k));
            try {
                validatesettings(s);
                break;
            } catch (const std::invalid_argument&) {
            }
        }
    }
    return s;
}

// The lines of the help, the completion's case for each flag and the whole
// script.
struct Texts {
    std::vector<std::string> help = split(batch::parseoptions({"--help"}).out, '\n');
    std::string script = completion(everyflag());

    std::string helpline(const std::string& flag) const {
        for (const std::string& line : help) {
            if (line.rfind("  " + flag + " ", 0) == 0) return line;
        }
        return "";
    }
    // The action of the case that names the flag, on the line after its label
    // "--hawks1 | --doves1)".
    std::string action(const std::string& flag) const {
        const std::vector<std::string> lines = split(script, '\n');
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
            std::string label = lines[i];
            label.erase(0, label.find_first_not_of(' '));
            if (label.empty() || label.back() != ')') continue;
            label.pop_back();
            for (std::size_t at = 0;;) {
                const std::size_t bar = label.find(" | ", at);
                if (label.substr(at, bar - at) == flag) return lines[i + 1];
                if (bar == std::string::npos) break;
                at = bar + 3;
            }
        }
        return "";
    }
};

TEST(SettingTable, EverySettingIsInTheHelpAndTheCompletion) {
    const Texts texts;
    const std::string offered = texts.script.substr(texts.script.rfind("compgen -W '"));
    for (const FieldInfo& f : fields()) {
        const std::string flag = "--" + std::string(f.name);
        const std::string line = texts.helpline(flag);
        ASSERT_FALSE(line.empty()) << flag << " is not in the help";
        EXPECT_NE(line.find(f.help), std::string::npos) << line;
        EXPECT_NE(line.find("default: " + defaulttext(f)), std::string::npos) << line;
        EXPECT_NE(offered.find(" " + flag + " "), std::string::npos) << flag << " is not completed";
        if (f.kind == FieldKind::Switch) {
            EXPECT_EQ(line.find("allowed: "), std::string::npos) << line;
            continue;
        }
        EXPECT_NE(line.find(flag + " VALUE "), std::string::npos) << line;
        EXPECT_NE(line.find("allowed: " + allowedtext(f) + ";"), std::string::npos) << line;
        std::string values;
        for (const std::string& v : allowedvalues(f)) values += (values.empty() ? "" : " ") + v;
        // Too many values to list: the shell offers none.
        if (f.range.size() > listedvalues) {
            EXPECT_EQ(texts.action(flag).find("compgen -W"), std::string::npos) << flag;
            continue;
        }
        EXPECT_NE(texts.action(flag).find("compgen -W '" + values + "'"), std::string::npos)
            << flag << ": " << texts.action(flag);
    }
}

// The copied command runs in the batch, whose columns then hold each setting
// with the value the command gave.
TEST(SettingTable, EverySettingGoesThroughTheCommandIntoItsColumn) {
    const SimulationSettings s = offdefaults();
    std::vector<std::string> words = commandwords(s, {"--runs", "1", "--seed", "3"});
    const std::string line = commandline(words);
    for (const FieldInfo& f : fields()) {
        const std::string flag = " --" + std::string(f.name);
        const std::string value =
            f.kind == FieldKind::Switch ? "" : " " + fieldtext(f.field, fieldvalue(s, f.field));
        EXPECT_NE((line + " ").find(flag + value + " "), std::string::npos)
            << flag << value << " in " << line;
    }

    words.erase(words.begin());
    std::ostringstream out, err;
    ASSERT_EQ(batch::runmain(words, out, err, false), 0) << err.str();
    std::vector<std::string> lines;
    for (const std::string& l : split(out.str(), '\n')) {
        if (!l.empty() && l[0] != '#') lines.push_back(l);
    }
    ASSERT_EQ(lines.size(), 2u) << out.str();
    // A line's last cells may be empty: a sentinel keeps them.
    const std::vector<std::string> names = split(lines[0], ',');
    std::vector<std::string> cells = split(lines[1] + ",end", ',');
    cells.pop_back();
    ASSERT_EQ(names.size(), cells.size());
    for (const FieldInfo& f : fields()) {
        const auto at = std::find(names.begin(), names.end(), columnname(f));
        ASSERT_NE(at, names.end()) << columnname(f) << " is not a column";
        EXPECT_EQ(cells[static_cast<std::size_t>(at - names.begin())],
                  fieldtext(f.field, fieldvalue(s, f.field)))
            << f.name;
    }
}

}  // namespace
}  // namespace tussle::packaging
