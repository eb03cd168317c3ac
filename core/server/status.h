#pragma once
// What the game server control tells the pages: the state of the chosen server and of the player's last play
// request.
#include "core/server/server_failure.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace server {

enum class PrepareStep { Download, Verify, Folder };

// The player has not chosen a server yet.
struct NotChosen {};
// The local server cannot run here; `soon` when it will once something finishes.
struct Unavailable {
    bool soon = false;
};
struct Preparing {
    PrepareStep step = PrepareStep::Download;
};
struct PrepareFailed {
    ServerFailure failure = ServerFailure::Offline;
};
struct Stopped {};
struct Starting {};
struct Ready {
    std::uint16_t port = 0;
};
struct Stopping {};
struct WaitingForUpdate {};
struct Failed {
    std::vector<std::string> lines; // the server's last console lines
    ServerFailure failure = ServerFailure::Offline;
    std::string ending = {}; // for Ended: how it ended, "signal SIGKILL" or "exit code 2"
};
// The self-hosted server answers; `version` is its version line.
struct RemoteOk {
    std::string version;
};
struct RemoteProblem {
    ServerFailure failure = ServerFailure::Offline;
};

using ServerStatus = std::variant<NotChosen, Unavailable, Preparing, PrepareFailed, Stopped, Starting, Ready, Stopping,
                                  WaitingForUpdate, Failed, RemoteOk, RemoteProblem>;

// The last play request: nothing asked, under way (sending it, or starting the game), a connect command ready to
// copy, or failed.
struct PlayIdle {};
struct PlayWorking {
    bool starting = false;
};
struct PlayConnectReady {};
struct PlayFailed {
    ServerFailure failure = ServerFailure::Offline;
};
using PlayState = std::variant<PlayIdle, PlayWorking, PlayConnectReady, PlayFailed>;

// Where the player's game is, as the launcher last saw it without asking anyone: not running, running but not known
// to be on the chosen server, or on it (its plugin counted the player at its last report).
enum class GamePresence { none, running, on_server };

} // namespace server
