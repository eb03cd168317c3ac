/*
 * Runs queued render jobs one after another on a single thread and files their results in the
 * cache index. The loop in `run_queue` picks a job under the state lock, `run_job` drives it
 * through the helper process in the slot, and the outcome decides what is recorded. Other threads
 * steer it through the shared work state: they set `stop`, `quit` or `holds` and signal the wake
 * condition, and `end_helper` clears `stop` as the confirmation. Each job carries the generation
 * it was taken under, and the later index updates compare it so that work from before a stop is
 * discarded. Where the index and state locks are held together, the index lock is taken first.
 */
#include "core/showcase/worker.h"

#include "core/showcase/cache_folders.h"
#include "core/showcase/entry_pictures.h"
#include "core/showcase/helper_lines.h"
#include "core/showcase/trim.h"

#include "base/overloaded.h"
#include "base/saturating.h"

#include <spdlog/spdlog.h>

#include <pthread.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <system_error>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

using showcase::JobOutcome;
using showcase::JobOutcomeKind;

// A helper whose hello carries another number is turned away in `start_helper` as `Broken`.
constexpr std::uint32_t protocol_version = 1;

// "More than N s" counts whole seconds, so 30 s of silence is more than 29.
bool more_than(Clock::time_point now, Clock::time_point since, long seconds)
{
    return std::chrono::duration_cast<std::chrono::seconds>(now - since).count() > seconds;
}

// Uses the overload that reports through an error code, so a path that is missing or cannot be
// examined counts as no file instead of throwing into the worker thread.
bool is_file(const fs::path& path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::string code_text(const std::optional<int>& code)
{
    return code ? std::to_string(*code) : std::string("none");
}

// The build and rules revision an entry key begins with.
std::optional<std::pair<std::string, std::uint32_t>> build_of_entry(std::string_view entry)
{
    auto first = entry.find('/');
    if (first == std::string_view::npos || entry.size() < first + 3 || entry[first + 1] != 'r')
        return std::nullopt;
    auto second = entry.find('/', first + 1);
    // Without a second slash the count becomes very large and `substr` cuts it at the end of the
    // entry, so the digits may also be the last part.
    std::string_view digits = entry.substr(first + 2, second - first - 2);
    std::uint32_t rules = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), rules);
    // The whole part must be a number that fits 32 bits: "r12a" stops before the end, "r/" has no
    // digits and an overflowing number sets the error, and each of these yields no build.
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return std::pair{std::string(entry.substr(0, first)), rules};
}

// The outcomes after which `run_job` ends the helper, either because the process is gone or cannot
// be used, or because the worker has to let go of it. The other kinds leave it in the slot for the
// next job. A new outcome kind falls under `default` and keeps the helper unless it is added here.
bool ends_the_helper(JobOutcomeKind kind)
{
    switch (kind) {
    case JobOutcomeKind::Death:
    case JobOutcomeKind::DeathAfterProgress:
    case JobOutcomeKind::ComputerTrouble:
    case JobOutcomeKind::Panic:
    case JobOutcomeKind::StartFailed:
    case JobOutcomeKind::Interrupted:
    case JobOutcomeKind::Broken:
    case JobOutcomeKind::NoDevice:
        return true;
    default:
        return false;
    }
}

