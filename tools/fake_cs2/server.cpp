/*
 * Runs the program's two roles, the dedicated server and the game client, each as coroutines on
 * one io_context driven by a single run() call. The server opens UDP and TCP on the same port
 * number: serve_players answers the clients' join messages, while accept_rcon starts one
 * rcon_session per connection. Sessions decode packets, hand passwords and commands to the shared
 * Game, and bend their answers as the control file says. Because they take turns on one thread,
 * they use Game and the log without locks. Stopping the io_context, by signal or by a quit
 * command, ends the run.
 */
#include "tools/fake_cs2/server.h"

#include "tools/fake_cs2/command_log.h"
#include "tools/fake_cs2/game_window.h"
#include "tools/fake_cs2/control.h"
#include "tools/fake_cs2/game.h"

#include "base/file.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <unistd.h>

namespace asio = boost::asio;
using asio::awaitable;
using asio::use_awaitable;
using asio::ip::tcp;
using asio::ip::udp;

namespace {

// The largest packet a client may send; anything bigger ends the connection, as the game does.
constexpr std::int32_t max_request_size = 4096;
// The most read of a configuration file the server executes: some console lines.
constexpr std::uintmax_t config_file_limit = std::uintmax_t{1} << 20;

std::int32_t get_le32(const unsigned char* in)
{
    // Each byte is widened to unsigned before the shift, so a top byte of 0x80 or more does not
    // overflow a signed int; FF FF FF FF comes out as -1.
    return static_cast<std::int32_t>(
        std::uint32_t(in[0]) | std::uint32_t(in[1]) << 8 | std::uint32_t(in[2]) << 16 | std::uint32_t(in[3]) << 24);
}

void put_le32(std::string& out, std::int32_t value)
{
    auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((bits >> shift) & 0xff));
}

// A packet: size (4 + 4 + body length + 2), id, type, the body and two zero bytes, integers little-endian.
std::string packet(std::int32_t id, std::int32_t type, std::string_view body)
{
    std::string out;
    // The size does not count its own four bytes: a 6-byte body gives 16 here and 20 bytes on the
    // wire.
    put_le32(out, static_cast<std::int32_t>(body.size() + 10));
    put_le32(out, id);
    put_le32(out, type);
    out += body;
    out.push_back('\0');
    out.push_back('\0');
    return out;
}

// Shared by reference with every coroutine. log and game belong to run_dedicated, which declares
// them before this object, so they outlive io and the suspended sessions destroyed with it.
struct Server {
    asio::io_context io;
    fake_cs2::CommandLog& log;
    fake_cs2::Game& game;
    std::filesystem::path control_file;
};

// Ends the server as a crash does: a minidump beside the server program, then SIGABRT.
[[noreturn]] void crash(fake_cs2::CommandLog& log)
{
    auto folder = std::filesystem::current_path() / "bin" / "linuxsteamrt64";
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of this statement, which puts the dump on disk before
    // abort(), where no destructors run.
    std::ofstream(folder / fmt::format("cs2_crash_{}.mdmp", ::getpid()), std::ios::binary) << "MDMP fake dump\n";
    log.write("crash");
    std::cout << "Segmentation fault, writing a minidump" << std::endl;
    std::abort();
}

// Sends an empty packet of `type` every `every` until the client goes (the write then fails and ends the session).
awaitable<void> trickle(Server& server, tcp::socket& socket, std::int32_t id, std::int32_t type,
    std::chrono::milliseconds every)
{
    asio::steady_timer timer(server.io);
    for (;;) {
        // The temporary packet lives until the whole co_await expression is done, so the buffer
        // stays valid during the write.
        co_await asio::async_write(socket, asio::buffer(packet(id, type, "")), use_awaitable);
        timer.expires_after(every);
        co_await timer.async_wait(use_awaitable);
    }
}

