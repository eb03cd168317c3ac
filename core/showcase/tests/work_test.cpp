// The worker's bookkeeping without a thread: which job runs next, and what each outcome does to the queue, the
// give-up sets and the showcase's block.
#include "core/showcase/work.h"

#include <gtest/gtest.h>

namespace {

using namespace showcase;

// Revision and the missing second key part are the same in each call, so two calls with one arena
// name give equal keys whatever their parts. The tests lean on that to stand for the same entry
// twice. The entry name is read from job.key.arena because the parameter has already been moved
// from by then.
QueuedJob job_of(std::string arena, Part part)
{
    QueuedJob job;
    job.key = {std::move(arena), std::nullopt, 1};
    job.entry = "entry-" + job.key.arena;
    job.part = part;
    return job;
}

// Drains the queue, so a test can push a second batch afterwards without the first one mixing in.
// The push count in the WorkState isn't reset by this, so later jobs go on with higher numbers.
std::vector<std::string> run_order(WorkState& work)
{
    std::vector<std::string> order;
    while (auto job = take_next_job(work.queue))
        order.push_back(job->key.arena);
    return order;
}

TEST(ShowcaseWork, TheGreatestPartRunsFirstThenTheEarliestPushed)
{
    WorkState work;
    push_job(work, job_of("lead-1", Part::lead));
    push_job(work, job_of("poster", Part::poster));
    push_job(work, job_of("lead-2", Part::lead));
    // The pushes got the numbers 0, 1 and 2. Lead is the greater part, so 0 and 2 come out ahead
    // of the poster job that holds 1.
    EXPECT_EQ(run_order(work), (std::vector<std::string>{"lead-1", "lead-2", "poster"}));

    // A job queued again keeps its number, so it comes before the jobs of its part pushed after it.
    push_job(work, job_of("first", Part::lead));
    auto taken = take_next_job(work.queue);
    push_job(work, job_of("later", Part::lead));
    ShowcaseReason reason{};
    // The taken job holds number 3 and "later" holds 4. Coming back puts it behind "later" in the
    // vector, yet it still runs first because the number decides and not the position.
    apply_outcome(work, *taken, {JobOutcomeKind::Interrupted}, 0, reason);
    EXPECT_EQ(run_order(work), (std::vector<std::string>{"first", "later"}));
}

TEST(ShowcaseWork, ADeathTwiceOnOneJobGivesItUp)
{
    WorkState work;
    ShowcaseReason reason{};
    auto job = job_of("a", Part::all);
    EXPECT_EQ(apply_outcome(work, job, {JobOutcomeKind::Death}, 0, reason), AfterOutcome::record_entry);
    ASSERT_EQ(work.queue.size(), 1u);
    EXPECT_TRUE(work.queue[0].retried);
    auto again = *take_next_job(work.queue);
    // The job must be the one taken from the queue, since the `retried` flag travels in the job
    // itself. Passing the first `job` again would count as a first death once more.
    EXPECT_EQ(apply_outcome(work, again, {JobOutcomeKind::Death}, 0, reason), AfterOutcome::record_failed);
    EXPECT_EQ(reason, ShowcaseReason::failed);
    EXPECT_EQ(work.given_up.at("entry-a"), ShowcaseReason::failed);
    // The row is a set of keys, so two deaths of one job fill a single place in it. That is why
    // one bad entry alone can't reach the three that block the showcase.
    EXPECT_EQ(work.dead_in_a_row.size(), 1u);
    EXPECT_TRUE(work.queue.empty());
    EXPECT_FALSE(work.blocked);
}

TEST(ShowcaseWork, ThreeRowsOfTheSameTroubleBlockTheShowcase)
{
    struct Case {
        const char* name;
        JobOutcomeKind outcome;
    };
    const Case cases[] = {
        {"deaths", JobOutcomeKind::Death},
        {"computer trouble", JobOutcomeKind::ComputerTrouble},
        {"failed starts", JobOutcomeKind::StartFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh state for each case, because deaths, computer trouble and failed starts are
        // counted apart and all end in the same `blocked` value.
        WorkState work;
        ShowcaseReason reason{};
        for (const char* arena : {"a", "b"}) {
            apply_outcome(work, job_of(arena, Part::all), {c.outcome}, 0, reason);
            EXPECT_FALSE(work.blocked);
        }
        // Two different jobs leave each count at 2, which is still allowed; the third makes it 3
        // and blocks. Different arenas are needed for the first two cases, whose rows hold
        // distinct keys, while failed starts are simply counted.
        apply_outcome(work, job_of("c", Part::all), {c.outcome}, 0, reason);
        EXPECT_EQ(work.blocked, ShowcaseReason::no_device);
    }
}

TEST(ShowcaseWork, ADoneBetweenDeathsStartsTheRowAgain)
{
    WorkState work;
    ShowcaseReason reason{};
    apply_outcome(work, job_of("a", Part::all), {JobOutcomeKind::Death}, 0, reason);
    apply_outcome(work, job_of("b", Part::all), {JobOutcomeKind::Death}, 0, reason);
    // The row holds a and b here. Done empties it, so the death of c makes it 1; without the
    // clearing it would be 3 and the showcase would be blocked.
    apply_outcome(work, job_of("x", Part::all), {JobOutcomeKind::Done}, 0, reason);
    apply_outcome(work, job_of("c", Part::all), {JobOutcomeKind::Death}, 0, reason);
    EXPECT_FALSE(work.blocked);
}

TEST(ShowcaseWork, DeathsAfterProgressAreRetriedFiveTimes)
{
    WorkState work;
    ShowcaseReason reason{};
    auto job = job_of("a", Part::all);
    for (int i = 0; i < 5; ++i) {
        apply_outcome(work, job, {JobOutcomeKind::DeathAfterProgress}, 0, reason);
        ASSERT_EQ(work.queue.size(), 1u);
        // Each round goes on with the job from the queue, as the retry counter lives in the job.
        // It enters the rounds with 0 to 4 and leaves them with 1 to 5, and `retried` stays unset
        // because these retries don't use up the single plain one.
        job = *take_next_job(work.queue);
        EXPECT_EQ(job.progress_retries, i + 1);
        EXPECT_FALSE(job.retried);
    }
    // The sixth is a plain death: its first, so queued once more with `retried`.
    apply_outcome(work, job, {JobOutcomeKind::DeathAfterProgress}, 0, reason);
    ASSERT_EQ(work.queue.size(), 1u);
    EXPECT_TRUE(work.queue[0].retried);
}

TEST(ShowcaseWork, ComputerTroubleTwiceOnOneJobGivesItUpWithoutRecording)
{
    WorkState work;
    ShowcaseReason reason{};
    auto job = job_of("a", Part::all);
    apply_outcome(work, job, {JobOutcomeKind::ComputerTrouble}, 0, reason);
    auto again = *take_next_job(work.queue);
    // The second trouble is found through the count kept per key in the WorkState, not through a
    // flag in the job. The answer is record_entry and not record_failed, so the reason stands in
    // `given_up` for this run but isn't written to the index's failures.
    EXPECT_EQ(apply_outcome(work, again, {JobOutcomeKind::ComputerTrouble}, 0, reason), AfterOutcome::record_entry);
    EXPECT_EQ(work.given_up.at("entry-a"), ShowcaseReason::failed);
    EXPECT_TRUE(work.queue.empty());
}

TEST(ShowcaseWork, EachOutcomeLeavesItsTrace)
{
    struct Case {
        const char* name;
        JobOutcome outcome;
        AfterOutcome after;
        std::size_t queued;
        std::optional<ShowcaseReason> given_up;
        std::optional<ShowcaseReason> blocked;
    };
    // Each row is a job's first outcome in an empty state. A queued count of 1 means the job was
    // put back, a `given_up` reason means the entry is dropped, and a `blocked` reason stops the
    // showcase without giving up the entry. Cancelled and a missing document do none of the three.
    const Case cases[] = {
        {"done", {JobOutcomeKind::Done}, AfterOutcome::record_done, 0, std::nullopt, std::nullopt},
        {"failed", {JobOutcomeKind::Failed, ShowcaseReason::refused}, AfterOutcome::record_failed, 0,
         ShowcaseReason::refused, std::nullopt},
        {"local failure", {JobOutcomeKind::LocalFailure}, AfterOutcome::record_entry, 0, ShowcaseReason::failed,
         std::nullopt},
        {"unreadable", {JobOutcomeKind::Unreadable}, AfterOutcome::record_entry, 0, ShowcaseReason::failed,
         std::nullopt},
        {"incomplete", {JobOutcomeKind::Incomplete}, AfterOutcome::record_entry, 1, std::nullopt, std::nullopt},
        {"panic", {JobOutcomeKind::Panic}, AfterOutcome::record_entry, 1, std::nullopt, std::nullopt},
        {"no device", {JobOutcomeKind::NoDevice}, AfterOutcome::record_entry, 0, std::nullopt,
         ShowcaseReason::no_device},
        {"broken", {JobOutcomeKind::Broken}, AfterOutcome::record_entry, 0, std::nullopt, ShowcaseReason::failed},
        {"interrupted", {JobOutcomeKind::Interrupted}, AfterOutcome::record_entry, 1, std::nullopt, std::nullopt},
        {"cancelled", {JobOutcomeKind::Cancelled}, AfterOutcome::record_entry, 0, std::nullopt, std::nullopt},
        {"document gone", {JobOutcomeKind::DocumentGone}, AfterOutcome::record_entry, 0, std::nullopt,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkState work;
        ShowcaseReason reason{};
        // This job is never pushed, so whatever the queue holds afterwards was put there by
        // apply_outcome.
        auto job = job_of("a", Part::all);
        EXPECT_EQ(apply_outcome(work, job, c.outcome, 0, reason), c.after);
        EXPECT_EQ(work.queue.size(), c.queued);
        auto given = work.given_up.find("entry-a");
        // An entry that wasn't given up becomes an empty optional, so that one comparison covers
        // both the absent entry and the wrong reason.
        EXPECT_EQ(given == work.given_up.end() ? std::nullopt : std::optional(given->second), c.given_up);
        EXPECT_EQ(work.blocked, c.blocked);
    }
}

TEST(ShowcaseWork, AStaleGenerationChangesNothingButStillRecordsADone)
{
    WorkState work;
    // The outcomes below carry generation 1, which stands for work begun before the state moved on
    // to 2. A late death must not queue its job again or count towards the row, but a finished
    // entry is still worth recording.
    work.generation = 2;
    ShowcaseReason reason{};
    EXPECT_EQ(apply_outcome(work, job_of("a", Part::all), {JobOutcomeKind::Death}, 1, reason), AfterOutcome::nothing);
    EXPECT_TRUE(work.queue.empty());
    EXPECT_TRUE(work.dead_in_a_row.empty());
    EXPECT_EQ(apply_outcome(work, job_of("a", Part::all), {JobOutcomeKind::Done}, 1, reason),
              AfterOutcome::record_done);
}

TEST(ShowcaseWork, TheDebugFormNamesAFailuresReason)
{
    EXPECT_EQ(to_string({JobOutcomeKind::Failed, ShowcaseReason::no_map}), "Failed(no_map)");
    // The outcome's reason has a default value even here; the text leaves it out because it means
    // something for Failed only.
    EXPECT_EQ(to_string({JobOutcomeKind::DeathAfterProgress}), "DeathAfterProgress");
}

} // namespace

namespace {

TEST(ShowcaseWork, AJobPutBackWhileANewerAskForItWaitsStaysOneJob)
{
    // While a poster job ran, a page asked for more of the same entry: that ask waits as a lead job. The poster
    // job then comes back (interrupted, or retried after a death): the entry is drawn once, with the larger part
    // and the larger retry state, in the waiting job's place.
    struct Case {
        const char* name;
        JobOutcomeKind kind;
        bool retried;
        std::uint8_t progress_retries;
    };
    const Case cases[] = {
        {"interrupted", JobOutcomeKind::Interrupted, false, 0},
        {"died", JobOutcomeKind::Death, true, 0},
        {"died after progress", JobOutcomeKind::DeathAfterProgress, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WorkState work;
        push_job(work, job_of("a", Part::poster));
        push_job(work, job_of("b", Part::poster));
        // Both posters have the same part, so the earlier push, a, is taken and b stays waiting.
        auto running = *take_next_job(work.queue);
        ASSERT_EQ(running.key.arena, "a");
        push_job(work, job_of("a", Part::lead));
        // push_job appends, so the last element is the lead job just queued. The numbers are 0 for
        // the running poster, 1 for b and 2 for this one, and the merged job must keep 2.
        std::uint64_t waiting = work.queue.back().sequence;
        ShowcaseReason reason{};
        apply_outcome(work, running, {c.kind}, 0, reason);

        std::size_t of_a = 0;
        for (const auto& queued : work.queue) {
            if (queued.key.arena != "a")
                continue;
            ++of_a;
            EXPECT_EQ(queued.part, Part::lead);
            EXPECT_EQ(queued.retried, c.retried);
            EXPECT_EQ(queued.progress_retries, c.progress_retries);
            EXPECT_EQ(queued.sequence, waiting);
        }
        // Counting a alone shows the two asks were merged; the total of 2 below shows that b was
        // neither lost nor doubled.
        EXPECT_EQ(of_a, 1u);
        EXPECT_EQ(work.queue.size(), 2u);
    }
}

} // namespace
