// The showcase worker's supervision of real helper processes: a stand-in of the render helper that misbehaves in
// each way the worker must survive (no hello, silence, a crash, frames that do not rise, another job, another
// version, no device), started through the desktop's own helper port. Time runs on a clock that moves half a
// second each time it is read, so the 30 s and 60 s watchdogs trip after a few real seconds without any sleep.
#include "desktop/render_helper_port.h"

#include "core/showcase/cache_folders.h"
#include "core/showcase/documents.h"
#include "core/showcase/states.h"
#include "core/showcase/trim.h"
#include "core/showcase/worker.h"

#include "base/json/parse.h"

#include "test-support/temp_folders.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>
#include <signal.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using showcase::JobOutcome;
using showcase::JobOutcomeKind;

// Half a second per reading: the worker reads the clock about once per 100 ms wait, so a helper has some six real
// seconds to start and speak on a loaded machine before the 30 s watchdog trips.
class SteppingClock : public ports::Clock {
public:
    // The first reading is 1000 * 500 ms = 500 s and the next 500.5 s, so 60 readings later 30 s
    // have passed, however little real time went by. Whoever shares the clock moves it for the
    // others too.
    std::chrono::steady_clock::time_point now() override
    {
        return std::chrono::steady_clock::time_point{} + std::chrono::milliseconds(500 * ticks_.fetch_add(1));
    }

private:
    // Atomic because a test thread and the worker thread can read one clock at the same time, and
    // no step may be lost. Starting at 1000 keeps the readings well away from the zero time point.
    std::atomic<long> ticks_{1000};
};

// Answers 0 at every reading, so no change in the game's state can disturb a job during these
// tests.
class NoGame : public ports::GameWatch {
public:
    std::uint8_t state() override { return 0; }
};

class ShowcaseSupervision : public ::testing::Test {
protected:
    void SetUp() override
    {
        data_ = temp_->path();
        fs::create_directories(data_);
    }
    void TearDown() override { temp_.reset(); }

    std::shared_ptr<showcase::Showcase> showcase_for(std::vector<std::string> mode)
    {
        auto port = std::make_shared<desktop::render_helper::HelperPort>(
            fs::path(STAND_IN_RENDER_HELPER_PROGRAM), std::move(mode));
        return showcase::new_showcase(port, std::make_shared<NoGame>(), data_);
    }

    // Builds a poster job at revision 3 and writes its document, because run_job refuses a job
    // whose document is absent. Jobs of different arenas get different entry folders, so one test
    // can queue several side by side.
    showcase::QueuedJob job_in(const showcase::Showcase& showcase, std::string arena = "arena-1")
    {
        const fs::path& root = *showcase.folder();
        showcase::QueuedJob job;
        job.key = {arena, std::nullopt, 3};
        job.out = showcase::cache::entry_folder(root, "b1", 8, arena, 3, std::nullopt);
        // The key comes from the output path, so job.out must be set before this line.
        job.entry = showcase::cache::key_of_path(root, job.out);
        job.document = showcase::cache::document_file(root, arena, 3);
        job.install = data_ / "cs2";
        job.part = showcase::Part::poster;
        // An ofstream does not create folders and would fail without a word, leaving the job with
        // no document.
        fs::create_directories(job.document.parent_path());
        std::ofstream(job.document) << "{}";
        return job;
    }

    // Optional so that TearDown can let the folder go at a set moment, ahead of the fixture's own
    // destruction.
    std::optional<test_support::TempFolder> temp_{std::in_place, "showcase-supervision"};
    fs::path data_;
};

