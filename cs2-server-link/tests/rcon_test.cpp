// The RCON client against scripted peers that send exactly the bytes a test gives: the authentication verdict,
// the packet size limits, answers paired by position, invalid UTF-8, silence and a closed connection.
#include "cs2-server-link/rcon.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>

#include <sys/resource.h>
#include <unistd.h>

namespace {

namespace asio = boost::asio;
using asio::ip::tcp;
using namespace std::chrono_literals;

std::string packet(std::int32_t id, std::int32_t type, std::string_view body, std::optional<std::int32_t> size = {})
{
    std::string out;
    auto put = [&](std::int32_t value) {
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(static_cast<char>((static_cast<std::uint32_t>(value) >> shift) & 0xff));
    };
    put(size.value_or(static_cast<std::int32_t>(body.size() + 10)));
    put(id);
    put(type);
    out += body;
    out += std::string(2, '\0');
    return out;
}

// One step of a scripted peer: read this many packets, then write these bytes.
struct Step {
    int reads;
    std::string write;
};

// Accepts one connection and plays its steps, then keeps the connection open until the test ends (or closes it at
// once when `close_after` is set).
class ScriptedPeer {
public:
    ScriptedPeer(std::string script, int reads, bool close_after = false)
        : ScriptedPeer(std::vector<Step> { { reads, std::move(script) } }, close_after)
    {
    }
    explicit ScriptedPeer(std::vector<Step> steps, bool close_after = false)
        : acceptor_(io_, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0))
    {
        thread_ = std::thread([this, steps = std::move(steps), close_after] {
            boost::system::error_code ec;
            socket_.emplace(acceptor_.accept(ec));
            if (ec)
                return;
            for (const auto& step : steps)
                play(step, ec);
            if (close_after)
                socket_->close(ec);
            std::unique_lock lock(mutex_);
            done_.wait(lock, [this] { return finished_; });
        });
    }
    ~ScriptedPeer()
    {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_all();
        boost::system::error_code ec;
        acceptor_.close(ec);
        thread_.join();
    }
    std::uint16_t port() const { return acceptor_.local_endpoint().port(); }

    std::vector<std::string> received;

private:
    void play(const Step& step, boost::system::error_code& ec)
    {
        for (int i = 0; i < step.reads; ++i) {
            char size_field[4];
            asio::read(*socket_, asio::buffer(size_field), ec);
            std::uint32_t size = 0;
            for (int b = 3; b >= 0; --b)
                size = (size << 8) | static_cast<unsigned char>(size_field[b]);
            std::string rest(size, '\0');
            asio::read(*socket_, asio::buffer(rest), ec);
            received.push_back(rest.substr(8, rest.size() - 10));
        }
        asio::write(*socket_, asio::buffer(step.write), ec);
    }

    asio::io_context io_;
    tcp::acceptor acceptor_;
    std::optional<tcp::socket> socket_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
};

auto connect(const ScriptedPeer& peer, std::chrono::milliseconds socket_timeout = 2s)
{
    return server_link::rcon::connect("127.0.0.1", peer.port(), "", 2s, socket_timeout);
}

TEST(RconClient, AuthenticationVerdict)
{
    {
        // The empty answer value before the verdict is skipped; an id other than 1 is still success.
        ScriptedPeer peer(packet(1, 0, "") + packet(7, 2, ""), 1);
        EXPECT_TRUE(connect(peer).has_value());
        ASSERT_EQ(peer.received.size(), 1u);
        EXPECT_EQ(peer.received[0], ""); // an empty password still goes out
    }
    {
        ScriptedPeer peer(packet(1, 0, "") + packet(-1, 2, ""), 1);
        auto refused = connect(peer);
        ASSERT_FALSE(refused.has_value());
        EXPECT_TRUE(std::holds_alternative<server_link::RefusedPassword>(refused.error()));
    }
}

