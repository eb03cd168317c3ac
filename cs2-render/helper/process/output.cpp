/*
 * Turns helper messages into newline-ended lines and passes them to one write sink under a mutex,
 * so lines from different threads cannot interleave. It also remembers the current stage and the
 * times of the last line and the last progress. The keep-alive loop, which never returns, reads
 * these to repeat the stage while a job is quiet. Cancel requests go through a separate one-slot
 * cell with its own lock.
 */
#include "cs2-render/helper/process/output.h"

#include <thread>

namespace {

using namespace std::chrono_literals;

} // namespace

render::helper::HelperOutput::HelperOutput(LineSink write, Clock::time_point now)
    : write_(std::move(write)), last_line_(now), last_stage_line_(now), last_progress_(now)
{
}

// The caller must already hold mutex_.
void render::helper::HelperOutput::send_line(const HelperMessage& message, Clock::time_point now)
{
    std::string line = output_line(message);
    line += '\n';
    write_(line);
    last_line_ = now;
}

void render::helper::HelperOutput::send(const HelperMessage& message, Clock::time_point now)
{
    std::lock_guard lock(mutex_);
    send_line(message, now);
}

void render::helper::HelperOutput::set_stage(std::uint64_t job, std::string_view stage, float frac,
                                             Clock::time_point now)
{
    std::lock_guard lock(mutex_);
    const bool same = stage_ && stage_->job == job && stage_->stage == stage;
    stage_ = StoredStage{std::string(stage), job, frac};
    last_progress_ = now;
    // The new fraction is stored even when no line goes out. Updates of one stage at 0, 200 and
    // 600 ms write lines at 0 and 600; a changed stage or job is written at once.
    if (same && now - last_stage_line_ < 500ms)
        return;
    last_stage_line_ = now;
    send_line(message::Stage{job, std::string(stage), frac}, now);
}

void render::helper::HelperOutput::send_final(const HelperMessage& message, Clock::time_point now)
{
    std::lock_guard lock(mutex_);
    // Cleared under the same lock as the final line, so no repeated stage can follow it.
    stage_.reset();
    send_line(message, now);
}

void render::helper::HelperOutput::send_progress(const HelperMessage& message, Clock::time_point now)
{
    std::lock_guard lock(mutex_);
    last_progress_ = now;
    send_line(message, now);
}

void render::helper::HelperOutput::send_frames(std::uint64_t job, std::uint32_t count, Clock::time_point now)
{
    send_progress(message::Frames{job, count}, now);
}

void render::helper::HelperOutput::repeat_stage(Clock::time_point now)
{
    std::lock_guard lock(mutex_);
    if (!stage_)
        return;
    // Whole seconds, as the launcher's patience is counted.
    const auto since_line = std::chrono::duration_cast<std::chrono::seconds>(now - last_line_);
    const auto since_progress = std::chrono::duration_cast<std::chrono::seconds>(now - last_progress_);
    // A gap of 3.9 s counts as 3 and waits. Repeats leave last_progress_ alone, so a stalled job
    // falls silent after 60 s.
    if (since_line < 4s || since_progress >= 60s)
        return;
    send_line(message::Stage{stage_->job, stage_->stage, stage_->frac}, now);
}

void render::helper::HelperOutput::keep_alive()
{
    for (;;) {
        std::this_thread::sleep_for(500ms);
        repeat_stage();
    }
}

void render::helper::CancelCell::store(std::uint64_t job)
{
    std::lock_guard lock(mutex_);
    pending_ = job;
}

bool render::helper::CancelCell::holds(std::uint64_t job)
{
    std::lock_guard lock(mutex_);
    return pending_ == job;
}

// Empties the cell even on a mismatch: with 7 pending, take(8) returns false and drops 7.
bool render::helper::CancelCell::take(std::uint64_t job)
{
    std::lock_guard lock(mutex_);
    const bool named = pending_ == job;
    pending_.reset();
    return named;
}
