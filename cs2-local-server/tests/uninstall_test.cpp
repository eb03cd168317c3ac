// Removing the local servers on uninstall: real processes stand in for dedicated servers (a shell whose arguments
// lie in the server's game folder and include "-dedicated"), and a stub table answers for owners.
#include "cs2-local-server/uninstall.h"

#include "cs2-server-link/paths.h"
#include "cs2-server-link/state.h"

#include "platform/process.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;
namespace state = server_link::state;
namespace process = local_server::process;
namespace uninstall = local_server::uninstall;
using namespace std::chrono_literals;

// Reports no process in any folder, so with this table the outcome depends on the record and on
// whether its owner is alive.
class OwnerTable final : public process::Processes {
public:
    bool alive = false;
    bool owner_alive(process::Pid, state::Owner, std::optional<base::Timestamp>) override { return alive; }
    std::optional<base::Timestamp> start_time(process::Pid) override { return std::nullopt; }
    std::vector<process::Pid> pids_in_folder(const fs::path&) override { return {}; }
    std::vector<process::Pid> filter_in_folder(const fs::path&, const std::vector<process::Pid>&) override { return {}; }
    bool is_dedicated(process::Pid) override { return false; }
    std::size_t kill_in_folder(const fs::path&, bool, const std::vector<process::Pid>&) override { return 0; }
    std::unique_ptr<process::Processes> fresh() const override { return std::make_unique<OwnerTable>(*this); }
};

class ServerCleanup : public ::testing::Test {
protected:
    ServerCleanup()
    {
        data_ = folder_.path() / "tolvo";
        home_ = server_link::paths::home_for_channel(data_, 3);
        record_ = server_link::paths::state_file_for_channel(data_, 3);
        fs::create_directories(home_ / "game" / "csgo");
        // A sibling of the game folder, not a part of it, so the cleanup has to find it by itself.
        fs::create_directories(home_ / "game.old-1-0");
        fs::create_directories(home_ / "data" / "runs" / "queue");
        fs::create_directories(home_ / "addons");
        // The one file that removing the server must keep; gameserver.json, also under data, has
        // to go. Together they show that data is cleaned selectively.
        write(home_ / "data" / "runs" / "queue" / "run-1.json", "{}");
        write(home_ / "data" / "gameserver.json", "{}");
        write(home_ / "game" / "server.sh", "");
    }

    static void write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

    // Opening the stream truncates the file, so a second call replaces the earlier record instead
    // of adding to it.
    void write_record(state::Owner owner, state::Layout layout, std::uint16_t port)
    {
        auto record = state::ServerState::make(owner, 4242, layout, "127.0.0.1", port, "pw", home_, base::Timestamp::now());
        write(record_, state::to_json(record).value());
    }

    // A process that runs "from" the game folder as a dedicated server does: one of its arguments lies inside it.
    // It leads a session of its own, as a server a launcher starts does.
    platform::Process start_server(bool dedicated)
    {
        // After -c and its script, the shell takes further arguments as $0, $1 and so on. The path
        // to server.sh is thus only visible on the command line, and the empty file is never run;
        // the same goes for "-dedicated".
        std::vector<std::string> args = {"-c", "while :; do sleep 1; done", (home_ / "game" / "server.sh").string()};
        if (dedicated)
            args.push_back("-dedicated");
        return platform::Process::start("/bin/sh", {.args = args, .new_session = true}).value();
    }

    // The callback only claims whether a stop was sent and contacts nothing. It captures the flag
    // by value, so the policy can outlive this call. The short times keep the tests quick.
    uninstall::StopPolicy quick(bool sent)
    {
        return {[sent](const state::ServerState&) { return sent; }, 300ms, 3000ms};
    }

    // Declared before the paths because the constructor builds them all from it.
    platform::testing::TempFolder folder_;
    fs::path data_;
    fs::path home_;
    fs::path record_;
};