awaitable<void> rcon_session(Server& server, tcp::socket socket)
{
    // Requests and answers number their types separately, so 2 is a command from the client and a
    // verdict from the server.
    constexpr std::int32_t auth_request = 3, auth_answer = 2, command = 2, answer_value = 0;
    bool authenticated = false;
    for (;;) {
        std::array<unsigned char, 4> size_field {};
        co_await asio::async_read(socket, asio::buffer(size_field), use_awaitable);
        auto size = get_le32(size_field.data());
        // 10 is the size of an empty packet (id, type, two zero bytes). Refusing less, negative
        // sizes included, keeps the header reads inside the data and the body length below from
        // wrapping round.
        if (size < 10 || size > max_request_size) {
            server.log.write(fmt::format("rcon packet size {} refused", size));
            co_return;
        }
        std::string rest(static_cast<std::size_t>(size), '\0');
        co_await asio::async_read(socket, asio::buffer(rest), use_awaitable);
        auto id = get_le32(reinterpret_cast<const unsigned char*>(rest.data()));
        auto type = get_le32(reinterpret_cast<const unsigned char*>(rest.data() + 4));
        // A view into rest, which stays alive for this whole round, across the waits below. With
        // size 16 the body is the 6 bytes from offset 8.
        std::string_view body(rest.data() + 8, rest.size() - 10);
        // Read again for each packet, so a changed control file takes effect on an open
        // connection. The waits further down do not refresh it.
        auto control = fake_cs2::read_control(server.control_file);
        if (type == auth_request) {
            // The verdict comes after an empty answer value, as the game sends it; a refusal carries id -1.
            if (control.auth_trickle) {
                server.log.write("auth trickled");
                co_await trickle(server, socket, id, answer_value, *control.auth_trickle);
                co_return;
            }
            bool accepted = server.game.password_accepted(body, control);
            server.log.write(accepted ? "auth accepted" : "auth refused");
            // A refusal leaves the connection open for another try, and a wrong password sent
            // after a right one takes the access away again.
            authenticated = accepted;
            auto reply = packet(id, answer_value, "") + packet(accepted ? id : -1, auth_answer, "");
            co_await asio::async_write(socket, asio::buffer(reply), use_awaitable);
            continue;
        }
        if (type != command || !authenticated) {
            server.log.write("rcon packet before authentication refused");
            co_return;
        }
        // Logging in is answered at once, but a command that arrives before the game is up is held
        // until up_at() and then carried on with.
        if (auto wait = server.game.up_at() - fake_cs2::Game::Clock::now(); wait.count() > 0) {
            asio::steady_timer timer(server.io, wait);
            co_await timer.async_wait(use_awaitable);
        }
        if (control.answer_delay.count() > 0) {
            asio::steady_timer timer(server.io, control.answer_delay);
            co_await timer.async_wait(use_awaitable);
        }
        if (control.echo_commands)
            std::cout << fmt::format("rcon from 127.0.0.1: command \"{}\"", body) << std::endl;
        // The checks from here to the flood come before execute(), so the Game does not run a
        // command that meets one of these faults. If several are set, the first in this order
        // wins.
        if (control.crash)
            crash(server.log);
        if (control.drop_on_command) {
            server.log.write("connection dropped on command");
            co_return;
        }
        if (control.stray_trickle) {
            server.log.write("command trickled");
            co_await trickle(server, socket, id, auth_answer, *control.stray_trickle);
            co_return;
        }
        if (control.oversize_answer) {
            server.log.write("command answered oversize");
            // Only a header: the size field reads as 2147483647, and the id and type are zero.
            // Returning then destroys the socket, so the announced body does not follow.
            const std::array<unsigned char, 12> head { 0xFF, 0xFF, 0xFF, 0x7F };
            co_await asio::async_write(socket, asio::buffer(head), use_awaitable);
            co_return;
        }
        if (control.answer_flood) {
            server.log.write("command answered by a flood");
            // A console text of the largest packet's body, one line of words, none of them the plugin's.
            std::string text;
            // Stops at exactly 1,048,566 bytes, 174,761 words of six; with the 10 bytes around the
            // body the size field becomes 1,048,576.
            while (text.size() + 6 <= 1'048'566)
                text += "flood ";
            const std::string flood = packet(id, answer_value, text);
            // Ends only when a write fails because the client has gone; other sessions get their
            // turn while a write waits.
            for (;;)
                co_await asio::async_write(socket, asio::buffer(flood), use_awaitable);
        }
        // A change already under way drops the command before it runs, so it is logged here. The
        // check after execute() covers the command that starts the change: that one has run, but
        // its answer is not sent.
        if (control.level_change_drops && server.game.changing_level()) {
            server.log.write("command " + fake_cs2::loggable_command(body));
            server.log.write("connection dropped while the level changes");
            co_return;
        }
        auto answer = server.game.execute(body, control);
        if (control.level_change_drops && server.game.began_level_change()) {
            server.log.write("connection dropped by the level change");
            co_return;
        }
        co_await asio::async_write(socket, asio::buffer(packet(id, answer_value, answer)), use_awaitable);
        // Tested after the write, so the client still gets the answer to its quit command before
        // io stops.
        if (server.game.quit_requested()) {
            server.io.stop();
            co_return;
        }
    }
}

