#include "sim/resultstext.h"

#include "sim/textform.h"

namespace tussle {

TableWriter::TableWriter(ResultsTable& table, const SimulationSettings& settings) : table_(table) {
    if (settings.mode == PopulationMode::OnePopulation) {
        // Bully and Retaliator whatever the switches say; population 2 not at all.
        columns_ = {Columns{{1, 2, 3, 4}, 9}, Columns{{-1, -1, -1, -1}, -1}};
        return;
    }
    const bool bully = settings.bullyon;
    const bool retaliator = settings.retaliatoron;
    columns_ = {Columns{{1, 2, bully ? 3 : -1, retaliator ? 4 : -1}, 9},
                Columns{{5, 6, bully ? 7 : -1, retaliator ? 8 : -1}, 10}};
}

ResultsRow& TableWriter::fresh(int turn) {
    shown_ = {nocounts, nocounts};
    if (turn == table_.rows()) return table_.addrow(ResultsRow{});
    ResultsRow& row = table_.row(turn);
    row = ResultsRow{};
    return row;
}

void TableWriter::form(ResultsRow& row, int population, const Counts& count) {
    const auto p = static_cast<std::size_t>(population);
    shown_[p] = count;
    const Columns& columns = columns_[p];
    const std::int16_t all = total(count);
    char buffer[textroom];
    for (std::size_t s = 0; s < count.size(); ++s) {
        if (columns.share[s] < 0) continue;
        CellText& cell = row[static_cast<std::size_t>(columns.share[s])];
        if (all > 0 && count[s] >= 0 && count[s] <= all) {
            const ShortText text = sharetext(smallhundredths(count[s], all));
            cell.assign(text.chars, text.length);
        } else {
            cell.assign(buffer, writepercent(buffer, count[s], all));
        }
    }
    if (columns.total >= 0) writewhole(row[static_cast<std::size_t>(columns.total)], all);
}

void TableWriter::writewhole(CellText& cell, int value) {
    if (value >= 0 && value < 100000) {
        const ShortText text = smallwholetext(static_cast<std::uint32_t>(value));
        cell.assign(text.chars, text.length);
    } else {
        char buffer[textroom];
        cell.assign(buffer, tussle::writewhole(buffer, value));
    }
}

RunSummary summarytexts(const SummaryNumbers& numbers) {
    const auto text = [](const Quotient& q) { return percenttext(q.num, q.den); };
    RunSummary summary;
    summary.hawkshare = text(numbers.share[0]);
    summary.doveshare = text(numbers.share[1]);
    summary.bullyshare = text(numbers.share[2]);
    summary.retaliatorshare = text(numbers.share[3]);
    summary.growth1 = text(numbers.growth1);
    if (numbers.growth2) summary.growth2 = text(*numbers.growth2);
    return summary;
}

}  // namespace tussle
