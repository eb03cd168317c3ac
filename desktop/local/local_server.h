#pragma once
// The launcher's one handle on its local dedicated server. A worker thread ("tolvo-local-server") alone starts,
// watches, stops and repairs the server; the handle sends it commands and reads the cells it publishes. Play
// requests run on threads of their own ("tolvo-play-local") that wait for the server to be ready, hand the target to
// the plugin and bring the game onto the server.
#include "desktop/local/channel.h"
#include "desktop/local/ports.h"
#include "desktop/local/shared.h"

#include "core/ports/server.h"
#include "core/ports/setup.h"

#include "cs2-local-server/process/processes.h"
#include "cs2-local-server/process/server_process.h"

#include "cs2-server-link/play_sequence.h"

#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>

namespace desktop::local {

enum class CommandKind : std::uint8_t { Prepare, Start, Begin, Stop, Repair, Check, Shutdown, Tick };

struct Command {
    std::uint64_t generation = 0;
    CommandKind kind = CommandKind::Tick;
    std::optional<AnswerSender<std::monostate>> signal; // Start, Begin, Stop
    std::optional<AnswerSender<bool>> shutdown;         // Shutdown
};

using CommandChannel = Channel<Command>;

// One sending end of the command channel; the channel closes once every sender is gone.
class CommandSender {
public:
    explicit CommandSender(std::shared_ptr<CommandChannel> channel);
    CommandSender(const CommandSender& other);
    CommandSender& operator=(const CommandSender&) = delete;
    ~CommandSender();
    bool send(Command command) const { return channel_->send(std::move(command)); }

private:
    std::shared_ptr<CommandChannel> channel_;
};

struct Settings {
    std::optional<std::uint8_t> addons_channel; // 1 nightly or 3 stable; none gives no handle
    std::optional<std::string> release_base;
    std::optional<std::string> key_text; // the add-ons' minisign public key
    std::optional<std::filesystem::path> data_folder;
    std::uint8_t channel = 1; // the launcher's own release channel, 0 dev to 3 stable
};

struct Ports {
    std::shared_ptr<ports::Setup> setup;
    std::shared_ptr<SessionPort> session;
    std::shared_ptr<Cs2FolderProbe> cs2;
    std::shared_ptr<GamePort> game;
    std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
    // None: the add-ons come from the feed of the settings.
    std::shared_ptr<AddonsPort> addons;
    std::shared_ptr<local_server::process::Processes> processes =
        std::make_shared<local_server::process::SystemProcesses>();
    std::shared_ptr<local_server::process::ServerLauncher> launcher =
        std::make_shared<local_server::process::SystemLauncher>();
    std::shared_ptr<local_server::process::PortProbe> port_probe =
        std::make_shared<local_server::process::SystemPortProbe>();
    std::optional<std::filesystem::path> home_variable; // the Steam home ($HOME), where Steam's client library lies
};

// What a play request asks.
struct PlayRequest {
    std::optional<server_link::plugin::PlayRequest> target;
    bool connect = false;
    bool starting = false;
};

// The answers of player_on_server.
enum class OnServer : std::uint8_t { starting_play = 0, player_on = 1, connect_recent = 2, nobody = 3 };

class LocalServer {
public:
    static constexpr std::chrono::seconds shutdown_budget{12};

    // The handle with its worker running, or why there is none: no add-ons channel, no or an unreadable key, no
    // or a bad release address, no data folder, or no HTTP client for the feed.
    static base::Result<std::unique_ptr<LocalServer>, std::string> create(Settings settings, Ports ports);
    ~LocalServer();

    // Stamps the command with the current generation; false when the worker has ended.
    bool send(CommandKind kind);
    // The play cells reset, then a Stop; waits up to 2 s for its acknowledgement.
    void stop();
    // A Begin; waits up to 2 s until the start is under way or refused.
    void begin();
    server::ServerStatus status() { return shared_->status(); }
    // Starts a play request on a thread of its own; the pages follow it through the play status.
    void start_play_thread(PlayRequest request);
    std::optional<PlayResult> take_play_result();
    PlayStatus play_status() { return shared_->play_status(); }
    std::optional<server_link::plugin::PluginInfo> last_play() { return shared_->last_play(); }
    // Whether the plugin's last report, which the worker asks for at every tick, counted the player on the ready
    // server; asks nobody.
    bool player_seen();
    OnServer player_on_server();
    // The launcher's exit: raises the generation, asks the worker to stop its server and waits up to 10 s; ends the
    // server's processes itself when the worker did not.
    void stop_server();

    std::shared_ptr<LocalShared> shared() const { return shared_; }

private:
    LocalServer() = default;
    Command stamped(CommandKind kind);

    std::mutex sender_mutex_;
    std::optional<CommandSender> sender_;
    std::shared_ptr<LocalShared> shared_;
    std::shared_ptr<local_server::process::Processes> processes_;
    std::thread worker_;
};

// The server that a launcher left running when it went without its orderly end and does not come back (its crash
// watcher asks, once it has gone): the state file of `data_folder` that names that launcher (`launcher`, started at
// `launcher_started_at`) as its owner, in the home layout, while it runs no more, has its server asked to quit and
// ended through its processes, and the file cleared. Whether one was.
bool end_server_left_by(const std::filesystem::path& data_folder, std::uint32_t launcher,
                        std::optional<base::Timestamp> launcher_started_at,
                        local_server::process::Processes& processes);

} // namespace desktop::local
