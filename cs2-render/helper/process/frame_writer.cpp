/*
 * Moves the writing of frames onto one thread, fed through a bounded queue under a single mutex
 * and condition variable. The producer hands pictures over and blocks while the queue is full; the
 * thread takes them in order and writes each with the lock released. Two counters, pictures handed
 * over and pictures finished, let the producer wait until its frames are dealt with. The first
 * failed write ends the thread, and the producer learns of it from a later hand-over or from the
 * final join.
 */
#include "cs2-render/helper/process/frame_writer.h"

#include <fmt/format.h>

#include <pthread.h>
#include <system_error>

namespace {

constexpr std::size_t queue_capacity = 3;

} // namespace

render::helper::FrameWriter::FrameWriter(std::filesystem::path out, Write write)
    : out_(std::move(out)), write_(std::move(write))
{
}

std::unique_ptr<render::helper::FrameWriter> render::helper::FrameWriter::start(std::filesystem::path out,
                                                                                Write write)
{
    std::unique_ptr<FrameWriter> writer(new FrameWriter(std::move(out), std::move(write)));
    try {
        writer->thread_ = std::thread([w = writer.get()] { w->run(); });
    } catch (const std::system_error&) {
        return nullptr;
    }
    pthread_setname_np(writer->thread_.native_handle(), "frame-writer");
    return writer;
}

render::helper::FrameWriter::~FrameWriter()
{
    (void)finish();
}

void render::helper::FrameWriter::run()
{
    for (;;) {
        std::pair<std::uint32_t, Picture> item;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return !queue_.empty() || closed_; });
            // Closing does not drop frames: the queue is empty here just when it is both closed
            // and drained.
            if (queue_.empty())
                break;
            item = std::move(queue_.front());
            queue_.pop_front();
            changed_.notify_all();
        }
        std::optional<std::string> failed;
        try {
            if (auto written = write_(item.second, out_, item.first); !written)
                failed = fmt::format("writing frame {}: {}", item.first, written.error());
        } catch (const std::exception&) {
            failed = "the frame writer panicked";
        }
        std::lock_guard lock(mutex_);
        ++finished_;
        if (failed) {
            failure_ = std::move(failed);
            break;
        }
        changed_.notify_all();
    }
    std::lock_guard lock(mutex_);
    ended_ = true;
    // What is still queued will not be written; count it as done so that no waiter hangs.
    finished_ += queue_.size();
    queue_.clear();
    changed_.notify_all();
}

bool render::helper::FrameWriter::put(std::uint32_t n, Picture picture)
{
    std::unique_lock lock(mutex_);
    // Testing ended_ as well keeps a producer from waiting for room that a stopped thread would
    // not make.
    changed_.wait(lock, [&] { return queue_.size() < queue_capacity || ended_; });
    if (ended_)
        return false;
    queue_.emplace_back(n, std::move(picture));
    ++handed_;
    changed_.notify_all();
    return true;
}

void render::helper::FrameWriter::wait_written()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return finished_ >= handed_ || ended_; });
}

std::optional<std::string> render::helper::FrameWriter::finish()
{
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        changed_.notify_all();
    }
    // The destructor calls this again after an explicit finish; the join is then skipped.
    if (thread_.joinable())
        thread_.join();
    std::lock_guard lock(mutex_);
    return failure_;
}
