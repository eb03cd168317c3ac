#include "core/matches/tests/library_fixture.h"
#include "core/matches/tests/library_views.h"

#include "core/matches/jobs.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/use_future.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace matches_test;
namespace asio = boost::asio;

using LibraryJobs = LibraryTest;

template <typename T> T run(base::Runtime& runtime, asio::awaitable<T> task)
{
    return asio::co_spawn(runtime.executor(), std::move(task), asio::use_future).get();
}

TEST_F(LibraryJobs, AnInMemoryLibraryCountsChangesAndNeverWrites)
{
    auto library = open(std::nullopt);
    library = matches::open_library(std::nullopt, reader, ports);
    {
        auto guard = matches::lock_library(*library);
        guard->index.matches.push_back(entry(id_of(1)));
        matches::mark_changed(guard);
        EXPECT_FALSE(guard->dirty);
        EXPECT_EQ(guard->revision, 1u);
    }
    EXPECT_EQ(matches::set_player(*library, 5), 0u);
    EXPECT_EQ(matches::library_status(*library).revision, 2u);
    EXPECT_FALSE(fs::exists(folder));
}

TEST_F(LibraryJobs, AGuardWritesOnlyWhatChangedAndAChangeLaterAgain)
{
    auto library = open();
    EXPECT_TRUE(matches::save_settings(*library, matches::default_budget_bytes, true)); // unchanged
    EXPECT_FALSE(fs::exists(folder / "index.json"));
    EXPECT_TRUE(matches::save_settings(*library, 100, false));
    EXPECT_EQ(matches::read_index(folder).settings, (matches::Settings{100, false}));
    fs::remove(folder / "index.json");
    EXPECT_EQ(matches::settings(*library), (matches::Settings{100, false})); // a look-up writes nothing
    EXPECT_FALSE(fs::exists(folder / "index.json"));
}

TEST_F(LibraryJobs, ConcurrentGuardsLeaveTheLatestStateOnDisk)
{
    auto library = open();
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int n = 0; n < 15; ++n) {
                auto guard = matches::lock_library(*library);
                guard->index.matches.push_back(entry(id_of(t * 1000 + n + 1)));
                matches::mark_changed(guard);
            }
        });
    for (auto& thread : threads)
        thread.join();
    auto guard = matches::lock_library(*library);
    EXPECT_EQ(matches::read_index(folder).matches, guard->index.matches);
    EXPECT_EQ(guard->index.matches.size(), 120u);
}

// The page's status and the other look-ups change nothing: one asked while another job's change waits for the write
// under way answers at once, and the change reaches the disk through the job that made it.
TEST_F(LibraryJobs, ALookUpDoesNotWaitForTheIndexWriteOfAnotherJobsChange)
{
    auto library = open();
    const fs::path demo = write_file(replays / "a.dem", "a demo file");
    {
        auto guard = matches::lock_library(*library);
        guard->index.matches.push_back(entry(id_of(1)));
        guard->index.matches.back().demo.path = demo.string();
        matches::mark_changed(guard);
    }
    const std::vector<std::pair<const char*, std::function<void()>>> lookups = {
        {"status", [&] { (void)matches::library_status(*library); }},
        {"settings", [&] { (void)matches::settings(*library); }},
        {"copy usage", [&] { (void)matches::copy_usage(*library); }},
        {"last player", [&] { (void)matches::last_player(*library); }},
        {"maps", [&] { (void)matches::maps_in_library(*library); }},
        {"source gone", [&] { (void)matches::is_source_gone(*library, replay::Source::valve, "1"); }},
        {"demo found in", [&] { (void)matches::demo_found_in(*library, id_of(1)); }},
    };
    int n = 1;
    for (const auto& [name, lookup] : lookups) {
        SCOPED_TRACE(name);
        ++n;
        // A write under way holds the index writer's lock while the disk works.
        std::unique_ptr<base::Locked<base::KeptFile>::Guard> writing(
            new base::Locked<base::KeptFile>::Guard(library->index_writer.lock()));
        const std::uint64_t before = library->data.lock()->revision;
        std::thread changer([&] {
            auto guard = matches::lock_library(*library);
            guard->index.matches.push_back(entry(id_of(n)));
            matches::mark_changed(guard);
        }); // its end waits for the write under way, its change pending meanwhile
        while (library->data.lock()->revision == before)
            std::this_thread::yield();
        auto answered = std::async(std::launch::async, lookup);
        // Waited for only as a hang is: the look-up takes nothing the write holds.
        const bool at_once = answered.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
        EXPECT_TRUE(at_once) << "the look-up waited for the write under way";
        writing.reset();
        answered.get();
        changer.join();
        EXPECT_EQ(matches::read_index(folder).matches.size(), static_cast<std::size_t>(n));
        if (!at_once)
            break;
    }
}