// Starts a helper into the slot and waits for its hello; an outcome when that did not give a helper that draws.
std::optional<JobOutcome> start_helper(showcase::Showcase& showcase, ports::Clock& clock,
                                       showcase::worker::HelperSlot& slot)
{
    auto helper = showcase.helper_port().spawn_helper();
    if (!helper) {
        spdlog::warn("showcase.worker: a render helper could not be started");
        return JobOutcome{JobOutcomeKind::StartFailed};
    }
    {
        // The flag goes up as soon as the process exists, before its hello. Every failure returned
        // below is a kind listed in `ends_the_helper`, so `run_job` calls `end_helper`, which
        // takes the flag down again.
        auto lock = showcase.lock_state();
        showcase.work().helper_alive = true;
    }
    slot = std::move(helper);
    // The 30 s run from this one moment. Stray lines before the hello do not extend them, unlike
    // the silence limit during a job.
    const auto hello_since = clock.now();
    std::optional<render::helper::Hello> hello;
    while (!hello) {
        if (showcase::should_stop(showcase))
            return JobOutcome{JobOutcomeKind::Interrupted};
        if (more_than(clock.now(), hello_since, 29)) {
            spdlog::warn("showcase.worker: the render helper did not say hello within 30 s");
            return JobOutcome{JobOutcomeKind::StartFailed};
        }
        // The short wait bounds how long a stop request or the time limit can go unnoticed, as
        // both are looked at once per turn.
        auto output = slot->next_line(100ms);
        if (std::holds_alternative<ports::HelperSilent>(output))
            continue;
        if (const auto* ended = std::get_if<ports::HelperEnded>(&output)) {
            spdlog::warn("showcase.worker: the render helper ended before its hello code={}",
                         code_text(ended->exit_code));
            return JobOutcome{JobOutcomeKind::StartFailed};
        }
        auto message = showcase::worker::parse_helper_line(std::get<ports::HelperLine>(output).text);
        if (message)
            if (const auto* said = std::get_if<showcase::worker::said::Hello>(&*message)) {
                hello = said->hello;
                continue;
            }
        spdlog::debug("showcase.worker: a line from the render helper before its hello");
    }
    auto version = showcase.helper_port().renderer_version();
    // Protocol and renderer version must both match exactly, and an unknown own renderer version
    // counts as a mismatch. This is tested before the helper's own error, so a mismatched helper
    // gives `Broken` even when it also reports that it cannot draw.
    if (hello->protocol != protocol_version || !version || hello->renderer != *version) {
        spdlog::error("showcase.worker: the render helper is another version than the launcher protocol={} "
                      "renderer={}",
                      hello->protocol, hello->renderer);
        return JobOutcome{JobOutcomeKind::Broken};
    }
    if (hello->error) {
        spdlog::warn("showcase.worker: the render helper cannot draw error={} detail={}", *hello->error,
                     hello->detail.value_or(""));
        return JobOutcome{JobOutcomeKind::NoDevice};
    }
    spdlog::info("showcase.worker: a render helper started adapter={} backend={}", hello->adapter.value_or(""),
                 hello->backend.value_or(""));
    auto lock = showcase.lock_state();
    // Only a hello that passed every test resets the count of failed starts; a process that merely
    // started does not.
    showcase.work().failed_starts = 0;
    return std::nullopt;
}

// The watchdogs and progress of one job between its job line and its outcome.
class JobFollower {
public:
    // Counts the frames already in the entry's folder, so that progress is measured against what
    // earlier attempts left there. It must be built before the job line is sent, or frames of this
    // job could be counted as old ones. The silence clock starts here too.
    JobFollower(showcase::Showcase& showcase, ports::Clock& clock, const showcase::QueuedJob& job,
                std::uint64_t job_id, std::uint64_t generation)
        : showcase_(showcase), clock_(clock), job_(job), job_id_(job_id), generation_(generation),
          frames_before_(showcase::worker::count_frames(job.out)), last_line_(clock.now())
    {
    }

