#pragma once
// Waiting in the end-to-end tests: conditions are polled against a deadline, never waited for by a fixed sleep, so
// a loaded machine only makes a test slower, not red.
#include <chrono>
#include <functional>

namespace desktop::testing {

// Asks `done` every 50 ms until it answers true or `timeout` has passed; gives its last answer.
bool poll_until(const std::function<bool()>& done, std::chrono::milliseconds timeout);

} // namespace desktop::testing