TEST_F(LibraryJobs, AJobThatFailsHoldingTheLockGivesFallbacksFromThenOn)
{
    base::Runtime runtime({.threads = 2, .blocking_threads = 2});
    auto library = open();
    CapturedLog log;
    auto failed = run(runtime, matches::run_library_job(runtime, library, [](matches::Library& lib) -> int {
                          auto guard = matches::lock_library(lib);
                          guard->index.matches.push_back(entry(id_of(1)));
                          matches::mark_changed(guard);
                          throw std::runtime_error("a fault in the middle");
                      }));
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), "the library gave up");
    EXPECT_EQ(log.count("work on the match library panicked error=a fault in the middle"), 1u);
    EXPECT_FALSE(fs::exists(folder / "index.json")); // nothing written from a half-done change

    EXPECT_EQ(run(runtime, matches::scan_folders(runtime, library, 1)), 0u);
    auto taken = run(runtime, matches::take_demo(runtime, library, write_file(outside / "x.dem", "a demo file"), 1));
    ASSERT_FALSE(taken);
    EXPECT_EQ(matches::to_string(taken.error()), "the file could not be opened: the library gave up");
    run(runtime, matches::mark_source_gone(runtime, library, replay::Source::valve, "1"));
    // The pages' form, on the blocking thread they already run on, gives its fallback the same way.
    EXPECT_EQ(matches::run_library_job_in_place([&] { return matches::forget_match(*library, id_of(1)); },
                                                matches::Forgetting::not_found),
              matches::Forgetting::not_found);
    EXPECT_EQ(log.count("match library lock poisoned"), 4u);
    EXPECT_THROW(matches::last_player(*library), base::PoisonedLock);
}

TEST_F(LibraryJobs, ReadingPassesNeverOverlapAndALaterOneFindsTheQueueEmpty)
{
    base::Runtime runtime({.threads = 2, .blocking_threads = 4});
    auto library = open();
    for (int n = 1; n <= 3; ++n) {
        auto demo = write_file(outside / ("d" + std::to_string(n) + ".dem"), "demo file " + std::to_string(n));
        ASSERT_TRUE(matches::add_demo_file(*library, demo, std::nullopt));
    }
    struct Slow : matches::DemoReader {
        std::atomic<int> running{0}, most{0}, reads{0};
        base::Result<replay::ConvertedMatch, replay::DemoError> read(const fs::path&,
                                                                    std::optional<matches::SteamId>) override
        {
            int now = ++running;
            most = std::max(most.load(), now);
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            ++reads;
            --running;
            return converted();
        }
    };
    auto slow = std::make_shared<Slow>();
    library = matches::open_library(folder, slow, ports);
    auto first = asio::co_spawn(runtime.executor(), matches::read_queued_demos(runtime, library), asio::use_future);
    auto second = asio::co_spawn(runtime.executor(), matches::read_queued_demos(runtime, library), asio::use_future);
    first.get();
    second.get();
    EXPECT_EQ(slow->reads, 3);
    EXPECT_EQ(slow->most, 1);
    EXPECT_FALSE(library->reading.held());
    for (const auto& e : test::entry_views(*library))
        EXPECT_EQ(e.state, matches::State::ready);
}

TEST_F(LibraryJobs, AReadingPassEndsAfterAFailedStepAndALaterPassGoesOn)
{
    base::Runtime runtime({.threads = 1, .blocking_threads = 2});
    auto library = open();
    for (int n = 1; n <= 2; ++n)
        ASSERT_TRUE(matches::add_demo_file(*library, write_file(outside / ("d" + std::to_string(n) + ".dem"), "demo file " + std::to_string(n)),
                                           std::nullopt));
    CapturedLog log;
    {
        // A poisoned notes lock fails nothing of the reading; a poisoned opened-matches lock fails the step.
        try {
            auto held = library->opened.lock();
            throw std::runtime_error("fault");
        } catch (const std::runtime_error&) {
        }
    }
    run(runtime, matches::read_queued_demos(runtime, library));
    EXPECT_EQ(log.count("work on the match library panicked error=opened matches lock poisoned"), 1u);
    EXPECT_FALSE(library->reading.held());
    EXPECT_EQ(matches::library_status(*library).queued, 1u);
}

} // namespace

