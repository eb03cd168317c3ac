#include "test-support/weighing.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

constexpr long mib_kib = 1024;

// Memory taken and touched, so that both the heap and the resident size grow by `kib`.
std::unique_ptr<char[]> take_kib(long kib)
{
    auto block = std::make_unique<char[]>(static_cast<std::size_t>(kib) * 1024);
    std::memset(block.get(), 1, static_cast<std::size_t>(kib) * 1024);
    return block;
}

// A weighing test that says so runs and weighs in every build but the thread sanitizer's, which skips it whole.
TEST(Weighing, ATestThatSaysItWeighsIsSkippedUnderTheThreadSanitizerAndWeighsElsewhere)
{
    WEIGHS_MEMORY();
#if defined(MARROWFIN_THREAD_SANITIZER)
    ADD_FAILURE() << "a weighing test ran under the thread sanitizer";
#endif
    test_support::HeapTaken taken;
    auto block = take_kib(32 * mib_kib);
    EXPECT_GE(taken.kib(), 32 * mib_kib - 64) << "the block just taken and touched is weighed";
    EXPECT_EQ(block[0], 1);
}

// A measure that reads lower than where it began has grown by nothing, never by a number that wrapped.
TEST(Weighing, AMeasureBelowItsStartHasGrownByNothing)
{
    EXPECT_EQ(test_support::weighing::grown_kib(3 << 20, 1 << 20), 0);
    EXPECT_EQ(test_support::weighing::grown_kib(1 << 20, 1 << 20), 0);
    EXPECT_EQ(test_support::weighing::grown_kib(1 << 20, (1 << 20) + 5 * 1024), 5);
}

// Each reading, made in a test that did not say it weighs, fails that test, whether or not a test before it said so:
// a weighing test that forgot the mark fails in the builds it runs in, rather than weighing the thread sanitizer.
TEST(Weighing, AReadingInATestThatDoesNotSaySoFailsIt)
{
    const char* said = "says so first with WEIGHS_MEMORY()";
    EXPECT_NONFATAL_FAILURE(test_support::reset_peak(), said);
    EXPECT_NONFATAL_FAILURE(test_support::peak_kib(), said);
    EXPECT_NONFATAL_FAILURE(test_support::status_kib_of(::getpid(), "VmRSS"), said);
    EXPECT_NONFATAL_FAILURE(test_support::reset_peak_of(::getpid()), said);
    EXPECT_NONFATAL_FAILURE(test_support::resident_kib(), said);
    EXPECT_NONFATAL_FAILURE(test_support::HeapTaken(), said);
    EXPECT_NONFATAL_FAILURE(test_support::fresh_peak(), said);
#if defined(MARROWFIN_HEAP_COUNTED)
    EXPECT_NONFATAL_FAILURE(test_support::LargestBlock(), said);
#endif
}

} // namespace
