#pragma once
// The cells the local server worker publishes and the play threads share with it: the server status, the play
// status and its answer slot (one mutex and one condition variable for both, so that a play thread can wait for
// either), the generation that a shutdown raises, and the small cells around a play (the refusing server, the
// connect time, the play record, the join watch). Every other cell has a mutex of its own.
#include "desktop/local/ports.h"

#include "core/server/status.h"

#include "cs2-server-link/plugin_info.h"
#include "cs2-server-link/state.h"

#include "base/time.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace desktop::local {

// How a finished play request ended, besides its failure kind.
enum class PlayAnswer { ok, connect_command, on_server, handed, not_ready, dropped };
std::string_view answer_word(PlayAnswer answer);

enum class PlayPhase { idle, working, connect, failed };

// Whether a report of the plugin counts the player on the server: its answer for the player when it was asked about
// one, else any human on it (the local server is the player's own).
bool player_on(const server_link::plugin::PluginInfo& info);
struct PlayStatus {
    std::uint64_t request = 0;
    PlayPhase phase = PlayPhase::idle;
    bool starting = false; // while working
    server::ServerFailure failure = server::ServerFailure::Offline; // while failed
};

// A connect command for the player to paste, with the answer that produced it.
struct PlayResult {
    PlayAnswer answer = PlayAnswer::connect_command;
    std::string command;
};

// A server that refused this launcher's RCON password.
struct RefusalIdentity {
    base::Timestamp started_at;
    std::uint16_t port = 0;
    std::string rcon_password;
    bool operator==(const RefusalIdentity&) const = default;
    static RefusalIdentity of(const server_link::state::ServerState& state)
    {
        return {state.started_at, state.port, state.rcon_password};
    }
};

struct JoinWatch {
    std::optional<std::chrono::steady_clock::time_point> armed;
    std::optional<std::chrono::steady_clock::time_point> game_seen;
    std::optional<std::chrono::steady_clock::time_point> last_resend;
    std::uint32_t resends = 0;
    std::uint16_t port = 0;
};

struct Locations {
    std::filesystem::path data_folder;
    std::filesystem::path state_file;
    std::filesystem::path home;
};

struct Identity {
    std::uint32_t pid = 0;
    std::optional<base::Timestamp> started_at;
};

class LocalShared {
public:
    LocalShared(Locations locations, Identity identity, std::shared_ptr<Clock> clock, std::shared_ptr<GamePort> game)
        : locations(std::move(locations)), identity(identity), clock(std::move(clock)), game(std::move(game))
    {
    }

    server::ServerStatus status();
    // Replaces the status and wakes every waiter; Stopped and Failed also forget the connect time, the join watch
    // and the play record.
    void set_status(server::ServerStatus status);

    void remember_refusing(const server_link::state::ServerState& state);
    bool is_refusing(const server_link::state::ServerState& state);
    void forget_refusing(const server_link::state::ServerState& state);

    // A connect was sent less than 180 s ago; an older one is forgotten.
    bool connect_recent();
    void set_connect_time(std::optional<std::chrono::steady_clock::time_point> time);

    // Play state back to idle with a new request id, the answer slot and the play cells emptied.
    void reset_play();
    PlayStatus play_status();

    std::optional<server_link::plugin::PluginInfo> last_play();
    void set_last_play(std::optional<server_link::plugin::PluginInfo> info);

    const Locations locations;
    const Identity identity;
    const std::shared_ptr<Clock> clock;
    const std::shared_ptr<GamePort> game;
    std::atomic<std::uint64_t> generation{0};

    // The status and the play status with their answer slot, under one mutex with one condition variable.
    std::mutex status_mutex;
    std::condition_variable changed;
    server::ServerStatus status_value = server::Stopped{};
    PlayStatus play;
    std::optional<PlayResult> answer_slot;

    std::mutex join_mutex;
    JoinWatch join;

private:
    std::mutex refusing_mutex_;
    std::optional<RefusalIdentity> refusing_;
    std::mutex connect_mutex_;
    std::optional<std::chrono::steady_clock::time_point> connect_time_;
    std::mutex record_mutex_;
    std::optional<server_link::plugin::PluginInfo> play_record_;
};

} // namespace desktop::local
