#pragma once
// The showcase worker: the one thread that turns queued render jobs into pictures, one job at a time on a render
// helper process it keeps between jobs, with the watchdogs that end a helper which stays silent, stalls or dies,
// and the recording of finished entries in the cache index under its byte budget.
#include "core/showcase/showcase.h"
#include "core/showcase/work.h"

#include "core/ports/desktop_services.h"
#include "core/ports/render_helper.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

namespace showcase {

// True when the worker was told to stop, or the game watch says the game runs or starts (2 or any odd state).
bool should_stop(Showcase& showcase);

// Empties the queue, tells the worker to end its helper and waits up to 3 s for it to confirm. Returns at once
// while no worker runs.
void stop_worker(Showcase& showcase);

// Starts the worker thread "showcase" once; false when the thread could not be started (the showcase is then
// blocked with `failed`).
bool start_worker(const std::shared_ptr<Showcase>& showcase, std::shared_ptr<ports::Clock> clock);

// At the program's end: stops the worker, lets its thread return and joins it.
void stop_worker_at_exit(const std::shared_ptr<Showcase>& showcase);

} // namespace showcase

namespace showcase::worker {

using HelperSlot = std::unique_ptr<ports::HelperProcess>;

// Drives one job through a helper (started into `slot` when it holds none, else reused without a new hello) and
// turns whatever happens into one outcome. Never throws; never called with `work` held.
JobOutcome run_job(Showcase& showcase, ports::Clock& clock, HelperSlot& slot, const QueuedJob& job,
                   std::uint64_t job_id, std::uint64_t generation);

// The outcome of a helper's "failed" line.
JobOutcome failure_outcome(const std::filesystem::path& document, std::string_view kind,
                           const std::optional<std::string>& detail);

// The numbered frame files in the entry's "gameplay" folder, saturating; 0 when it cannot be read.
std::uint32_t count_frames(const std::filesystem::path& entry);

// Kills and drops the slot's helper, then clears `helper_alive` and `stop` and wakes the waiters.
void end_helper(Showcase& showcase, HelperSlot& slot);
// Whether the slot's kept helper has ended by itself (a line it wrote between jobs is skipped); one that has is
// logged and ended with `end_helper`, the slot left empty.
bool kept_helper_ended(Showcase& showcase, HelperSlot& slot);

// Records the entry folder's present size in the index and trims the cache; nothing for a stale generation.
void record_entry(Showcase& showcase, const QueuedJob& job, std::chrono::steady_clock::time_point now,
                  std::uint64_t generation);

// Trims the cache to its budget from a copy of the index, protecting the job's entry and (unless the cache is far
// over its budget) the entries pages asked for within the last minute.
void trim_cache(Showcase& showcase, const QueuedJob& job, ShowcaseIndex copy,
                std::chrono::steady_clock::time_point now, std::uint64_t generation);

// The worker thread's body; returns only after stop_worker_at_exit.
void run_queue(std::shared_ptr<Showcase> showcase, std::shared_ptr<ports::Clock> clock);

} // namespace showcase::worker
