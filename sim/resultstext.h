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
// the observer. When it wrote row t - 1 just before, it copies that row and
// forms again only the cells of a population whose counts have changed.
class TableWriter {
public:
    // The table must have a row for every turn the writer is called with, or
    // end just before it: then the writer adds the row.
    TableWriter(ResultsTable& table, const SimulationSettings& settings);

    [[gnu::always_inline]] void operator()(int turn, const Counts& pop1, const Counts& pop2) {
        const bool follows = turn == turnshown_ + 1 && last_ != nullptr;
        ResultsRow& row = follows ? copied(turn) : fresh(turn);
        last_ = &row;
        if (!samecounts(pop1, shown_[0])) form(row, 0, pop1);
        if (!samecounts(pop2, shown_[1])) form(row, 1, pop2);
        writeturn(row[0], turn, follows);
    }

private:
    static constexpr Counts nocounts{-1, -1, -1, -1};  // no population has these
    static constexpr std::uint64_t ones = 0x0101010101010101ULL;

    // The cells a population fills: its shares, as (slot, column), and its
    // total's column, -1 for none.
    struct Cells {
        std::array<std::array<int, 2>, strategycount> shares{};
        int count = 0;
        int total = -1;
    };

    // Row `turn`, a copy of the row before it, which the writer wrote a turn
    // ago: its stores are done, so the copy need not wait on them.
    ResultsRow& copied(int turn) {
        if (turn == table_.rows()) [[likely]]
            return table_.addrow(*last_);
        ResultsRow& row = table_.row(turn);
        row = *last_;
        return row;
    }
    // Row `turn` emptied, every cell to be formed.
    ResultsRow& fresh(int turn);
    void form(ResultsRow& row, int population, const Counts& count);
    static void writewhole(CellText& cell, int value);
    // Turns come in order, so a turn's text is mostly the last one's with its
    // last digit one higher.
    void writeturn(CellText& cell, int turn, bool follows) {
        turnshown_ = turn;
        if (follows && (turn_.chars & lastdigit_) != nines_) [[likely]] {
            turn_.chars += lastdigit_ & ones;
        } else if (turn >= 0 && turn < 100000) {
            turn_ = smallwholetext(static_cast<std::uint32_t>(turn));
            const int shift = 8 * static_cast<int>(turn_.length - 1);
            lastdigit_ = std::uint64_t{0xFF} << shift;
            nines_ = std::uint64_t{'9'} << shift;
        } else {
            turnshown_ = -1;  // turn_ holds no text of it
            return writewhole(cell, turn);
        }
        cell.assign(turn_.chars, turn_.length);
    }

    ResultsTable& table_;
    std::array<Cells, 2> cells_;
    std::array<Counts, 2> shown_{nocounts, nocounts};  // the counts row turnshown_ shows
    ShortText turn_;                                   // the text of turnshown_
    std::uint64_t lastdigit_ = 0;                      // the byte of turn_'s last digit
    std::uint64_t nines_ = 0;                          // a 9 in that byte
    int turnshown_ = -1;                               // the turn written last; -1: none
    ResultsRow* last_ = nullptr;                       // its row
};

// The six summary texts; growth2 is empty in a one-population run.
RunSummary summarytexts(const SummaryNumbers& numbers);

}  // namespace tussle
