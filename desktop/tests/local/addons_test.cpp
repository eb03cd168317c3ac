// The worker's add-ons commands without a running server: Check reads the feed and either starts the server or
// keeps waiting for an update, and Repair refuses another program's server or a busy home before it resets the
// home and installs again. The add-ons, the clock, the process table and the launcher are stand-ins, so every
// decision is seen in the status, the log and what the stand-ins were asked.
#include "desktop/local/worker.h"
#include "desktop/tests/local/server_home_test.h"
#include "desktop/tests/local/worker_stand_ins.h"

#include "cs2-local-server/feed/release.h"

#include "cs2-server-link/paths.h"
#include "cs2-server-link/state.h"

#include "tools/fake_cs2/install.h"

#include "base/file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <unistd.h>

namespace {

// Far above any file these tests read back.
constexpr std::uintmax_t test_file_limit = std::uintmax_t{64} << 20;

namespace fs = std::filesystem;
namespace feed = local_server::feed;
namespace local = desktop::local;
namespace state = server_link::state;
using namespace std::chrono_literals;
using desktop::testing::CapturedLog;

// A clock that stands still unless a test moves it.
class StillClock final : public local::Clock {
public:
    // Returns the stored point unchanged, so time that passes during a command adds nothing and
    // the tests can compare deadlines with exact equality, such as a recheck at `at + 600s`.
    std::chrono::steady_clock::time_point now() override { return at; }
    base::Timestamp wall() override { return base::parse_rfc3339("2026-03-01T12:00:00Z").value(); }
    // The 100000 s offset leaves room to go back: the tests set deadlines and feed times at `at -
    // 5s` and `at - 10s`, which stay well after the clock's zero point.
    std::chrono::steady_clock::time_point at = std::chrono::steady_clock::time_point{} + 100000s;
};

// Answers every installation with a set outcome, after reporting the verify stage; an installed release is put in
// the home, as the real installation would.
class ScriptedAddons final : public local::AddonsPort {
public:
    // The home must be the one given to the worker's Locations, because the release check and the
    // release written by install() both work on this folder.
    explicit ScriptedAddons(fs::path home) : home_(std::move(home)) {}
    // Answered from the files on disk and not from a flag, so once a repair has reset the home
    // this turns false until an installation writes the release again.
    bool whole_release() override { return feed::whole_current_release(local_server::Layer::Linux, home_).has_value(); }
    feed::AddonsOutcome install(std::uint64_t generation, const feed::AddonsProgress& progress) override
    {
        // Recorded before the answer is looked at, so an installation that ends in a failure
        // counts as asked too.
        generations.push_back(generation);
        // The callback runs on this same call, so the status read right after it already holds the
        // reported step, which describe() shows as "Preparing 1".
        progress(1);
        // Taken in the middle of the command, because the progress status is replaced by the final
        // one before the command returns and a test could not see it afterwards.
        if (shared)
            seen_during.push_back(shared->status());
        // The other outcomes leave the disk as it is. A repair that resets the home and then gets
        // a failure therefore ends without a whole release, which the repair test checks.
        if (std::holds_alternative<feed::Installed>(answer)) {
            // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not
            // compile in a function that returns an outcome.
            EXPECT_TRUE(fake_cs2::write_addons_release(home_, {}).has_value());
        }
        return answer;
    }

