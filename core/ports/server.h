#pragma once
// The game server as the core reaches it: playing an item on the chosen server, and the control of the local or
// self-hosted server. The full operation list of the control grows with the subsystem that implements it.
#include "core/server/server_failure.h"

#include "base/result.h"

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
struct PlayRequest {
    std::variant<PlaySet, PlayArena, PlayZeduva> target;
    bool launch_game = false;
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

class ServerControl {
public:
    virtual ~ServerControl() = default;
    virtual ServerStatus status() = 0;
    // Stops everything the launcher owns (the local server, its token hand-over).
    virtual void shutdown() = 0;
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
    void shutdown() override {}
};

} // namespace ports
