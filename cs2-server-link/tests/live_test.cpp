// The link against the stand-in server running as a real process: authentication, commands and answers, the
// plugin link's hello and chunks, every answer of the plugin's console commands, the play sequence, and the
// errors of a lost connection, a silent server and a server that misbehaves on purpose.
#include "cs2-server-link/link.h"
#include "cs2-server-link/payload.h"
#include "cs2-server-link/chunks.h"
#include "cs2-server-link/play_sequence.h"
#include "cs2-server-link/plugin.h"

#include "tools/fake_cs2/harness.h"

#include "base/time.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <future>
#include <thread>

namespace {

using namespace std::chrono_literals;
namespace plugin = server_link::plugin;

constexpr const char* password = "Secret-Pass_1";

fake_cs2::FakeServer start(fake_cs2::ServerOptions options = {})
{
    options.program = FAKE_CS2_PROGRAM;
    auto server = fake_cs2::FakeServer::start(std::move(options));
    if (!server)
        throw std::runtime_error(server.error());
    return std::move(*server);
}

server_link::rcon::Rcon connect(
    const fake_cs2::FakeServer& server, std::chrono::milliseconds socket_timeout = server_link::rcon::io_timeout)
{
    auto rcon = server_link::rcon::connect("127.0.0.1", server.port(), password, 3s, socket_timeout);
    if (!rcon)
        throw std::runtime_error(server_link::to_string(rcon.error()));
    return std::move(*rcon);
}

template <typename Variant> std::string text_of(const Variant& error)
{
    return std::visit([](const auto& e) { return e.to_string(); }, error);
}

// Token file bytes as the launcher writes them.
std::string token_file(base::Timestamp expires)
{
    return fmt::format("{{\"api_url\":\"http://127.0.0.1:8000/\",\"token\":\"tok-123\",\"expires_at\":\"{}\"}}\n",
        base::format_rfc3339(expires));
}

// A document that compresses badly, so that it needs many chunks both ways.
std::string long_document(std::size_t bytes)
{
    std::string text = "{\"Map\":\"de_dust2\",\"Noise\":\"";
    std::uint32_t state = 12345;
    while (text.size() < bytes) {
        state = state * 1103515245u + 12345u;
        text += "0123456789abcdefghijklmnopqrstuv"[(state >> 16) % 32];
    }
    return text + "\"}";
}

TEST(LiveServer, AuthenticationAcceptedAndRefused)
{
    auto server = start();
    EXPECT_TRUE(server_link::rcon::connect("127.0.0.1", server.port(), password, 3s).has_value());
    // A name goes through the resolver; where it also gives ::1, where nothing listens, the next address is tried.
    EXPECT_TRUE(server_link::rcon::connect("localhost", server.port(), password, 3s).has_value());
    auto refused = server_link::rcon::connect("127.0.0.1", server.port(), "wrong", 3s);
    ASSERT_FALSE(refused.has_value());
    EXPECT_TRUE(std::holds_alternative<server_link::RefusedPassword>(refused.error()));

    // A password changed behind the launcher's back refuses the one it knows.
    server.set_control(R"({"rcon_password":"Changed-1"})");
    EXPECT_TRUE(std::holds_alternative<server_link::RefusedPassword>(
        server_link::rcon::connect("127.0.0.1", server.port(), password, 3s).error()));
    EXPECT_TRUE(server_link::rcon::connect("127.0.0.1", server.port(), "Changed-1", 3s).has_value());

    auto log = server.log_text();
    EXPECT_NE(log.find("auth refused"), std::string::npos);
    EXPECT_EQ(log.find(password), std::string::npos) << "the password must never be logged";
}

TEST(LiveServer, OneAnswerPerCommandAndQuit)
{
    auto server = start();
    auto rcon = connect(server);
    auto answers = rcon.exec({ "status", "no_such_command", "tolvo_info" });
    ASSERT_TRUE(answers.has_value()) << server_link::to_string(answers.error());
    ASSERT_EQ(answers->size(), 3u);
    EXPECT_NE((*answers)[0].find("de_dust2"), std::string::npos);
    EXPECT_NE((*answers)[1].find("Unknown command"), std::string::npos);
    EXPECT_NE((*answers)[2].find("tolvo info 1 link=1"), std::string::npos);

    ASSERT_TRUE(rcon.send_quit().has_value());
    auto ended = server.process().wait_for(10s);
    ASSERT_TRUE(ended.has_value() && ended->has_value());
    EXPECT_EQ((*ended)->code(), 0);
    auto log = server.log_text();
    EXPECT_NE(log.find("command status\ncommand no_such_command\ncommand tolvo_info\ncommand quit"), std::string::npos);
}

TEST(LiveServer, HelloAndLinkVersion)
{
    auto server = start();
    auto link = server_link::link::open("127.0.0.1", server.port(), password);
    ASSERT_TRUE(link.has_value()) << server_link::to_string(link.error());
    EXPECT_EQ(link->hello.version, 1u);
    EXPECT_EQ(link->hello.map, "de_dust2");
    EXPECT_FALSE(link->hello.nonce.has_value());
    auto with_nonce = server_link::link::hello(link->rcon, "n0nce42");
    ASSERT_TRUE(with_nonce.has_value());
    EXPECT_EQ(with_nonce->nonce, "n0nce42");

    server.set_control(R"({"link_version":2})");
    auto newer = server_link::link::open("127.0.0.1", server.port(), password);
    ASSERT_FALSE(newer.has_value());
    EXPECT_EQ(std::get<server_link::LinkVersion>(newer.error()).version, 2u);
    auto info = plugin::info_command(link->rcon);
    ASSERT_FALSE(info.has_value());
    EXPECT_EQ(std::get<plugin::LauncherTooOld>(info.error()).link, 2u);
}

TEST(LiveServer, WithoutThePluginFiles)
{
    auto server = start({ .plugin = false });
    auto link = server_link::link::open("127.0.0.1", server.port(), password);
    ASSERT_FALSE(link.has_value());
    EXPECT_TRUE(std::holds_alternative<server_link::PluginMissing>(link.error()));
    auto rcon = connect(server);
    EXPECT_TRUE(std::holds_alternative<plugin::PluginMissing>(plugin::info_command(rcon).error()));
    EXPECT_TRUE(std::holds_alternative<plugin::PluginMissing>(plugin::clear_token(rcon).error()));
}

TEST(LiveServer, PutAndFetchInPieces)
{
    auto server = start();
    auto rcon = connect(server);
    // Over 32 chunks, so the upload takes two batches, each closed by its marker.
    auto document = long_document(20000);
    auto upload = server_link::chunks::upload(rcon, document);
    ASSERT_TRUE(upload.has_value()) << server_link::to_string(upload.error());
    EXPECT_EQ(upload->hash, server_link::fnv1a32(document));
    auto log = server.log_text();
    EXPECT_NE(log.find(fmt::format("command rb_f2 hello {}n0", upload->id)), std::string::npos);
    EXPECT_NE(log.find(fmt::format("command rb_f2 hello {}n1", upload->id)), std::string::npos);

    // The plugin keeps the assembled document under the upload id; it comes back in checked chunks.
    auto fetched = server_link::chunks::fetch(rcon, upload->id);
    ASSERT_TRUE(fetched.has_value()) << server_link::to_string(fetched.error());
    EXPECT_EQ(*fetched, document);
    EXPECT_NE(server.log_text().find(fmt::format("command rb_f2 fetch {} 2", upload->id)), std::string::npos);

    server.set_control(R"({"bad_checksum":true})");
    auto mismatch = server_link::chunks::fetch(rcon, upload->id);
    ASSERT_FALSE(mismatch.has_value());
    EXPECT_EQ(server_link::to_string(mismatch.error()),
        "Unexpected answer from the server: fetched answer: checksum mismatch");

    server.set_control(R"({"lastclear":"{\"Id\":\"clear-1\"}"})");
    EXPECT_EQ(server_link::chunks::fetch(rcon, "lastclear").value(), "{\"Id\":\"clear-1\"}");
    auto missing = server_link::chunks::fetch(rcon, "nothing-here");
    ASSERT_FALSE(missing.has_value());
    EXPECT_TRUE(std::holds_alternative<server_link::PluginFailed>(missing.error()));
    auto bad_key = server_link::chunks::fetch(rcon, "a b");
    EXPECT_EQ(server_link::to_string(bad_key.error()), "Unexpected answer from the server: bad answer key");
}

TEST(LiveServer, TokenAnswers)
{
    auto server = start();
    auto rcon = connect(server);
    auto expires = base::Timestamp::now() + std::chrono::hours(2);
    auto taken = plugin::set_token(rcon, token_file(expires));
    ASSERT_TRUE(taken.has_value()) << plugin::to_string(taken.error());
    EXPECT_EQ(taken->seconds(), expires.seconds());
    EXPECT_EQ(plugin::info_command(rcon)->session, plugin::SessionState::Ready);
    EXPECT_EQ(server.log_text().find("tok-123"), std::string::npos) << "the token must never be logged";

    ASSERT_TRUE(plugin::clear_token(rcon).has_value());
    EXPECT_EQ(plugin::info_command(rcon)->session, plugin::SessionState::NoSession);

    auto expired = plugin::set_token(rcon, token_file(base::Timestamp::now() - std::chrono::hours(1)));
    ASSERT_FALSE(expired.has_value());
    EXPECT_EQ(std::get<plugin::PluginRefused>(expired.error()).text, "expired");
    auto broken = plugin::set_token(rcon, std::string("not json"));
    EXPECT_EQ(std::get<plugin::PluginRefused>(broken.error()).text, "bad_token");
    auto too_long = plugin::set_token(rcon, std::string(400, 'x'));
    EXPECT_TRUE(std::holds_alternative<plugin::CommandTooLong>(too_long.error()));
}

TEST(LiveServer, InfoCountsTheJoinedPlayer)
{
    auto server = start();
    auto rcon = connect(server);
    auto before = plugin::info_player_command(rcon, 76561198000000042);
    ASSERT_TRUE(before.has_value());
    EXPECT_EQ(before->humans, 0u);
    EXPECT_EQ(before->player, false);
    EXPECT_EQ(before->map, "de_dust2");
    EXPECT_EQ(before->platform, "linux");
    EXPECT_EQ(before->gamedata, 1u);
    // The channel is the one the installed release was built for.
    EXPECT_EQ(before->channel, "nightly");

    auto client = server.join(76561198000000042);
    ASSERT_TRUE(client.has_value()) << client.error();
    std::optional<plugin::PluginInfo> seen;
    for (int i = 0; i < 100 && !(seen && seen->humans == 1); ++i) {
        std::this_thread::sleep_for(50ms);
        seen = plugin::info_player_command(rcon, 76561198000000042).value();
    }
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->humans, 1u);
    EXPECT_EQ(seen->player, true);
    EXPECT_EQ(plugin::info_player_command(rcon, 5)->player, false);
}

