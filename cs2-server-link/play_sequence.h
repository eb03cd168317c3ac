#pragma once
// The play sequence: hand the player's token to the plugin, wait for its session, ask it to load a set or an
// arena, and wait until it reports the target ready or refuses it.
#include "cs2-server-link/plugin.h"
#include "cs2-server-link/rcon.h"

#include "base/result.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace server_link::plugin {

struct PlaySet {
    std::string bytes;
};
struct PlayArena {
    std::string arena;
    std::optional<std::string> zeduva;
};
using PlayRequest = std::variant<PlaySet, PlayArena>;

enum class PlayRefusal { TokenRefused, NoSession, Upgrade, TargetNotFound, TargetNoMap, TargetUnreachable, TimedOut };
enum class PlayStage { Token, Session, Command, Target };

// All waiting of the sequence goes through the caller's clock.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::chrono::steady_clock::time_point now() = 0;
    virtual void sleep(std::chrono::milliseconds duration) = 0;
};

// The real monotonic clock.
class SteadyClock : public Clock {
public:
    std::chrono::steady_clock::time_point now() override;
    void sleep(std::chrono::milliseconds duration) override;
};

// The sequence ended early: the plugin refused, or a step did not finish in time.
using PlayEnd = std::variant<PlayRefusal, PluginError>;

// Success when the target is ready; a PlayRefusal or the PluginError met otherwise. `token` is the token file's
// bytes, handed over first when given.
base::Result<void, PlayEnd> run_play_sequence(rcon::Rcon& rcon, const std::optional<std::string>& token,
    const PlayRequest& request, Clock& clock, const std::function<void(PlayStage)>& progress);

} // namespace server_link::plugin