// Runs one job for each way of behaving and checks three things that must agree: the outcome,
// whether the slot still holds a helper, and the helper_alive flag.
TEST_F(ShowcaseSupervision, EachMisbehaviourEndsInItsOutcome)
{
    struct Case {
        const char* name;
        std::vector<std::string> mode;
        JobOutcome expected;
        bool kept; // whether the helper stays for the next job
    };
    // The same argument can mean different outcomes: "1" before the hello is StartFailed, but
    // after it is Death. After the hello, "2" and "3" give ComputerTrouble and "101" gives Panic.
    // The helper is kept where it answered the job properly, even if the answer was that nothing
    // could be drawn.
    const Case cases[] = {
        {"no hello", {"no-hello"}, {JobOutcomeKind::StartFailed}, false},
        {"dies before its hello", {"die-before-hello", "1"}, {JobOutcomeKind::StartFailed}, false},
        {"no device", {"no-device"}, {JobOutcomeKind::NoDevice}, false},
        {"another version", {"other-version"}, {JobOutcomeKind::Broken}, false},
        {"silence", {"silent"}, {JobOutcomeKind::Death}, false},
        {"a crash", {"crash", "1"}, {JobOutcomeKind::Death}, false},
        {"device lost", {"crash", "3"}, {JobOutcomeKind::ComputerTrouble}, false},
        {"broken job", {"crash", "2"}, {JobOutcomeKind::ComputerTrouble}, false},
        {"internal fault", {"crash", "101"}, {JobOutcomeKind::Panic}, false},
        {"frames not rising", {"stuck-frames"}, {JobOutcomeKind::Death}, false},
        {"another job", {"other-job"}, {JobOutcomeKind::Death}, false},
        {"unreadable job line", {"unreadable"}, {JobOutcomeKind::Unreadable}, true},
        {"no map", {"no-map"}, {JobOutcomeKind::Failed, showcase::ShowcaseReason::no_map}, true},
        {"done without pictures", {"incomplete"}, {JobOutcomeKind::Incomplete}, true},
        {"lines before the hello", {"chatty"}, {JobOutcomeKind::Done}, true},
        {"well behaved", {"good"}, {JobOutcomeKind::Done}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto showcase = showcase_for(c.mode);
        SteppingClock clock;
        // An empty slot makes run_job start a helper of its own, so no case inherits the process
        // of the case before.
        showcase::worker::HelperSlot slot;
        auto job = job_in(*showcase);
        JobOutcome outcome = showcase::worker::run_job(*showcase, clock, slot, job, 1, 0);
        // Compared as text so that a failed case prints readable outcomes.
        EXPECT_EQ(showcase::to_string(outcome), showcase::to_string(c.expected));
        // What the helper said of a job it could not draw goes with the outcome, for the log.
        EXPECT_EQ(outcome.detail, c.expected.kind == JobOutcomeKind::Failed ? "de_missing" : "");
        EXPECT_EQ(slot != nullptr, c.kept);
        {
            // The flag is shared state and is read under its lock. The block ends the lock before
            // end_helper is called on the same showcase.
            auto lock = showcase->lock_state();
            EXPECT_EQ(showcase->work().helper_alive, c.kept);
        }
        // Only the cases that keep their helper leave something to end here; for the others the
        // slot is already empty.
        if (slot)
            showcase::worker::end_helper(*showcase, slot);
        // Every case uses the same arena and revision, and so the same entry folder. Files left by
        // one case could otherwise pass for the work of the next.
        fs::remove_all(data_ / "showcase");
    }
}

// Runs two jobs through one slot and checks that the second is drawn by the helper the first one
// started.
TEST_F(ShowcaseSupervision, AKeptHelperTakesTheNextJobWithoutANewHello)
{
    auto showcase = showcase_for({"good"});
    SteppingClock clock;
    showcase::worker::HelperSlot slot;
    auto first = job_in(*showcase, "arena-1");
    auto second = job_in(*showcase, "arena-2");
    EXPECT_EQ(showcase::worker::run_job(*showcase, clock, slot, first, 1, 0).kind, JobOutcomeKind::Done);
    // Only an address to compare with later; the slot goes on owning the helper.
    ports::HelperProcess* kept = slot.get();
    EXPECT_EQ(showcase::worker::run_job(*showcase, clock, slot, second, 2, 0).kind, JobOutcomeKind::Done);
    EXPECT_EQ(slot.get(), kept);
    EXPECT_TRUE(fs::exists(second.out / "plan.json"));
    EXPECT_TRUE(fs::exists(second.out / "start.thumb.jpg"));
    showcase::worker::end_helper(*showcase, slot);
}

// A kept helper killed between jobs (SIGKILL from outside) is logged as ended, and the next job starts a fresh one and
// is drawn: the dead one is not written to, which failed the job as a start that failed.
TEST_F(ShowcaseSupervision, AKeptHelperKilledBetweenJobsIsLoggedAndReplaced)
{
    // The sink writes into this stream by reference, so the stream must outlive its use as the
    // default log.
    std::ostringstream lines;
    auto previous = spdlog::default_logger();
    spdlog::set_default_logger(
        std::make_shared<spdlog::logger>("capture", std::make_shared<spdlog::sinks::ostream_sink_mt>(lines)));
    auto showcase = showcase_for({"good"});
    SteppingClock clock;
    showcase::worker::HelperSlot slot;
    auto first = job_in(*showcase, "arena-1");
    auto second = job_in(*showcase, "arena-2");
    ASSERT_EQ(showcase::worker::run_job(*showcase, clock, slot, first, 1, 0).kind, JobOutcomeKind::Done);
    const std::string started = "render_helper.start: a render helper started pid=";
    const std::string before = lines.str();
    // The process id is known to the test only through this log line, so without it there is
    // nothing to kill.
    ASSERT_NE(before.find(started), std::string::npos) << before;
    // The number starts right after the searched text, and stol stops at the first character that
    // is not a digit: "pid=4711 " gives 4711.
    const pid_t pid = static_cast<pid_t>(std::stol(before.substr(before.find(started) + started.size())));
    // A result of 0 says that the signal was sent, not that the process has already gone, which is
    // why the loop below looks repeatedly.
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    // The worker looks at its kept helper each time it wakes while it waits for work.
    bool ended = false;
    // At most 500 looks with 20 ms between them, so about ten real seconds before the test gives
    // up.
    for (int look = 0; look < 500 && !ended; ++look) {
        ended = showcase::worker::kept_helper_ended(*showcase, slot);
        if (!ended)
            std::this_thread::sleep_for(20ms);
    }
    EXPECT_TRUE(ended);
    // kept_helper_ended does more than report: on finding the process dead it also empties the
    // slot and clears helper_alive, which lets the next job start afresh.
    EXPECT_EQ(slot, nullptr);
    {
        auto lock = showcase->lock_state();
        EXPECT_FALSE(showcase->work().helper_alive);
    }
    // The outcome is stored rather than checked at once, so that the helper is ended and the
    // former logger put back before the checks. The captured log can then be printed with a
    // failure.
    const JobOutcomeKind next = showcase::worker::run_job(*showcase, clock, slot, second, 2, 0).kind;
    if (slot)
        showcase::worker::end_helper(*showcase, slot);
    spdlog::set_default_logger(previous);
    const std::string log = lines.str();
    EXPECT_EQ(next, JobOutcomeKind::Done) << log;
    EXPECT_NE(log.find("showcase.worker: the render helper ended while it waited for work"), std::string::npos) << log;
    // The search resumes one character past the first match, so it succeeds only if a second start
    // was logged.
    EXPECT_NE(log.find(started, log.find(started) + 1), std::string::npos) << "a fresh helper started: " << log;
    EXPECT_TRUE(fs::exists(second.out / "start.thumb.jpg"));
}

TEST_F(ShowcaseSupervision, AMissingDocumentStartsNoHelper)
{
    auto showcase = showcase_for({"good"});
    SteppingClock clock;
    showcase::worker::HelperSlot slot;
    auto job = job_in(*showcase);
    fs::remove(job.document);
    EXPECT_EQ(showcase::worker::run_job(*showcase, clock, slot, job, 1, 0).kind, JobOutcomeKind::DocumentGone);
    EXPECT_EQ(slot, nullptr);
}

// Lets the worker's own thread take jobs from the queue, then checks the index in memory, the
// index on disk and the end of the helper.
TEST_F(ShowcaseSupervision, TheWorkerThreadDrawsQueuedJobsAndRecordsThem)
{
    auto showcase = showcase_for({"good"});
    auto clock = std::make_shared<SteppingClock>();
    auto first = job_in(*showcase, "arena-1");
    auto second = job_in(*showcase, "arena-2");
    // This job is pushed last but must be drawn first, because the queue puts part "all" ahead of
    // a poster.
    second.part = showcase::Part::all;
    {
        auto lock = showcase->lock_state();
        // Both jobs are queued before the worker starts. If it were already running, it could take
        // the first before the second arrived, and the order checked below would depend on timing.
        showcase::push_job(showcase->work(), first);
        showcase::push_job(showcase->work(), second);
    }
    ASSERT_TRUE(showcase::start_worker(showcase, clock));
    {
        auto lock = showcase->lock_state();
        // An empty queue is not enough, since the last job leaves the queue while it is still
        // being drawn; current must be empty too. The wait releases the lock so that the worker
        // can go on, and its 60 s are real time, not the stepping clock's.
        ASSERT_TRUE(showcase->wake().wait_for(lock, 60s, [&] {
            auto& work = showcase->work();
            return work.queue.empty() && !work.current && work.jobs_started == 2;
        }));
    }
    {
        // The index has a lock of its own, taken here after the state lock has been released.
        auto lock = showcase->lock_index();
        const auto& entries = showcase->index().entries;
        ASSERT_TRUE(entries.contains(first.entry));
        ASSERT_TRUE(entries.contains(second.entry));
        // The job of part "all" went first, so it has the older stamp.
        EXPECT_LT(entries.at(second.entry).shown, entries.at(first.entry).shown);
        EXPECT_GT(entries.at(first.entry).bytes, 0u);
    }
    // Read back from the folder to show that the worker saved the index as well as changing it in
    // memory.
    auto written = showcase::cache::read_index(*showcase->folder());
    ASSERT_TRUE(written);
    EXPECT_EQ(written->entries.size(), 2u);
    // Stopping the worker also ends the helper it kept, so the flag below must read false.
    showcase::stop_worker_at_exit(showcase);
    auto lock = showcase->lock_state();
    EXPECT_FALSE(showcase->work().helper_alive);
}

// Follows one arena through its answers: preparing at first, ready once the worker has drawn it,
// and preparing again when the game build changes. The test never starts the worker or pushes a
// job, because answer_states brings both about.
TEST_F(ShowcaseSupervision, AnAskedArenaIsDrawnAndThenAnsweredReady)
{
    auto showcase = showcase_for({"good"});
    showcase::AnswerServices services;
    services.clock = std::make_shared<SteppingClock>();
    // A function rather than a fixed value, so the test can swap in another build later and the
    // next answer sees it.
    services.read_install = [this] { return std::optional(showcase::InstallFacts{"b1", data_ / "cs2"}); };
    auto parsed = base::json::parse(R"({"Id":"arena-1","Map":"de_dust2","Name":"N","Format":2})");
    // Only arena-1 gets a document. It is kept at revision 3, the number that returns in the
    // picture key below.
    ASSERT_TRUE(showcase::documents::keep_document(*showcase, "arena-1", 3,
                                                   *base::json::read_json_value(parsed->root())));
    web::DigestedContext session;
    session.token_digest.fill(7);
    std::vector<showcase::ShowcaseAsk> asks{{"arena-1", std::nullopt, showcase::Part::poster, std::nullopt},
                                            {"arena-2", std::nullopt, showcase::Part::poster, std::nullopt}};

    auto first = showcase::answer_states(showcase, services, session, asks, true);
    // The size is asserted because the rows are then read by position, in the order of the asks.
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].status, showcase::ShowcaseStatus::preparing);
    ASSERT_TRUE(first[0].key);
    // Taken from the port instead of written as a number, so the expected key and folder follow
    // whatever version the helper reports.
    const std::uint32_t renderer_version = showcase->helper_port().renderer_version().value();
    EXPECT_EQ(*first[0].key, showcase::cache::version_text("b1", renderer_version, 3))
        << "the pages address the pictures by the build, the renderer version and the revision";
    EXPECT_EQ(first[1].key, std::nullopt) << "no document of arena-2 is kept";

    std::vector<showcase::ShowcaseEntryState> rows;
    {
        auto lock = showcase->lock_state();
        ASSERT_TRUE(showcase->wake().wait_for(lock, 60s, [&] {
            auto& work = showcase->work();
            // Two arenas were asked for but one job is expected, because arena-2 has no document
            // to draw from. Requiring a started job also stops the wait from passing before the
            // worker has begun.
            return work.jobs_started == 1 && !work.current && work.queue.empty();
        }));
    }
    rows = showcase::answer_states(showcase, services, session, asks, false);
    EXPECT_EQ(rows[0].status, showcase::ShowcaseStatus::ready);
    ASSERT_EQ(rows[0].stills.size(), 1u);
    EXPECT_TRUE(rows[0].stills[0].done);
    EXPECT_EQ(rows[0].poster, "start");
    {
        auto lock = showcase->lock_index();
        const fs::path& root = *showcase->folder();
        // The key is rebuilt from build, renderer version, arena and revision, which shows that
        // the job was filed under the same values as the answer's key.
        EXPECT_TRUE(showcase->index().entries.contains(showcase::cache::key_of_path(
            root, showcase::cache::entry_folder(root, "b1", renderer_version, "arena-1", 3, std::nullopt))));
    }

    // Another game build tidies the old build's pictures away before answering.
    services.read_install = [this] { return std::optional(showcase::InstallFacts{"b2", data_ / "cs2"}); };
    // The document is unchanged, but pictures belong to a build: nothing is drawn for "b2" yet, so
    // the row goes back to preparing and the whole "b1" folder is gone.
    rows = showcase::answer_states(showcase, services, session, asks, false);
    EXPECT_EQ(rows[0].status, showcase::ShowcaseStatus::preparing);
    EXPECT_FALSE(fs::exists(*showcase->folder() / "b1"));
    // The answer for "b2" can have given the worker a new job, so the worker is stopped before
    // TearDown lets go of the folder it writes in.
    showcase::stop_worker_at_exit(showcase);
}

