// The pieces of a batch: where they start, how many there are, which lack
// runs, and the words that name them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "experiment/pieces.h"

namespace tussle::experiment {
namespace {

// Gives the stretches of the pieces numbered in ks, counted from 1. The end of a stretch is the
// start of the next piece and is not part of it. Starts are rounded down: piece 1 of 150 runs in 4
// pieces is {0, 37}, since 150 / 4 = 37.5.
std::vector<RunStretch> piecesof(long long total, long long parts, const std::vector<long long>& ks) {
    std::vector<RunStretch> out;
    for (const long long k : ks)
        out.push_back({piecestart(total, k - 1, parts), piecestart(total, k, parts)});
    return out;
}

// The first piece's length leaves a range of possible numbers, and the starts of the others narrow
// it. An answer is given only if exactly one number within the limit remains.
TEST(PieceStretches, TheirNumberComesFromTheFirstPieceAndTheStartsOfTheOthers) {
    struct Case {
        const char* what;
        long long total;
        RunStretch first;
        std::vector<RunStretch> others;
        std::optional<long long> parts;
    };
    // For the 40 pieces below, each is 2.5 runs long, so piece 4 starts at 7.5 and piece 10 at
    // 22.5, both rounded down. In the last case a first piece of one run needs more than half of
    // 10^12 pieces, far over the limit of 1,000,000.
    const std::vector<Case> cases{
        {"a cluster's 20 pieces", 4'200'000, {0, 210'000}, piecesof(4'200'000, 20, {2, 7, 20}), 20},
        {"the first alone, when it tells", 150, {0, 37}, {}, 4},
        {"the whole batch", 150, {0, 150}, {}, 1},
        {"a piece cut short still starts a piece", 150, {0, 75}, {{75, 140}}, 2},
        // 100 runs in 34 to 50 pieces give 2 runs to the first; of those
        // only 40 pieces start a piece at 7 and at 22.
        {"the others tell", 100, {0, 2}, {{7, 10}, {22, 25}}, 40},
        {"more than one would do", 100, {0, 2}, {}, std::nullopt},
        {"no piece starts there", 150, {0, 75}, {{80, 150}}, std::nullopt},
        {"not the first", 150, {10, 75}, {}, std::nullopt},
        {"more pieces than allowed", 1'000'000'000'000, {0, 1}, {}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(piececount(c.total, c.first, c.others, 1'000'000), c.parts) << c.what;
}

// Run 6 is not among the runs given, so piece 3 lacks only a part. With 3 runs in 5 pieces the
// starts are 0, 0, 1, 1, 2, which leaves pieces 1 and 3 empty.
TEST(PieceStretches, ThoseThatLackRunsAreNamedWholeOrInPart) {
    // 10 runs in 4 pieces: 0-1, 2-4, 5-6, 7-9.
    const std::vector<MissingPiece> missing = missingpieces(10, 4, {{0, 2}, {5, 6}});
    ASSERT_EQ(missing.size(), 3u);
    EXPECT_EQ(missing[0].piece, 2);
    EXPECT_TRUE(missing[0].whole);
    EXPECT_EQ(missing[1].piece, 3);
    EXPECT_FALSE(missing[1].whole);
    EXPECT_EQ(missing[2].piece, 4);
    EXPECT_TRUE(missing[2].whole);
    EXPECT_TRUE(missingpieces(10, 4, {{0, 10}}).empty());
    // 3 runs in 5 pieces: the empty ones lack nothing.
    const std::vector<MissingPiece> few = missingpieces(3, 5, {{0, 1}});
    ASSERT_EQ(few.size(), 2u);
    EXPECT_EQ(few[0].piece, 4);
    EXPECT_EQ(few[1].piece, 5);
    EXPECT_EQ(gaps(10, {{2, 4}, {6, 7}}), (std::vector<RunStretch>{{0, 2}, {4, 6}, {7, 10}}));
}

// add returns false for a run already held and changes nothing then. The stretches stay sorted and
// joined whatever the order of adding.
TEST(PieceStretches, RunsAddUpToStretchesEachRunOnce) {
    RunStretches s;
    for (const long long place : {5, 3, 4, 9, 0, 8}) EXPECT_TRUE(s.add(place)) << place;
    EXPECT_FALSE(s.add(4));
    EXPECT_EQ(s.stretches(), (std::vector<RunStretch>{{0, 1}, {3, 6}, {8, 10}}));
    // Run 7 touches only the stretch that starts at 8; run 6 then closes the last hole and makes
    // two stretches one.
    EXPECT_TRUE(s.add(7));
    EXPECT_EQ(s.stretches(), (std::vector<RunStretch>{{0, 1}, {3, 6}, {7, 10}}));
    EXPECT_TRUE(s.add(6));
    EXPECT_EQ(s.stretches(), (std::vector<RunStretch>{{0, 1}, {3, 10}}));
}

// Three or more numbers in a row become a range, while two stay apart with a comma.
TEST(PieceStretches, NumbersAreListedAsSbatchArrayTakesThem) {
    EXPECT_EQ(numberlist({}), "");
    EXPECT_EQ(numberlist({3}), "3");
    EXPECT_EQ(numberlist({3, 4}), "3,4");
    EXPECT_EQ(numberlist({3, 4, 5, 9, 11, 12, 13, 14}), "3-5,9,11-14");
}

}  // namespace
}  // namespace tussle::experiment