namespace {

// A pass that waits for the reading lock when the runtime ends goes with the runtime's other pending work: neither
// it nor the library it holds stays behind, and a lock handed to a waiter that never took it is not held by nobody.
TEST_F(LibraryJobs, APassWaitingForTheLockWhenTheRuntimeEndsLeavesNothingBehind)
{
    std::weak_ptr<matches::Library> left;
    {
        base::Runtime runtime({.threads = 1, .blocking_threads = 1});
        auto library = open();
        ASSERT_TRUE(matches::add_demo_file(*library, write_file(outside / "a.dem", "demo file a"), std::nullopt));
        std::promise<void> reading;
        std::atomic<bool> go{false};
        reader->during = [&] {
            reading.set_value();
            while (!go)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        };
        runtime.spawn("first", matches::read_queued_demos(runtime, library));
        reading.get_future().wait();
        runtime.spawn("second", matches::read_queued_demos(runtime, library));
        // One runtime thread: once this runs, the second pass has come as far as its wait for the lock.
        asio::post(runtime.executor(), asio::use_future).get();
        EXPECT_TRUE(library->reading.held());
        left = library;
        library.reset();
        go = true;
        runtime.stop();
    }
    EXPECT_TRUE(left.expired());
}

struct LockOwner {
    matches::ReadingLock lock;
};

// Runs the tasks `start` spawns with the owner of a reading lock on a runtime of one thread, until each has come as
// far as it goes; then lets go of the owner, calls `stopping` and ends the runtime. True when nothing keeps the owner.
bool owner_goes_with_the_runtime(const std::function<void(base::Runtime&, std::shared_ptr<LockOwner>)>& start,
                                 const std::function<void()>& stopping = [] {})
{
    std::weak_ptr<LockOwner> left;
    {
        base::Runtime runtime({.threads = 1, .blocking_threads = 1});
        auto owner = std::make_shared<LockOwner>();
        start(runtime, owner);
        // One runtime thread: once this runs, the tasks started before it wait where they wait.
        asio::post(runtime.executor(), asio::use_future).get();
        EXPECT_TRUE(owner->lock.held());
        left = owner;
        owner.reset();
        stopping();
        runtime.stop();
    }
    return left.expired();
}

// The same with the holder's blocking step still queued when the runtime ends, so that the holder's frame goes only
// as the runtime's pools are taken down: the waiter and what it holds go too.
TEST(ReadingLockEnd, AWaiterBehindAHolderWhoseStepNeverRanGoesWithTheRuntime)
{
    std::atomic<bool> go{false};
    std::thread letting_go;
    auto start = [&](base::Runtime& runtime, std::shared_ptr<LockOwner> owner) {
        std::promise<void> busy;
        // The one blocking thread is busy until the runtime has begun to stop: the holder's step never starts.
        asio::post(runtime.blocking_executor(), [&] {
            busy.set_value();
            while (!go)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        busy.get_future().wait();
        // No captures: the coroutines outlive these closures.
        auto holder = [](base::Runtime& runtime, std::shared_ptr<LockOwner> owner) -> asio::awaitable<void> {
            auto permit = co_await owner->lock.acquire();
            co_await runtime.run_blocking([] {});
        };
        auto waiter = [](std::shared_ptr<LockOwner> owner) -> asio::awaitable<void> {
            auto permit = co_await owner->lock.acquire();
        };
        runtime.spawn("holder", holder(runtime, owner));
        runtime.spawn("waiter", waiter(owner));
    };
    auto stopping = [&] {
        letting_go = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            go = true;
        });
    };
    EXPECT_TRUE(owner_goes_with_the_runtime(start, stopping));
    letting_go.join();
}

// A waiter the lock never reaches (here one that waits behind itself) still goes when the runtime ends, with what it
// holds: kept in the lock's own list, it would hold the lock's owner, and so itself, for ever.
TEST(ReadingLockEnd, AWaiterTheLockNeverReachesGoesWithTheRuntime)
{
    auto twice = [](std::shared_ptr<LockOwner> owner) -> asio::awaitable<void> {
        auto held = co_await owner->lock.acquire();
        auto never = co_await owner->lock.acquire();
    };
    EXPECT_TRUE(owner_goes_with_the_runtime(
        [&](base::Runtime& runtime, std::shared_ptr<LockOwner> owner) { runtime.spawn("twice", twice(owner)); }));
}

// Passes that wait get the lock in the order they asked, each when the one before it lets go.
TEST(ReadingLockOrder, WaitersTakeTheLockInTheOrderTheyAsked)
{
    base::Runtime runtime({.threads = 1, .blocking_threads = 1});
    matches::ReadingLock lock;
    std::mutex mutex;
    std::vector<int> order;
    std::promise<void> first_holds, let_go;
    auto first = asio::co_spawn(
        runtime.executor(),
        [&]() -> asio::awaitable<void> {
            auto permit = co_await lock.acquire();
            first_holds.set_value();
            co_await runtime.run_blocking([&] { let_go.get_future().wait(); });
        },
        asio::use_future);
    first_holds.get_future().wait();
    std::vector<std::future<void>> waiting;
    for (int n = 1; n <= 3; ++n) {
        waiting.push_back(asio::co_spawn(
            runtime.executor(),
            [&, n]() -> asio::awaitable<void> {
                auto permit = co_await lock.acquire();
                std::lock_guard held(mutex);
                order.push_back(n);
            },
            asio::use_future));
        // One runtime thread: once this runs, the waiter has asked and waits behind the lock.
        asio::post(runtime.executor(), asio::use_future).get();
    }
    let_go.set_value();
    first.get();
    for (auto& w : waiting)
        w.get();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(lock.held());
}

} // namespace