// Covers the answers that need no drawing: no install, an install whose build name cannot be used,
// rendering switched off, and an empty list of asks.
TEST_F(ShowcaseSupervision, AnswersWithoutAnInstallOrWithTheSwitchOff)
{
    auto showcase = showcase_for({"good"});
    showcase::AnswerServices services;
    services.clock = std::make_shared<SteppingClock>();
    services.read_install = [] { return std::optional<showcase::InstallFacts>(); };
    web::DigestedContext session;
    std::vector<showcase::ShowcaseAsk> asks{{"arena-1", std::string("z"), showcase::Part::all, 4}};
    auto rows = showcase::answer_states(showcase, services, session, asks, true);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].status, showcase::ShowcaseStatus::unavailable);
    EXPECT_EQ(rows[0].reason, showcase::ShowcaseReason::no_install);
    // The row repeats the ask's own value even when nothing can be drawn, so the caller can match
    // rows to asks.
    EXPECT_EQ(rows[0].zeduva, "z");
    // The build name becomes a folder name in the cache, and ".." would lead out to the parent
    // folder, so such an install is answered like none at all.
    services.read_install = [] { return std::optional(showcase::InstallFacts{"..", "/x"}); };
    EXPECT_EQ(showcase::answer_states(showcase, services, session, asks, true)[0].reason,
              showcase::ShowcaseReason::no_install);
    // read_install still gives the unusable build here, yet the answer is off and not unavailable:
    // the switch is decided ahead of the install.
    showcase->set_render_on(false);
    EXPECT_EQ(showcase::answer_states(showcase, services, session, asks, true)[0].status,
              showcase::ShowcaseStatus::off);
    EXPECT_TRUE(showcase::answer_states(showcase, services, session, {}, true).empty());
}

