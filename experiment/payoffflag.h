// The payoff table given whole: its flag's text, read and written, and its
// part of a run's seed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "sim/settings.h"

namespace tussle::experiment {

inline constexpr const char* payoffsflag = "--payoffs";

// "-25,50,50,-25,0,15,...": the 16 row payoffs, row by row in code order;
// empty where a text is not 16 whole numbers separated by commas.
std::optional<PayoffMatrix> readpayoffs(const std::string& text);
std::string payoffstext(const PayoffMatrix& payoffs);

// The key with the table mixed in, when the settings have one of their own.
std::uint64_t withpayoffs(std::uint64_t key, const SimulationSettings& s);

}  // namespace tussle::experiment
