/*
 * Builds a command line in two passes over the field table, so that a field others depend on is
 * named before them. A field passes when isread() finds that it matters under the settings, and
 * commandwords() then writes its name and value as separate words, which commandline() joins.
 */
#include "experiment/command.h"

#include "experiment/settingfields.h"

namespace tussle::experiment {

namespace {

// The settings that decide which others a run reads come first: the mode
// those of population 2, the switches their strategies' counts.
bool decides(const FieldInfo& f) { return f.field == Field::Mode || f.kind == FieldKind::Switch; }

bool isread(const FieldInfo& f, const SimulationSettings& s) {
    if (f.population == 2 && s.mode != PopulationMode::TwoPopulations) return false;
    if (atlaterdefault(f, s)) return false;
    return !f.needs || fieldvalue(s, *f.needs) != 0;
}

}  // namespace

std::vector<std::string> commandwords(const SimulationSettings& settings,
                                      const std::vector<std::string>& more) {
    std::vector<std::string> words{"tussle-batch"};
    for (const bool first : {true, false}) {
        for (const FieldInfo& f : fields()) {
            if (decides(f) != first || !isread(f, settings)) continue;
            const int value = fieldvalue(settings, f.field);
            // A switch is a bare flag, present only when on, so the words after the program's name
            // do not always come in pairs.
            if (f.kind == FieldKind::Switch) {
                if (value != 0) words.push_back("--" + std::string(f.name));
                continue;
            }
            words.push_back("--" + std::string(f.name));
            words.push_back(fieldtext(f.field, value));
        }
    }
    words.insert(words.end(), more.begin(), more.end());
    return words;
}

std::string commandline(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& word : words) {
        if (!out.empty()) out += ' ';
        out += word;
    }
    return out;
}

}  // namespace tussle::experiment
