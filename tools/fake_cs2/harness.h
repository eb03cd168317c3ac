#pragma once
// Starts the stand-in server as a real process for tests, the way the launcher starts the game's server: in a game
// folder of its own with the RCON configuration file, on a free port of the loopback address, and with the
// plugin's add-on files when asked. The folder and the process go when the object goes.
#include "platform/process.h"

#include "base/result.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace fake_cs2 {

struct ServerOptions {
    std::filesystem::path program = {}; // the fake_cs2 program
    std::string password = "Secret-Pass_1";
    std::string map = "de_dust2";
    bool plugin = true; // put the plugin's add-on files into the game folder
    std::string control = {}; // the control file's JSON text at start; none when empty
    bool wait_for_rcon = true; // return once the server listens (off for servers told to exit at start)
};

class FakeServer {
public:
    // Fails with a text when the folder cannot be made, the program cannot start or does not listen in 10 s.
    static base::Result<FakeServer, std::string> start(ServerOptions options);
    // A server of `program` whose control file starts as `control`, the other options as they come; throws when it
    // does not start, for tests whose every step needs it.
    static FakeServer start_or_throw(std::filesystem::path program, std::string control);

    FakeServer(FakeServer&&) noexcept = default;
    FakeServer& operator=(FakeServer&&) noexcept = default;
    ~FakeServer();

    std::uint16_t port() const { return port_; }
    const std::filesystem::path& game_folder() const { return game_; }
    platform::Process& process() { return *process_; }

    // Replaces the control file; the server reads it before its next authentication or command.
    void set_control(std::string_view json) const;
    // Everything the server logged so far.
    std::string log_text() const;

    // Starts the game client that joins this server as `player`.
    base::Result<platform::Process, std::string> join(std::uint64_t player) const;

private:
    // Nothing once the server's log says it listens; otherwise why it never will.
    std::optional<std::string> wait_for_listening();

    FakeServer() = default;

    std::filesystem::path folder_;
    std::filesystem::path game_;
    std::filesystem::path program_;
    std::uint16_t port_ = 0;
    std::optional<platform::Process> process_;
};

// A port that is free on 127.0.0.1 for both TCP and UDP right now.
std::uint16_t free_port();

} // namespace fake_cs2
