#pragma once
// The self-hosted game server: a CS2 dedicated server with the plugin that the player runs elsewhere and the
// launcher never starts. It is reached over RCON with the saved password: probed with "tolvo_info", kept supplied
// with a game-server token by the thread "tolvo-server-token", and played on by one "tolvo-play" thread per request.
// A password the server refused is never sent to it again. Every operation blocks; none runs on the window thread.
#include "desktop/local/ports.h"
#include "desktop/setup/setup_store.h"

#include "core/ports/server.h"
#include "core/server/status.h"

#include "cs2-server-link/plugin.h"
#include "cs2-server-link/rcon.h"

#include "base/locked.h"
#include "base/result.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>

namespace desktop::remote {

// The self-hosted server the setup names, with its saved passwords.
struct RemoteTarget {
    std::string host;
    std::uint16_t port = 0;
    std::string rcon_password;
    std::optional<std::string> join_password;
    bool operator==(const RemoteTarget&) const = default;
};

// The token handed to a server for the play path to reuse.
struct TokenSent {
    std::string host;
    std::uint16_t port = 0;
    std::string token_file;
    std::uint64_t session = 0;
    std::uint64_t sequence = 0;
    std::optional<base::Timestamp> expires_at; // none: never reused
};

enum class PlayPhase : std::uint8_t { idle = 0, sending = 1, connect = 2, ended = 3 };

// How a play request on the server ended, besides its code.
enum class PlayAnswer { ok, connect_command, handed, on_server, dropped };

struct PlayEnd {
    PlayAnswer answer = PlayAnswer::dropped;
    std::optional<server::ServerFailure> code; // a warning beside the answer, or the failure when `failed`
    bool failed = false;
    std::optional<ports::ConnectCommand> command;
};

// The play state the pages read.
struct PlayProgress {
    PlayPhase phase = PlayPhase::idle;
    bool connect = false;                       // while sending: the game is to be brought onto the server
    std::optional<server::ServerFailure> code;  // when ended with one
};

// One token thread's stop flag and end, shared by the service and the thread.
struct TokenThreadControl {
    std::mutex stop_mutex;
    std::condition_variable wake;
    bool stop = false;
    std::mutex finished_mutex;
    std::condition_variable ended;
    bool finished = false;
};

// The failure code of a plugin link failure: the probe's (and the play's) reading, and the token hand-over's, which
// differ only for an error answer.
server::ServerFailure probe_code(const server_link::plugin::PluginError& error);
server::ServerFailure token_code(const server_link::plugin::PluginError& error);

class RemoteServer : public std::enable_shared_from_this<RemoteServer> {
public:
    struct Inputs {
        std::shared_ptr<setup::SetupStore> setup;
        std::shared_ptr<local::SessionPort> session;
        std::shared_ptr<local::GamePort> game;
        std::shared_ptr<local::Clock> clock = std::make_shared<local::SystemClock>();
        // 2 while Steam updates CS2.
        std::shared_ptr<std::atomic<std::uint8_t>> cs2_readiness = std::make_shared<std::atomic<std::uint8_t>>(0);
        std::chrono::milliseconds period{5000}; // the token thread's pass
        std::chrono::seconds connect_timeout{3};
    };

    static std::shared_ptr<RemoteServer> create(Inputs inputs);
    ~RemoteServer();

    // The saved target: the setup chooses a self-hosted server and an RCON password is saved.
    std::optional<RemoteTarget> saved_target();
    bool was_refused(const RemoteTarget& target);
    void remember_refused(const RemoteTarget& target);
    // An open RCON session; refused_password without any traffic for a refused target, unreachable for any other
    // failure to connect.
    base::Result<server_link::rcon::Rcon, server::ServerFailure> connect(const RemoteTarget& target);
    // The plugin's version, or the failure; recorded as the server's outcome and logged.
    ports::ServerTest ask(const RemoteTarget& target, bool start);
    void record_outcome(const RemoteTarget& target, server::ServerStatus outcome);
    std::optional<server::ServerStatus> recorded(const RemoteTarget& target);

    // The status while the self-hosted server is chosen.
    server::ServerStatus status();
    ports::ServerTest test_target(const std::string& host, std::uint16_t port, const std::string& rcon_password,
                                  const std::optional<std::string>& join_password);
    ports::ServerTest test_saved();

    // Starts the token thread unless one runs.
    void start_token_thread();
    // Asks the token thread to stop and waits for it; false when it did not end in time.
    bool stop_token_thread(std::chrono::milliseconds limit = std::chrono::seconds(8));

    // A play request; false (nothing started) when the saved target lost its password, after the setup was
    // reopened.
    bool play(const ports::PlayRequest& request);
    PlayProgress play_progress();
    std::optional<ports::ConnectCommand> take_connect_command();
    ports::PlayRoute launch_check(std::optional<std::uint64_t> steam_id);
    bool needs_console_connect();
    // The self-hosted part of stopping what the launcher owns.
    void stop_all();

    // The thread bodies; public for the threads only.
    void hand_over_tokens(std::shared_ptr<TokenThreadControl> control);
    PlayEnd play_remote(std::uint64_t generation, const RemoteTarget& target, const ports::PlayRequest& request);
    void end_play(std::uint64_t generation, PlayEnd end);
    // Returns the record's sequence number.
    std::uint64_t record_token_sent(const RemoteTarget& target, const std::string& token_file, std::uint64_t session);
    void forget_token_sent(std::optional<std::uint64_t> sequence, const std::string* token_file);

private:
    explicit RemoteServer(Inputs inputs) : in_(std::move(inputs)) {}
    std::optional<RemoteTarget> target_of(const setup::HeldSetup& held) const;
    bool current(std::uint64_t generation);
    bool recent_launch(const RemoteTarget& target);
    bool player_on(server_link::rcon::Rcon& rcon, std::optional<std::uint64_t> steam_id);

    Inputs in_;
    using Triple = std::tuple<std::string, std::uint16_t, std::string>;
    base::Locked<std::set<Triple>> refused_{"refused password"};
    base::Locked<std::map<std::pair<std::string, std::uint16_t>, server::ServerStatus>> probes_{"probe"};
    base::Locked<std::optional<TokenSent>> token_sent_{"token sent"};
    std::atomic<std::uint64_t> token_sequence_{0};

    struct PlayCell {
        std::uint64_t generation = 0;
        PlayProgress progress;
    };
    base::Locked<PlayCell> play_{"play state"};
    base::Locked<std::optional<ports::ConnectCommand>> outcome_{"outcome"};
    struct Launch {
        std::string host;
        std::uint16_t port = 0;
        std::chrono::steady_clock::time_point at;
    };
    base::Locked<std::optional<Launch>> launch_{"launch"};
    base::Locked<std::shared_ptr<TokenThreadControl>> token_thread_{"token thread"};
    // Held across the play exchange, the join and the stop's token clear, so a stop never runs beside them.
    std::mutex stop_mutex_;
    std::atomic<bool> links_available_{true};
};

} // namespace desktop::remote