// Draws three entries one after another under a budget that holds one, and checks that the older
// ones give way in the index, on disk and in the saved index.
TEST_F(ShowcaseSupervision, TheCacheIsTrimmedPastItsBudgetOldestFirst)
{
    auto showcase = showcase_for({"good"});
    // Each stand-in entry takes some 80 bytes (its plan and two small pictures), so one fits the budget and two do
    // not.
    showcase->set_budget(150);
    auto clock = std::make_shared<SteppingClock>();
    std::vector<showcase::QueuedJob> jobs{job_in(*showcase, "arena-1"), job_in(*showcase, "arena-2"),
                                          job_in(*showcase, "arena-3")};
    ASSERT_TRUE(showcase::start_worker(showcase, clock));
    // The jobs go in one at a time, each waiting for the one before, so the age of the entries
    // follows the order of the array.
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        {
            auto lock = showcase->lock_state();
            showcase::push_job(showcase->work(), jobs[i]);
            // The worker is already running and may be asleep on this condition, so a push has to
            // be announced.
            showcase->wake().notify_all();
            ASSERT_TRUE(showcase->wake().wait_for(lock, 60s, [&] {
                // The count matters because current is also empty before the worker picks the job
                // up. For i = 0 the wait needs one started job, for i = 1 two.
                return showcase->work().jobs_started == i + 1 && !showcase->work().current;
            }));
        }
    }
    {
        auto lock = showcase->lock_index();
        const auto& entries = showcase->index().entries;
        EXPECT_FALSE(entries.contains(jobs[0].entry)) << "the oldest entry went first";
        EXPECT_TRUE(entries.contains(jobs[2].entry)) << "the job's own entry is never trimmed";
        // With some 80 bytes an entry, the second job brings the total to about 160, over 150, and
        // the first entry goes. The third does the same to the second, leaving about 80.
        EXPECT_LE(showcase::cache::total_bytes(showcase->index()), 150u);
    }
    // Trimming must remove the pictures as well as the index entry, or the folder would keep
    // growing while the total looked small.
    EXPECT_FALSE(fs::exists(jobs[0].out));
    EXPECT_TRUE(fs::exists(jobs[2].out / "start.jpg"));
    auto written = showcase::cache::read_index(*showcase->folder());
    ASSERT_TRUE(written);
    EXPECT_FALSE(written->entries.contains(jobs[0].entry));
    showcase::stop_worker_at_exit(showcase);
}

