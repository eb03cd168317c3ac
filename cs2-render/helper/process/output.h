#pragma once
// The helper's one writer of protocol lines, shared by the render thread and the keep-alive thread: each line is
// written and flushed under one lock, a stage report of the same stage is throttled to twice a second, and the
// keep-alive repeats the running job's last stage so that a working helper is never silent for long. Beside it the
// cancel cell, through which the input thread hands a pending cancel to the job code.
#include "cs2-render/helper/protocol.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace render::helper {

using Clock = std::chrono::steady_clock;

class HelperOutput {
public:
    // `write` takes one whole line, line feed included, and flushes it; a failure is its own to ignore.
    using LineSink = std::function<void(std::string_view)>;
    explicit HelperOutput(LineSink write, Clock::time_point now = Clock::now());

    // Writes a line that is neither a stage, a progress nor an end line (the hello, a plan).
    void send(const HelperMessage& message, Clock::time_point now = Clock::now());
    // The stage report: always written for a new stage or job, at most every 0.5 s for the same one; the stored
    // stage always holds the latest fraction.
    void set_stage(std::uint64_t job, std::string_view stage, float frac, Clock::time_point now = Clock::now());
    // A job's end line; the stored stage is forgotten, so nothing is repeated between jobs.
    void send_final(const HelperMessage& message, Clock::time_point now = Clock::now());
    // A `still` or `frames` line, which count as the job's progress.
    void send_progress(const HelperMessage& message, Clock::time_point now = Clock::now());
    void send_frames(std::uint64_t job, std::uint32_t count, Clock::time_point now = Clock::now());
    // One keep-alive step: the stored stage again when 4 s have passed since the last line and less than 60 s
    // since the job's last progress.
    void repeat_stage(Clock::time_point now = Clock::now());
    // The keep-alive thread's body: a step every 0.5 s, forever.
    [[noreturn]] void keep_alive();

private:
    struct StoredStage {
        std::string stage;
        std::uint64_t job = 0;
        float frac = 0;
    };
    // The caller holds `mutex_`.
    void send_line(const HelperMessage& message, Clock::time_point now);

    LineSink write_;
    std::mutex mutex_; // guards every member below and the order of the lines
    std::optional<StoredStage> stage_;
    Clock::time_point last_line_;
    Clock::time_point last_stage_line_;
    Clock::time_point last_progress_;
};

// The pending cancel: the newest cancel's job id until a job starts or ends.
class CancelCell {
public:
    void store(std::uint64_t job);
    // Whether the pending cancel names `job`; the cell is left as it is.
    bool holds(std::uint64_t job);
    // Empties the cell; true when it named `job`.
    bool take(std::uint64_t job);

private:
    std::mutex mutex_; // guards `pending_`; never held with the output lock
    std::optional<std::uint64_t> pending_;
};

} // namespace render::helper
