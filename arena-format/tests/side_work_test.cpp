// How long lists are cut into pieces for threads of their own.
#include "arena-format/raw/side_work.h"

#include "base/json/parse.h"
#include "base/usable_cores.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using arena::raw::side::Piece;

// Writes a JSON array of strings with the given lengths. A string costs its letters, two quotes
// and usually a comma, so the lengths decide how much text each element stands for.
std::string array_of(const std::vector<std::size_t>& lengths)
{
    std::string text = "[";
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        if (i > 0)
            text += ',';
        text += '"' + std::string(lengths[i], 'x') + '"';
    }
    return text + "]";
}

TEST(ListPieces, EveryElementFallsInOneNonEmptyPieceInOrder)
{
    std::size_t cores = base::usable_cores();
    struct Case {
        const char* name;
        std::vector<std::size_t> lengths;
        std::size_t pieces; // with enough cores
    };
    // Cutting goes by the amount of text, not just the number of elements: 1000 strings of 100
    // letters, about 103,000 characters, stay whole, while 1000 of 400 letters make four pieces.
    // An element is not split, so a single one of 400,000 letters is one piece. A long element at
    // either end must not leave a neighbouring piece empty.
    const Case cases[] = {
        { "Small", std::vector<std::size_t>(1000, 100), 1 },
        { "TwoLargeElements", { 200'000, 200'000 }, 2 },
        { "OneLargeElement", { 400'000 }, 1 },
        { "ManyElements", std::vector<std::size_t>(1000, 400), 4 },
        { "LongElementLast", { 10, 10, 10, 10, 10, 300'000 }, 4 },
        { "LongElementFirst", { 300'000, 10, 10, 10, 10, 10 }, 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto document = base::json::parse(array_of(c.lengths));
        ASSERT_TRUE(document);
        std::vector<Piece> pieces = arena::raw::side::cut(document->root());
        // There are no more pieces than usable cores, so the expected count shrinks on a small
        // machine.
        EXPECT_EQ(pieces.size(), std::min(c.pieces, cores));
        // Each piece must begin where the last one ended, which rules out gaps, overlaps and a
        // wrong order. The check after the loop makes sure that the end of the list is reached.
        std::size_t next = 0;
        for (const Piece& piece : pieces) {
            EXPECT_EQ(piece.begin, next);
            EXPECT_LT(piece.begin, piece.end);
            next = piece.end;
        }
        EXPECT_EQ(next, c.lengths.size());
    }
}

TEST(ListPieces, EqualElementsMakeEqualPieces)
{
    // With fewer cores the list would be cut into fewer pieces, and 200 / 4 = 50 elements each
    // would not hold.
    if (base::usable_cores() < 4)
        GTEST_SKIP() << "fewer than four cores";
    auto document = base::json::parse(array_of(std::vector<std::size_t>(200, 2000)));
    ASSERT_TRUE(document);
    std::vector<Piece> pieces = arena::raw::side::cut(document->root());
    ASSERT_EQ(pieces.size(), 4u);
    for (const Piece& piece : pieces)
        EXPECT_EQ(piece.end - piece.begin, 50u);
}

TEST(ListPieces, APieceIsNotCutAgainAndItsFailureComesBackInOrder)
{
    auto document = base::json::parse(array_of(std::vector<std::size_t>(1000, 400)));
    ASSERT_TRUE(document);
    // Atomic because the pieces may add to it from different threads.
    std::atomic<std::size_t> inner_pieces = 0;
    auto run = [&] {
        arena::raw::side::run_pieces(3, [&](std::size_t i) {
            // Inside a piece the same list comes back as one piece, so three outer pieces add up
            // to 3. The sum is taken before the throw, so it also shows that all three ran
            // although two of them fail.
            inner_pieces += arena::raw::side::cut(document->root()).size();
            if (i > 0)
                throw std::runtime_error("piece " + std::to_string(i));
        });
    };
    try {
        run();
        FAIL() << "no failure came back";
    } catch (const std::runtime_error& failure) {
        // Pieces 1 and 2 both throw. The failure of the lowest index is the one passed on,
        // whichever thread finished first.
        EXPECT_STREQ(failure.what(), "piece 1");
    }
    EXPECT_EQ(inner_pieces, 3u);
    // Back on this thread, outside any piece, the list is cut again.
    EXPECT_EQ(arena::raw::side::cut(document->root()).size(),
        std::min<std::size_t>(4, base::usable_cores()));
}

// Steps beside each other, each with a list of its own cut into more pieces than there are helpers: every piece runs
// exactly once, whichever thread takes it, and a step waiting for its pieces never waits for one nobody took.
TEST(ListPieces, EveryPieceOfStepsBesideEachOtherRunsOnce)
{
    constexpr std::size_t steps = 6;
    constexpr std::size_t pieces = 9;
    // Threads interleave differently each time, so the rounds give a rare order more chances to
    // show up.
    for (int round = 0; round < 20; ++round) {
        // Sized at construction because atomics can't be moved when a vector grows.
        std::vector<std::atomic<int>> runs(steps * pieces);
        arena::raw::side::run_together(steps, [&](std::size_t step) {
            // One counter for each pair: step 2, piece 4 counts at 2 x 9 + 4 = 22. A piece that
            // ran twice or not at all leaves a number other than 1.
            arena::raw::side::run_together(pieces, [&](std::size_t piece) { ++runs[step * pieces + piece]; });
        });
        for (std::size_t i = 0; i < runs.size(); ++i)
            ASSERT_EQ(runs[i].load(), 1) << "round " << round << ", step " << i / pieces << ", piece " << i % pieces;
    }
}

} // namespace
