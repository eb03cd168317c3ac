#include "core/matches/jobs.h"

#include "core/matches/reading_crew.h"

#include "platform/free_memory.h"
#include "replay/store/match_file.h"

#include "base/timer_wait.h"

#include <boost/asio/this_coro.hpp>

#include <spdlog/spdlog.h>

#include <mutex>

namespace asio = boost::asio;
using matches::Library;

asio::awaitable<void> matches::library_opened(std::shared_ptr<Library> library)
{
    // The library's word comes under its own lock; the timer is touched under this one, as the wait starts and as the
    // word cancels it, so that a word that comes first is seen and one that comes later wakes the wait.
    struct Word {
        std::mutex mutex;
        asio::steady_timer* timer = nullptr;
        bool come = false;
    };
    auto word = std::make_shared<Word>();
    auto timer = base::wake_timer(co_await asio::this_coro::executor);
    word->timer = &timer;
    const bool waits = library->wake_when_opened(word.get(), [word] {
        std::lock_guard lock(word->mutex);
        word->come = true;
        word->timer->cancel();
    });
    if (!waits)
        co_return;
    // Leaves the library's list if the frame ends while it waits (the runtime ended before the index was read).
    struct Listed {
        const Library& library;
        const void* key;
        ~Listed() { library.forget_wake(key); }
    } listed{*library, word.get()};
    co_await base::wait_unless(word->mutex, timer, [&word] { return word->come; });
}

void matches::log_failed_job(const std::string& text)
{
    spdlog::error("matches.job: work on the match library panicked error={}", text);
}

asio::awaitable<std::uint64_t> matches::scan_folders(base::Runtime& runtime, std::shared_ptr<Library> library,
                                                     std::optional<SteamId> player)
{
    auto job = [player](Library& lib) { return matches::scan_folders(lib, player); };
    auto done = co_await run_library_job(runtime, library, std::move(job));
    co_return done ? *done : 0;
}

asio::awaitable<base::Result<std::string, matches::AddError>> matches::take_demo(base::Runtime& runtime,
                                                                                 std::shared_ptr<Library> library,
                                                                                 std::filesystem::path path,
                                                                                 std::optional<SteamId> player)
{
    auto job = [path = std::move(path), player](Library& lib) {
        return matches::add_demo_file(lib, path, player);
    };
    auto done = co_await run_library_job(runtime, library, std::move(job));
    if (!done)
        co_return base::unexpected(AddError{AddFailed{done.error()}});
    co_return std::move(*done);
}

asio::awaitable<void> matches::read_queued_demos(base::Runtime& runtime, std::shared_ptr<Library> library)
{
    auto permit = co_await library->reading.acquire();
    co_await read_queued_demos_with(runtime, library, crew_limits());
}

asio::awaitable<void> matches::read_queued_demos_with(base::Runtime& runtime, std::shared_ptr<Library> library,
                                                      CrewLimits limits)
{
    // Each step is a job of its own, as long as one demo's read, so that a runtime that stops waits for no more.
    auto crew = std::make_shared<ReadingCrew>(library, std::move(limits));
    bool read = false;
    while (true) {
        auto job = [crew](Library&) { return crew->step(); };
        auto found = co_await run_library_job(runtime, library, std::move(job));
        if (!found || !*found)
            break;
        read = true;
    }
    // The reads still under way after a step that died end on a blocking thread, not on one that runs the pages.
    // Moved into a named job first: GCC 12 may destroy a temporary of a co_await expression twice.
    auto end_crew = [held = std::move(crew)]() mutable {
        held.reset();
        return true;
    };
    try {
        co_await runtime.run_blocking(std::move(end_crew));
    } catch (const std::exception& error) { // the runtime is stopping: the crew ends with the last reference
        spdlog::debug("matches.read: the readers ended with the runtime error={}", error.what());
    }
    // Each demo is unpacked whole and converted on a blocking thread, whose allocator arena grows to the largest
    // demo it read and keeps that memory after the batch; it goes back to the system once the queue is empty, with
    // the match files' frame threads and the contexts they kept for the next file.
    if (!read)
        co_return;
    try {
        co_await runtime.run_blocking([] {
            replay::store::end_frame_threads();
            platform::give_back_free_memory();
        });
    } catch (const std::exception& error) { // the runtime is stopping: nothing is lost by skipping it
        spdlog::debug("matches.read: memory was not given back error={}", error.what());
    }
}

asio::awaitable<void> matches::mark_source_gone(base::Runtime& runtime, std::shared_ptr<Library> library,
                                                replay::Source source, std::string source_match_id)
{
    auto job = [source, source_match_id = std::move(source_match_id)](Library& lib) {
                                 matches::mark_source_gone(lib, source, source_match_id);
                                 return true;
                             };
    // A job that failed has been logged where it ran; the mark is then simply not made.
    (void)co_await run_library_job(runtime, library, std::move(job));
}
