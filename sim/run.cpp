#include "sim/run.h"

#include "sim/breed.h"
#include "sim/payoff.h"
#include "sim/textform.h"

namespace tussle {

namespace {

bool twopopulations(const SimulationSettings& s) { return s.mode == PopulationMode::TwoPopulations; }

int countof(const PopulationState& p, Strategy s) { return p.count[static_cast<std::size_t>(slot(s))]; }

void setpercent(ResultsTable& table, int row, int column, long long num, long long den) {
    char buffer[textroom];
    table.setcell(row, column, {buffer, writepercent(buffer, num, den)});
}

void setwhole(ResultsTable& table, int row, int column, long long value) {
    char buffer[textroom];
    table.setcell(row, column, {buffer, writewhole(buffer, value)});
}

void setshare(ResultsTable& table, int row, int column, const PopulationState& p, Strategy s) {
    setpercent(table, row, column, countof(p, s), total(p));
}

std::string growth(const PopulationState& p, const SimulationSettings& settings, int population) {
    const int final = total(p);
    return percenttext(final - initialtotal(settings, population), final);
}

}  // namespace

void playturn(PopulationState& pop1, PopulationState& pop2, const SimulationSettings& settings,
              RandomSource& random) {
    random.reseed();
    if (twopopulations(settings)) {
        if (total(pop1) > 0 && total(pop2) > 0) {
            const auto row = drawstrategy(pop1.count, random.next());
            const auto column = drawstrategy(pop2.count, random.next());
            play2pop(*row, *column, pop1.pool, pop2.pool);
        }
        breed2pop(pop1, pop2, settings, random);
    } else {
        if (total(pop1) > 0) {
            const auto first = drawstrategy(pop1.count, random.next());
            const auto second = drawstrategy(pop1.count, random.next());
            play1pop(*first, *second, pop1.pool);
        }
        breed1pop(pop1, settings, random);
    }
}

void fillrow(ResultsTable& table, int turn, const PopulationState& pop1, const PopulationState& pop2,
             const SimulationSettings& settings) {
    setwhole(table, turn, 0, turn);
    setshare(table, turn, 1, pop1, Strategy::Hawk);
    setshare(table, turn, 2, pop1, Strategy::Dove);
    if (!twopopulations(settings)) {
        setshare(table, turn, 3, pop1, Strategy::Bully);
        setshare(table, turn, 4, pop1, Strategy::Retaliator);
        setwhole(table, turn, 9, total(pop1));
        return;
    }
    if (settings.bullyon) {
        setshare(table, turn, 3, pop1, Strategy::Bully);
        setshare(table, turn, 7, pop2, Strategy::Bully);
    }
    if (settings.retaliatoron) {
        setshare(table, turn, 4, pop1, Strategy::Retaliator);
        setshare(table, turn, 8, pop2, Strategy::Retaliator);
    }
    setshare(table, turn, 5, pop2, Strategy::Hawk);
    setshare(table, turn, 6, pop2, Strategy::Dove);
    setwhole(table, turn, 9, total(pop1));
    setwhole(table, turn, 10, total(pop2));
}

RunSummary formsummary(const PopulationState& pop1, const PopulationState& pop2,
                       const SimulationSettings& settings) {
    const bool both = twopopulations(settings);
    const auto combined = [&](Strategy s) {
        return both ? countof(pop1, s) + countof(pop2, s) : countof(pop1, s);
    };
    const int alltotal = both ? total(pop1) + total(pop2) : total(pop1);

    RunSummary summary;
    summary.hawkshare = percenttext(combined(Strategy::Hawk), alltotal);
    summary.doveshare = percenttext(combined(Strategy::Dove), alltotal);
    summary.bullyshare = percenttext(combined(Strategy::Bully), alltotal);
    summary.retaliatorshare = percenttext(combined(Strategy::Retaliator), alltotal);
    summary.growth1 = growth(pop1, settings, 1);
    if (both) summary.growth2 = growth(pop2, settings, 2);
    return summary;
}

RunResult runsimulation(const SimulationSettings& settings, RandomSource& random) {
    validatesettings(settings);
    random.reseed();
    PopulationState pop1 = startpopulation(settings, 1);
    PopulationState pop2 = startpopulation(settings, 2);

    RunResult result{ResultsTable(settings.turns + 1), {}};
    for (int turn = 1; turn <= settings.turns; ++turn) {
        playturn(pop1, pop2, settings, random);
        fillrow(result.table, turn, pop1, pop2, settings);
    }
    result.summary = formsummary(pop1, pop2, settings);
    return result;
}

RunResult runsimulation(const SimulationSettings& settings) {
    ClockRandom random;
    return runsimulation(settings, random);
}

}  // namespace tussle
