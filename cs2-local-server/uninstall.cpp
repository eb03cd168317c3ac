/*
 * Stops the local servers channel by channel and deletes their files. remove_server does the work
 * for one channel in a fixed order: read the state record, leave foreign or busy servers alone,
 * stop the processes, then delete the record, the token file and the home. The two public removals
 * loop over the channels, go on after a failure and report the first one. The full purge also
 * collects the paths that must survive and hands them to remove_tree_except.
 */
#include "cs2-local-server/uninstall.h"

#include "cs2-local-server/play/game_layer.h"

#include "cs2-server-link/paths.h"
#include "cs2-server-link/rcon.h"

#include <algorithm>
#include <cerrno>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
namespace state = server_link::state;
using namespace local_server;
using namespace std::chrono_literals;

constexpr std::uint8_t channel_count = 4;

bool same_place(const fs::path& a, const fs::path& b)
{
    return process::path_key(a) == process::path_key(b);
}

base::IoError busy(const fs::path& home)
{
    return {"stop the server of", home, std::make_error_code(std::errc::device_or_resource_busy)};
}

// Left counts as success here: a server that was deliberately spared gives no error, just like one
// that was removed.
std::optional<base::IoError> failure_of(const uninstall::ServerOutcome& outcome, const fs::path& home)
{
    if (outcome.kind == uninstall::OutcomeKind::InUse)
        return busy(home);
    if (outcome.kind == uninstall::OutcomeKind::Failed)
        return outcome.error;
    return std::nullopt;
}

void remove_file_quietly(const fs::path& path)
{
    std::error_code ec;
    fs::remove(path, ec);
}

} // namespace

bool uninstall::rcon_quit(const state::ServerState& record)
{
    auto connection = server_link::rcon::connect(record.host, record.port, record.rcon_password, 2s);
    if (!connection)
        return false;
    return connection->send_quit().has_value();
}

uninstall::StopPolicy uninstall::default_policy()
{
    return {rcon_quit, 8s, 5s};
}

std::vector<process::Pid> uninstall::wait_for_exit(process::Processes& processes, const fs::path& home,
                                                   const std::vector<process::Pid>& pids,
                                                   std::chrono::milliseconds limit)
{
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (true) {
        // The folder is asked before the deadline is looked at, so even a limit of zero gives one
        // true answer.
        auto remaining = processes.filter_in_folder(play::game_dir(home), pids);
        if (remaining.empty() || std::chrono::steady_clock::now() >= deadline)
            return remaining;
        std::this_thread::sleep_for(100ms);
    }
}

base::Result<void, base::IoError> uninstall::remove_home(const fs::path& home)
{
    std::error_code ec;
    // This first listing only probes the home. A missing one means there is nothing to remove and
    // ends in success before drop_game_layer is called.
    fs::directory_iterator listing(home, ec);
    if (ec) {
        if (ec == std::errc::no_such_file_or_directory)
            return {};
        return base::unexpected(base::IoError{"list", home, ec});
    }
    // Crash dumps go with the game folder: they land in the home's crash folder, which the next step removes.
    TRY(play::drop_game_layer(home));
    // The home is listed afresh because dropping the game layer may have changed its entries. If
    // it cannot be opened, the loop has no turns and the check after it reports the error.
    for (const auto& entry : fs::directory_iterator(home, ec)) {
        if (entry.path().filename() == "data")
            continue;
        TRY(play::remove_tree(entry.path()));
    }
    if (ec)
        return base::unexpected(base::IoError{"list", home, ec});
    (void)::rmdir(home.c_str());
    // While "data" is still inside, the rmdir above fails and the home stays, so its result is
    // ignored; a home without it disappears.
    return {};
}