    feed::AddonsOutcome answer = feed::UpToDate{};
    // Set anew by worker(), so the recorded status belongs to the worker under test and not to the
    // one of an earlier table case.
    std::shared_ptr<local::LocalShared> shared;
    std::vector<std::uint64_t> generations;       // one per installation asked
    std::vector<server::ServerStatus> seen_during; // the status the pages saw while it ran

private:
    fs::path home_;
};

// Refuses every spawn, so that a start decision that got all the way shows as one spawn asked and no process.
class RefusingLauncher final : public local_server::process::ServerLauncher {
public:
    base::Result<std::unique_ptr<local_server::process::ServerChild>, base::IoError>
    spawn(const local_server::process::LaunchPlan& plan) override
    {
        // Noted before the refusal, so the tests can tell a start that reached the launcher from
        // one that was stopped earlier.
        programs.push_back(plan.program);
        return base::unexpected(base::IoError{"spawn", plan.program, std::make_error_code(std::errc::permission_denied)});
    }
    std::vector<fs::path> programs;
};

// The system's process table, in which a made-up process may run from the server home.
class HomeProcesses final : public local_server::process::Processes {
public:
    using Pid = local_server::process::Pid;
    HomeProcesses(fs::path home, bool busy) : home_(std::move(home)), busy_(busy) {}
    // Owner checks go to the system's table, so a state file naming this test's own pid can count
    // as having a running owner.
    bool owner_alive(Pid pid, state::Owner kind, std::optional<base::Timestamp> recorded_start) override
    {
        return system_.owner_alive(pid, kind, recorded_start);
    }
    std::optional<base::Timestamp> start_time(Pid pid) override { return system_.start_time(pid); }
    std::vector<Pid> pids_in_folder(const fs::path& folder) override
    {
        // The real processes are listed first and the made-up one is added to them, so a busy home
        // is seen without starting anything in it.
        auto pids = system_.pids_in_folder(folder);
        if (busy_ && inside(folder))
            pids.push_back(made_up);
        return pids;
    }
    std::vector<Pid> filter_in_folder(const fs::path& folder, const std::vector<Pid>& pids) override
    {
        return system_.filter_in_folder(folder, pids);
    }
    // The made-up process counts as a dedicated server, so a caller that asks for servers in
    // particular finds it as well.
    bool is_dedicated(Pid pid) override { return pid == made_up || system_.is_dedicated(pid); }
    std::size_t kill_in_folder(const fs::path&, bool, const std::vector<Pid>&) override { return 0; }
    // The copy takes over the home and the busy flag; without them a caller that works on a fresh
    // table would find the home free.
    std::unique_ptr<Processes> fresh() const override { return std::make_unique<HomeProcesses>(home_, busy_); }

    static constexpr Pid made_up = 999999;

private:
    // True for the home itself and for folders below it. Paths are compared by component: with
    // home /t/home, /t/home/game is inside, while /t/home2 differs in its last component and /t
    // ends before the home does.
    bool inside(const fs::path& folder) const
    {
        // Both ends are passed because the folder may have fewer components than the home; the
        // form without the second end would read past it.
        auto [home_end, folder_end] = std::mismatch(home_.begin(), home_.end(), folder.begin(), folder.end());
        return home_end == home_.end();
    }

    fs::path home_;
    bool busy_;
    local_server::process::SystemProcesses system_;
};

class SignedIn final : public local::SessionPort {
public:
    std::optional<std::uint64_t> signed_in() override { return 7; }
    base::Result<local::SessionToken, server::ServerFailure> server_token() override
    {
        // The expiry lies years after the wall time StillClock gives, so by that clock the token
        // has not run out. The number 7 is the same as in signed_in().
        return local::SessionToken{"tok-Addons-0042", base::parse_rfc3339("2030-01-01T00:00:00Z").value(), 7};
    }
    std::string api_base() override { return "http://127.0.0.1:8000"; }
};

// Answers from the disk, so the fake install counts as present for as long as its folder exists.
class Present final : public local::Cs2FolderProbe {
public:
    local::Cs2Presence probe(const fs::path& folder) override
    {
        return fs::exists(folder) ? local::Cs2Presence::present : local::Cs2Presence::gone;
    }
};

class NoGame final : public local::GamePort {
public:
    bool is_cs2_running() override { return false; }
    base::Result<void, std::string> connect(const std::string&, std::uint16_t) override { return {}; }
};

// Turns a status into short text that the tables can compare. A failure carries its code and, for
// Failed, the number of kept lines, as in "Failed exited lines=0". A kind without a name here
// becomes "other" with its index in the variant, so an unexpected status can still be told from
// the message.
std::string describe(const server::ServerStatus& status)
{
    return std::visit(
        [](const auto& value) -> std::string {
            using T = std::decay_t<decltype(value)>;
            // The branches are chosen at compile time because members such as `lines` and `step`
            // exist on some alternatives and not on others; a plain if would not compile.
            if constexpr (std::is_same_v<T, server::Failed>)
                return "Failed " + std::string(local::code_of(value.failure)) + " lines=" +
                       std::to_string(value.lines.size());
            else if constexpr (std::is_same_v<T, server::PrepareFailed>)
                return "PrepareFailed " + std::string(local::code_of(value.failure));
            else if constexpr (std::is_same_v<T, server::Preparing>)
                return "Preparing " + std::to_string(static_cast<int>(value.step));
            else if constexpr (std::is_same_v<T, server::Stopped>)
                return "Stopped";
            else if constexpr (std::is_same_v<T, server::Starting>)
                return "Starting";
            else if constexpr (std::is_same_v<T, server::WaitingForUpdate>)
                return "WaitingForUpdate";
            else if constexpr (std::is_same_v<T, server::Ready>)
                return "Ready";
            else
                return "other " + std::to_string(server::ServerStatus(value).index());
        },
        status);
}

struct WorkerOptions {
    // Goes into the saved setup. After a repair that installed, it decides between a start and
    // staying stopped.
    bool autostart = false;
    bool home_busy = false;
};

// A fake CS2 install and a server home holding a whole release, with the worker record built over stand-ins; no
// worker thread runs, so each test calls the command's body itself.
class AddonsCommand : public desktop::testing::ServerHomeTest {
protected:
    void SetUp() override
    {
        make_server_home("local-addons-");
        // A fatal assertion inside make_server_home() returns from that helper alone, so the
        // failure has to be looked for here before the home is used.
        if (HasFatalFailure())
            return;
        // Made once for each test and shared by the workers built in it, which is why a table has
        // to call next_answer() between its cases.
        addons_ = std::make_shared<ScriptedAddons>(home_);
    }
    void TearDown() override
    {
        // The worker goes before the folder, because its state file, data and home all lie in
        // paths the fixture is about to delete.
        worker_.reset();
        fs::remove_all(folder_);
    }

