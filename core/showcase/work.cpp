/*
 * Picks the render job to run next and turns the way a job ended into changes of the shared
 * WorkState. A job enters through push_job, leaves through take_next_job and comes back to
 * apply_outcome, which puts it back, gives its entry up, blocks the showcase or just lets it go.
 * The returned AfterOutcome tells the worker what to record on disk. Nothing here takes a lock, so
 * the caller has to hold the work lock around these calls.
 */
#include "core/showcase/work.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <limits>

namespace {

using showcase::JobOutcomeKind;
using showcase::QueuedJob;
using showcase::ShowcaseReason;
using showcase::WorkState;

// A job that comes back joins a job of the same entry that a newer ask queued meanwhile, so that the entry is drawn
// once: with the larger part and the larger retry state, in the waiting job's place.
void queue_again(WorkState& work, const QueuedJob& job)
{
    auto same = std::find_if(work.queue.begin(), work.queue.end(),
                             [&](const QueuedJob& queued) { return queued.key == job.key; });
    if (same == work.queue.end()) {
        // Appended directly and not through push_job, which would hand out a new sequence number
        // and cost the job its place ahead of later ones.
        work.queue.push_back(job);
        return;
    }
    same->part = std::max(same->part, job.part);
    same->retried = same->retried || job.retried;
    same->progress_retries = std::max(same->progress_retries, job.progress_retries);
}

void give_up(WorkState& work, const QueuedJob& job, ShowcaseReason reason)
{
    work.given_up[job.entry] = reason;
    // A newer ask for the same entry may be waiting while this job ran; it is removed too, or the
    // entry would be drawn again after being given up.
    std::erase_if(work.queue, [&](const QueuedJob& queued) { return queued.key == job.key; });
}

// An incomplete run, a crash or a first death is tried once more; a second gives the entry up for good.
showcase::AfterOutcome retry_once(WorkState& work, QueuedJob job, ShowcaseReason& failed_reason)
{
    // The flag may also have come from a merge in queue_again, so a waiting job that took over
    // `retried` has no second try left.
    if (!job.retried) {
        job.retried = true;
        queue_again(work, job);
        return showcase::AfterOutcome::record_entry;
    }
    give_up(work, job, ShowcaseReason::failed);
    failed_reason = ShowcaseReason::failed;
    return showcase::AfterOutcome::record_failed;
}

showcase::AfterOutcome death(WorkState& work, const QueuedJob& job, ShowcaseReason& failed_reason)
{
    work.dead_in_a_row.insert(job.key);
    // The set holds distinct keys, so this is true at the third different job, not at the third
    // death. The job that tips it is neither queued again nor given up, as the block ends the work
    // for this run.
    if (work.dead_in_a_row.size() > 2) {
        spdlog::error("showcase.worker: render helpers died on three jobs in a row; no more this run");
        work.blocked = ShowcaseReason::no_device;
        return showcase::AfterOutcome::record_entry;
    }
    return retry_once(work, job, failed_reason);
}

} // namespace

std::string_view showcase::outcome_name(JobOutcomeKind kind)
{
    switch (kind) {
    case JobOutcomeKind::Done: return "Done";
    case JobOutcomeKind::Failed: return "Failed";
    case JobOutcomeKind::LocalFailure: return "LocalFailure";
    case JobOutcomeKind::Incomplete: return "Incomplete";
    case JobOutcomeKind::Death: return "Death";
    case JobOutcomeKind::DeathAfterProgress: return "DeathAfterProgress";
    case JobOutcomeKind::ComputerTrouble: return "ComputerTrouble";
    case JobOutcomeKind::Panic: return "Panic";
    case JobOutcomeKind::Cancelled: return "Cancelled";
    case JobOutcomeKind::Unreadable: return "Unreadable";
    case JobOutcomeKind::DocumentGone: return "DocumentGone";
    case JobOutcomeKind::StartFailed: return "StartFailed";
    case JobOutcomeKind::NoDevice: return "NoDevice";
    case JobOutcomeKind::Broken: return "Broken";
    case JobOutcomeKind::Interrupted: return "Interrupted";
    }
    // The switch has no default, which lets a compiler warn about a kind without a name. This line
    // only serves a value outside the enumeration.
    return "Done";
}

std::string showcase::to_string(const JobOutcome& outcome)
{
    std::string text(outcome_name(outcome.kind));
    if (outcome.kind == JobOutcomeKind::Failed)
        text += "(" + std::string(to_text(outcome.reason)) + ")";
    return text;
}

void showcase::push_job(WorkState& work, QueuedJob job)
{
    job.sequence = work.pushes;
    // The counter stays at its maximum instead of wrapping to 0, which would put new jobs ahead of
    // all the waiting ones. Jobs pushed from then on share one number, and take_next_job settles
    // such ties.
    if (work.pushes != std::numeric_limits<std::uint64_t>::max())
        ++work.pushes;
    work.queue.push_back(std::move(job));
}

