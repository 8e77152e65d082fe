/*
 * Turns counts into the texts of the results table and the summary. The constructor works out once
 * which columns each population fills; after that, form rewrites one population's cells in a row
 * and notes the counts shown, which lets the next turn skip a population that has not changed.
 */
#include "sim/resultstext.h"

#include <utility>

#include "sim/textform.h"

namespace tussle {

TableWriter::TableWriter(ResultsTable& table, const SimulationSettings& settings) : table_(table) {
    const bool both = settings.mode == PopulationMode::TwoPopulations;
    for (int p = 0; p < (both ? 2 : 1); ++p) {
        Cells& cells = cells_[static_cast<std::size_t>(p)];
        for (int s = 0; s < strategycount; ++s) {
            // One population fills Bully and Retaliator whatever the switches say.
            const bool switchedoff = (s == slot(Strategy::Bully) && !settings.bullyon) ||
                                     (s == slot(Strategy::Retaliator) && !settings.retaliatoron);
            const bool shown = !both || !switchedoff;
            // Column 0 holds the turn and each population has four share columns, so slot 2 of
            // population 2 goes to 1 + 4 + 2 = 7.
            if (shown) cells.shares[static_cast<std::size_t>(cells.count++)] = {s, 1 + 4 * p + s};
        }
        cells.total = 9 + p;
    }
}

ResultsRow& TableWriter::fresh(int turn) {
    // No real counts equal nocounts, so the caller forms both populations' cells again.
    shown_ = {nocounts, nocounts};
    if (turn == table_.rows()) return table_.addrow(ResultsRow{});
    ResultsRow& row = table_.row(turn);
    // Cells that no population fills, such as those of a strategy switched off, must not keep
    // older text.
    row = ResultsRow{};
    return row;
}

void TableWriter::form(ResultsRow& row, int population, const Counts& count) {
    const auto p = static_cast<std::size_t>(population);
    shown_[p] = count;
    const Cells& cells = cells_[p];
    const int all = total(count);
    const auto share = [&](int i) -> std::pair<int, CellText&> {
        const auto [s, column] = cells.shares[static_cast<std::size_t>(i)];
        return {count[static_cast<std::size_t>(s)], row[static_cast<std::size_t>(column)]};
    };
    // The short form's 32-bit quotient holds shares of populations of up to 429,496.
    if (smallquotient(all, all) && (count[0] | count[1] | count[2] | count[3]) >= 0) {
        // The bitwise or above is negative as soon as one count is, so no count is negative here.
        for (int i = 0; i < cells.count; ++i) {
            const auto [members, cell] = share(i);
            const ShortText text = sharetext(smallhundredths(members, all));
            cell.assign(text.chars, text.length);
        }
    } else {
        char buffer[textroom];
        for (int i = 0; i < cells.count; ++i) {
            const auto [members, cell] = share(i);
            cell.assign(buffer, writepercent(buffer, members, all));
        }
    }
    // In a one-population run population 2 has no shares and no total: form only records its
    // counts, and later turns with the same counts skip it.
    if (cells.total >= 0) writewhole(row[static_cast<std::size_t>(cells.total)], all);
}

void TableWriter::writewhole(CellText& cell, int value) {
    if (value >= 0 && value < 100000) {
        const ShortText text = smallwholetext(static_cast<std::uint32_t>(value));
        cell.assign(text.chars, text.length);
    } else {
        char buffer[textroom];
        // The namespace is needed: inside the class the plain name finds this member instead.
        cell.assign(buffer, tussle::writewhole(buffer, value));
    }
}

RunSummary summarytexts(const SummaryNumbers& numbers) {
    const auto text = [](const Fraction& q) { return percenttext(q.num, q.den); };
    RunSummary summary;
    summary.hawkshare = text(numbers.share[0]);
    summary.doveshare = text(numbers.share[1]);
    summary.bullyshare = text(numbers.share[2]);
    summary.retaliatorshare = text(numbers.share[3]);
    summary.growth1 = text(numbers.growth1);
    // Without a second growth the text stays empty.
    if (numbers.growth2) summary.growth2 = text(*numbers.growth2);
    return summary;
}

}  // namespace tussle
