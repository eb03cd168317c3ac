// The state file operations that ask the process table first, against a table whose answers the test sets.
#include "cs2-local-server/state_cleanup.h"
#include "cs2-local-server/process/wait_home_free.h"

#include "test-support/temp_folders.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
namespace state = server_link::state;
namespace process = local_server::process;
using local_server::StartClass;

// A process table that knows one owner and the processes of one folder.
class StubProcesses final : public process::Processes {
public:
    // One flag answers for whatever pid, owner and start time owner_alive is asked about, so a
    // test sets the liveness of launcher and editor records alike with it.
    bool alive = false;
    std::vector<process::Pid> in_folder;

    bool owner_alive(process::Pid, state::Owner, std::optional<base::Timestamp>) override { return alive; }
    std::optional<base::Timestamp> start_time(process::Pid) override { return std::nullopt; }
    // The folder argument is ignored: a pid put in in_folder counts as running from whichever home
    // the code under test asks about.
    std::vector<process::Pid> pids_in_folder(const fs::path&) override { return in_folder; }
    std::vector<process::Pid> filter_in_folder(const fs::path&, const std::vector<process::Pid>& pids) override { return pids; }
    bool is_dedicated(process::Pid) override { return true; }
    std::size_t kill_in_folder(const fs::path&, bool, const std::vector<process::Pid>&) override { return 0; }
    // The copy carries the answers as they stand at the call; changing alive or in_folder on the
    // original afterwards does not reach it.
    std::unique_ptr<process::Processes> fresh() const override { return std::make_unique<StubProcesses>(*this); }
};

class StateCleanup : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = temp_->path();
        // An ofstream creates a file but not its parent folders, and the writes below are not
        // checked. The folders therefore have to exist first, or the token and config files would
        // be silently absent.
        fs::create_directories(folder_ / "server-stable" / "data");
        fs::create_directories(folder_ / "server-stable" / "game" / "csgo" / "cfg");
        path_ = folder_ / "server-stable.json";
        own_ = state::ServerState::make(state::Owner::launcher, 7, state::Layout::home, "127.0.0.1", 27015, "pw",
            folder_ / "server-stable", base::Timestamp::now());
        std::ofstream(state::token_file_path(own_)) << "token";
        std::ofstream(state::rcon_config_path(own_)) << "cfg";
    }
    void TearDown() override { temp_.reset(); }
    bool home_files_present() const
    {
        // True while either file is left, so EXPECT_FALSE on it demands that both are gone, while
        // EXPECT_TRUE is met by one alone.
        return fs::exists(state::token_file_path(own_)) || fs::exists(state::rcon_config_path(own_));
    }

    std::optional<test_support::TempFolder> temp_{std::in_place, "state-cleanup"};
    fs::path folder_;
    fs::path path_;
    state::ServerState own_;
    StubProcesses processes_;
};

TEST_F(StateCleanup, RemovesABrokenFileOnlyWhileNothingRunsFromTheHome)
{
    // The stream is a temporary that closes at the end of the statement, so the cut-off JSON is on
    // disk before the removal reads it.
    std::ofstream(path_) << "{broken";
    // A single pid is enough to refuse the removal. The file on disk stays the same for both
    // calls, so only the emptied list explains the second result.
    processes_.in_folder = {4242};
    EXPECT_FALSE(local_server::remove_broken_state(path_, own_.home, processes_));
    EXPECT_TRUE(fs::exists(path_));
    processes_.in_folder.clear();
    EXPECT_TRUE(local_server::remove_broken_state(path_, own_.home, processes_));
    EXPECT_FALSE(fs::exists(path_));
    EXPECT_FALSE(home_files_present());
    ASSERT_EQ(state::write_state_file(path_, own_).kind, state::WriteKind::written);
    EXPECT_FALSE(local_server::remove_broken_state(path_, own_.home, processes_)); // readable: never removed
}

TEST_F(StateCleanup, ClearsOnlyTheCallersOwnServer)
{
    // The copy differs in the password alone; owner, port and home are equal. A match on those
    // fields would wrongly take this record for the caller's own.
    auto other = own_;
    other.rcon_password = "another";
    ASSERT_EQ(state::write_state_file(path_, other).kind, state::WriteKind::written);
    local_server::clear_own_state(path_, own_, processes_);
    EXPECT_TRUE(fs::exists(path_));
    // The token and config lie in the home both records share, so they have to outlive the call
    // together with the record.
    EXPECT_TRUE(home_files_present());

    fs::remove(path_);
    ASSERT_EQ(state::write_state_file(path_, own_).kind, state::WriteKind::written);
    local_server::clear_own_state(path_, own_, processes_);
    EXPECT_FALSE(fs::exists(path_));
    EXPECT_FALSE(home_files_present());
}