    // Returns exactly one outcome, whether the helper reports one, dies, stalls or is interrupted.
    // The stop test and both time limits come before each read, so a helper that keeps talking
    // cannot hold them off.
    JobOutcome follow(ports::HelperProcess& helper)
    {
        for (;;) {
            if (showcase::should_stop(showcase_))
                return {JobOutcomeKind::Interrupted};
            auto now = clock_.now();
            if (more_than(now, last_line_, 29)) {
                spdlog::warn("showcase.worker: the render helper said nothing for 30 s");
                return {JobOutcomeKind::Death};
            }
            // This limit applies only after the first frames message has set `last_rise_`; until
            // then, only the silence limit guards the job.
            if (last_rise_ && more_than(now, *last_rise_, 59)) {
                spdlog::warn("showcase.worker: the render helper's frames did not rise for 60 s");
                return {JobOutcomeKind::Death};
            }
            auto output = helper.next_line(100ms);
            if (std::holds_alternative<ports::HelperSilent>(output))
                continue;
            if (const auto* ended = std::get_if<ports::HelperEnded>(&output)) {
                spdlog::warn("showcase.worker: the render helper ended during a job code={}",
                             code_text(ended->exit_code));
                // Exit codes 2 and 3 are put down to the computer and 101 to a panic. Any other
                // code, and an end without a code, is a plain death, since an empty optional
                // equals none of these numbers.
                if (ended->exit_code == 2 || ended->exit_code == 3)
                    return {JobOutcomeKind::ComputerTrouble};
                if (ended->exit_code == 101)
                    return {JobOutcomeKind::Panic};
                return {JobOutcomeKind::Death};
            }
            auto message = showcase::worker::parse_helper_line(std::get<ports::HelperLine>(output).text);
            if (!message) {
                spdlog::debug("showcase.worker: a line from the render helper that is not the protocol's");
                continue;
            }
            auto said_job = showcase::worker::job_of(*message);
            // Job numbers are not reused, so a line about another job means that helper and worker
            // are out of step. A hello carries no job number and is treated the same way in the
            // middle of a job.
            if (!said_job || *said_job != job_id_) {
                spdlog::warn("showcase.worker: the render helper spoke of another job said={} job={}",
                             said_job ? std::to_string(*said_job) : std::string("hello"), job_id_);
                return {JobOutcomeKind::Death};
            }
            // Reached only by lines that parse and name this job. Unreadable output does not count
            // as a sign of life, so a helper that prints nothing else still runs into the 30 s
            // limit.
            last_line_ = clock_.now();
            if (auto outcome = take(*message))
                return *outcome;
        }
    }

    bool progress() const { return progress_; }

private:
    // An empty result means that the job goes on; a value ends `follow` with that outcome.
    std::optional<JobOutcome> take(const showcase::worker::HelperMessage& message)
    {
        namespace said = showcase::worker::said;
        return std::visit(
            base::Overloaded{
                [&](const said::Plan& plan) -> std::optional<JobOutcome> {
                    // Becomes the ceiling for reported frame counts. A plan without gameplay sets
                    // it to 0, which is also its value before a plan arrives, so frames reported
                    // earlier count as 0.
                    expected_frames_ = plan.plan.gameplay ? plan.plan.gameplay->frames : 0;
                    auto written = showcase::cache::write_file_atomically(job_.out / "plan.json", plan.json);
                    if (!written) {
                        spdlog::warn("showcase.worker: a showcase plan could not be written error={}",
                                     written.error().to_string());
                        return JobOutcome{JobOutcomeKind::LocalFailure};
                    }
                    return std::nullopt;
                },
                [&](const said::Frames& frames) -> std::optional<JobOutcome> {
                    take_frames(frames.count);
                    return std::nullopt;
                },
                [&](const said::Done&) -> std::optional<JobOutcome> {
                    // The helper's word is not enough for `Done`: the folder is read back, and
                    // pictures that are missing or not complete turn the result into `Incomplete`.
                    auto pictures = showcase::cache::read_gameplay_folder(job_.out, job_.part);
                    return JobOutcome{pictures && pictures->complete ? JobOutcomeKind::Done
                                                                     : JobOutcomeKind::Incomplete};
                },
                [&](const said::Failed& failed) -> std::optional<JobOutcome> {
                    return showcase::worker::failure_outcome(job_.document, failed.text, failed.detail);
                },
                [&](const said::Cancelled&) -> std::optional<JobOutcome> {
                    return JobOutcome{JobOutcomeKind::Cancelled};
                },
                [&](const auto&) -> std::optional<JobOutcome> { return std::nullopt; },
            },
            message);
    }