// A clock that moves only when the sequence sleeps, so that deadlines pass without waiting for them.
class FastClock : public plugin::Clock {
public:
    std::chrono::steady_clock::time_point now() override { return now_; }
    void sleep(std::chrono::milliseconds duration) override
    {
        now_ += duration;
        std::this_thread::sleep_for(10ms); // lets the stand-in's load time pass in real time too
    }

private:
    std::chrono::steady_clock::time_point now_ {};
};

TEST(LiveServer, PlaySequence)
{
    auto server = start({ .control = R"({"load_ms":200})" });
    auto rcon = connect(server);
    auto token = token_file(base::Timestamp::now() + std::chrono::hours(2));
    FastClock clock;
    std::vector<plugin::PlayStage> stages;
    auto played = plugin::run_play_sequence(
        rcon, token, plugin::PlaySet { "set-1" }, clock, [&](plugin::PlayStage stage) { stages.push_back(stage); });
    ASSERT_TRUE(played.has_value());
    EXPECT_EQ(stages,
        (std::vector { plugin::PlayStage::Token, plugin::PlayStage::Session, plugin::PlayStage::Command,
            plugin::PlayStage::Target }));
    EXPECT_EQ(plugin::info_command(rcon)->target.kind, plugin::TargetState::Kind::Ready);

    struct Case {
        const char* name;
        const char* control;
        std::optional<plugin::PlayRefusal> refusal;
        std::string error = {};
    };
    const Case cases[] = {
        { "NotFound", R"({"load_ms":100,"play_result":"not_found"})", plugin::PlayRefusal::TargetNotFound },
        { "NoMap", R"({"load_ms":100,"play_result":"no_map"})", plugin::PlayRefusal::TargetNoMap },
        { "OwnReason", R"({"load_ms":100,"play_result":"crashed"})", std::nullopt,
            "the plugin refused: failed:crashed" },
        { "Upgrade", R"({"upgrade":true})", plugin::PlayRefusal::Upgrade },
        { "NeverReady", R"({"not_ready":true})", plugin::PlayRefusal::TimedOut },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.set_control(c.control);
        auto ended = plugin::run_play_sequence(
            rcon, std::nullopt, plugin::PlayArena { "arena", "zeduva" }, clock, [](plugin::PlayStage) {});
        ASSERT_FALSE(ended.has_value());
        if (c.refusal)
            EXPECT_EQ(std::get<plugin::PlayRefusal>(ended.error()), *c.refusal);
        else
            EXPECT_EQ(plugin::to_string(std::get<plugin::PluginError>(ended.error())), c.error);
    }

    // Without a session the play command is refused.
    server.set_control("{}");
    ASSERT_TRUE(plugin::clear_token(rcon).has_value());
    auto refused
        = plugin::run_play_sequence(rcon, std::nullopt, plugin::PlaySet { "s" }, clock, [](plugin::PlayStage) {});
    EXPECT_EQ(std::get<plugin::PlayRefusal>(refused.error()), plugin::PlayRefusal::NoSession);
    // A token the plugin does not take ends the sequence at its first step.
    auto bad_token
        = plugin::run_play_sequence(rcon, std::string("{}"), plugin::PlaySet { "s" }, clock, [](plugin::PlayStage) {});
    EXPECT_EQ(std::get<plugin::PlayRefusal>(bad_token.error()), plugin::PlayRefusal::TokenRefused);
}