TEST_F(ServerCleanup, StopsTheServerAndRemovesItsHomeButKeepsItsData)
{
    write_record(state::Owner::launcher, state::Layout::home, 1);
    auto server = start_server(true);
    // Runs with the same script and the same path into the game folder; the missing flag is the
    // only difference between the two processes.
    auto bystander = start_server(false);
    // The real process table is needed here, since both shells have to be found or passed over by
    // their actual command lines.
    process::SystemProcesses processes;

    // The policy says the stop was sent, but the shell loop never receives one. The server can
    // only end by being killed once the wait is over.
    auto outcome = uninstall::remove_server(data_, 3, processes, quick(true));
    EXPECT_EQ(outcome.kind, uninstall::OutcomeKind::Removed);
    // The outer value is the success of the query, the inner one an exit status, which is present
    // only once the process has ended. The call does not block.
    EXPECT_TRUE(server.try_wait().value().has_value()) << "a server that ignores the stop is ended";
    EXPECT_FALSE(bystander.try_wait().value().has_value()) << "without -dedicated a process is no server";
    EXPECT_FALSE(fs::exists(record_));
    EXPECT_FALSE(fs::exists(home_ / "game"));
    EXPECT_FALSE(fs::exists(home_ / "game.old-1-0"));
    EXPECT_FALSE(fs::exists(home_ / "addons"));
    EXPECT_FALSE(fs::exists(home_ / "data" / "gameserver.json"));
    EXPECT_TRUE(fs::exists(home_ / "data" / "runs" / "queue" / "run-1.json"));
    // The count is taken from the data folder as a whole and still finds the queued run after its
    // server is gone.
    EXPECT_EQ(uninstall::unsent_run_count(data_), 1u);
    (void)bystander.kill();
}

TEST_F(ServerCleanup, LeavesANewerProgramsServerAndARunningEditorsServer)
{
    // The table reports no live owner and no process, so this record's version alone makes the
    // result Left.
    write(record_, R"({"version": 2})");
    OwnerTable table;
    EXPECT_EQ(uninstall::remove_server(data_, 3, table, quick(false)).kind, uninstall::OutcomeKind::Left);
    EXPECT_TRUE(fs::exists(home_ / "game"));

    write_record(state::Owner::editor, state::Layout::home, 1);
    // The editor's record is left only because its owner counts as alive; the same record is
    // removed further down once this flag is false.
    table.alive = true;
    EXPECT_EQ(uninstall::remove_server(data_, 3, table, quick(false)).kind, uninstall::OutcomeKind::Left);
    EXPECT_TRUE(fs::exists(record_));

    // The full purge keeps a left server's record and home, and removes the rest of the data folder.
    write(data_ / "session-staging", "token");
    fs::create_directories(data_ / "matches");
    auto purged = uninstall::remove_player_data(data_, table, quick(false));
    // Leaving a server behind is not an error: the purge still reports success.
    EXPECT_TRUE(purged.has_value());
    EXPECT_TRUE(fs::exists(record_));
    EXPECT_TRUE(fs::exists(home_ / "game"));
    EXPECT_FALSE(fs::exists(data_ / "session-staging"));
    EXPECT_FALSE(fs::exists(data_ / "matches"));

    table.alive = false;
    // Unlike remove_server, the purge spares no queued run: the whole data folder goes as soon as
    // no server has to be left.
    EXPECT_TRUE(uninstall::remove_player_data(data_, table, quick(false)).has_value());
    EXPECT_FALSE(fs::exists(data_)) << "once the editor has ended its server goes too";
}

TEST_F(ServerCleanup, PurgeRemovesLinksAsLinksAndRefusesOtherFolders)
{
    fs::path outside = folder_.path() / "outside";
    fs::create_directories(outside);
    write(outside / "keep.txt", "mine");
    // The link lies inside the folder to be purged and points out of it, so following it would
    // delete keep.txt.
    fs::create_directory_symlink(outside, data_ / "link");
    OwnerTable table;
    // Two different refusals: this path is absolute but does not end in the data folder's name,
    // while the next one ends in it but is relative.
    EXPECT_FALSE(uninstall::remove_player_data(folder_.path() / "elsewhere", table, quick(false)).has_value());
    EXPECT_FALSE(uninstall::remove_local_servers("relative/tolvo", table, quick(false)).has_value());
    EXPECT_TRUE(uninstall::remove_player_data(data_, table, quick(false)).has_value());
    EXPECT_FALSE(fs::exists(data_));
    EXPECT_TRUE(fs::exists(outside / "keep.txt")) << "the link's target is never entered";
}

} // namespace