    // Feeds three separate things from one reported count: the stall clock, the one-time progress
    // mark and the periodic recording of the entry's size.
    void take_frames(std::uint32_t said)
    {
        std::uint32_t shown = std::min(said, expected_frames_);
        // The first report starts the stall clock even when it shows 0 frames. After that only a
        // new highest count restarts it, so repeating a number does not.
        if (!last_rise_ || shown > best_frames_)
            last_rise_ = clock_.now();
        best_frames_ = std::max(best_frames_, shown);
        // Progress means 15 frames beyond those present at the start: with 40 old frames the mark
        // is 55. The sum stops at the largest 32-bit value, because wrapping round would give a
        // tiny mark that is reached at once.
        std::uint32_t wanted = frames_before_ > std::numeric_limits<std::uint32_t>::max() - 15
                                   ? std::numeric_limits<std::uint32_t>::max()
                                   : frames_before_ + 15;
        if (!progress_ && !frames_missing_ && shown >= wanted) {
            // The reported count is compared with the files on disk once, when it first reaches
            // the mark. If 55 are claimed and 54 are there, `frames_missing_` stays set and this
            // job can no longer count as progress.
            std::uint32_t present = showcase::worker::count_frames(job_.out);
            if (present < wanted) {
                spdlog::warn("showcase.worker: the render helper's frames are not there; no progress said={} "
                             "present={}",
                             shown, present);
                frames_missing_ = true;
            } else {
                progress_ = true;
                auto lock = showcase_.lock_state();
                // Real progress wipes the run of consecutive deaths. It also makes `run_job`
                // report a later death as `DeathAfterProgress`.
                showcase_.work().dead_in_a_row.clear();
            }
        }
        if (shown >= next_record_) {
            // Moves the mark to the next multiple of 150 above the count: 150 gives 300, and a
            // jump to 310 gives (2 + 1) * 150 = 450, so skipped marks lead to one recording, not
            // several. The sum is done in 64 bits because it can exceed 32 bits near the top.
            std::uint64_t next = (std::uint64_t{shown} / 150 + 1) * 150;
            next_record_ = next > std::numeric_limits<std::uint32_t>::max()
                               ? std::numeric_limits<std::uint32_t>::max()
                               : static_cast<std::uint32_t>(next);
            showcase::worker::record_entry(showcase_, job_, clock_.now(), generation_);
        }
    }

    showcase::Showcase& showcase_;
    ports::Clock& clock_;
    // Held by reference, so the job must outlive the follower; in `run_job` both live within the
    // same call.
    const showcase::QueuedJob& job_;
    std::uint64_t job_id_;
    std::uint64_t generation_;
    std::uint32_t frames_before_;
    Clock::time_point last_line_;
    std::optional<Clock::time_point> last_rise_;
    std::uint32_t expected_frames_ = 0;
    std::uint32_t best_frames_ = 0;
    bool progress_ = false;
    bool frames_missing_ = false;
    std::uint32_t next_record_ = 150;
};

// A finished job is silent, an entry that cannot be rendered and a cleared document are ordinary
// information, and the remaining kinds are warnings.
void log_outcome(const JobOutcome& outcome)
{
    switch (outcome.kind) {
    case JobOutcomeKind::Done:
        return;
    case JobOutcomeKind::Failed:
        spdlog::info("showcase.worker: the render helper could not render an entry reason={} detail={}",
                     showcase::to_text(outcome.reason), outcome.detail);
        return;
    case JobOutcomeKind::DocumentGone:
        spdlog::info("showcase.worker: a render job's document went (a clear); dropped");
        return;
    default:
        spdlog::warn("showcase.worker: a render job did not finish outcome={}", showcase::to_string(outcome));
    }
}

// The answer holds only for the moment of the call, since the lock is released on return. A caller
// that changes the index on the strength of it has to hold the index lock or test again.
bool generation_is(showcase::Showcase& showcase, std::uint64_t generation)
{
    auto lock = showcase.lock_state();
    return showcase.work().generation == generation;
}