uninstall::ServerOutcome uninstall::remove_server(const fs::path& data, std::uint8_t channel,
                                                  process::Processes& processes, const StopPolicy& policy)
{
    fs::path home = server_link::paths::home_for_channel(data, channel);
    fs::path record_file = server_link::paths::state_file_for_channel(data, channel);
    auto record = state::read_state_file(record_file);
    // Checked before anything is stopped or deleted, since this program cannot read what a newer
    // one recorded.
    if (!record && std::holds_alternative<state::Newer>(record.error()))
        return {OutcomeKind::Left, std::nullopt};
    // The record speaks for this server only when it has the home layout and names this very home.
    // Otherwise its RCON details and owner may belong to another server, so they are not used
    // below.
    bool own = record && record->layout == state::Layout::home && same_place(record->home, home);
    if (own && record->owner == state::Owner::editor &&
        processes.owner_alive(record->owner_pid, state::Owner::editor, record->owner_started_at))
        return {OutcomeKind::Left, std::nullopt};

    std::vector<process::Pid> candidates;
    // Other programs running from the game folder are neither killed nor waited for.
    for (auto pid : processes.pids_in_folder(play::game_dir(home))) {
        if (processes.is_dedicated(pid))
            candidates.push_back(pid);
    }
    if (!candidates.empty()) {
        // Starts as the full list, so that without a polite stop, or when sending it fails, every
        // candidate goes to the kill.
        auto survivors = candidates;
        // The order matters: `own` guarantees that the record exists before it is dereferenced,
        // and an empty policy.stop must not be called.
        if (own && policy.stop && policy.stop(*record))
            survivors = wait_for_exit(processes, home, candidates, policy.stop_wait);
        if (!survivors.empty()) {
            processes.kill_in_folder(play::game_dir(home), true, survivors);
            // Returning here leaves the home, the record and the token file in place for the
            // server that would not end.
            if (!wait_for_exit(processes, home, survivors, policy.kill_wait).empty())
                return {OutcomeKind::InUse, std::nullopt};
        }
    }

    if (own) {
        remove_file_quietly(record_file);
    } else {
        // Read again because stopping the server took time and the file may have changed. An
        // unreadable record goes; a valid one that describes some other server stays.
        auto again = state::read_state_file(record_file);
        if (!again && std::holds_alternative<state::Broken>(again.error()))
            remove_file_quietly(record_file);
    }
    // remove_home spares the "data" folder, so the token in it has to be deleted by itself.
    remove_file_quietly(home / "data" / "gameserver.json");
    if (auto removed = remove_home(home); !removed)
        return {OutcomeKind::Failed, removed.error()};
    return {OutcomeKind::Removed, std::nullopt};
}

base::Result<void, base::IoError> uninstall::remove_local_servers(const fs::path& data, process::Processes& processes,
                                                                  const StopPolicy& policy)
{
    if (!data.is_absolute())
        return base::unexpected(base::IoError{"remove the local servers in", data,
                                              std::make_error_code(std::errc::invalid_argument)});
    std::optional<base::IoError> first;
    for (std::uint8_t channel = 0; channel < channel_count; ++channel) {
        auto outcome = remove_server(data, channel, processes, policy);
        // Keeps the first failure but lets the remaining channels have their turn.
        if (!first)
            first = failure_of(outcome, server_link::paths::home_for_channel(data, channel));
    }
    if (first)
        return base::unexpected(*first);
    return {};
}

