#pragma once
// The showcase's render work: the key of a job, a waiting job, how a job ended, and the worker's bookkeeping that
// the states answers read (what runs now, what was given up, whether the showcase is blocked for this run).
#include "core/showcase/ask.h"
#include "core/showcase/entry_state.h"

#include <chrono>
#include <compare>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace showcase {

// Two jobs with equal keys draw the same entry; their parts may differ.
struct JobKey {
    std::string arena;
    std::optional<std::string> zeduva; // none for the arena's own pictures
    std::int32_t revision = 0;
    friend auto operator<=>(const JobKey&, const JobKey&) = default;
    friend bool operator==(const JobKey&, const JobKey&) = default;
};

struct QueuedJob {
    JobKey key;
    std::string entry;               // the entry key of the index
    std::filesystem::path out;       // the entry's folder
    std::filesystem::path document;  // the kept arena document the helper reads
    std::filesystem::path install;   // the CS2 install folder
    Part part = Part::poster;
    bool retried = false;            // queued again after an incomplete run, a crash or a death
    std::uint8_t progress_retries = 0; // queued again after a death that came after progress
    std::uint64_t sequence = 0;      // the queue's push count when it was pushed
    friend bool operator==(const QueuedJob&, const QueuedJob&) = default;
};

enum class JobOutcomeKind {
    Done,
    Failed,
    LocalFailure,
    Incomplete,
    Death,
    DeathAfterProgress,
    ComputerTrouble,
    Panic,
    Cancelled,
    Unreadable,
    DocumentGone,
    StartFailed,
    NoDevice,
    Broken,
    Interrupted,
};

struct JobOutcome {
    JobOutcomeKind kind = JobOutcomeKind::Done;
    ShowcaseReason reason = ShowcaseReason::failed; // meaningful for Failed only
    // For Failed, what the helper said of the entry ("the arena has no player spawn"), for the log; it decides
    // nothing, so two outcomes that differ only in it are the same outcome.
    std::string detail = {};
    friend bool operator==(const JobOutcome& a, const JobOutcome& b) { return a.kind == b.kind && a.reason == b.reason; }
};

// The variant's name ("Done", "StartFailed", ...).
std::string_view outcome_name(JobOutcomeKind kind);
// The debug form: the name, and for Failed its reason in brackets ("Failed(no_map)").
std::string to_string(const JobOutcome& outcome);

// What the worker shares with the states answers, behind the showcase's `work` lock.
struct WorkState {
    std::vector<QueuedJob> queue;
    std::uint64_t pushes = 0;
    std::optional<std::pair<JobKey, Part>> current;
    std::set<JobKey> dead_in_a_row;
    std::set<JobKey> troubled_in_a_row;
    std::map<JobKey, std::uint32_t> trouble_count;
    std::map<std::string, std::chrono::steady_clock::time_point> wanted;
    std::map<std::string, ShowcaseReason> given_up;
    std::uint64_t jobs_started = 0;
    std::uint64_t generation = 0;
    std::uint32_t failed_starts = 0;
    std::uint32_t holds = 0;
    bool helper_alive = false;
    bool stop = false;
    bool running = false;
    std::uint32_t fetches = 0; // background document requests running; at most three
    bool quit = false; // only at the program's end: the worker thread returns
    std::optional<ShowcaseReason> blocked;
};

// Pushes a job with the next sequence number.
void push_job(WorkState& work, QueuedJob job);

// Takes the job to run next out of the queue: the greatest part first; within a part the earliest pushed, and of
// equal sequence numbers the one nearest the end. None for an empty queue.
std::optional<QueuedJob> take_next_job(std::vector<QueuedJob>& queue);

// What the worker does on disk after applying an outcome.
enum class AfterOutcome {
    nothing,       // a stale generation, or an outcome that leaves no trace
    record_done,   // measure and record the finished entry
    record_failed, // write the reason into the index's failures
    record_entry,  // record what the folder holds so far
};

// Applies a job's outcome to the worker's bookkeeping (give-up rules, retries, blocking) under the `work` lock;
// `failed_reason` receives the reason to record for record_failed. Logs the give-up lines.
AfterOutcome apply_outcome(WorkState& work, const QueuedJob& job, const JobOutcome& outcome,
                           std::uint64_t generation, ShowcaseReason& failed_reason);

} // namespace showcase