// Records a finished entry with a new stamp, drops the folders of the arena's older revisions once its own entry
// is complete, writes the index and trims the cache.
void record_done(showcase::Showcase& showcase, const showcase::QueuedJob& job, Clock::time_point now,
                 std::uint64_t generation)
{
    // Requires a cache folder, which `run_queue` tests before calling.
    const fs::path& root = *showcase.folder();
    std::uint64_t size = showcase::cache::size_on_disk(job.out);
    showcase::ShowcaseIndex copy;
    {
        auto lock = showcase.lock_index();
        std::error_code ec;
        // If the entry's folder has been removed meanwhile, nothing is recorded, so the index
        // gains no entry for pictures that are gone.
        if (!fs::is_directory(job.out, ec))
            return;
        auto& index = showcase.index();
        std::uint64_t stamp = index.new_stamp();
        index.entries[job.entry] = showcase::IndexEntry{size, stamp};
        if (!job.key.zeduva) {
            auto pictures = showcase::cache::read_gameplay_folder(job.out, showcase::Part::poster);
            auto build = build_of_entry(job.entry);
            // Older revisions go only when this entry reads back as complete and its key could be
            // parsed. Otherwise they stay, so the arena is not left without pictures.
            if (pictures && pictures->complete && build && showcase.helper_port().renderer_version())
                for (const std::string& revision : showcase::cache::prune_arena(
                         root, build->first, build->second, job.key.arena, job.key.revision)) {
                    // The removed paths name revision folders; their entries lie one level below.
                    std::string prefix = revision + "/";
                    // The slash at the end of the prefix matters: "a/1/" matches "a/1/x" but not
                    // "a/12/x", so a neighbouring revision keeps its entries and its noted
                    // failures.
                    std::erase_if(index.entries, [&](const auto& item) { return item.first.starts_with(prefix); });
                    std::erase_if(index.failed, [&](const auto& item) { return item.first.starts_with(prefix); });
                }
        }
        showcase::cache::write_index(index, root);
        // Trimming works from this copy, so the index lock is free while the trim is planned.
        copy = index;
    }
    showcase::worker::trim_cache(showcase, job, std::move(copy), now, generation);
}

void record_failed(showcase::Showcase& showcase, const showcase::QueuedJob& job, showcase::ShowcaseReason reason,
                   std::uint64_t generation)
{
    // The index lock is held across the generation test, the change and the write; `generation_is`
    // takes the state lock inside it, which fits the order used in `record_entry` and
    // `trim_cache`.
    auto lock = showcase.lock_index();
    if (!generation_is(showcase, generation))
        return;
    showcase.index().note_failed(job.entry, reason);
    showcase::cache::write_index(showcase.index(), *showcase.folder());
}

} // namespace

bool showcase::should_stop(Showcase& showcase)
{
    {
        auto lock = showcase.lock_state();
        if (showcase.work().stop)
            return true;
    }
    std::uint8_t state = showcase.game_watch().state();
    // Even states other than 0 and 2 let a running job finish, although `run_queue` takes no new
    // job in any state but 0.
    return state == 2 || state % 2 == 1;
}

void showcase::stop_worker(Showcase& showcase)
{
    auto lock = showcase.lock_state();
    WorkState& work = showcase.work();
    if (!work.running)
        return;
    work.queue.clear();
    work.stop = true;
    // Makes the running job's generation stale, so its later size updates, failure notes and trims
    // are dropped even if it ends after this call has returned.
    ++work.generation;
    showcase.wake().notify_all();
    // `end_helper` clears `stop` once the helper is gone, which ends this wait. After 3 s the call
    // returns regardless, with `stop` still set for the worker to act on.
    showcase.wake().wait_for(lock, 3s, [&] { return !work.stop; });
}

bool showcase::start_worker(const std::shared_ptr<Showcase>& showcase, std::shared_ptr<ports::Clock> clock)
{
    auto lock = showcase->lock_state();
    if (showcase->work().running)
        return true;
    // Set under the lock before the thread exists, so a second caller sees a worker and starts
    // none. The new thread waits for this lock at its first turn and so finds the state settled.
    // It owns shared pointers to the showcase and clock, which keep both alive while it runs.
    showcase->work().running = true;
    try {
        showcase->worker_thread() = std::thread(worker::run_queue, showcase, std::move(clock));
    } catch (const std::system_error& error) {
        spdlog::error("showcase.worker: the showcase's worker could not be started error={}", error.what());
        showcase->work().running = false;
        showcase->work().blocked = ShowcaseReason::failed;
        return false;
    }
    return true;
}