TEST_F(StateCleanup, ClassifiesWhatAStartFinds)
{
    auto install = own_;
    install.layout = state::Layout::install;
    install.owner = state::Owner::editor;
    auto running = own_;
    running.phase = state::Phase::running;
    struct Case {
        const char* name;
        std::optional<state::ServerState> record;
        bool alive;
        bool answered;
        bool busy;
        StartClass expected;
    };
    // Neighbouring rows differ in one input to show what decides. With alive, answered and busy at
    // true, false, true, own_ gives OwnerStarting and the running phase gives OwnerBusy. With
    // false, true, false, the launcher's record is Orphaned, yet the editor's install is InUse.
    const Case cases[] = {
        {"absent", std::nullopt, false, false, false, StartClass::Absent},
        {"inUse", running, true, true, false, StartClass::InUse},
        {"ownerStarting", own_, true, false, true, StartClass::OwnerStarting},
        {"orphaned", running, false, true, false, StartClass::Orphaned},
        {"foreignAnswering", install, false, true, false, StartClass::InUse},
        {"leftover", running, false, false, false, StartClass::Leftover},
        {"ownerBusy", running, true, false, true, StartClass::OwnerBusy},
        {"orphanBusy", running, false, false, true, StartClass::OrphanBusy},
        {"foreignBusy", install, false, false, true, StartClass::ForeignBusy},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        processes_.alive = c.alive;
        // Both answers are set anew for each row, so nothing carries over from the row before. The
        // pid 99 only makes the list non-empty.
        processes_.in_folder = c.busy ? std::vector<process::Pid>{99} : std::vector<process::Pid>{};
        // The last argument is the kind of program that asks. It is the launcher throughout, which
        // is what makes the editor's install record foreign.
        EXPECT_EQ(local_server::classify_state(c.record, c.answered, processes_, state::Owner::launcher), c.expected);
    }
}

} // namespace

namespace {

// A clock that only moves when the code under test sleeps.
class StepClock final : public server_link::plugin::Clock {
public:
    std::chrono::steady_clock::time_point now() override { return now_; }
    // Returns at once and moves the time by the full duration, so a wait with a deadline runs out
    // without the test really waiting.
    void sleep(std::chrono::milliseconds duration) override
    {
        now_ += duration;
        ++sleeps;
    }
    int sleeps = 0;

private:
    std::chrono::steady_clock::time_point now_{};
};

// A table whose folder empties after a number of looks, and that records what it was asked to end.
class DrainingProcesses final : public process::Processes {
public:
    // Counts the looks that still find a process: 2 gives pid 31 twice and then an empty list. The
    // default 0 means free at the first look.
    int looks_until_free = 0;
    std::vector<process::Pid> ended;

    bool owner_alive(process::Pid, state::Owner, std::optional<base::Timestamp>) override { return false; }
    std::optional<base::Timestamp> start_time(process::Pid) override { return std::nullopt; }
    std::vector<process::Pid> pids_in_folder(const fs::path&) override
    {
        return looks_until_free-- > 0 ? std::vector<process::Pid>{31} : std::vector<process::Pid>{};
    }
    std::vector<process::Pid> filter_in_folder(const fs::path&, const std::vector<process::Pid>& pids) override { return pids; }
    bool is_dedicated(process::Pid) override { return true; }
    // Reports every pid as ended but leaves looks_until_free alone, so the folder goes on looking
    // busy until its looks are used up.
    std::size_t kill_in_folder(const fs::path&, bool, const std::vector<process::Pid>& pids) override
    {
        ended.insert(ended.end(), pids.begin(), pids.end());
        return pids.size();
    }
    // Unlike the stub above, this hands out a blank table: its folder is free at once, and what it
    // is asked to end does not show up in the original's list.
    std::unique_ptr<process::Processes> fresh() const override { return std::make_unique<DrainingProcesses>(); }
};

TEST(WaitHomeFree, EndsAtOnceWithoutAConnectionAndRefusesAnotherKindsInstall)
{
    StepClock clock;
    DrainingProcesses busy;
    // Set high so that the folder does not empty by itself early on, which would otherwise explain
    // a quick end of the wait.
    busy.looks_until_free = 100;
    EXPECT_EQ(process::wait_home_free(nullptr, "/home/x", false, busy, clock), process::HomeFree::forced);
    EXPECT_EQ(clock.sleeps, 0);
    // Exactly one entry: a second round of ending would have left 31 in the list twice.
    EXPECT_EQ(busy.ended, std::vector<process::Pid>{31});

    DrainingProcesses idle;
    EXPECT_EQ(process::wait_home_free(nullptr, "/home/x", false, idle, clock), process::HomeFree::free);

    // The record names the editor and an install while the launcher asks, so the answer is
    // not_waited rather than forced, although the same table gave forced above.
    auto editors = state::ServerState::make(state::Owner::editor, 1, state::Layout::install, "127.0.0.1", 1, "p", "/cs2", {});
    EXPECT_EQ(process::wait_state_home_free(editors, state::Owner::launcher, nullptr, busy, clock),
        process::HomeFree::not_waited);
}

} // namespace