void spawn_session(Server& server, tcp::socket socket)
{
    // The socket moves into the coroutine, so the connection closes when the session ends, however
    // it ends. The handler absorbs system_error alone; another exception leaves it and comes out
    // of io.run().
    asio::co_spawn(server.io, rcon_session(server, std::move(socket)), [](std::exception_ptr failure) {
        if (!failure)
            return;
        try {
            std::rethrow_exception(failure);
        } catch (const boost::system::system_error&) {
            // The client went away; its session ends with it.
        }
    });
}

awaitable<void> accept_rcon(Server& server, tcp::acceptor& acceptor)
{
    for (;;) {
        auto socket = co_await acceptor.async_accept(use_awaitable);
        spawn_session(server, std::move(socket));
    }
}

// Takes "join <number>" datagrams, such as "join 76561198000000001", and replies "joined" to the
// sender. Anything else, including a number with text after it, is passed over without a reply.
// Clients repeat the message, so player_seen is called again and again for the same player.
awaitable<void> serve_players(Server& server, udp::socket& socket)
{
    std::array<char, 512> buffer {};
    for (;;) {
        udp::endpoint sender;
        auto length = co_await socket.async_receive_from(asio::buffer(buffer), sender, use_awaitable);
        std::string_view message(buffer.data(), length);
        constexpr std::string_view join = "join ";
        if (!message.starts_with(join))
            continue;
        std::uint64_t player = 0;
        auto digits = message.substr(join.size());
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), player);
        if (ec != std::errc() || end != digits.data() + digits.size())
            continue;
        server.game.player_seen(player);
        co_await socket.async_send_to(asio::buffer(std::string_view("joined")), sender, use_awaitable);
    }
}

// Completion handler for the long-running coroutines. A system_error ends only the coroutine that
// threw it, and the io_context goes on with the others.
void log_failure(std::exception_ptr failure)
{
    if (!failure)
        return;
    try {
        std::rethrow_exception(failure);
    } catch (const boost::system::system_error& error) {
        std::cerr << "fake_cs2: " << error.what() << std::endl;
    }
}

// Files are applied after the option and in command-line order, so the last one that sets a
// password wins: "+rcon_password a" with a file that sets b gives b. A file that cannot be read is
// reported and skipped.
std::string configured_password(const fake_cs2::Options& options, const std::filesystem::path& game_folder)
{
    std::string password;
    if (options.rcon_password)
        password = *options.rcon_password;
    for (const auto& name : options.exec_files) {
        auto text = base::read_file(game_folder / "csgo" / "cfg" / name, config_file_limit);
        if (!text) {
            std::cout << fmt::format("exec: couldn't exec {}", name) << std::endl;
            continue;
        }
        if (auto found = fake_cs2::rcon_password_in(*text))
            password = *found;
    }
    return password;
}

} // namespace