void showcase::stop_worker_at_exit(const std::shared_ptr<Showcase>& showcase)
{
    stop_worker(*showcase);
    {
        auto lock = showcase->lock_state();
        // Set only after `stop_worker`, so a running job has been told to break off before the
        // join, which has no time limit of its own.
        showcase->work().quit = true;
        showcase->wake().notify_all();
    }
    // A thread cannot join itself, so the call skips the join when it happens to run on the worker
    // thread.
    if (showcase->worker_thread().joinable() && showcase->worker_thread().get_id() != std::this_thread::get_id())
        showcase->worker_thread().join();
}

showcase::JobOutcome showcase::worker::failure_outcome(const fs::path& document, std::string_view kind,
                                                       const std::optional<std::string>& detail)
{
    // Tested before anything else, because this failure concerns the job line and says nothing
    // about the document or the entry.
    if (detail && detail->starts_with("unreadable job")) {
        spdlog::error("showcase.worker: the render helper could not read the launcher's job line detail={}", *detail);
        return {JobOutcomeKind::Unreadable};
    }
    // A document that vanished explains the failure by itself. Testing it before the reason keeps
    // a cleared document from being noted as a failure of the entry.
    if (!is_file(document))
        return {JobOutcomeKind::DocumentGone};
    // A kind that is not recognised becomes `failed`, so "no_map" gives `no_map` while an
    // unfamiliar word still gives a usable reason.
    const ShowcaseReason reason = kind == "refused" ? ShowcaseReason::refused
                                  : kind == "no_map"  ? ShowcaseReason::no_map
                                                      : ShowcaseReason::failed;
    return {JobOutcomeKind::Failed, reason, detail.value_or("")};
}

std::uint32_t showcase::worker::count_frames(const fs::path& entry)
{
    std::uint64_t count = 0;
    std::error_code ec;
    fs::directory_iterator it(entry / "gameplay", ec);
    // An error while opening the folder skips the loop and gives 0; an error while reading on ends
    // it with the frames counted so far. Files whose names are not frame numbers are passed over.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec))
        if (frame_number(it->path().filename().native()))
            ++count;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(count, std::numeric_limits<std::uint32_t>::max()));
}

void showcase::worker::end_helper(Showcase& showcase, HelperSlot& slot)
{
    // The helper is ended before the flags change, and without the state lock, so whoever waits
    // for `stop` to clear wakes only when the process has been dealt with. An empty slot is
    // allowed: a stop that arrives without a helper still needs its confirmation.
    if (slot) {
        slot->end();
        slot.reset();
    }
    auto lock = showcase.lock_state();
    showcase.work().helper_alive = false;
    showcase.work().stop = false;
    showcase.wake().notify_all();
}

bool showcase::worker::kept_helper_ended(Showcase& showcase, HelperSlot& slot)
{
    if (!slot)
        return false;
    // Reads without waiting until the helper is silent or has ended. Waiting lines must be drained
    // first, because the end comes up only after them.
    for (;;) {
        auto output = slot->next_line(0ms);
        if (std::holds_alternative<ports::HelperSilent>(output))
            return false;
        if (const auto* ended = std::get_if<ports::HelperEnded>(&output)) {
            spdlog::warn("showcase.worker: the render helper ended while it waited for work code={}",
                         code_text(ended->exit_code));
            end_helper(showcase, slot);
            return true;
        }
        spdlog::debug("showcase.worker: a line from the render helper between jobs");
    }
}

