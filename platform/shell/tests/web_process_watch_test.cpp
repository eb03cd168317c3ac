#include "platform/shell/web_process.h"

#include "test-support/weighing.h"

#include <chrono>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;
using platform::shell::WebProcessLimit;
using platform::shell::WebProcessWatch;

constexpr std::uint64_t mib = 1ull << 20;

// Memory this process holds and has touched, so that its resident size grows by `bytes`.
std::unique_ptr<char[]> take(std::uint64_t bytes)
{
    auto block = std::make_unique<char[]>(bytes);
    std::memset(block.get(), 1, bytes);
    return block;
}

// This test's own process stands for the window's web process. After a move, a page that grew it past the page
// growth and was left by going back in history (which asks the limit nothing) still makes the next navigation
// check the limit within the least interval.
TEST(WebProcessWatch, AHeavyPageLeftByGoingBackIsCountedAtTheNextNavigation)
{
    WEIGHS_MEMORY();
    const WebProcessLimit limit{
        .growth = 1.0, .least_growth = 64 * mib, .least_interval = 60s, .page_growth = 64 * mib};
    const auto start = std::chrono::steady_clock::now();
    for (bool heavy_page : {false, true}) {
        SCOPED_TRACE(heavy_page ? "a heavy page went back" : "a light page went back");
        WebProcessWatch watch("main", limit);
        std::vector<std::unique_ptr<char[]>> held;
        watch.process_replaced(::getpid());
        watch.page_finished();
        watch.page_started();
        ASSERT_FALSE(watch.over_limit("/a", start)) << "the start figure is taken";
        held.push_back(take(96 * mib));
        watch.page_started();
        ASSERT_TRUE(watch.over_limit("/b", start + 1s)) << "past the limit, the next page moves";
        watch.process_replaced(::getpid());
        watch.page_finished();

        watch.page_started(); // the page after the move
        if (heavy_page)
            held.push_back(take(96 * mib));
        watch.page_started(); // back in history: the limit is not asked
        watch.page_started(); // a link from there
        EXPECT_EQ(watch.over_limit("/c", start + 2s), heavy_page);
    }
}

} // namespace
