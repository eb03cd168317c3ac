#pragma once
// The game server as the core reaches it: playing an item on the chosen server, and the control of the local or
// self-hosted server. The full operation list of the control grows with the subsystem that implements it.
#include "core/server/server_failure.h"
#include "core/server/status.h"

#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

namespace ports {

struct PlaySet {
    std::string set_id;
};
struct PlayArena {
    std::string arena_id;
};
struct PlayZeduva {
    std::string arena_id;
    std::string zeduva_id;
};
// Only bring the game onto the server: nothing is handed to the plugin.
struct PlayJoin {};
struct PlayRequest {
    std::variant<PlaySet, PlayArena, PlayZeduva, PlayJoin> target;
    bool launch_game = false;              // start the game and bring it onto the server too
    std::optional<std::uint64_t> steam_id; // the signed-in player's SteamID64, when known
};
using PlayOutcome = base::Result<void, server::ServerFailure>;

class ServerPlay {
public:
    virtual ~ServerPlay() = default;
    virtual bool supported() = 0;
    // The outcome of the play, or nothing when the server choice is not complete and nothing was played.
    virtual std::optional<PlayOutcome> play(const PlayRequest& request) = 0;
};

// What the control knows of the server.
enum class ServerStatus { NoServer, Stopped, Starting, Running };

// Why the local server cannot be used here: no compatibility layer for the game's folder, or not on this system.
enum class LocalUnavailable { layer, soon };

// The console command that joins the server: as shown (the join password masked) and as copied.
struct ConnectCommand {
    std::string shown;
    std::string copied;
    bool operator==(const ConnectCommand&) const = default;
};

// A connection test of a self-hosted server: the version its plugin reports, or why there is none.
using ServerTest = base::Result<std::string, server::ServerFailure>;

// How a play request should go: launch the game as well, send it now (the player is on the server), send it and
// let it wait until the player arrives, or ask the player first whether to launch the game.
enum class PlayRoute : std::uint8_t { Start = 0, Send = 1, Hold = 2, Ask = 3 };

class ServerControl {
public:
    virtual ~ServerControl() = default;
    virtual ServerStatus status() = 0;
    // The state of the chosen server as the pages show it.
    virtual server::ServerStatus server_status() = 0;
    // The state of the player's last play request.
    virtual server::PlayState play_state() = 0;
    // True when the game joins the server through a console command the player copies, not a connect link.
    virtual bool connects_by_command() = 0;
    // Whether the game runs and is on the chosen server, from what the launcher already knows; never blocks.
    virtual server::GamePresence presence() { return server::GamePresence::none; }
    // Stops everything the launcher owns (the local server, its token hand-over).
    virtual void shutdown() = 0;

    // Why the local server cannot be used on this computer; nothing when it can.
    virtual std::optional<LocalUnavailable> local_unavailable() { return LocalUnavailable::soon; }
    // Asks the local server to prepare its add-ons and to start when the set-up asks for that; returns at once.
    virtual void prepare_local() {}
    // How a play request for this player should go; may ask the server's plugin, so it blocks.
    virtual PlayRoute play_route(std::optional<std::uint64_t> /*steam_id*/) { return PlayRoute::Ask; }
    // The console command of the last play request that could not send the game by itself, taken once.
    virtual std::optional<ConnectCommand> take_connect_command() { return std::nullopt; }
    // The local server's home folder, for the local choice on a launcher that has a local server.
    virtual std::optional<std::filesystem::path> local_home() { return std::nullopt; }

    // Tests typed-in values of a self-hosted server, or the saved one (unreachable when none is saved); blocks for
    // at most one connect and one command. The outcome also becomes that server's status.
    virtual ServerTest test_target(const std::string& /*host*/, std::uint16_t /*port*/,
                                   const std::string& /*rcon_password*/,
                                   const std::optional<std::string>& /*join_password*/)
    {
        return base::unexpected(server::ServerFailure::Unreachable);
    }
    virtual ServerTest test_saved() { return base::unexpected(server::ServerFailure::Unreachable); }
    // The launcher closes: the local server is stopped (bounded) or handed back. Called once.
    virtual void exit() {}

    // The game page's server actions, each bounded by a short wait: start the chosen server, stop it, look for a
    // newer add-ons release, and remove and install the local server's add-ons again.
    virtual void start_server() {}
    virtual void stop_server() {}
    virtual void check_server() {}
    virtual void repair_server() {}
};

// Without a desktop: nothing is played, there is no server.
class NoServerPlay : public ServerPlay {
public:
    bool supported() override { return false; }
    std::optional<PlayOutcome> play(const PlayRequest&) override { return std::nullopt; }
};

class NoServerControl : public ServerControl {
public:
    ServerStatus status() override { return ServerStatus::NoServer; }
    server::ServerStatus server_status() override { return server::NotChosen{}; }
    server::PlayState play_state() override { return server::PlayIdle{}; }
    bool connects_by_command() override { return false; }
    void shutdown() override {}
};

} // namespace ports