int fake_cs2::run_dedicated(const Options& options)
{
    auto game_folder = std::filesystem::current_path();
    auto control_file = control_path();
    auto control = read_control(control_file);
    CommandLog log(log_path());
    // Comes before any socket is opened, so this exit leaves the port untouched.
    if (control.exit_at_start) {
        log.write(fmt::format("exit at start code={}", *control.exit_at_start));
        std::cout << "Fatal error at start" << std::endl;
        return *control.exit_at_start;
    }
    GameSetup setup { game_folder, options.map, configured_password(options, game_folder), options.port };
    Game game(setup, log);
    Server server { {}, log, game, control_file };
    boost::system::error_code ec;
    // Takes a numeric address only; a host name such as "localhost" ends the start here.
    auto address = asio::ip::make_address(options.ip, ec);
    if (ec) {
        std::cout << fmt::format("Bad -ip {}", options.ip) << std::endl;
        return 1;
    }
    try {
        // Opening either socket throws when the port is in use, which leads to the catch below.
        // UDP and TCP ports are separate, so both can have the same number.
        udp::socket players(server.io, udp::endpoint(address, options.port));
        // Declared outside the if because accept_rcon keeps a reference to it for as long as io
        // runs. Left empty, the server plays on without RCON.
        std::optional<tcp::acceptor> rcon;
        if (!control.no_rcon) {
            rcon.emplace(server.io, tcp::endpoint(address, options.port));
            asio::co_spawn(server.io, accept_rcon(server, *rcon), log_failure);
        }
        asio::co_spawn(server.io, serve_players(server, players), log_failure);
        asio::signal_set signals(server.io, SIGINT, SIGTERM);
        signals.async_wait([&](const boost::system::error_code&, int) { server.io.stop(); });
        std::cout << fmt::format(
            "Dedicated server on {}:{}, map {}{}", options.ip, options.port, options.map, rcon ? "" : " (RCON off)")
                  << std::endl;
        // Written once the sockets are bound, so a client that acts on this line can connect even
        // before run() starts; the system queues it.
        log.write(fmt::format("listening port={} rcon={}", options.port, rcon ? "on" : "off"));
        server.io.run();
    } catch (const boost::system::system_error& error) {
        std::cout << fmt::format("Could not open port {}: {}", options.port, error.code().message()) << std::endl;
        // Tests pick a free port before starting the server, and another process can take it in between; the
        // line lets them tell that from a real failure and try another port.
        log.write(fmt::format("port taken port={}", options.port));
        return 1;
    }
    log.write("quit");
    return 0;
}

// Needs options.connect to hold a value; main checks that before calling. Runs until SIGINT or
// SIGTERM.
int fake_cs2::run_client(const Options& options)
{
    auto target = *options.connect;
    // Without a colon the whole text is the host and the port stays 27015; "localhost:27020" gives
    // port 27020, and "localhost:" is refused because no digits follow.
    auto colon = target.rfind(':');
    std::uint16_t port = 27015;
    std::string host = target.substr(0, colon);
    if (colon != std::string::npos) {
        auto digits = std::string_view(target).substr(colon + 1);
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
        if (ec != std::errc() || end != digits.data() + digits.size()) {
            std::cout << fmt::format("Bad server address {}", target) << std::endl;
            return 1;
        }
    }
    asio::io_context io;
    boost::system::error_code ec;
    // make_address does not resolve names, so "localhost" is translated by hand.
    auto address = asio::ip::make_address(host == "localhost" ? "127.0.0.1" : host, ec);
    if (ec) {
        std::cout << fmt::format("Bad server address {}", target) << std::endl;
        return 1;
    }
    // Port 0 lets the system choose a free one, so the client can run beside a server on the same
    // machine.
    udp::socket socket(io, udp::endpoint(udp::v4(), 0));
    udp::endpoint server(address, port);
    // Repeats the join message every 500 ms, which lets the client start before its server and
    // keeps telling the server that the player is there. The lambda has a name because the
    // coroutine reaches its captures through it, so it must outlive run().
    auto say_here = [&]() -> awaitable<void> {
        asio::steady_timer timer(io);
        auto message = fmt::format("join {}", options.player);
        for (;;) {
            co_await socket.async_send_to(asio::buffer(message), server, use_awaitable);
            timer.expires_after(std::chrono::milliseconds(500));
            co_await timer.async_wait(use_awaitable);
        }
    };
    auto hear = [&]() -> awaitable<void> {
        std::array<char, 64> buffer {};
        bool connected = false;
        for (;;) {
            udp::endpoint from;
            boost::system::error_code receive_error;
            auto length = co_await socket.async_receive_from(
                asio::buffer(buffer), from, asio::redirect_error(use_awaitable, receive_error));
            // A refused datagram (no server yet) shows up as an error here; the next one may get through.
            if (!receive_error && !connected && std::string_view(buffer.data(), length) == "joined") {
                connected = true;
                std::cout << fmt::format("Connected to {}", target) << std::endl;
            }
        }
    };
    // Held while the client runs, so that the launcher can hand the keyboard back to it.
    auto window = GameWindow::open("cs2 stand-in");
    asio::co_spawn(io, say_here(), log_failure);
    asio::co_spawn(io, hear(), log_failure);
    asio::signal_set signals(io, SIGINT, SIGTERM);
    signals.async_wait([&](const boost::system::error_code&, int) { io.stop(); });
    io.run();
    return 0;
}
