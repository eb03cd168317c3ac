/*
 * Builds a temporary game folder, runs the server program in it and follows it through its log
 * file. Starting writes the configuration, add-ons and control file first, then launches the
 * program and polls the log until it reports listening or the wait fails. Tests then steer the
 * server by replacing the control file, and the destructor ends the process before deleting the
 * folder.
 */
#include "tools/fake_cs2/harness.h"

#include "tools/fake_cs2/install.h"

#include "base/file.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/udp.hpp>

#include <fmt/format.h>

#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;
namespace asio = boost::asio;

std::uint16_t fake_cs2::free_port()
{
    asio::io_context io;
    auto loopback = asio::ip::make_address("127.0.0.1");
    for (;;) {
        // Port 0 lets the system choose a free TCP port. The acceptor holds it while the same
        // number is tried for UDP; if that fails, the next round gets a new choice. Both sockets
        // close on return, so the port is not reserved for the caller.
        asio::ip::tcp::acceptor tcp(io, asio::ip::tcp::endpoint(loopback, 0));
        auto port = tcp.local_endpoint().port();
        boost::system::error_code ec;
        asio::ip::udp::socket udp(io);
        udp.open(asio::ip::udp::v4(), ec);
        udp.bind(asio::ip::udp::endpoint(loopback, port), ec);
        if (!ec)
            return port;
    }
}

base::Result<fake_cs2::FakeServer, std::string> fake_cs2::FakeServer::start(ServerOptions options)
{
    FakeServer server;
    std::string pattern = (fs::temp_directory_path() / "fake-cs2-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the pattern then holds the real folder name.
    if (::mkdtemp(pattern.data()) == nullptr)
        return base::unexpected(std::string("could not make a temporary folder"));
    // From here on an early return also removes the folder, through the destructor of `server`.
    server.folder_ = pattern;
    server.game_ = server.folder_ / "game";
    server.program_ = options.program;
    auto csgo = server.game_ / "csgo";
    fs::create_directories(csgo / "cfg");
    // The password travels in this file, readable by its owner only, and not on the command line;
    // "+exec" below names the file.
    auto config = base::write_file_atomic(csgo / "cfg/tolvo_rcon.cfg",
        fmt::format("rcon_password \"{}\"\n", options.password), "rcon.tmp", { .mode = 0600 });
    if (!config)
        return base::unexpected(config.error().to_string());
    if (options.plugin)
        if (auto addons = write_addons(csgo, {}); !addons)
            return base::unexpected(addons.error().to_string());
    if (!options.control.empty())
        server.set_control(options.control);
    // The port is free when picked but may be taken by the time the server opens it, so a server that found it
    // taken is started again on another.
    for (int attempt = 0;; ++attempt) {
        server.port_ = free_port();
        auto process = platform::Process::start(options.program,
            { .args = { "-dedicated", "-usercon", "-insecure", "-ip", "127.0.0.1", "-port",
                  std::to_string(server.port_), "-maxplayers", "64", "+sv_lan", "1", "+sv_hibernate_when_empty", "0",
                  "+exec", "tolvo_rcon.cfg", "+map", options.map },
                .working_folder = server.game_,
                .stdout_mode = platform::Stdio::null });
        if (!process)
            return base::unexpected(process.error().to_string());
        server.process_.emplace(std::move(*process));
        // Without the wait the log is not looked at, so a taken port is not retried either.
        if (!options.wait_for_rcon)
            return server;
        auto ended = server.wait_for_listening();
        if (!ended)
            return server;
        // Attempts count from 0, so at most five starts are made; a fifth failure is returned even
        // when the port was taken.
        if (attempt < 4 && server.log_text().find("port taken") != std::string::npos) {
            // The log must go along with the old process, or its "port taken" line could make a
            // later, different failure look like this one.
            server.process_.reset();
            std::error_code ec;
            fs::remove(server.game_ / "fake_cs2_commands.log", ec);
            continue;
        }
        return base::unexpected(*ended);
    }
}

std::optional<std::string> fake_cs2::FakeServer::wait_for_listening()
{
    // 400 rounds of 25 ms make the 10 s named below. The log is read before the process state, so
    // a server that listened and then ended still counts as started.
    for (int i = 0; i < 400; ++i) {
        if (log_text().find("listening port=") != std::string::npos)
            return std::nullopt;
        if (auto ended = process_->try_wait(); ended && *ended)
            return "the server ended at start: " + (*ended)->to_string();
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return std::string("the server did not listen within 10 s");
}

namespace {

// Asks the stand-in to end (SIGTERM), and kills it when it is still there after two seconds.
void end_gently(platform::Process& process)
{
    auto ended = process.try_wait();
    if (!ended || *ended)
        return;
    // The child is not reaped yet, so the pid is still its own.
    ::kill(process.pid(), SIGTERM);
    // An empty status means the two seconds ran out; the kill is then followed by a wait that
    // collects the child.
    if (auto status = process.wait_for(std::chrono::seconds(2)); status && *status)
        return;
    (void)process.kill();
    (void)process.wait();
}

} // namespace

fake_cs2::FakeServer::~FakeServer()
{
    if (process_)
        end_gently(*process_);
    process_.reset();
    // The folder name stays empty when no folder could be made. Errors while removing are dropped,
    // so a leftover file does not make the destructor throw.
    if (!folder_.empty()) {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
}

void fake_cs2::FakeServer::set_control(std::string_view json) const
{
    (void)base::write_file_atomic(game_ / "fake_cs2_control.json", json, "control.tmp");
}

std::string fake_cs2::FakeServer::log_text() const
{
    // A line for each command a test sends: some KB.
    constexpr std::uintmax_t log_limit = std::uintmax_t{64} << 20;
    // A log that cannot be read, such as one not yet created, counts as empty, which keeps the
    // start-up polling going.
    return base::read_file(game_ / "fake_cs2_commands.log", log_limit).value_or("");
}

base::Result<platform::Process, std::string> fake_cs2::FakeServer::join(std::uint64_t player) const
{
    // The client belongs to the caller: this object keeps no hold on it and does not end it.
    auto process = platform::Process::start(program_,
        { .args = { "+connect", fmt::format("127.0.0.1:{}", port_), "-steamid", std::to_string(player) },
            .stdout_mode = platform::Stdio::null });
    if (!process)
        return base::unexpected(process.error().to_string());
    return std::move(*process);
}

fake_cs2::FakeServer fake_cs2::FakeServer::start_or_throw(std::filesystem::path program, std::string control)
{
    ServerOptions options;
    options.program = std::move(program);
    options.control = std::move(control);
    auto server = start(std::move(options));
    if (!server)
        throw std::runtime_error(server.error());
    return std::move(*server);
}
