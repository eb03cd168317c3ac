#pragma once
// The script of an unattended run: the steps from TOLVO_EDITOR_SCRIPT and how a step and its argument are read.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace editor::debug {

// The most frames one `frames` step times.
inline constexpr std::uint32_t most_timed_frames = 10000;

// The frames a `frames` step is timing: the wall time from the start of one frame to the start of the next, and
// of it the editor's own work: the time less what the frame spent blocked on the GPU (which a software driver
// makes most of a frame with much drawn, and a real GPU little).
struct FrameTiming {
    std::uint32_t left = 0;
    std::chrono::steady_clock::time_point last;
    std::chrono::steady_clock::duration waited_last{}; // the GPU waits at `last`
    std::vector<double> milliseconds;
    std::vector<double> work_milliseconds;
    // The frames the step waited for before it began, and the longest of them (its time and its own work).
    std::uint32_t held_frames = 0;
    double held_longest_ms = 0;
    double held_longest_work_ms = 0;
    // The whole wait: from the start of the frame that took the step before to that of the one that took this
    // step; 0 when it waited for nothing.
    double held_ms = 0;
    // The same wait less what its frames waited for the GPU: the wait on a GPU that draws each of those frames in a
    // few milliseconds, where the software driver's hundreds a frame make most of it.
    double held_work_ms = 0;
};

struct Script {
    std::deque<std::string> steps; // the next step first
    std::uint32_t next = 0;        // frames to let pass before the next step
    // When the frame before this one started (none in the first).
    std::optional<std::chrono::steady_clock::time_point> frame_before;
    std::optional<std::chrono::steady_clock::time_point> frame_started;
    // The GPU waits of the process (gfx::Device::time_waited) at those two starts.
    std::chrono::steady_clock::duration waited_before{};
    std::chrono::steady_clock::duration waited_started{};
    std::optional<FrameTiming> timing;
    // The frames the next step has waited for the editor's work (a map loading, a save, the bots' compiles), and the
    // longest of them, from the start of one to the start of the next.
    std::uint32_t held_frames = 0;
    double held_longest_ms = 0;
    double held_longest_work_ms = 0;
    // When the frame that took the last step started, and the GPU waits at that start.
    std::optional<std::chrono::steady_clock::time_point> step_taken_at;
    std::chrono::steady_clock::duration waited_at_step{};
};

// The script in `value`: split at every ";", each piece trimmed, empty pieces dropped. A value of only separators
// and blanks still makes a script (with no steps).
Script parse_script(std::string_view value);

struct Step {
    std::string_view name; // before the first ":"
    std::string_view argument; // after it (may hold further colons); empty without ":"
};
Step split_step(std::string_view step);

// The argument split at "," with each piece trimmed and read as a 32-bit float; pieces that are not numbers are
// skipped.
std::vector<float> float_list(std::string_view argument);
// The same, ending at the first infinite or undefined number: a point made of the numbers before it.
std::vector<float> finite_float_list(std::string_view argument);

// A count: optional leading "+", digits only, within 64 bits.
std::optional<std::uint64_t> whole_number(std::string_view text);

// The argument split at "," with each piece trimmed and read as a count; pieces that are not counts are skipped.
std::vector<std::uint64_t> whole_list(std::string_view argument);

// A signed whole number: optional leading "+" or "-", digits only, within 64 bits signed.
std::optional<std::int64_t> signed_whole_number(std::string_view text);

// The rounds (from 0) that a demo import's argument chooses among `count`: "all" every round; otherwise its whole
// numbers in order, n choosing round n - 1 when 1 <= n <= count (0, numbers past the last round and pieces that are
// not numbers are skipped; repeats are kept).
std::vector<std::size_t> chosen_rounds(std::string_view argument, std::size_t count);

} // namespace editor::debug