showcase::JobOutcome showcase::worker::run_job(Showcase& showcase, ports::Clock& clock, HelperSlot& slot,
                                               const QueuedJob& job, std::uint64_t job_id, std::uint64_t generation)
{
    // Tested before a helper is started, so a job whose document was cleared costs no process.
    if (!is_file(job.document))
        return {JobOutcomeKind::DocumentGone};
    // A kept helper that ended meanwhile (killed from outside, its machine's trouble) is no helper to write to: the
    // job starts a fresh one.
    (void)kept_helper_ended(showcase, slot);
    if (!slot) {
        if (auto failed = start_helper(showcase, clock, slot)) {
            if (ends_the_helper(failed->kind))
                end_helper(showcase, slot);
            return *failed;
        }
    }
    JobLine line;
    line.job = job_id;
    line.install = job.install;
    line.document = job.document;
    line.zeduva = job.key.zeduva;
    line.part = std::string(to_text(job.part));
    line.out = job.out;
    line.scratch = showcase.folder() ? *showcase.folder() / "scratch" : fs::path();
    auto text = job_line(line);
    if (!text) {
        spdlog::warn("showcase.worker: a render job could not be written as a line");
        return {JobOutcomeKind::LocalFailure};
    }
    std::error_code ec;
    fs::create_directories(job.out, ec);
    if (ec) {
        spdlog::warn("showcase.worker: an entry's folder could not be made error={}", ec.message());
        return {JobOutcomeKind::LocalFailure};
    }
    JobFollower follower(showcase, clock, job, job_id, generation);
    if (!slot->write_line(*text)) {
        spdlog::warn("showcase.worker: the render helper's input is closed");
        end_helper(showcase, slot);
        return {JobOutcomeKind::StartFailed};
    }
    JobOutcome outcome = follower.follow(*slot);
    // Only a plain death is softened by progress; a panic or computer trouble keeps its own kind.
    if (outcome.kind == JobOutcomeKind::Death && follower.progress())
        outcome.kind = JobOutcomeKind::DeathAfterProgress;
    if (ends_the_helper(outcome.kind))
        end_helper(showcase, slot);
    return outcome;
}

void showcase::worker::record_entry(Showcase& showcase, const QueuedJob& job, Clock::time_point now,
                                    std::uint64_t generation)
{
    std::error_code ec;
    if (!showcase.folder() || !fs::is_directory(job.out, ec))
        return;
    // Measured before the locks are taken, so other threads are not held up by a walk through the
    // folder.
    std::uint64_t size = cache::size_on_disk(job.out);
    ShowcaseIndex copy;
    {
        auto index_lock = showcase.lock_index();
        auto work_lock = showcase.lock_state();
        // Tested with both locks held, so a stop cannot slip in between the test and the change to
        // the index.
        if (showcase.work().generation != generation)
            return;
        cache::set_bytes(showcase.index(), job.entry, size);
        copy = showcase.index();
    }
    trim_cache(showcase, job, std::move(copy), now, generation);
}

void showcase::worker::trim_cache(Showcase& showcase, const QueuedJob& job, ShowcaseIndex copy,
                                  Clock::time_point now, std::uint64_t generation)
{
    if (!showcase.folder())
        return;
    const fs::path& root = *showcase.folder();
    const std::uint64_t budget = showcase.budget();
    const std::uint64_t total = cache::total_bytes(copy);
    // One and a half budgets: with a budget of 1000 this is 1500. At a total of 1400 recently
    // wanted entries are still protected, at 1600 only the job's own entry is. The saturating sum
    // keeps a huge budget from wrapping to a small limit.
    const std::uint64_t far_over = base::saturating_add(budget, budget / 2);
    std::set<std::string> keep{job.entry};
    {
        auto lock = showcase.lock_state();
        auto& wanted = showcase.work().wanted;
        std::erase_if(wanted, [&](const auto& item) { return now - item.second >= 60s; });
        if (total <= far_over)
            for (const auto& [entry, when] : wanted)
                keep.insert(entry);
    }
    auto plan = cache::trim_to_budget(copy, root, budget, keep);
    if (!plan)
        return;
    {
        auto index_lock = showcase.lock_index();
        auto work_lock = showcase.lock_state();
        // The plan was made from a copy without locks, so the generation is tested again here. If
        // it is stale, neither the index nor a folder is touched.
        if (showcase.work().generation != generation)
            return;
        cache::apply_trim(showcase.index(), *plan);
        cache::write_index(showcase.index(), root);
    }
    // Folders are removed after the index has been written and the locks released. If removal is
    // cut short, folders without an entry remain, not entries that point to missing folders.
    for (const auto& item : plan->gameplay)
        cache::remove_folder(root, item.folder);
    for (const auto& item : plan->entries)
        if (item.folder)
            cache::remove_folder(root, *item.folder);
}