TEST(LiveServer, SessionFromTheTokenFile)
{
    auto server = start();
    auto rcon = connect(server);
    auto file = server.game_folder() / "csgo/addons/tolvo/data/gameserver.json";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << token_file(base::Timestamp::now() + std::chrono::hours(1));
    EXPECT_EQ(plugin::info_command(rcon)->session, plugin::SessionState::Ready);
    std::ofstream(file) << token_file(base::Timestamp::now() - std::chrono::seconds(1));
    EXPECT_EQ(plugin::info_command(rcon)->session, plugin::SessionState::NoSession);
    std::ofstream(file) << "{broken";
    EXPECT_EQ(plugin::info_command(rcon)->session, plugin::SessionState::NoSession);
}

TEST(LiveServer, LossAndSilenceEndInErrorsNotHangs)
{
    auto server = start();
    {
        // A slow server: the read time-out ends the wait.
        auto rcon = connect(server, 300ms);
        server.set_control(R"({"answer_delay_ms":2000})");
        auto slow = rcon.command("status");
        ASSERT_FALSE(slow.has_value());
        EXPECT_TRUE(std::holds_alternative<server_link::Unreachable>(slow.error()));
        server.set_control("{}");
    }
    {
        auto rcon = connect(server);
        server.set_control(R"({"drop_connection":true})");
        auto dropped = plugin::info_command(rcon);
        ASSERT_FALSE(dropped.has_value());
        EXPECT_TRUE(std::holds_alternative<plugin::Io>(dropped.error()));
        server.set_control("{}");
    }
    auto rcon = connect(server);
    ASSERT_TRUE(server.process().kill().has_value());
    (void)server.process().wait();
    auto lost = server_link::link::hello(rcon);
    ASSERT_FALSE(lost.has_value());
    EXPECT_TRUE(std::holds_alternative<server_link::Unreachable>(lost.error()));
    auto gone = server_link::link::open("127.0.0.1", server.port(), password);
    EXPECT_TRUE(std::holds_alternative<server_link::Unreachable>(gone.error()));
}

