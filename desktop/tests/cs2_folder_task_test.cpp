/*
 * Drives the start-up task that checks the remembered game folder, with scripted answers instead
 * of a disk. The fixture starts the task on a real runtime; it must wait for both the page and the
 * sign-in before its first check. The tests set these two in either order, wait for the task to
 * end, then compare the number of checks, the remembered folder and the message left for the page.
 */
#include "desktop/page_ready.h"
#include "desktop/startup_tasks.h"

#include "core/tests/test_state.h"

#include "base/runtime.h"
#include "core/ports/cs2.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

// GCC 12 takes Asio's recycling operator delete of coroutine frames for a mismatch with the operator new that
// allocated them (a known false positive of -Wmismatched-new-delete on awaitable frames).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

using namespace std::chrono_literals;
using ports::Cs2Readiness;

// Answers the remembered-folder check from a script (ready once it runs out); a missing answer throws.
class ScriptedFolders : public ports::NoCs2Folders {
public:
    explicit ScriptedFolders(std::vector<std::optional<Cs2Readiness>> script) : script_(std::move(script)) {}

    Cs2Readiness check_remembered(const std::filesystem::path&) override
    {
        // The check runs on the runtime's side while the test's thread reads calls(), so both take
        // the mutex.
        std::lock_guard lock(mutex_);
        // Counted before the script is consulted, so a check that throws is counted too.
        std::size_t call = calls_++;
        if (call >= script_.size())
            return Cs2Readiness::Ready;
        if (!script_[call])
            throw std::runtime_error("the disk went away");
        return *script_[call];
    }

    std::size_t calls() const
    {
        std::lock_guard lock(mutex_);
        return calls_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::optional<Cs2Readiness>> script_; // guarded by mutex_
    std::size_t calls_ = 0;                           // guarded by mutex_
};

// The flag is set only if the task returns normally; an exception skips it and the wait times out.
// The parameters are taken by value so that the coroutine's frame owns them, and the shared flag
// outlives whichever side lets go first.
boost::asio::awaitable<void> run_and_mark(boost::asio::awaitable<void> task, std::shared_ptr<std::atomic<bool>> ended)
{
    co_await std::move(task);
    *ended = true;
}

class Cs2FolderTask : public ::testing::Test {
protected:
    void start(std::vector<std::optional<Cs2Readiness>> script)
    {
        folders = std::make_shared<ScriptedFolders>(std::move(script));
        ports::ServerSetup remembered;
        remembered.cs2_root = "/games/cs2";
        setup = std::make_shared<ports::MemorySetup>(remembered);
        // The scripted folders and the remembered set-up go into the state before the task starts,
        // since it takes both from there.
        state = state::with_setup(test::make_state(runtime), setup, folders);
        // Waits of 1 ms let the repeated looks and checks finish well within the test's patience.
        runtime.spawn("cs2_folder", run_and_mark(desktop::cs2_folder_task(runtime, state, page_ready, {1ms, 1ms}),
                                                 ended));
    }

    bool wait_until_ended()
    {
        // Gives up after 400 waits of 5 ms, about two seconds; the flag is read once more for the
        // result.
        for (int i = 0; i < 400 && !*ended; ++i)
            std::this_thread::sleep_for(5ms);
        return *ended;
    }

    base::Runtime runtime{{.threads = 2, .blocking_threads = 1}};
    std::shared_ptr<desktop::PageReady> page_ready = std::make_shared<desktop::PageReady>();
    std::shared_ptr<std::atomic<bool>> ended = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<ScriptedFolders> folders;
    std::shared_ptr<ports::MemorySetup> setup;
    state::AppState state;
};

TEST_F(Cs2FolderTask, NothingBeforeThePageIsReady)
{
    start({});
    state.session->set_token("token-1");
    // Long enough for many 1 ms waits, so a task that ignored the page would have checked by now.
    std::this_thread::sleep_for(60ms);
    EXPECT_EQ(folders->calls(), 0u);
    EXPECT_FALSE(*ended);

    page_ready->set();
    ASSERT_TRUE(wait_until_ended());
    EXPECT_EQ(folders->calls(), 1u);
}

TEST_F(Cs2FolderTask, KeepsLookingForTheSignInWithoutChecking)
{
    page_ready->set();
    start({});
    std::this_thread::sleep_for(60ms); // dozens of looks at 1 ms
    EXPECT_EQ(folders->calls(), 0u);
    EXPECT_FALSE(*ended);

    state.session->set_token("token-1");
    ASSERT_TRUE(wait_until_ended());
    EXPECT_EQ(folders->calls(), 1u);
    EXPECT_TRUE(setup->current().cs2_root);
}

struct Case {
    const char* name;
    std::vector<std::optional<Cs2Readiness>> script; // nullopt: the check throws
    std::size_t checks;
    bool forgotten;
};

class Cs2FolderTaskAnswers : public Cs2FolderTask, public ::testing::WithParamInterface<Case> {};

TEST_P(Cs2FolderTaskAnswers, ChecksAgainOnlyWhileTheGameIsUpdating)
{
    const Case& c = GetParam();
    page_ready->set();
    start(c.script);
    state.session->set_token("token-1");
    ASSERT_TRUE(wait_until_ended());
    EXPECT_EQ(folders->calls(), c.checks);
    // An empty folder in the set-up means the task has forgotten it.
    EXPECT_EQ(!setup->current().cs2_root, c.forgotten);
    if (c.forgotten)
        EXPECT_EQ(state::take_flash(state), (state::Flash{"server-error-cs2-missing", false}));
    else
        EXPECT_FALSE(state::take_flash(state));
}

// Only an updating game leads to another check: two such answers and a ready one make three. In
// the last row the exception must end the task after one check with the folder kept and no
// message; a retry would reach the second entry and raise the count.
const Case cases[] = {
    {"UpdatingTwiceThenReady", {Cs2Readiness::Cs2Updating, Cs2Readiness::Cs2Updating, Cs2Readiness::Ready}, 3, false},
    {"Missing", {Cs2Readiness::Cs2Missing}, 1, true},
    {"UpdatingThenMissing", {Cs2Readiness::Cs2Updating, Cs2Readiness::Cs2Missing}, 2, true},
    {"CheckFails", {std::nullopt, Cs2Readiness::Cs2Updating}, 1, false},
};

// With an empty prefix the test names begin directly with the fixture's name.
INSTANTIATE_TEST_SUITE_P(, Cs2FolderTaskAnswers, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
