// A random source that hands out given numbers in order, so a test can decide
// exactly what each rule draws.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "sim/random.h"

namespace tussle::scripted {

class ScriptedRandom final : public RandomSource {
public:
    ScriptedRandom() = default;
    explicit ScriptedRandom(std::vector<float> numbers) : numbers_(std::move(numbers)) {}

    void reseed() override { ++reseeds_; }

    // Asking for more numbers than scripted fails the test and gives 0.
    float next() override {
        if (onnext) onnext(taken_);
        if (taken_ >= numbers_.size()) {
            ADD_FAILURE() << "asked for number " << taken_ + 1 << " but only " << numbers_.size()
                          << " were scripted";
            ++taken_;
            return 0.0f;
        }
        return numbers_[taken_++];
    }

    void add(float x) { numbers_.push_back(x); }

    std::size_t taken() const { return taken_; }
    std::size_t remaining() const { return taken_ >= numbers_.size() ? 0 : numbers_.size() - taken_; }
    int reseeds() const { return reseeds_; }

    // Called with the index of each number just before it is handed out, so a
    // test can look at the state the caller is in when it draws.
    std::function<void(std::size_t)> onnext;

private:
    std::vector<float> numbers_;
    std::size_t taken_ = 0;
    int reseeds_ = 0;
};

}  // namespace tussle::scripted
