// The one formatter of a run's results: the cells of the results table, formed
// from the counts after each turn, and the summary texts, formed from the
// summary's numbers.
#pragma once

#include <array>

#include "sim/population.h"
#include "sim/results.h"
#include "sim/settings.h"
#include "sim/summary.h"
#include "sim/textform.h"

namespace tussle {

// Fills row t of a table from the counts after turn t; pass it to runturns as
// the observer. A population's cells are formed again only when its counts
// have changed since the row before, and copied otherwise.
class TableWriter {
public:
    // The table must have a row for every turn the writer is called with.
    TableWriter(ResultsTable& table, const SimulationSettings& settings);

    void operator()(int turn, const Counts& pop1, const Counts& pop2) {
        if (!samecounts(pop1, shown_[0])) form(0, pop1);
        if (!samecounts(pop2, shown_[1])) form(1, pop2);
        if (turn == turnshown_ + 1) {
            nextturn();
        } else {
            showturn(turn);
        }
        ResultsRow& row = table_.row(turn);
        row = current_;
    }

private:
    // The columns of a population's four shares and its total; -1: not filled.
    struct Columns {
        std::array<int, strategycount> share;
        int total;
    };

    void form(int population, const Counts& count);
    void showturn(int turn);
    // The turn after the one shown, counted up in its digits: turns come in order.
    void nextturn() {
        ++turnshown_;
        std::size_t i = turnlength_;
        while (i > 0 && turndigits_[i - 1] == '9') turndigits_[--i] = '0';
        if (i == 0) return showturn(turnshown_);  // one digit more
        ++turndigits_[i - 1];
        current_[0].assign(turndigits_, turnlength_);
    }

    ResultsTable& table_;
    std::array<Columns, 2> columns_;
    std::array<Counts, 2> shown_;  // the counts current_ shows
    ResultsRow current_{};         // the row as it stands
    int turnshown_ = -1;           // the turn in current_, -1 before the first
    char turndigits_[textroom]{};
    std::size_t turnlength_ = 0;
};

// The six summary texts; growth2 is empty in a one-population run.
RunSummary summarytexts(const SummaryNumbers& numbers);

}  // namespace tussle