// A job that finds its document gone must also clear what the registry remembers of the arena, so
// that nothing there still claims the document is held.
TEST_F(ShowcaseSupervision, AJobWhoseDocumentWentForgetsTheArena)
{
    auto showcase = showcase_for({"good"});
    auto job = job_in(*showcase, "arena-1");
    fs::remove(job.document);
    {
        auto lock = showcase->lock_registry();
        // Both records are set by hand, as the test never asks for the arena; otherwise the checks
        // at the end would pass with nothing having been cleared.
        showcase->registry().keeping.insert("arena-1");
        showcase->registry().asked_revision["arena-1"] = 3;
    }
    ASSERT_TRUE(showcase::start_worker(showcase, std::make_shared<SteppingClock>()));
    {
        auto lock = showcase->lock_state();
        showcase::push_job(showcase->work(), job);
        showcase->wake().notify_all();
        // The job counts as started even though it ends without a helper, so the same condition
        // works here as for a drawn job.
        ASSERT_TRUE(showcase->wake().wait_for(
            lock, 60s, [&] { return showcase->work().jobs_started == 1 && !showcase->work().current; }));
        EXPECT_FALSE(showcase->work().helper_alive) << "no helper is started for a job without its document";
        // A missing document is not held against the entry, unlike repeated crashes, so the arena
        // can be drawn later if its document returns.
        EXPECT_TRUE(showcase->work().given_up.empty());
    }
    {
        auto lock = showcase->lock_registry();
        EXPECT_FALSE(showcase->registry().keeping.contains("arena-1"));
        EXPECT_FALSE(showcase->registry().asked_revision.contains("arena-1"));
    }
    showcase::stop_worker_at_exit(showcase);
}

