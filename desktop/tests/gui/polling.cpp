/*
 * Polls on the calling thread against the steady clock, so a change of the system's time neither
 * shortens nor stretches a wait.
 */
#include "desktop/tests/gui/polling.h"

#include <iostream>
#include <thread>

bool desktop::testing::poll_until(const std::function<bool()>& done, std::chrono::milliseconds timeout,
                                  std::string_view what)
{
    using namespace std::chrono;
    constexpr auto say_every = minutes(1);
    const auto began = steady_clock::now();
    const auto deadline = began + timeout;
    auto next_word = began + say_every;
    // The condition is asked before the clock is read, so even a zero timeout asks it once, and a
    // slow call can overrun the deadline.
    while (!done()) {
        const auto now = steady_clock::now();
        if (now >= deadline)
            return false;
        if (!what.empty() && now >= next_word) {
            std::cerr << "still waiting after " << duration_cast<seconds>(now - began).count() << " s (of "
                      << duration_cast<seconds>(timeout).count() << " s) for " << what << std::endl;
            next_word = now + say_every;
        }
        std::this_thread::sleep_for(milliseconds(50));
    }
    return true;
}
