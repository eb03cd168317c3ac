/*
 * Runs a call on a detached thread and queues its answer, tagged with the caller's generation,
 * until the channel is drained.
 */
#include "tolvo-editor/api/answers.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <thread>

namespace editor::api {

void AnswerChannel::send(AnswerMessage message)
{
    std::lock_guard guard(lock_);
    // An answer that comes after close() is dropped, so the queue stays empty.
    if (!closed_)
        queue_.push_back(std::move(message));
}

std::vector<AnswerMessage> AnswerChannel::drain()
{
    std::lock_guard guard(lock_);
    std::vector<AnswerMessage> out(std::make_move_iterator(queue_.begin()), std::make_move_iterator(queue_.end()));
    // The moved-from messages still sit in the queue and would be drained again.
    queue_.clear();
    return out;
}

void AnswerChannel::close()
{
    std::lock_guard guard(lock_);
    closed_ = true;
    queue_.clear();
}

void spawn_detached(std::function<void()> work)
{
    try {
        std::thread(std::move(work)).detach();
    } catch (const std::system_error&) {
        std::fputs("failed to spawn thread\n", stderr);
        std::abort();
    }
}

void spawn_request(std::shared_ptr<AnswerChannel> channel, std::uint64_t generation, Waker wake,
                   std::function<ApiAnswer()> call)
{
    // The thread's own share keeps the channel alive if the caller lets go first.
    spawn_detached([channel = std::move(channel), generation, wake = std::move(wake), call = std::move(call)] {
        channel->send(AnswerMessage{generation, call()});
        // Waking follows the send, so the woken side finds the answer queued.
        if (wake)
            wake();
    });
}

} // namespace editor::api
