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
        ResultsRow& row = table_.row(turn);
        row = current_;
        // Into the row, not into current_: the copy above must not wait on
        // stores just made to what it reads.
        if (nextturn(turn)) [[likely]] {
            row[0].assign(turn_.chars, turn_.length);
        } else {
            setlargewhole(row[0], turn);
        }
    }

private:
    // The columns of a population's four shares and its total; -1: not filled.
    struct Columns {
        std::array<int, strategycount> share;
        int total;
    };

    void form(int population, const Counts& count);
    static void setwhole(CellText& cell, int value) {
        if (value < 0 || value >= 100000) [[unlikely]]
            return setlargewhole(cell, value);
        const ShortText text = smallwholetext(static_cast<std::uint32_t>(value));
        cell.assign(text.chars, text.length);
    }
    static void setlargewhole(CellText& cell, int value);
    // Turns come in order, so the turn's text is mostly the last one's with
    // its last digit one higher. False for a turn outside 0 to 99999.
    bool nextturn(int turn) {
        const int shift = 8 * static_cast<int>(turn_.length - 1);
        const bool next = turn == turnshown_ + 1 && turnshown_ >= 0;
        turnshown_ = turn;
        if (next && ((turn_.chars >> shift) & 0xFFU) != '9') [[likely]] {
            turn_.chars += std::uint64_t{1} << shift;
            return true;
        }
        if (turn < 0 || turn >= 100000) {
            turnshown_ = -2;  // no text in turn_
            return false;
        }
        turn_ = smallwholetext(static_cast<std::uint32_t>(turn));
        return true;
    }

    ResultsTable& table_;
    std::array<Columns, 2> columns_;
    std::array<Counts, 2> shown_;  // the counts current_ shows
    ResultsRow current_{};         // the row as it stands, but for the turn
    ShortText turn_{'0', 1};       // the text of turnshown_
    int turnshown_ = 0;            // -2: none
};

// The six summary texts; growth2 is empty in a one-population run.
RunSummary summarytexts(const SummaryNumbers& numbers);

}  // namespace tussle
