// The state file: its text, its reading (newer, broken, valid), exclusive creation, guarded rewrites, the aside
// protocol, and several processes (forked, so each has its own id and temporary names) creating, replacing and
// taking over one file at the same time.
#include "cs2-server-link/fs.h"
#include "cs2-server-link/paths.h"
#include "cs2-server-link/plugin_info.h"
#include "cs2-server-link/state.h"

#include "base/file.h"
#include "test-support/planted_files.h"
#include "test-support/weighing.h"

#include "test-support/temp_folders.h"

#include <gtest/gtest.h>

#include <fstream>
#include <climits>
#include <functional>
#include <limits>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Far above any file these tests read back.
constexpr std::uintmax_t test_file_limit = std::uintmax_t{64} << 20;

namespace fs = std::filesystem;
namespace state = server_link::state;

// Gives each test its own temporary folder and the path of a state file in it. Nothing exists at
// that path until the test writes it, so each test chooses whether it starts from an absent,
// broken or valid file.
class StateFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = temp_->path();
        fs::create_directories(folder_);
        // The `data` folder is named here but not made: the first write has to create it, and the
        // mode check on it relies on that. A test that plants files by hand makes the folder
        // itself.
        path_ = folder_ / "data" / "server-stable.json";
    }
    void TearDown() override { temp_.reset(); }

    // The fields follow from the arguments alone, so two calls with the same id give equal records
    // and a test can rebuild the record it expects. The password carries the id too: 1234 gives
    // "pw-1234", which shows whose record a file holds.
    state::ServerState record(std::uint32_t owner_pid, std::uint16_t port = 27015) const
    {
        auto started = base::parse_rfc3339("2026-03-01T10:20:30Z").value();
        return state::ServerState::make(state::Owner::launcher, owner_pid, state::Layout::home, "127.0.0.1", port,
            "pw-" + std::to_string(owner_pid), folder_ / "server-stable", started);
    }
    // Writes straight to the final name, replacing what was there, to plant text that the state
    // functions would not write themselves. The stream is a temporary, so the text is flushed and
    // closed before the next statement.
    void put(std::string_view text) const
    {
        fs::create_directories(path_.parent_path());
        std::ofstream(path_) << text;
    }
    // Lists whatever lies beside the state file, such as temporaries and aside files. The
    // directory iterator throws when the folder is missing, so call this only once something has
    // created it.
    std::vector<std::string> leftovers() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(path_.parent_path()))
            if (entry.path() != path_)
                names.push_back(entry.path().filename().string());
        return names;
    }

    // Held in an optional so that TearDown can end it before the fixture itself is destroyed.
    std::optional<test_support::TempFolder> temp_{std::in_place, "state-file"};
    fs::path folder_;
    fs::path path_;
};

// Runs `work` in `count` forked processes that start together; each child's exit code is what `work` returns.
std::vector<int> in_processes(int count, const std::function<int(int)>& work)
{
    // The pipe is a starting gate and no byte is ever sent through it. Children block in read
    // until the last write end is closed, and then all of them see end of file.
    int go[2];
    EXPECT_EQ(::pipe(go), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < count; ++i) {
        // A child works on a copy of the parent's memory, so what `work` changes through its
        // captures, or a failed expectation inside it, never reaches the parent. Only the exit
        // code comes back.
        pid_t pid = ::fork();
        // The child must give up its inherited write end first, or its own copy would keep the
        // pipe open and its read would never end.
        if (pid == 0) {
            ::close(go[1]);
            char byte;
            // A negative result, such as an interrupted call, is tried again; the 0 at end of file
            // lets the child go. It then leaves through _exit, which runs no destructors or exit
            // handlers, so the fixture's folder is not torn down under the other processes.
            while (::read(go[0], &byte, 1) < 0) {}
            ::_exit(work(i));
        }
        children.push_back(pid);
    }
    ::close(go[0]);
    ::close(go[1]); // every child's read returns at once: they start together
    std::vector<int> codes;
    // Waits in the order of creation, not of ending, so codes[i] belongs to the process that ran
    // work(i). The tests that look for a winner depend on this.
    for (pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child ended by a signal gives -1, which no exit code can equal because those lie
        // between 0 and 255.
        codes.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    }
    return codes;
}

