/*
 * Runs service calls on worker threads and hands their answers to the editor. Each request owns
 * what its thread needs, sends its answer with the generation it was given, then calls the waker
 * if there is one. Reads start as stoppable work, while other requests go through spawn_worker and
 * get no stop token.
 */
#include "tolvo-editor/services/api/answers.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <thread>

namespace editor::api {

void spawn_worker(services::Workers& workers, std::function<void()> work)
{
    try {
        workers.start(std::move(work));
    } catch (const std::system_error&) {
        std::fputs("failed to spawn thread\n", stderr);
        std::abort();
    }
}

void spawn_read(services::Workers& workers, std::shared_ptr<AnswerChannel> channel, std::uint64_t generation,
                Waker wake, ApiHandle handle, std::function<ApiAnswer(const ApiHandle&)> call)
{
    try {
        workers.start_stoppable([channel = std::move(channel), generation, wake = std::move(wake),
                                 handle = std::move(handle), call = std::move(call)](std::stop_token stop) mutable {
            // Set on the thread's own handle before the call, so that the call sees the stop.
            handle.cancel = std::move(stop);
            channel->send(AnswerMessage{generation, call(handle)});
            if (wake)
                wake();
        });
    } catch (const std::system_error&) {
        std::fputs("failed to spawn thread\n", stderr);
        std::abort();
    }
}

void spawn_request(services::Workers& workers, std::shared_ptr<AnswerChannel> channel, std::uint64_t generation,
                   Waker wake, std::function<ApiAnswer()> call)
{
    spawn_worker(workers, [channel = std::move(channel), generation, wake = std::move(wake), call = std::move(call)] {
        // Sent before the wake, or the woken frame could find the channel still empty.
        channel->send(AnswerMessage{generation, call()});
        if (wake)
            wake();
    });
}

} // namespace editor::api
