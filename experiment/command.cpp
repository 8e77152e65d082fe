#include "experiment/command.h"

#include "experiment/batchoptions.h"
#include "experiment/csv.h"

namespace tussle::experiment {

std::vector<std::string> commandwords(const SimulationSettings& settings,
                                      const std::vector<std::string>& more) {
    const bool both = settings.mode == PopulationMode::TwoPopulations;
    std::vector<std::string> words{"tussle-batch", "--mode", both ? "2" : "1"};
    if (settings.bullyon) words.emplace_back("--bully");
    if (settings.retaliatoron) words.emplace_back("--retaliator");
    for (std::size_t i = 0; i < countflags.size(); ++i) {
        const std::size_t population = i / strategycount, s = i % strategycount;
        if (population == 1 && !both) continue;
        if ((codeorder[s] == Strategy::Bully && !settings.bullyon) ||
            (codeorder[s] == Strategy::Retaliator && !settings.retaliatoron))
            continue;
        words.emplace_back(countflags[i]);
        words.push_back(std::to_string(settings.initialcount[population][s]));
    }
    for (const auto& [flag, value] :
         {std::pair{"--turns", settings.turns}, std::pair{"--reproduction", settings.reproductionthreshold},
          std::pair{"--death", settings.deaththreshold}}) {
        words.emplace_back(flag);
        words.push_back(std::to_string(value));
    }
    words.emplace_back("--mutation");
    words.push_back(numbertext(settings.mutationrate));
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