TEST(LiveServer, MisbehaviourAtStart)
{
    auto exits = start({ .control = R"({"exit_at_start":3})", .wait_for_rcon = false });
    auto ended = exits.process().wait_for(10s);
    ASSERT_TRUE(ended.has_value() && ended->has_value());
    EXPECT_EQ((*ended)->code(), 3);

    auto closed = start({ .control = R"({"no_rcon":true})" });
    auto refused = server_link::rcon::connect("127.0.0.1", closed.port(), password, 1s);
    ASSERT_FALSE(refused.has_value());
    EXPECT_TRUE(std::holds_alternative<server_link::Unreachable>(refused.error()));

    auto not_ready = start({ .control = R"({"not_ready":true})" });
    auto rcon = connect(not_ready);
    EXPECT_FALSE(plugin::info_command(rcon)->ready);
}

// A server that changes its map is still up to date: the plugin's "ready" is about updates, and the launcher stops a
// server whose plugin says it is not. The new level takes its time to load: until it is in force the plugin reports
// the old map.
TEST(LiveServer, APluginStaysReadyWhileTheServerChangesItsMap)
{
    auto server = start();
    auto rcon = connect(server);
    ASSERT_TRUE(rcon.command("changelevel de_mirage").has_value());
    auto loading = plugin::info_command(rcon);
    ASSERT_TRUE(loading.has_value());
    EXPECT_TRUE(loading->ready);
    EXPECT_EQ(loading->map, "de_dust2");

    const auto deadline = std::chrono::steady_clock::now() + 10s;
    auto info = plugin::info_command(rcon);
    while (info && info->map != "de_mirage" && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(100ms);
        info = plugin::info_command(rcon);
    }
    ASSERT_TRUE(info.has_value());
    EXPECT_TRUE(info->ready);
    EXPECT_EQ(info->map, "de_mirage");
}