base::Result<void, base::IoError> uninstall::remove_player_data(const fs::path& data, process::Processes& processes,
                                                                const StopPolicy& policy)
{
    // The name check keeps a wrong argument from wiping some other folder. A path with a trailing
    // slash has an empty file name and is refused too.
    if (!data.is_absolute() || data.filename() != "tolvo")
        return base::unexpected(base::IoError{"remove the player's data in", data,
                                              std::make_error_code(std::errc::invalid_argument)});
    std::optional<base::IoError> first;
    std::vector<fs::path> keep;
    for (std::uint8_t channel = 0; channel < channel_count; ++channel) {
        fs::path home = server_link::paths::home_for_channel(data, channel);
        fs::path record_file = server_link::paths::state_file_for_channel(data, channel);
        auto outcome = remove_server(data, channel, processes, policy);
        if (!first)
            first = failure_of(outcome, home);
        // Both paths are kept because the server may still be using them. A Failed outcome is not
        // kept: the tree removal below tries its remains once more.
        if (outcome.kind == OutcomeKind::Left || outcome.kind == OutcomeKind::InUse) {
            keep.push_back(record_file);
            keep.push_back(home);
            continue;
        }
        fs::path layer = play::game_dir(home);
        std::error_code ec;
        // symlink_status looks at the link itself, so a layer that is a dangling link still counts
        // as present.
        if (layer.lexically_normal() != (home / "game").lexically_normal() && fs::exists(fs::symlink_status(layer, ec)))
            keep.push_back(home / "game-at");
        // remove_server does not delete a valid record of the install layout, so it can still be
        // here; it stays while its owner runs.
        if (auto record = state::read_state_file(record_file);
            record && record->layout == state::Layout::install &&
            processes.owner_alive(record->owner_pid, record->owner, record->owner_started_at))
            keep.push_back(record_file);
    }
    auto removal = remove_tree_except(data, [&](const fs::path& path) {
        return std::any_of(keep.begin(), keep.end(), [&](const fs::path& kept) {
            return path.lexically_normal() == kept.lexically_normal();
        });
    });
    // A server's failure takes precedence over one from the tree removal, which may be a mere
    // consequence of it.
    if (first)
        return base::unexpected(*first);
    if (removal.error)
        return base::unexpected(*removal.error);
    return {};
}

uninstall::TreeRemoval uninstall::remove_tree_except(const fs::path& path,
                                                     const std::function<bool(const fs::path&)>& keep)
{
    // Asked before the disk is touched: a match spares the path with everything below it.
    if (keep(path))
        return {std::nullopt, true};
    std::error_code ec;
    // A link to a folder is not a directory by this status, so it reaches the unlink below and its
    // target stays whole.
    auto status = fs::symlink_status(path, ec);
    if (ec) {
        if (ec == std::errc::no_such_file_or_directory)
            return {std::nullopt, false};
        return {base::IoError{"examine", path, ec}, false};
    }
    if (fs::is_directory(status)) {
        fs::directory_iterator listing(path, ec);
        if (ec)
            return {base::IoError{"list", path, ec}, false};
        std::optional<base::IoError> first;
        bool kept = false;
        // An entry that fails does not end the loop; its siblings are still removed and the first
        // error is remembered.
        for (; listing != fs::directory_iterator(); listing.increment(ec)) {
            auto inner = remove_tree_except(listing->path(), keep);
            kept = kept || inner.kept;
            if (!first && inner.error)
                first = inner.error;
        }
        if (ec && !first)
            first = base::IoError{"list", path, ec};
        // A folder with something left in it cannot be removed. Passing `kept` up spares each
        // parent as well: keeping <home>/game-at keeps the home and the data folder above it.
        if (first || kept)
            return {first, kept};
        if (::rmdir(path.c_str()) != 0)
            return {base::io_error_from_errno("remove", path), false};
        return {std::nullopt, false};
    }
    if (::unlink(path.c_str()) != 0)
        return {base::io_error_from_errno("remove", path), false};
    return {std::nullopt, false};
}

std::uint64_t uninstall::unsent_run_count(const fs::path& data)
{
    std::uint64_t count = 0;
    for (std::uint8_t channel = 0; channel < channel_count; ++channel) {
        fs::path queue = server_link::paths::home_for_channel(data, channel) / "data" / "runs" / "queue";
        std::error_code ec;
        // A missing queue sets ec at once and adds nothing, so channels that never had a server
        // count as zero.
        for (fs::directory_iterator it(queue, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
            std::error_code entry_error;
            auto status = it->symlink_status(entry_error);
            // An entry that vanished or cannot be examined is skipped through its own error code,
            // without ending the walk.
            if (!entry_error && !fs::is_directory(status) && !fs::is_symlink(status))
                ++count;
        }
    }
    return count;
}
