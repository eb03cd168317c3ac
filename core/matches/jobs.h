#pragma once
// Library work from asynchronous callers: every operation runs one synchronous job on the runtime's blocking pool,
// and a job that fails (a poisoned lock, an exception) is logged as "work on the match library panicked" and gives
// the operation's fixed fallback. The reading pass holds the library's reading lock across its jobs.
#include "core/matches/library.h"
#include "core/matches/practise.h"
#include "core/matches/reading_crew.h"

#include "base/result.h"
#include "base/runtime.h"

#include <boost/asio/awaitable.hpp>

#include <exception>
#include <memory>
#include <string>

namespace matches {

// What stands for the result of a job that died.
inline constexpr std::string_view give_up_text = "the library gave up";

void log_failed_job(const std::string& text);

// Completes once the library is open (at once for one that is), holding no thread meanwhile: a task that needs the
// index leaves the blocking pool to the pages for as long as the index is read.
boost::asio::awaitable<void> library_opened(std::shared_ptr<Library> library);

// Runs job(library) on the blocking pool with its own reference to the library, once it is open; the job's value, or
// the give-up text after the failure is logged.
template <typename Job>
boost::asio::awaitable<base::Result<std::invoke_result_t<Job&, Library&>, std::string>> run_library_job(
    base::Runtime& runtime, std::shared_ptr<Library> library, Job job)
{
    using R = std::invoke_result_t<Job&, Library&>;
    std::string failure;
    std::optional<R> value;
    // Moved in from named variables here and in the operations: GCC 12 may destroy a temporary of a co_await
    // expression twice.
    auto blocking = [library, job = std::move(job)]() mutable -> R { return job(*library); };
    co_await library_opened(library);
    try {
        value = co_await runtime.run_blocking(std::move(blocking));
    } catch (const std::exception& error) {
        failure = error.what();
    } catch (...) {
        failure = "a job failed with an unknown exception";
    }
    if (!value) {
        log_failed_job(failure);
        co_return base::unexpected(std::string(give_up_text));
    }
    co_return std::move(*value);
}

// The same for a caller already on the blocking pool, as the pages are (the web server runs them there): job() here
// and now, or `fallback` after the failure is logged.
template <typename Job, typename T> T run_library_job_in_place(Job&& job, T fallback)
{
    try {
        return job();
    } catch (const std::exception& error) {
        log_failed_job(error.what());
    } catch (...) {
        log_failed_job("a job failed with an unknown exception");
    }
    return fallback;
}

// The operations of asynchronous callers (the start-up and periodic tasks, the downloads), each one job; the
// fallback of a failed job is in the comment.
boost::asio::awaitable<std::uint64_t> scan_folders(base::Runtime& runtime, std::shared_ptr<Library> library,
                                                   std::optional<SteamId> player); // 0
// The library id of the demo, or why it was not taken ("the file could not be opened: the library gave up").
boost::asio::awaitable<base::Result<std::string, AddError>> take_demo(base::Runtime& runtime,
                                                                      std::shared_ptr<Library> library,
                                                                      std::filesystem::path path,
                                                                      std::optional<SteamId> player);
// Reads every queued demo under the reading lock, several at once as the machine's cores and the launcher's memory
// take (crew_limits), one job per demo's end; ends when the queue is empty or a job died.
boost::asio::awaitable<void> read_queued_demos(base::Runtime& runtime, std::shared_ptr<Library> library);
// The same within the given limits, by a caller that holds the reading lock already.
boost::asio::awaitable<void> read_queued_demos_with(base::Runtime& runtime, std::shared_ptr<Library> library,
                                                    CrewLimits limits);
boost::asio::awaitable<void> mark_source_gone(base::Runtime& runtime, std::shared_ptr<Library> library,
                                              replay::Source source, std::string source_match_id);

} // namespace matches
