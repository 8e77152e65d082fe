#include "sim/payoff.h"

namespace tussle {

namespace {

bool valid(Strategy s) { return slot(s) >= 0 && slot(s) < strategycount; }

void add(Pools& pool, Strategy s, std::int16_t amount) {
    auto& p = pool[static_cast<std::size_t>(slot(s))];
    p = static_cast<std::int16_t>(p + amount);
}

float cumulative(int part, int whole) {
    return static_cast<float>(static_cast<double>(part) / static_cast<double>(whole));
}

}  // namespace

std::optional<Strategy> drawstrategy(const Counts& count, float r) {
    const std::int16_t t = total(count);
    if (t <= 0) return std::nullopt;
    const int h = count[0];
    const int d = count[1];
    const int b = count[2];
    const float hawk = cumulative(h, t);
    const float hawkdove = cumulative(h + d, t);
    const float hawkdovebully = cumulative(h + d + b, t);

    if (r < hawk) return Strategy::Hawk;
    if (r > hawk && r <= hawkdove) return Strategy::Dove;
    if (r > hawkdove && r <= hawkdovebully) return Strategy::Bully;
    if (r > hawkdovebully) return Strategy::Retaliator;

    // r equals the Hawk share: the first strategy after Hawk that has members.
    for (Strategy s : {Strategy::Dove, Strategy::Bully, Strategy::Retaliator}) {
        if (count[static_cast<std::size_t>(slot(s))] > 0) return s;
    }
    return Strategy::Hawk;  // only Hawks, with r == 1, which the source never gives
}

void play1pop(Strategy first, Strategy second, Pools& pool1) {
    if (!valid(first) || !valid(second)) return;
    const Payoff p = payoff(first, second);
    add(pool1, first, p.row);
    add(pool1, second, p.column);
}

void play2pop(Strategy row, Strategy column, Pools& pool1, Pools& pool2) {
    if (!valid(row) || !valid(column)) return;
    const Payoff p = payoff(row, column);
    add(pool1, row, p.row);
    add(pool2, column, p.column);
}

}  // namespace tussle