// Runs `call` on a thread of its own. A call that has not returned after `limit` is ended by killing the server
// (so that the test ends at all) and reported as hanging.
template <typename Call>
auto within(fake_cs2::FakeServer& server, std::chrono::seconds limit, Call call)
    -> std::optional<std::invoke_result_t<Call>>
{
    auto running = std::async(std::launch::async, std::move(call));
    if (running.wait_for(limit) == std::future_status::ready)
        return running.get();
    (void)server.process().kill();
    (void)running.get();
    ADD_FAILURE() << "the call was still running after " << limit.count() << " s";
    return std::nullopt;
}

TEST(LiveServer, TricklingPeersMeetTheCallDeadline)
{
    struct Case {
        const char* name;
        const char* control;
        bool at_command; // the trickle answers a command rather than the authentication
        server_link::rcon::Deadlines deadlines;
        std::string error; // the user's sentence
    };
    // Packets spaced below the read time-out: only the call's deadline ends the slow trickles, only the count of
    // stray packets the fast ones.
    const server_link::rcon::Deadlines short_deadlines { 600ms, 600ms, 1ms };
    const server_link::rcon::Deadlines long_deadlines { 20s, 20s, 1ms };
    const Case cases[] = {
        { "SlowAuth", R"({"auth_trickle_ms":100})", false, short_deadlines,
            "No game server answers (Connection timed out)." },
        { "FastAuth", R"({"auth_trickle_ms":1})", false, long_deadlines,
            "The server's answer never ends: no authentication verdict after 64 packets" },
        { "SlowCommand", R"({"stray_trickle_ms":100})", true, short_deadlines,
            "No game server answers (Connection timed out)." },
        { "FastCommand", R"({"stray_trickle_ms":1})", true, long_deadlines,
            "The server's answer never ends: no answer after 64 packets of another type" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto server = start({ .control = c.at_command ? "" : c.control });
        auto began = std::chrono::steady_clock::now();
        auto ended = within(server, 15s, [&]() -> std::optional<server_link::LinkError> {
            auto rcon = server_link::rcon::connect("127.0.0.1", server.port(), password, 3s, 2s, c.deadlines);
            if (!rcon || !c.at_command)
                return rcon ? std::nullopt : std::optional(rcon.error());
            server.set_control(c.control);
            auto answer = rcon->command("status");
            return answer ? std::nullopt : std::optional(answer.error());
        });
        auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);
        ASSERT_TRUE(ended.has_value());
        ASSERT_TRUE(ended->has_value()) << "the trickle was taken for an answer";
        EXPECT_EQ(server_link::to_string(**ended), c.error) << "after " << took.count() << " ms";
        EXPECT_LT(took, 10s);
    }
}