// Runs a helper that crashes at every attempt and checks that the worker logs each of the two
// deaths before giving the entry up.
TEST_F(ShowcaseSupervision, AJobThatDidNotFinishIsLoggedByItsOutcome)
{
    std::ostringstream lines;
    auto previous = spdlog::default_logger();
    auto capture = std::make_shared<spdlog::logger>("capture", std::make_shared<spdlog::sinks::ostream_sink_mt>(lines));
    // Set before the worker starts, so that the lines of its thread reach the captured text from
    // the beginning.
    spdlog::set_default_logger(capture);
    auto showcase = showcase_for({"crash", "1"});
    auto job = job_in(*showcase, "arena-1");
    ASSERT_TRUE(showcase::start_worker(showcase, std::make_shared<SteppingClock>()));
    {
        auto lock = showcase->lock_state();
        showcase::push_job(showcase->work(), job);
        showcase->wake().notify_all();
        // A crash is tried once more; the second gives the entry up.
        ASSERT_TRUE(showcase->wake().wait_for(lock, 60s, [&] {
            // The entry enters given_up only after the second death, so this waits through both
            // attempts; current must be empty as well, so that the job is really over.
            return showcase->work().given_up.contains(job.entry) && !showcase->work().current;
        }));
    }
    // The worker's thread writes to the captured stream, so it is stopped before the logger is put
    // back and the text is read.
    showcase::stop_worker_at_exit(showcase);
    spdlog::set_default_logger(previous);
    const std::string log = lines.str();
    const std::string line = "showcase.worker: a render job did not finish outcome=Death";
    auto first = log.find(line);
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_NE(log.find(line, first + 1), std::string::npos) << "both deaths are logged: " << log;
}

} // namespace
