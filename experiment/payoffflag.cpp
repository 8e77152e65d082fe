#include "experiment/payoffflag.h"

#include "experiment/decimal.h"
#include "sim/random.h"

namespace tussle::experiment {

std::optional<PayoffMatrix> readpayoffs(const std::string& text) {
    PayoffMatrix out{};
    std::size_t start = 0;
    for (std::size_t i = 0; i < 16; ++i) {
        const std::size_t comma = text.find(',', start);
        if ((comma == std::string::npos) != (i == 15)) return std::nullopt;
        const auto d = readdecimal(text.substr(start, comma == std::string::npos ? comma : comma - start));
        if (!d || !d->fraction.empty()) return std::nullopt;
        const auto v = scaled(*d, 0);
        // Beyond any bound the table is refused for, but within an int.
        if (!v || *v < -1'000'000'000 || *v > 1'000'000'000) return std::nullopt;
        out[i / 4][i % 4] = static_cast<int>(*v);
        start = comma + 1;
    }
    return out;
}

std::string payoffstext(const PayoffMatrix& payoffs) {
    std::string out;
    for (const auto& row : payoffs) {
        for (const int p : row) out += (out.empty() ? "" : ",") + std::to_string(p);
    }
    return out;
}

std::uint64_t withpayoffs(std::uint64_t key, const SimulationSettings& s) {
    if (!s.payoffs) return key;
    // Named, as a setting off its default is, so the table cannot pass for one.
    key = mix64(key ^ mix64(std::uint64_t{0x7061796f6666} << 8));
    for (const auto& row : *s.payoffs) {
        for (const int p : row) key = mix64(key ^ static_cast<std::uint64_t>(static_cast<std::int64_t>(p)));
    }
    return key;
}

}  // namespace tussle::experiment
