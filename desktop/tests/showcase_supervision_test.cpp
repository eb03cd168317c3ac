// The showcase worker's supervision of real helper processes: a stand-in of the render helper that misbehaves in
// each way the worker must survive (no hello, silence, a crash, frames that do not rise, another job, another
// version, no device), started through the desktop's own helper port. Time runs on a clock that moves a second
// each time it is read, so the 30 s and 60 s watchdogs trip after a few real seconds without any sleep.
#include "desktop/render_helper_port.h"

#include "core/showcase/cache_folders.h"
#include "core/showcase/worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using showcase::JobOutcome;
using showcase::JobOutcomeKind;

class SteppingClock : public ports::Clock {
public:
    std::chrono::steady_clock::time_point now() override
    {
        return std::chrono::steady_clock::time_point{} + std::chrono::seconds(ticks_.fetch_add(1));
    }

private:
    std::atomic<long> ticks_{1000};
};

class NoGame : public ports::GameWatch {
public:
    std::uint8_t state() override { return 0; }
};

class ShowcaseSupervision : public ::testing::Test {
protected:
    void SetUp() override
    {
        data_ = fs::temp_directory_path() / ("showcase-supervision-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(data_);
        fs::create_directories(data_);
    }
    void TearDown() override { fs::remove_all(data_); }

    std::shared_ptr<showcase::Showcase> showcase_for(std::vector<std::string> mode)
    {
        auto port = std::make_shared<desktop::render_helper::HelperPort>(
            fs::path(STAND_IN_RENDER_HELPER_PROGRAM), std::move(mode));
        return showcase::new_showcase(port, std::make_shared<NoGame>(), data_);
    }

    showcase::QueuedJob job_in(const showcase::Showcase& showcase, std::string arena = "arena-1")
    {
        const fs::path& root = *showcase.folder();
        showcase::QueuedJob job;
        job.key = {arena, std::nullopt, 3};
        job.out = showcase::cache::entry_folder(root, "b1", 8, arena, 3, std::nullopt);
        job.entry = showcase::cache::key_of_path(root, job.out);
        job.document = showcase::cache::document_file(root, arena, 3);
        job.install = data_ / "cs2";
        job.part = showcase::Part::poster;
        fs::create_directories(job.document.parent_path());
        std::ofstream(job.document) << "{}";
        return job;
    }

    fs::path data_;
};

TEST_F(ShowcaseSupervision, EachMisbehaviourEndsInItsOutcome)
{
    struct Case {
        const char* name;
        std::vector<std::string> mode;
        JobOutcome expected;
        bool kept; // whether the helper stays for the next job
    };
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
        showcase::worker::HelperSlot slot;
        auto job = job_in(*showcase);
        JobOutcome outcome = showcase::worker::run_job(*showcase, clock, slot, job, 1, 0);
        EXPECT_EQ(showcase::to_string(outcome), showcase::to_string(c.expected));
        EXPECT_EQ(slot != nullptr, c.kept);
        {
            auto lock = showcase->lock_state();
            EXPECT_EQ(showcase->work().helper_alive, c.kept);
        }
        if (slot)
            showcase::worker::end_helper(*showcase, slot);
        fs::remove_all(data_ / "showcase");
    }
}

TEST_F(ShowcaseSupervision, AKeptHelperTakesTheNextJobWithoutANewHello)
{
    auto showcase = showcase_for({"good"});
    SteppingClock clock;
    showcase::worker::HelperSlot slot;
    auto first = job_in(*showcase, "arena-1");
    auto second = job_in(*showcase, "arena-2");
    EXPECT_EQ(showcase::worker::run_job(*showcase, clock, slot, first, 1, 0).kind, JobOutcomeKind::Done);
    ports::HelperProcess* kept = slot.get();
    EXPECT_EQ(showcase::worker::run_job(*showcase, clock, slot, second, 2, 0).kind, JobOutcomeKind::Done);
    EXPECT_EQ(slot.get(), kept);
    EXPECT_TRUE(fs::exists(second.out / "plan.json"));
    EXPECT_TRUE(fs::exists(second.out / "start.thumb.jpg"));
    showcase::worker::end_helper(*showcase, slot);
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

TEST_F(ShowcaseSupervision, TheWorkerThreadDrawsQueuedJobsAndRecordsThem)
{
    auto showcase = showcase_for({"good"});
    auto clock = std::make_shared<SteppingClock>();
    auto first = job_in(*showcase, "arena-1");
    auto second = job_in(*showcase, "arena-2");
    second.part = showcase::Part::all;
    {
        auto lock = showcase->lock_state();
        showcase::push_job(showcase->work(), first);
        showcase::push_job(showcase->work(), second);
    }
    ASSERT_TRUE(showcase::start_worker(showcase, clock));
    {
        auto lock = showcase->lock_state();
        ASSERT_TRUE(showcase->wake().wait_for(lock, 60s, [&] {
            auto& work = showcase->work();
            return work.queue.empty() && !work.current && work.jobs_started == 2;
        }));
    }
    {
        auto lock = showcase->lock_index();
        const auto& entries = showcase->index().entries;
        ASSERT_TRUE(entries.contains(first.entry));
        ASSERT_TRUE(entries.contains(second.entry));
        // The job of part "all" went first, so it has the older stamp.
        EXPECT_LT(entries.at(second.entry).shown, entries.at(first.entry).shown);
        EXPECT_GT(entries.at(first.entry).bytes, 0u);
    }
    auto written = showcase::cache::read_index(*showcase->folder());
    ASSERT_TRUE(written);
    EXPECT_EQ(written->entries.size(), 2u);
    showcase::stop_worker_at_exit(showcase);
    auto lock = showcase->lock_state();
    EXPECT_FALSE(showcase->work().helper_alive);
}

} // namespace