std::optional<QueuedJob> showcase::take_next_job(std::vector<QueuedJob>& queue)
{
    if (queue.empty())
        return std::nullopt;
    std::size_t best = 0;
    for (std::size_t i = 1; i < queue.size(); ++i) {
        const QueuedJob& a = queue[i];
        const QueuedJob& b = queue[best];
        // `<=` on the sequence prefers the later of equal numbers: the one nearest the end.
        if (a.part > b.part || (a.part == b.part && a.sequence <= b.sequence))
            best = i;
    }
    QueuedJob job = std::move(queue[best]);
    // Erasing in place keeps the others in their order, which the tie rule for equal numbers
    // depends on.
    queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(best));
    return job;
}

showcase::AfterOutcome showcase::apply_outcome(WorkState& work, const QueuedJob& job, const JobOutcome& outcome,
                                               std::uint64_t generation, ShowcaseReason& failed_reason)
{
    // The state has moved on since this job began, so its outcome must not touch the queue, the
    // counts or the block. Only a finished entry is still recorded.
    if (work.generation != generation)
        return outcome.kind == JobOutcomeKind::Done ? AfterOutcome::record_done : AfterOutcome::nothing;
    switch (outcome.kind) {
    case JobOutcomeKind::Done:
        work.dead_in_a_row.clear();
        work.troubled_in_a_row.clear();
        return AfterOutcome::record_done;
    case JobOutcomeKind::Failed:
        // A failure reported for the entry itself ends both rows just as a success does.
        work.dead_in_a_row.clear();
        work.troubled_in_a_row.clear();
        give_up(work, job, outcome.reason);
        failed_reason = outcome.reason;
        return AfterOutcome::record_failed;
    case JobOutcomeKind::LocalFailure:
    case JobOutcomeKind::Unreadable:
        // `failed_reason` is left alone, since record_entry doesn't use it; the reason is kept in
        // `given_up` only.
        give_up(work, job, ShowcaseReason::failed);
        return AfterOutcome::record_entry;
    case JobOutcomeKind::Incomplete:
    case JobOutcomeKind::Panic:
        return retry_once(work, job, failed_reason);
    case JobOutcomeKind::Death:
        return death(work, job, failed_reason);
    case JobOutcomeKind::DeathAfterProgress:
        // Five retries are allowed, for jobs arriving with 0 to 4. At 5 the death counts as a
        // plain one, which joins the row of deaths and may still earn the single retry.
        if (job.progress_retries < 5) {
            QueuedJob again = job;
            ++again.progress_retries;
            queue_again(work, again);
            return AfterOutcome::record_entry;
        }
        return death(work, job, failed_reason);
    case JobOutcomeKind::ComputerTrouble: {
        // A new key starts at 0, so the first trouble makes this 1 and the second 2, which gives
        // the entry up before the row is looked at.
        std::uint32_t& count = work.trouble_count[job.key];
        ++count;
        if (count >= 2) {
            spdlog::warn("showcase.worker: an entry's helper ended with the computer's trouble twice; not again this "
                         "run");
            give_up(work, job, ShowcaseReason::failed);
            return AfterOutcome::record_entry;
        }
        work.troubled_in_a_row.insert(job.key);
        // Three different jobs with one trouble each give sizes 1, 2 and 3: the first two are
        // queued again and the third blocks.
        if (work.troubled_in_a_row.size() > 2) {
            spdlog::error("showcase.worker: render helpers ended with the computer's trouble three times in a row; no "
                          "more this run");
            work.blocked = ShowcaseReason::no_device;
        } else {
            queue_again(work, job);
        }
        return AfterOutcome::record_entry;
    }
    case JobOutcomeKind::StartFailed:
        // Counts starts and not keys, so one job that fails to start three times blocks as surely
        // as three jobs do.
        ++work.failed_starts;
        if (work.failed_starts > 2) {
            spdlog::error("showcase.worker: three render helpers in a row never started; no more this run");
            work.blocked = ShowcaseReason::no_device;
        } else {
            queue_again(work, job);
        }
        return AfterOutcome::record_entry;
    case JobOutcomeKind::NoDevice:
        // Blocks at once, without waiting for a row of three. The queue is left as it is and this
        // job isn't put back.
        work.blocked = ShowcaseReason::no_device;
        return AfterOutcome::record_entry;
    case JobOutcomeKind::Broken:
        work.blocked = ShowcaseReason::failed;
        return AfterOutcome::record_entry;
    case JobOutcomeKind::Interrupted:
        // Goes back unchanged, so an interruption uses up none of the job's retries.
        queue_again(work, job);
        return AfterOutcome::record_entry;
    case JobOutcomeKind::Cancelled:
    case JobOutcomeKind::DocumentGone:
        // The job is dropped without an entry in `given_up`, so nothing here bars a later ask for
        // it.
        return AfterOutcome::record_entry;
    }
    return AfterOutcome::nothing;
}
