#pragma once
// What the local server worker needs of the rest of the launcher: the session (signed in, a game-server token, the
// service address), the CS2 folder's presence, the game (running, the connect link), the add-ons and the clock.
// Each is a small interface so that tests can stand in for the service, Steam and the feed.
#include "core/server/server_failure.h"

#include "cs2-local-server/feed/install.h"

#include "base/result.h"
#include "base/time.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace desktop::local {

// How long every RCON connection to the local server may take to open and authenticate.
inline constexpr std::chrono::seconds local_rcon_budget{2};

struct SessionToken {
    std::string token;
    base::Timestamp expires_at;
    std::uint64_t session = 0; // the stamp of the session the token was issued for
};

class SessionPort {
public:
    virtual ~SessionPort() = default;
    // The stamp of the signed-in session, or nothing when nobody is signed in.
    virtual std::optional<std::uint64_t> signed_in() = 0;
    // A game-server token for the signed-in session: signed_out (401), upgrade_required (426), else api_unreachable.
    virtual base::Result<SessionToken, server::ServerFailure> server_token() = 0;
    // The web API base address the token file carries.
    virtual std::string api_base() = 0;
};

enum class Cs2Presence { present, gone, updating };

class Cs2FolderProbe {
public:
    virtual ~Cs2FolderProbe() = default;
    virtual Cs2Presence probe(const std::filesystem::path& folder) = 0;
};

class GamePort {
public:
    virtual ~GamePort() = default;
    virtual bool is_cs2_running() = 0;
    // Opens "steam://connect/<host>:<port>" through the system's opener; the error's text on failure.
    virtual base::Result<void, std::string> connect(const std::string& host, std::uint16_t port) = 0;
    // The same with the server's join password in the link; a password the link cannot carry fails.
    virtual base::Result<void, std::string> connect_with_password(const std::string& host, std::uint16_t port,
                                                                  const std::optional<std::string>& join_password)
    {
        if (join_password && !join_password->empty())
            return base::unexpected(std::string("the link cannot carry a join password"));
        return connect(host, port);
    }
    // Whether Steam links can be opened on this computer, found again now.
    virtual bool links_available() { return true; }
};

// The add-ons of the server home: whether a whole release is installed, an installation run, and a feed read.
class AddonsPort {
public:
    virtual ~AddonsPort() = default;
    virtual bool whole_release() = 0;
    // One installation run that a shutdown (a new generation) cancels; progress stages 0 download, 1 verify,
    // 2 folder.
    virtual local_server::feed::AddonsOutcome install(std::uint64_t generation,
                                                      const local_server::feed::AddonsProgress& progress) = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::chrono::steady_clock::time_point now() = 0;
    virtual base::Timestamp wall() = 0;
};

class SystemClock final : public Clock {
public:
    std::chrono::steady_clock::time_point now() override { return std::chrono::steady_clock::now(); }
    base::Timestamp wall() override { return base::Timestamp::now(); }
};

} // namespace desktop::local