// A peer that answers every command with packets of the largest size, without end, has not shown that it lacks the
// plugin: each of the plugin's commands says its answer was past what a plugin answers, on a connection of its own
// (the flood stands between the answers of one), and never quotes the command, whose words may be a token.
TEST(LiveServer, AFloodOfLargestPacketsIsAnAnswerTooLargeNotAMissingPlugin)
{
    auto server = start({ .control = R"({"answer_flood":true})" });
    struct Case {
        const char* name;
        std::function<std::optional<plugin::PluginError>(server_link::rcon::Rcon&)> call;
        std::string error;
    };
    auto error_of = [](auto result) -> std::optional<plugin::PluginError> {
        if (result)
            return std::nullopt;
        return result.error();
    };
    const auto expires = base::Timestamp::now() + std::chrono::hours(2);
    const Case cases[] = {
        { "Info", [&](auto& rcon) { return error_of(plugin::info_command(rcon)); },
            "The server's answer is too large to read: the answer to tolvo_info is 1048566 bytes, more than the "
            "65536 a plugin's answer takes" },
        { "InfoPlayer", [&](auto& rcon) { return error_of(plugin::info_player_command(rcon, 76561198000000001)); },
            "The server's answer is too large to read: the answer to tolvo_info is 1048566 bytes, more than the "
            "65536 a plugin's answer takes" },
        { "Token", [&](auto& rcon) { return error_of(plugin::set_token(rcon, token_file(expires))); },
            "The server's answer is too large to read: the answer to tolvo_token is 1048566 bytes, more than the "
            "65536 a plugin's answer takes" },
        { "Play", [&](auto& rcon) { return error_of(plugin::play_set(rcon, std::string("set"))); },
            "The server's answer is too large to read: the answer to tolvo_play is 1048566 bytes, more than the "
            "65536 a plugin's answer takes" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto rcon = connect(server);
        auto error = within(server, 15s, [&] { return c.call(rcon); });
        ASSERT_TRUE(error.has_value());
        ASSERT_TRUE(error->has_value()) << "the flood was taken for an answer";
        EXPECT_TRUE(std::holds_alternative<plugin::AnswerTooLarge>(**error)) << plugin::to_string(**error);
        EXPECT_EQ(plugin::to_string(**error), c.error);
    }
}

TEST(LiveServer, LyingChunkAnnouncementsAreRefusedEarly)
{
    struct Case {
        const char* name;
        const char* control;
        std::string error;
        bool batch_sent = false; // whether the refusal could only come from a later chunk
    };
    // The stand-in's chunks are runs of "A": base64url of zero bytes, which no gzip stream begins with.
    const Case cases[] = {
        // 64 chunks of a megabyte announce four times what any answer may be.
        { "TooLongAnnounced", R"({"fetch_announce":{"count":64,"first_chars":1048000}})",
            "The server's answer is too large to read: answer too long" },
        // A short first chunk and long ones after it.
        { "LaterChunkLonger", R"({"fetch_announce":{"count":3,"first_chars":0,"chunk_chars":100000}})",
            "Unexpected answer from the server: fetch reply: chunk longer than the first", true },
        // One chunk more than an answer may have, although all of them together would be short enough.
        { "OneChunkTooMany", R"({"fetch_announce":{"count":4097,"first_chars":4000}})",
            "The server's answer is too large to read: answer too long" },
        // As many chunks as an answer may have, within every size, but no gzip stream: the first chunk shows it.
        { "NotGzip", R"({"fetch_announce":{"count":4096,"first_chars":4000}})",
            "Unexpected answer from the server: corrupt gzip stream: incorrect header check" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto server = start({ .control = c.control });
        auto rcon = connect(server);
        auto fetched = within(server, 30s, [&] { return server_link::chunks::fetch(rcon, "key1"); });
        ASSERT_TRUE(fetched.has_value());
        ASSERT_FALSE(fetched->has_value());
        EXPECT_EQ(server_link::to_string(fetched->error()), c.error);
        EXPECT_EQ(server.log_text().find("command rb_f2 fetch key1 1") != std::string::npos, c.batch_sent);
    }
}

} // namespace