TEST_F(StateFile, WritesTheFormAndReadsItBack)
{
    auto own = record(1234);
    auto written = state::write_state_file(path_, own);
    ASSERT_EQ(written.kind, state::WriteKind::written);
    auto text = base::read_file(path_, test_file_limit).value();
    // Compares every byte, so key order, indentation and the final newline are part of the form.
    // An unset plugin is written as null, while an unset server_pid or owner_started_at leaves no
    // key at all.
    EXPECT_EQ(text,
        "{\n  \"version\": 1,\n  \"phase\": \"starting\",\n  \"owner\": \"launcher\",\n  \"owner_pid\": 1234,\n"
        "  \"layout\": \"home\",\n  \"host\": \"127.0.0.1\",\n  \"port\": 27015,\n  \"rcon_password\": \"pw-1234\",\n"
        "  \"home\": \""
            + (folder_ / "server-stable").string()
            + "\",\n  \"plugin\": null,\n  \"started_at\": \"2026-03-01T10:20:30Z\"\n}\n");
    EXPECT_EQ(state::load_state(path_), own);
    // The record holds the RCON password: only its owner reads it, in a folder only its owner enters.
    struct stat info {};
    ASSERT_EQ(::stat(path_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(path_.parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(leftovers().empty());

    // Fills the values the first record left unset, so the round trip covers them as well. The
    // owner's start time is parsed from a text with an offset: 10:00 at +02:00 is 08:00 UTC.
    auto full = own;
    full.owner_started_at = base::parse_rfc3339("2026-03-01T10:00:00+02:00").value();
    full.server_pid = 99;
    full.plugin = "1.4.0";
    full.phase = state::Phase::running;
    EXPECT_EQ(state::parse_state(state::to_json(full).value()).value(), full);
}

TEST_F(StateFile, ReadsNewerAndBrokenFiles)
{
    auto good = state::to_json(record(7)).value();
    // Changes the first occurrence of `from` in a valid record, so a case differs from a readable
    // file in one place only. `from` must occur in the text: otherwise find gives npos and replace
    // throws.
    auto with = [&](std::string_view from, std::string_view to) {
        auto text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        std::string name;
        std::string text;
        state::ReadError expected;
    };
    // The text must be whole JSON before its version counts, so version 7 with "[}" is broken
    // while version 7 with an unknown phase is newer. A version past 32 bits is held at the
    // largest value: 5000000000 reads as 4294967295. The first entry's expected value is set again
    // after the table by its index, so it must stay first.
    std::vector<Case> cases{
        {"version2garbage", "{\"version\": 2, \"phase\": 17", state::Newer{2}}, // not JSON: not newer, broken
        {"version7", "{\"version\": 7, \"x\": [}", state::Broken{}},
        {"version7rest", "{\"version\": 7, \"phase\": \"?\"}", state::Newer{7}},
        {"versionHuge", "{\"version\": 5000000000}", state::Newer{4294967295u}},
        {"version0", with("\"version\": 1", "\"version\": 0"), state::Broken{}},
        {"versionNegative", with("\"version\": 1", "\"version\": -1"), state::Broken{}},
        {"versionFraction", with("\"version\": 1", "\"version\": 1.0"), state::Broken{}},
        {"relativeHome", with((folder_ / "server-stable").string(), "server-stable"), state::Broken{}},
        {"capitalPhase", with("\"starting\"", "\"Starting\""), state::Broken{}},
        {"duplicateKey", with("\"host\"", "\"port\": 1,\n  \"host\""), state::Broken{}},
        {"missingHost", with("\"host\": \"127.0.0.1\",", ""), state::Broken{}},
    };
    // A file that is not JSON at all has no version to honour.
    cases[0].expected = state::Broken{};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto read = state::parse_state(c.text);
        ASSERT_FALSE(read.has_value());
        EXPECT_EQ(read.error(), c.expected);
    }
    // An unknown key in a version 1 record is ignored, whatever its value, unlike a repeated or
    // missing known key.
    EXPECT_TRUE(state::parse_state(with("\"host\"", "\"unknown\": [1, 2],\n  \"host\"")).has_value());
    // Nothing has made the `data` folder in this test, so a missing folder also counts as a file
    // not found.
    EXPECT_EQ(state::read_state_file(path_).error(), state::ReadError(state::NotFound{}));
}

// A record file longer than any record is broken, unread: a planted or damaged file of any size costs nothing.
TEST_F(StateFile, AFileLongerThanAnyRecordIsBrokenUnread)
{
    WEIGHS_MEMORY();
    std::filesystem::create_directories(path_.parent_path());
    {
        std::ofstream out(path_, std::ios::binary);
        out << "{";
    }
    // One byte over the limit checks the boundary, and 64 MiB makes a full read visible in the
    // memory peak. resize_file fills the space after the "{" with zero bytes.
    for (std::uintmax_t size : {state::most_record_bytes + 1, std::uintmax_t{64} << 20}) {
        SCOPED_TRACE(size);
        std::filesystem::resize_file(path_, size);
        test_support::reset_peak();
        const long before = test_support::peak_kib();
        EXPECT_EQ(state::read_state_file(path_).error(), state::ReadError(state::Broken{}));
        // The bound is 8 MiB, an eighth of the larger file, so reading that file whole would
        // exceed it while small allocations pass.
        EXPECT_LT(test_support::peak_kib() - before, 8 * 1024);
    }
}

// The largest record the programs write: a home as long as a path the system opens and a plugin version at its
// longest, every byte of both one that JSON writes at its longest.
TEST_F(StateFile, TheLargestRecordReadsBack)
{
    auto largest = record(1);
    largest.home = "/" + std::string(PATH_MAX - 2, '\x01');
    largest.plugin = std::string(server_link::plugin::longest_version, '\x01');
    largest.server_pid = std::numeric_limits<std::uint32_t>::max();
    ASSERT_EQ(state::write_state_file(path_, largest).kind, state::WriteKind::written);
    // Ties the reader's limit to what the writer can produce: if a longer version or another field
    // pushed a record past the limit, the programs would call their own file broken.
    EXPECT_LT(fs::file_size(path_), state::most_record_bytes);
    EXPECT_EQ(state::load_state(path_), largest);
}

TEST_F(StateFile, CreatesOnlyWhenAbsentAndRefusesInvalidRecords)
{
    // An invalid record is refused before anything appears at the path, so a file that the reader
    // would reject is never created.
    auto relative = record(1);
    relative.home = "server-stable";
    auto refused = state::write_state_file(path_, relative);
    EXPECT_EQ(refused.kind, state::WriteKind::failed);
    EXPECT_EQ(refused.error->code, std::errc::invalid_argument);
    EXPECT_FALSE(fs::exists(path_));

    ASSERT_EQ(state::write_state_file(path_, record(1)).kind, state::WriteKind::written);
    EXPECT_EQ(state::write_state_file(path_, record(2)).kind, state::WriteKind::present);
    EXPECT_EQ(state::load_state(path_)->owner_pid, 1u);

    // A file from a newer version counts as present, just like a valid one. Only an unreadable
    // file is reported as broken, which lets the caller tell a record to respect from one that
    // replace_broken_state may replace.
    put("{\"version\": 3}");
    EXPECT_EQ(state::write_state_file(path_, record(2)).kind, state::WriteKind::present);
    put("{");
    EXPECT_EQ(state::write_state_file(path_, record(2)).kind, state::WriteKind::broken);
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(StateFile, RewritesOnlyTheCallersRun)
{
    auto own = record(10);
    ASSERT_EQ(state::write_state_file(path_, own).kind, state::WriteKind::written);
    auto identity = state::StateIdentity::of(own);

    // Both updates use the identity taken before the first one. The server's id, the phase and the
    // plugin therefore have no part in it, and the second update must keep the 4321 that the first
    // one wrote.
    EXPECT_EQ(state::record_server_pid(path_, identity, 4321).kind, state::UpdateKind::updated);
    EXPECT_EQ(state::check_state_file(path_, identity, "2.0.1").kind, state::UpdateKind::updated);
    auto now = state::load_state(path_).value();
    EXPECT_EQ(now.server_pid, 4321u);
    EXPECT_EQ(now.phase, state::Phase::running);
    EXPECT_EQ(now.plugin, "2.0.1");

    // One second's difference in the start time is enough to make it another run, even with
    // everything else equal. The refused update must leave the file the same byte for byte.
    auto other_run = identity;
    other_run.started_at = other_run.started_at + std::chrono::seconds(1);
    auto before = base::read_file(path_, test_file_limit).value();
    EXPECT_EQ(state::check_state_file(path_, other_run, std::nullopt).kind, state::UpdateKind::not_ours);
    EXPECT_EQ(base::read_file(path_, test_file_limit).value(), before);

    // A newer file may belong to someone else and gives not_ours. Text that cannot be read gives
    // gone, the same answer as for a missing file, and neither case creates a new record.
    put("{\"version\": 2}");
    EXPECT_EQ(state::record_server_pid(path_, identity, 1).kind, state::UpdateKind::not_ours);
    put("not json");
    EXPECT_EQ(state::record_server_pid(path_, identity, 1).kind, state::UpdateKind::gone);
    fs::remove(path_);
    EXPECT_EQ(state::record_server_pid(path_, identity, 1).kind, state::UpdateKind::gone);
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(StateFile, TakeOverRefusesAnotherKindsInstallServer)
{
    // A launcher may not take over an editor's server in the install layout, but the same record
    // in the home layout passes. The identity made from the first record serves for both, so the
    // layout is not part of it.
    auto editors = record(10);
    editors.owner = state::Owner::editor;
    editors.layout = state::Layout::install;
    ASSERT_EQ(state::write_state_file(path_, editors).kind, state::WriteKind::written);
    auto identity = state::StateIdentity::of(editors);
    EXPECT_EQ(state::take_over_state(path_, identity, state::Owner::launcher, 20, std::nullopt).kind,
        state::UpdateKind::refused);

    fs::remove(path_);
    editors.layout = state::Layout::home;
    ASSERT_EQ(state::write_state_file(path_, editors).kind, state::WriteKind::written);
    auto started = base::parse_rfc3339("2026-03-01T09:00:00Z").value();
    EXPECT_EQ(state::take_over_state(path_, identity, state::Owner::launcher, 20, started).kind,
        state::UpdateKind::updated);
    auto now = state::load_state(path_).value();
    EXPECT_EQ(now.owner, state::Owner::launcher);
    EXPECT_EQ(now.owner_pid, 20u);
    EXPECT_EQ(now.owner_started_at, started);
    // The takeover changes the owner's fields and keeps the password already in the record.
    EXPECT_EQ(now.rcon_password, editors.rcon_password);
}

TEST_F(StateFile, SweepsOnlyAsideNamesAndKeepsReadableOnes)
{
    fs::create_directories(path_.parent_path());
    // Puts `middle` between the state file's name and the ending: ".123" gives
    // "server-stable.json.123.aside".
    auto aside_of = [&](std::string_view middle) { return path_.parent_path() / ("server-stable.json" + std::string(middle) + ".aside"); };
    std::ofstream(aside_of(".123")) << "{";
    // Near misses of the pattern of one dot and digits: no digits, a letter among them, a second
    // dot before, a dot after. The sweep must leave them alone even though their content is as
    // broken as that of ".123".
    for (auto odd : {".", ".1a3", "..123", ".123."})
        std::ofstream(aside_of(odd)) << "{";
    std::ofstream(path_.parent_path() / "SERVER-STABLE.json.5.aside") << "{";
    std::ofstream(aside_of(".77")) << state::to_json(record(77)).value();

    state::sweep_aside_files(path_);
    EXPECT_FALSE(fs::exists(aside_of(".123")));
    // The readable record is moved back rather than copied, which is possible here because no
    // state file exists yet.
    EXPECT_FALSE(fs::exists(aside_of(".77")));
    EXPECT_EQ(state::load_state(path_)->owner_pid, 77u); // a readable record set aside goes back
    for (auto odd : {".", ".1a3", "..123", ".123."})
        EXPECT_TRUE(fs::exists(aside_of(odd))) << odd;
    EXPECT_TRUE(fs::exists(path_.parent_path() / "SERVER-STABLE.json.5.aside"));
}

TEST_F(StateFile, ReplacesABrokenFileButNotAReadableOne)
{
    put("{\"version\": 1");
    EXPECT_EQ(state::replace_broken_state(path_, record(5)).kind, state::WriteKind::written);
    EXPECT_EQ(state::load_state(path_)->owner_pid, 5u);
    // The file is readable by now, so the same call that replaced the broken text leaves record 5
    // in place.
    EXPECT_EQ(state::replace_broken_state(path_, record(6)).kind, state::WriteKind::present);
    EXPECT_EQ(state::load_state(path_)->owner_pid, 5u);
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(StateFile, ProcessesCreatingAtOnceGetOneWinner)
{
    constexpr int count = 8;
    auto codes = in_processes(count, [&](int i) {
        auto outcome = state::write_state_file(path_, record(static_cast<std::uint32_t>(100 + i)));
        // The kind travels as the exit code, which keeps only eight bits.
        return static_cast<int>(outcome.kind);
    });
    EXPECT_EQ(std::count(codes.begin(), codes.end(), static_cast<int>(state::WriteKind::written)), 1);
    // Every loser must see a complete record. One that looked at a half-written file would report
    // broken instead of present.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), static_cast<int>(state::WriteKind::present)), count - 1);
    // The position in `codes` is the number the process was given, so position 3 means that the
    // file must hold record(103).
    auto winner = std::find(codes.begin(), codes.end(), static_cast<int>(state::WriteKind::written)) - codes.begin();
    EXPECT_EQ(state::load_state(path_), record(static_cast<std::uint32_t>(100 + winner)));
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(StateFile, ProcessesReplacingABrokenFileAtOnceKeepTheOneRecordWritten)
{
    put("{broken");
    constexpr int count = 8;
    auto codes = in_processes(count, [&](int i) {
        auto outcome = state::replace_broken_state(path_, record(static_cast<std::uint32_t>(200 + i)));
        return static_cast<int>(outcome.kind);
    });
    // Whoever wrote, the file holds that writer's record: no process deleted a record another one had written.
    auto written = std::count(codes.begin(), codes.end(), static_cast<int>(state::WriteKind::written));
    EXPECT_EQ(written, 1);
    auto winner = std::find(codes.begin(), codes.end(), static_cast<int>(state::WriteKind::written)) - codes.begin();
    EXPECT_EQ(state::load_state(path_), record(static_cast<std::uint32_t>(200 + winner)));
    // The sweep runs first, so an aside file that outlived the race is no failure; only a leftover
    // that the sweep cannot clear is.
    state::sweep_aside_files(path_);
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(StateFile, ProcessesTakingOverAndRewritingAtOnceNeverLeaveTheFileUnreadable)
{
    ASSERT_EQ(state::write_state_file(path_, record(1)).kind, state::WriteKind::written);
    constexpr int count = 6;
    constexpr int rounds = 200;
    auto codes = in_processes(count, [&](int i) {
        // Read inside the child, after the fork, so each process takes over under its own id.
        auto own = static_cast<std::uint32_t>(::getpid());
        int lost = 0;
        for (int round = 0; round < rounds; ++round) {
            auto seen = state::read_state_file(path_);
            // A reader must find a whole record at every moment: never missing, never half written.
            if (!seen) {
                ++lost;
                continue;
            }
            auto identity = state::StateIdentity::of(*seen);
            // Even-numbered processes change the owner while odd ones change the server's id, so
            // both kinds of rewrite meet in one file.
            auto outcome = (i % 2 == 0)
                ? state::take_over_state(path_, identity, state::Owner::launcher, own, std::nullopt)
                : state::record_server_pid(path_, identity, static_cast<std::uint32_t>(round));
            // not_ours is no loss: another process may have taken the record over between this
            // one's read and its update. gone and failed would mean that the file was missing,
            // unreadable or not writable.
            if (outcome.kind == state::UpdateKind::failed || outcome.kind == state::UpdateKind::gone)
                ++lost;
        }
        // Folded to 0 or 1 because an exit code keeps eight bits: with more rounds, a count of 256
        // would come back as 0.
        return lost == 0 ? 0 : 1;
    });
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(codes[i], 0) << "process " << i;
    auto last = state::load_state(path_);
    ASSERT_TRUE(last.has_value());
    // No writer changes the port or the password, so both must still be those of the first record
    // after up to 1200 rewrites.
    EXPECT_EQ(last->port, 27015);
    EXPECT_EQ(last->rcon_password, "pw-1");
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(StateFile, EachWriteTakesAwayTheTemporariesOfProcessesThatEndedMidWrite)
{
    // Each way a record or a file beside it is written, with what two processes that crashed in the middle of a
    // write left beside it; the temporary of a process that still runs (the first one) is its own.
    const std::pair<std::string, std::function<bool()>> writes[] = {
        {"a new record", [&] { return state::write_state_file(path_, record(1)).kind == state::WriteKind::written; }},
        {"a rewrite",
         [&] {
             auto seen = state::read_state_file(path_);
             return seen && state::record_server_pid(path_, state::StateIdentity::of(*seen), 9).kind !=
                                state::UpdateKind::failed;
         }},
        {"a file written whole", [&] { return server_link::fs::write_atomically(path_, "x").has_value(); }},
        {"a file written durably", [&] { return server_link::fs::write_durably(path_, "y").has_value(); }},
    };
    fs::create_directories(path_.parent_path());
    // Process 1 runs as long as the system does, so a temporary with its number is never an
    // orphan.
    const fs::path running = path_.parent_path() / "server-stable.json.1.tmp";
    for (const auto& [name, write] : writes) {
        SCOPED_TRACE(name);
        std::vector<fs::path> crashed;
        for (int i = 0; i < 2; ++i) {
            crashed.push_back(path_.parent_path() /
                              ("server-stable.json." + std::to_string(test_support::ended_process_id()) + ".tmp"));
            std::ofstream(crashed.back()) << "{\"half";
        }
        std::ofstream(running) << "{";
        ASSERT_TRUE(write());
        for (const auto& left : crashed)
            EXPECT_FALSE(fs::exists(left)) << left;
        EXPECT_TRUE(fs::exists(running));
        // The writer's own temporary must be gone as well once the write has succeeded.
        EXPECT_FALSE(fs::exists(server_link::fs::temp_path(path_)));
    }
}

// Checks names and text only; none of these paths has to exist on the disk.
TEST(StatePaths, NameFilesByChannel)
{
    fs::path data = "/data";
    EXPECT_EQ(server_link::paths::state_file_for_channel(data, 1), "/data/server-nightly.json");
    EXPECT_EQ(server_link::paths::home_for_channel(data, 0), "/data/server-dev");
    auto install = state::ServerState::make(state::Owner::editor, 1, state::Layout::install, "127.0.0.1", 1, "x", "/cs2", {});
    EXPECT_EQ(state::token_file_path(install), "/cs2/game/csgo/addons/tolvo/data/gameserver.json");
    EXPECT_EQ(state::rcon_config_path(install), "/cs2/game/csgo/cfg/tolvo_rcon.cfg");
    // The quotes keep a password with a space together as one value.
    EXPECT_EQ(state::rcon_config_text("a b"), "rcon_password \"a b\"\n");
    // The process id in the name keeps two writers from sharing a temporary, and lets a later
    // write tell whose it was.
    EXPECT_EQ(server_link::fs::temp_path("/d/server-stable.json"),
        fs::path("/d/server-stable.json." + std::to_string(::getpid()) + ".tmp"));
}

} // namespace
