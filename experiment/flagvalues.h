// tussle-batch's arguments read as flags and their texts: first their shape
// (each flag known and once, each value where one belongs), then each flag's
// text as given, for the checks of its value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "experiment/flags.h"

namespace tussle::experiment {

// What is wrong with the arguments' shape, before any value is read: the line
// that refuses them, or none.
std::optional<std::string> shapefault(const std::vector<std::string>& args,
                                      const std::vector<FlagDoc>& flags);

// The texts of the flags given, in arguments of a right shape: "--flag value"
// or "--flag=value", the files of --stats-from up to the next flag.
class FlagValues {
public:
    FlagValues(const std::vector<std::string>& args, std::vector<FlagDoc> flags);

    bool given(std::string_view name) const { return given_[index(name)]; }
    const std::string& value(std::string_view name) const { return values_[index(name)]; }
    const std::vector<std::string>& statsfrom() const { return statsfrom_; }
    const FlagDoc& flag(std::string_view name) const { return flags_[index(name)]; }

    // Throw the Refusal of the flag's value.
    [[noreturn]] void refuse(std::string_view name, const std::string& why) const;
    // A whole number in [low, high], or empty when not given.
    std::optional<long long> whole(std::string_view name, long long low, long long high) const;
    std::uint64_t seed(std::string_view name) const;

private:
    std::size_t index(std::string_view name) const;

    std::vector<FlagDoc> flags_;
    std::vector<std::string> values_;
    std::vector<bool> given_;
    std::vector<std::string> statsfrom_;
};

}  // namespace tussle::experiment