    // A case of a table: the add-ons give `answer`, and no stand-in remembers an earlier case.
    void next_answer(feed::AddonsOutcome answer)
    {
        addons_->answer = std::move(answer);
        addons_->generations.clear();
        addons_->seen_during.clear();
        launcher_->programs.clear();
    }

    local::Worker& worker(WorkerOptions options = {})
    {
        ports::ServerSetup setup;
        setup.cs2_root = install_;
        setup.server = ports::LocalServer{};
        // Starts as not done, so that a repair which sets it after an installation is visible in
        // setup_.
        setup.done = false;
        setup.autostart = options.autostart;
        setup_ = std::make_shared<ports::MemorySetup>(setup);
        local::Ports p;
        p.setup = setup_;
        p.session = std::make_shared<SignedIn>();
        p.cs2 = std::make_shared<Present>();
        p.game = std::make_shared<NoGame>();
        p.clock = clock_;
        p.addons = addons_;
        p.processes = std::make_shared<HomeProcesses>(home_, options.home_busy);
        p.launcher = launcher_;
        // Points into the test's own folder and not at the home of whoever runs the tests.
        p.home_variable = folder_ / "user";
        auto pid = static_cast<std::uint32_t>(::getpid());
        // The pid and start time of this very process, so that a state file written with this pid
        // is the worker's own and its owner is found running.
        local::Identity identity{pid, p.processes->start_time(pid)};
        auto shared = std::make_shared<local::LocalShared>(local::Locations{data_, state_file_, home_}, identity,
                                                           clock_, p.game);
        // Has to be in place before a command runs: without it install() skips recording the
        // status and the checks on seen_during fail.
        addons_->shared = shared;
        // No key is given, although LocalServer::create refuses settings without one; the worker
        // is built directly here and its installations are answered by ScriptedAddons.
        local::Settings settings{.addons_channel = 1,
                                 .release_base = "http://127.0.0.1:9/",
                                 .key_text = std::nullopt,
                                 .data_folder = data_,
                                 .channel = 1};
        worker_.emplace(shared, settings, std::move(p));
        return *worker_;
    }
    // Needs an earlier call of worker(), since it reads through the optional without checking it.
    std::string status() { return describe(worker_->shared->status()); }
    bool release_whole() const { return feed::whole_current_release(local_server::Layer::Linux, home_).has_value(); }