// Each turn decides under the state lock what to do and acts after releasing it, because
// `end_helper` and `run_job` take that lock themselves. The order of the cases is their priority:
// quit, stop, holds, blocked or switched off, the game, then the queue. Waits need no condition of
// their own, as a wake-up for whatever reason leads to a fresh look at everything.
void showcase::worker::run_queue(std::shared_ptr<Showcase> showcase, std::shared_ptr<ports::Clock> clock)
{
    pthread_setname_np(pthread_self(), "showcase");
    HelperSlot slot;
    auto idle_since = clock->now();
    for (;;) {
        std::optional<QueuedJob> job;
        std::uint64_t job_id = 0;
        std::uint64_t generation = 0;
        bool end_kept = false;
        bool look_at_kept = false;
        {
            auto lock = showcase->lock_state();
            WorkState& work = showcase->work();
            auto& wake = showcase->wake();
            if (work.quit)
                break;
            if (work.stop) {
                end_kept = true;
            } else if (work.holds != 0) {
                if (slot)
                    end_kept = true;
                else
                    wake.wait(lock);
            } else if (work.blocked || !showcase->render_on()) {
                // Jobs queued while rendering is blocked or off are dropped, not kept for later;
                // holds and a running game leave the queue as it is.
                work.queue.clear();
                if (slot)
                    end_kept = true;
                else
                    wake.wait(lock);
            } else if (showcase->game_watch().state() != 0) {
                if (slot)
                    end_kept = true;
                else
                    wake.wait_for(lock, 1s);
            } else if (work.queue.empty()) {
                if (!slot)
                    wake.wait(lock);
                else if (more_than(clock->now(), idle_since, 59))
                    end_kept = true;
                else {
                    wake.wait_for(lock, 100ms);
                    look_at_kept = true;
                }
            } else {
                job = take_next_job(work.queue);
                work.current = std::pair{job->key, job->part};
                ++work.jobs_started;
                // The count is raised before it is used, so each job gets a number of its own, by
                // which `follow` tells its lines from those of other jobs.
                job_id = work.jobs_started;
                generation = work.generation;
            }
        }
        if (end_kept) {
            end_helper(*showcase, slot);
            continue;
        }
        // Waiting for work, the kept helper's end is logged when it comes, not at the next job.
        if (look_at_kept)
            (void)showcase::worker::kept_helper_ended(*showcase, slot);
        if (!job)
            continue;

        JobOutcome outcome = run_job(*showcase, *clock, slot, *job, job_id, generation);
        log_outcome(outcome);
        auto now = clock->now();
        ShowcaseReason failed_reason = ShowcaseReason::failed;
        AfterOutcome after;
        {
            auto lock = showcase->lock_state();
            // Updates the work state and chooses what is to be recorded, filling in
            // `failed_reason` for a failure. The recording follows outside this lock, since it
            // takes the index lock first.
            after = apply_outcome(showcase->work(), *job, outcome, generation, failed_reason);
            showcase->wake().notify_all();
        }
        if (outcome.kind == JobOutcomeKind::DocumentGone) {
            // The document was cleared away: the next ask fetches it again instead of trusting memory.
            auto lock = showcase->lock_registry();
            Registry& registry = showcase->registry();
            registry.documents.erase(job->key.arena);
            registry.keeping.erase(job->key.arena);
            registry.asked_revision.erase(job->key.arena);
        }
        if (showcase->folder()) {
            if (after == AfterOutcome::record_done)
                record_done(*showcase, *job, now, generation);
            else if (after == AfterOutcome::record_failed)
                record_failed(*showcase, *job, failed_reason, generation);
            else if (after == AfterOutcome::record_entry && generation_is(*showcase, generation))
                record_entry(*showcase, *job, now, generation);
        }
        {
            auto lock = showcase->lock_state();
            // `current` is cleared only after the recording, so other threads see the job as
            // running until its result is in the index.
            showcase->work().current.reset();
            showcase->wake().notify_all();
        }
        // The idle time starts after the recording, so time spent on rendering and trimming does
        // not count against the kept helper.
        idle_since = clock->now();
    }
    // Reached on quit, which leaves the loop before the other cases and can find a helper still in
    // the slot.
    if (slot)
        end_helper(*showcase, slot);
}
