#pragma once
// Waiting in the end-to-end tests: conditions are polled against a deadline, never waited for by a fixed sleep, so
// a loaded machine only makes a test slower, not red.
#include <chrono>
#include <functional>
#include <string_view>

namespace desktop::testing {

// Asks `done` every 50 ms until it answers true or `timeout` has passed; gives its last answer. With `what`, a wait
// that lasts says so on standard error once a minute, naming what it waits for: a test that a loaded machine keeps
// past its runner's own limit has said what it was waiting for when it is ended.
bool poll_until(const std::function<bool()>& done, std::chrono::milliseconds timeout, std::string_view what = {});

} // namespace desktop::testing