    std::shared_ptr<StillClock> clock_ = std::make_shared<StillClock>();
    std::shared_ptr<ScriptedAddons> addons_;
    std::shared_ptr<RefusingLauncher> launcher_ = std::make_shared<RefusingLauncher>();
    std::shared_ptr<ports::MemorySetup> setup_;
    // Optional, so that worker() can replace it in place and TearDown can destroy it ahead of the
    // folder.
    std::optional<local::Worker> worker_;
};

// The spawn the start decision asks for, once it got past every check.
fs::path spawned_program(const fs::path& home)
{
    return home / "game" / "cs2.sh";
}

TEST_F(AddonsCommand, ACheckWhileAServerIsHeldDoesNothing)
{
    CapturedLog log;
    auto& w = worker();
    // An engaged `other` is what makes the worker count as holding a server; no process stands
    // behind it.
    w.other.emplace();
    w.shared->set_status(server::Ready{27015});
    // A deadline still ahead, kept in a variable so the test can show that the check neither
    // clears nor moves it.
    auto deadline = clock_->at + 30s;
    w.recheck_at = deadline;
    local::check_addons(w);
    EXPECT_TRUE(addons_->generations.empty()) << "the feed is not read";
    EXPECT_TRUE(launcher_->programs.empty());
    EXPECT_EQ(status(), "Ready");
    EXPECT_EQ(w.recheck_at, deadline);
    EXPECT_FALSE(w.feed_read_at.has_value());
    EXPECT_TRUE(log.lines().empty()) << log.text();
}

// An installed release leads to a start in both states. Any other outcome in the table keeps a
// waiting worker waiting, but starts the server when no wait is on, even when the feed could not
// be reached.
TEST_F(AddonsCommand, ACheckStartsTheServerOrKeepsWaitingForAnUpdate)
{
    struct Case {
        const char* name;
        feed::AddonsOutcome answer;
        bool waiting; // an update wait deadline is set
        const char* read_line;
        bool starts;
    };
    const feed::AddonsRelease release{feed::parse_version("1.0.0").value(), 1};
    const Case cases[] = {
        {"installed while waiting", feed::Installed{release}, true, "info server.feed: the feed was read code=installed",
         true},
        {"installed", feed::Installed{release}, false, "info server.feed: the feed was read code=installed", true},
        {"up to date while waiting", feed::UpToDate{release}, true,
         "info server.feed: the feed was read code=up_to_date", false},
        {"up to date", feed::UpToDate{release}, false, "info server.feed: the feed was read code=up_to_date", true},
        {"offline while waiting", feed::Failed{feed::AddonsError::offline}, true,
         "info server.feed: the feed was read code=offline", false},
        {"signature while waiting", feed::Failed{feed::AddonsError::signature}, true,
         "info server.feed: the feed was read code=signature", false},
        {"offline", feed::Failed{feed::AddonsError::offline}, false, "info server.feed: the feed was read code=offline",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CapturedLog log;
        next_answer(c.answer);
        auto& w = worker();
        // A value of its own, so that the 3 seen by install() is known to come from the worker's
        // generation.
        w.shared->generation = 3;
        w.generation_snapshot = 3;
        // Already five seconds overdue. The old deadline differs both from none and from the new
        // one, so clearing it and moving it can be told apart: at 100000 s it goes from 99995 s to
        // nothing or to 100600 s.
        if (c.waiting)
            w.recheck_at = clock_->at - 5s;
        // Both sides are wrapped because the two alternatives are unrelated types and the
        // conditional needs a common one.
        w.shared->set_status(c.waiting ? server::ServerStatus(server::WaitingForUpdate{})
                                       : server::ServerStatus(server::Stopped{}));

        local::check_addons(w);

        EXPECT_EQ(addons_->generations, std::vector<std::uint64_t>{3}) << "one read, with the current generation";
        // Fatal, because the next check reads the first element.
        ASSERT_EQ(addons_->seen_during.size(), 1u);
        EXPECT_EQ(describe(addons_->seen_during[0]), "Preparing 1") << "the read shows its progress";
        EXPECT_EQ(w.feed_read_at, clock_->at);
        EXPECT_TRUE(log.has(c.read_line)) << log.text();
        if (c.starts) {
            EXPECT_FALSE(w.recheck_at.has_value());
            // Comparing the whole list checks the path and also that the spawn was asked once,
            // with no second try after the refusal.
            EXPECT_EQ(launcher_->programs, std::vector<fs::path>{spawned_program(home_)});
            // The stand-in launcher refuses the spawn.
            EXPECT_EQ(status(), "Failed exited lines=0");
            EXPECT_TRUE(log.has("warning server.start: the start was refused reason=spawn")) << log.text();
        } else {
            EXPECT_EQ(w.recheck_at, clock_->at + 600s);
            EXPECT_EQ(status(), "WaitingForUpdate");
            EXPECT_TRUE(launcher_->programs.empty());
            // The read line stands alone: going on waiting adds no line of its own.
            EXPECT_EQ(log.lines().size(), 1u) << log.text();
        }
        EXPECT_FALSE(fs::exists(state_file_)) << "a refused start leaves no state file";
    }
}

TEST_F(AddonsCommand, RepairLeavesAnotherProgramsServerAlone)
{
    // The pid of this running process, so the editor's record names an owner that is alive and not
    // one left over from a program that ended.
    auto pid = static_cast<std::uint32_t>(::getpid());
    auto record = [&](state::Owner owner, std::uint32_t owner_pid) {
        auto found = state::ServerState::make(owner, owner_pid, state::Layout::home, "127.0.0.1", 27015,
                                              "Secret-Pass_1", home_, base::parse_rfc3339("2026-03-01T11:00:00Z").value());
        return state::to_json(found).value();
    };
    // Starts from a record that would be this launcher's own, with its owner and pid, so that the
    // raised version is the one thing that makes the file foreign.
    auto newer = record(state::Owner::launcher, pid);
    auto at = newer.find("\"version\": 1");
    // The replacement depends on the exact spacing to_json() writes; if that changes, the test
    // stops here and does not go on with an unaltered record.
    ASSERT_NE(at, std::string::npos) << newer;
    newer.replace(at, std::string("\"version\": 1").size(), "\"version\": 2");
    auto parsed = state::parse_state(newer);
    ASSERT_FALSE(parsed.has_value());
    // Shows that the altered text is recognised as newer and not merely as unreadable, which the
    // broken file case already covers.
    ASSERT_TRUE(std::holds_alternative<state::Newer>(parsed.error()));
    struct Case {
        const char* name;
        std::optional<std::string> file;
        bool held;
    };
    const Case cases[] = {
        {"the editor's server", record(state::Owner::editor, pid), false},
        {"another launcher's server", record(state::Owner::launcher, pid + 1), false},
        {"a broken file", std::string("{\"version\": 1, \"phase\""), false},
        {"a newer program's file", newer, false},
        {"a server still held", std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CapturedLog log;
        // The path is shared by the cases, so the file of the case before has to go; the last case
        // depends on there being none.
        fs::remove(state_file_);
        if (c.file) {
            fs::create_directories(data_);
            // The temporary stream is closed at the end of the statement, so the bytes are on disk
            // before the repair reads them.
            std::ofstream(state_file_, std::ios::binary) << *c.file;
        }
        auto& w = worker();
        if (c.held)
            w.other.emplace();
        // Set in the past, because a repair that read the feed would move it to the present time
        // and the check below would notice.
        w.feed_read_at = clock_->at - 10s;

        local::repair_addons(w);

        // The whole log is compared, so a repair that went on after the refusal and logged
        // anything more would fail here.
        EXPECT_EQ(log.lines(),
                  std::vector<std::string>{
                      "info setup.addons: another program's server is there; nothing is repaired code=not_ours"});
        if (c.file) {
            EXPECT_EQ(base::read_file(state_file_, test_file_limit).value_or(""), *c.file)
                << "the file is left as it was";
        }
        EXPECT_TRUE(release_whole()) << "the home is not reset";
        EXPECT_TRUE(addons_->generations.empty());
        EXPECT_EQ(w.feed_read_at, clock_->at - 10s);
        EXPECT_EQ(status(), "Stopped");
    }
}

TEST_F(AddonsCommand, RepairWhileAProcessRunsFromTheHomeFailsWithWriteDenied)
{
    CapturedLog log;
    // Autostart is on to show that the refusal also ends the command before any start: the
    // launcher is not asked although the setup wants a server.
    auto& w = worker({.autostart = true, .home_busy = true});
    local::repair_addons(w);
    EXPECT_EQ(log.lines(), std::vector<std::string>{
                               "warning setup.addons: a server runs from the home; it is not repaired code=write_denied"});
    EXPECT_EQ(status(), "Failed write_denied lines=0");
    EXPECT_TRUE(release_whole()) << "the home is not reset";
    EXPECT_TRUE(addons_->generations.empty());
    EXPECT_TRUE(launcher_->programs.empty());
}

// A repair removes the add-ons and downloads, installs once, saves the setup as done on success
// and then starts the server if autostart is set. In "installed and started" that gives the
// removed line, the installed line and two lines for the refused spawn; in "offline" the command
// ends at the installation, so autostart has no effect.
TEST_F(AddonsCommand, ARepairResetsTheHomeAndInstallsAgain)
{
    const feed::AddonsRelease release{feed::parse_version("1.0.0").value(), 1};
    struct Case {
        const char* name;
        bool own_state_file; // this launcher's own, from an earlier run of its worker
        bool autostart;
        feed::AddonsOutcome answer;
        std::vector<std::string> last_lines; // after "removed"
        std::string status;
        bool spawns;
    };
    const Case cases[] = {
        {"installed",
         false,
         false,
         feed::Installed{release},
         {"info setup.addons: the addons are installed code=ok saved=true"},
         "Stopped",
         false},
        {"installed over this launcher's own file",
         true,
         false,
         feed::Installed{release},
         {"info setup.addons: the addons are installed code=ok saved=true"},
         "Stopped",
         false},
        {"installed and started",
         false,
         true,
         feed::Installed{release},
         {"info setup.addons: the addons are installed code=ok saved=true",
          "warning server.start: the start was refused reason=spawn",
          "warning server.start: the server was not started code=exited"},
         "Failed exited lines=0",
         true},
        {"offline",
         false,
         true,
         feed::Failed{feed::AddonsError::offline},
         {"warning setup.addons: the addons were not installed code=offline"},
         "PrepareFailed offline",
         false},
        // A download that came too slowly is said as such, not as a link that is down.
        {"too slow",
         false,
         true,
         feed::Failed{feed::AddonsError::too_slow},
         {"warning setup.addons: the addons were not installed code=download_slow"},
         "PrepareFailed download_slow",
         false},
        {"disk full",
         false,
         false,
         feed::Failed{feed::AddonsError::disk_full},
         {"warning setup.addons: the addons were not installed code=disk_full"},
         "PrepareFailed disk_full",
         false},
        // The player is told the files failed verification; the log says which check refused them.
        {"archive member with a link",
         false,
         false,
         feed::Failed{feed::AddonsError::signature, feed::BadRelease::link},
         {"warning setup.addons: the addons were not installed code=link"},
         "PrepareFailed signature",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CapturedLog log;
        next_answer(c.answer);
        fs::remove(state_file_);
        // A failed case before this one left the home reset, so a whole release is put back for
        // the repair to remove.
        ASSERT_TRUE(fake_cs2::write_addons_release(home_, {}).has_value());
        fs::create_directories(home_ / "downloads");
        // Stands for a download left over from earlier, which the reset has to clear along with
        // the add-ons.
        std::ofstream(home_ / "downloads" / "partial.zip") << "zip";
        auto& w = worker({.autostart = c.autostart});
        if (c.own_state_file) {
            // Uses the pid of the worker's identity, which makes the file its own; with the same
            // owner but `pid + 1` the repair is refused, as the test on other programs' servers
            // shows.
            auto own = state::ServerState::make(state::Owner::launcher, w.shared->identity.pid, state::Layout::home,
                                                "127.0.0.1", 27015, "Secret-Pass_1", home_,
                                                base::parse_rfc3339("2026-03-01T11:00:00Z").value());
            fs::create_directories(data_);
            ASSERT_EQ(state::write_state_file(state_file_, own).kind, state::WriteKind::written);
        }
        w.shared->generation = 2;
        w.generation_snapshot = 2;
        w.feed_read_at = clock_->at - 10s;

        local::repair_addons(w);

        auto lines = log.lines();
        // Fatal, because the checks below read the first line and build a range that starts after
        // it.
        ASSERT_GE(lines.size(), 1u + c.last_lines.size()) << log.text();
        EXPECT_EQ(lines[0], "info setup.addons: the installed addons were removed code=removed");
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()), c.last_lines) << log.text();
        EXPECT_FALSE(fs::exists(home_ / "downloads")) << "the downloads went";
        // Holds for the failed cases too: the record of the release outlives the reset even though
        // the release itself is no longer whole.
        EXPECT_EQ(feed::read_release_file(home_ / "addons" / "installed"), release)
            << "the newest release installed stays known";
        EXPECT_EQ(addons_->generations, std::vector<std::uint64_t>{2}) << "installed again, once";
        EXPECT_EQ(w.feed_read_at, clock_->at) << "the feed was read anew";
        ASSERT_EQ(addons_->seen_during.size(), 1u);
        EXPECT_EQ(describe(addons_->seen_during[0]), "Preparing 1");
        EXPECT_EQ(status(), c.status);
        // The setup began as not done, so this turns true after an installation and stays false
        // after a failure.
        EXPECT_EQ(setup_->current().done, std::holds_alternative<feed::Installed>(c.answer));
        EXPECT_EQ(launcher_->programs.size(), c.spawns ? 1u : 0u);
        // A failed installation does not bring the old release back; the home stays incomplete
        // until a later one succeeds.
        EXPECT_EQ(release_whole(), std::holds_alternative<feed::Installed>(c.answer));
    }
}

} // namespace
