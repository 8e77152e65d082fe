#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "batch/progress.h"

namespace tussle::batch {
namespace {

std::string written(std::FILE* file) {
    std::fflush(file);
    std::rewind(file);
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
    return text;
}

TEST(Progress, DrawsOnlyWhenEnabledAndSlow) {
    struct Case {
        bool enabled;
        std::chrono::milliseconds delay;
        bool drawn;
    };
    const Case cases[] = {{false, std::chrono::milliseconds(0), false},
                          {true, std::chrono::hours(1), false},
                          {true, std::chrono::milliseconds(0), true}};
    for (const Case& c : cases) {
        std::FILE* file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        {
            ProgressBar bar(c.enabled, 200, file, c.delay);
            bar.update(50);
        }
        const std::string text = written(file);
        std::fclose(file);
        if (!c.drawn) {
            EXPECT_TRUE(text.empty()) << text;
            continue;
        }
        EXPECT_NE(text.find(" 25% 50/200 runs"), std::string::npos) << text;
        EXPECT_EQ(text.substr(text.size() - 4), "\r\033[K") << "the bar's line is cleared at the end";
    }
}

// Before other output goes to the same terminal the bar's line is cleared; the
// next update draws it again, without waiting out the delay a second time.
TEST(Progress, ClearedForOtherOutputThenDrawnAgain) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    {
        ProgressBar bar(true, 100, file, std::chrono::milliseconds(0), std::chrono::milliseconds(0));
        bar.clear();  // nothing drawn yet: nothing to clear
        bar.update(10);
        bar.clear();
        bar.update(20);
        bar.finish();
    }
    const std::string text = written(file);
    std::fclose(file);
    const std::string cleared = "\r\033[K";
    const auto first = text.find(" 10% 10/100 runs");
    const auto gap = text.find(cleared);
    const auto second = text.find(" 20% 20/100 runs");
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_LT(first, gap) << "nothing is cleared before the first bar";
    EXPECT_LT(gap, second);
    EXPECT_EQ(text.substr(text.size() - cleared.size()), cleared);
}

// However often it is told of progress, the bar is drawn about ten times a
// second at most.
TEST(Progress, RedrawsAtMostTenTimesASecond) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    const auto start = std::chrono::steady_clock::now();
    {
        ProgressBar bar(true, 100000, file, std::chrono::milliseconds(0));
        for (long long done = 1; done <= 100000; ++done) bar.update(done);
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const std::string text = written(file);
    std::fclose(file);
    std::size_t draws = 0;
    for (auto at = text.find("runs"); at != std::string::npos; at = text.find("runs", at + 1)) ++draws;
    EXPECT_GE(draws, 1u);
    EXPECT_LE(draws, 1 + static_cast<std::size_t>(elapsed / std::chrono::milliseconds(100))) << text.size();
}

}  // namespace
}  // namespace tussle::batch