TEST(RconClient, PacketSizeLimits)
{
    struct Case {
        const char* name;
        std::int32_t size;
        bool accepted;
        // The user's sentence on refusal: a size past the limit is an answer too large, not one of another form.
        std::string refusal = {};
    };
    const std::string malformed = "Unexpected answer from the server: packet size ";
    const std::string too_large = "The server's answer is too large to read: packet size ";
    const Case cases[] = { { "Nine", 9, false, malformed + "9" }, { "Ten", 10, true }, { "Largest", 1'048'576, true },
        { "TooLarge", 1'048'577, false, too_large + "1048577" },
        { "TwoGigabytes", 2'147'483'647, false, too_large + "2147483647" }, { "Negative", -5, false, malformed + "-5" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string body = c.size >= 10 && c.size <= 1'048'576 ? std::string(c.size - 10, 'x') : std::string();
        ScriptedPeer peer(packet(1, 2, body, c.size), 1);
        auto result = connect(peer);
        EXPECT_EQ(result.has_value(), c.accepted);
        if (!c.accepted) {
            ASSERT_FALSE(result.has_value());
            EXPECT_EQ(server_link::to_string(result.error()), c.refusal);
        }
    }
}

TEST(RconClient, AnswersPairedByPositionWithInvalidUtf8Replaced)
{
    ScriptedPeer peer({ { 1, packet(1, 2, "") },
        { 3, packet(99, 0, "first") + packet(5, 2, "noise") + packet(0, 0, "se\xffond") + packet(12, 0, "third") } });
    auto rcon = connect(peer);
    ASSERT_TRUE(rcon.has_value());
    auto answers = rcon->exec({ "a", "b", "c" });
    ASSERT_TRUE(answers.has_value()) << server_link::to_string(answers.error());
    EXPECT_EQ(*answers, (std::vector<std::string> { "first", "se\xef\xbf\xbdond", "third" }));
    EXPECT_EQ(peer.received, (std::vector<std::string> { "", "a", "b", "c" }));
    EXPECT_EQ(rcon->next_id(), 13);
}

TEST(RconClient, SilenceAndClosedConnectionAreUnreachable)
{
    {
        ScriptedPeer silent("", 1);
        auto result = connect(silent, 300ms);
        ASSERT_FALSE(result.has_value());
        EXPECT_TRUE(std::holds_alternative<server_link::Unreachable>(result.error()));
    }
    {
        ScriptedPeer closing(packet(1, 2, ""), 1, true);
        auto rcon = connect(closing);
        ASSERT_TRUE(rcon.has_value());
        auto answer = rcon->command("status");
        ASSERT_FALSE(answer.has_value());
        EXPECT_TRUE(std::holds_alternative<server_link::Unreachable>(answer.error()));
    }
}

TEST(RconClient, NothingListening)
{
    asio::io_context io;
    tcp::acceptor probe(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    auto port = probe.local_endpoint().port();
    probe.close();
    auto result = server_link::rcon::connect("127.0.0.1", port, "pw", 1s);
    ASSERT_FALSE(result.has_value());
    EXPECT_TRUE(std::holds_alternative<server_link::Unreachable>(result.error()));
}

// In a child process: lowers the descriptor limit, takes every descriptor but `spare`, and connects. Exits 0 with
// the result's text on stderr when the call returned, whatever it returned; a throw ends the child otherwise.
[[noreturn]] void connect_short_of_descriptors(std::uint16_t port, int spare)
{
    rlimit limit {};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, 512);
    setrlimit(RLIMIT_NOFILE, &limit);
    std::vector<int> taken;
    for (int fd = dup(0); fd >= 0; fd = dup(0))
        taken.push_back(fd);
    for (int i = 0; i < spare && !taken.empty(); ++i) {
        close(taken.back());
        taken.pop_back();
    }
    auto result = server_link::rcon::connect("127.0.0.1", port, "", 2s);
    std::fprintf(stderr, "%s\n", result ? "connected" : server_link::to_string(result.error()).c_str());
    std::_Exit(0);
}

TEST(RconClient, NoDescriptorLeftIsAnErrorNotAThrow)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Nothing need listen: the call fails before it reaches the network.
    asio::io_context io;
    tcp::acceptor probe(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    auto port = probe.local_endpoint().port();
    probe.close();
    // No descriptor at all: the connection's event queue cannot be made. One to three: the queue takes them and
    // the socket finds none. Each way the call returns the error.
    EXPECT_EXIT(connect_short_of_descriptors(port, 0), testing::ExitedWithCode(0),
        "No game server answers \\(could not open a connection: Too many open files\\)");
    for (int spare = 1; spare <= 3; ++spare) {
        SCOPED_TRACE(spare);
        EXPECT_EXIT(connect_short_of_descriptors(port, spare), testing::ExitedWithCode(0),
            "could not open a connection: Too many open files");
    }
}

} // namespace
