// The play decisions of the local server against the stand-in dedicated server: what a play request answers for
// each server status and for what the plugin and the game say, whether the player counts as on the server, the
// connect time's three minutes, and the join check that sends the connect again while the game runs elsewhere.
// The clock moves only when the test moves it; the worker's answer to the play's Start is a stand-in that
// publishes the status a case asks for.
#include "desktop/local/local_server.h"
#include "desktop/local/worker.h"
#include "desktop/tests/local/server_home_test.h"
#include "desktop/tests/local/worker_stand_ins.h"

#include "cs2-local-server/token.h"

#include "cs2-server-link/paths.h"
#include "cs2-server-link/plugin.h"
#include "cs2-server-link/rcon.h"
#include "cs2-server-link/state.h"

#include "tools/fake_cs2/harness.h"
#include "tools/fake_cs2/plugin_files.h"

#include "base/base64.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
namespace local = desktop::local;
namespace state = server_link::state;
using desktop::testing::CapturedLog;
using desktop::testing::TestClock;
using namespace std::chrono_literals;

constexpr std::uint64_t player_id = 76561198000000042;

// Answers every Start of a play request the way the worker does once its start decision returned: the status is
// what the case asks for, then the empty signal.
class StandInWorker {
public:
    // The thread starts in the body, after both members exist, and captures its own copies of the
    // channel pointer, the shared state and the status. It never touches this object, so its loop
    // needs no lock on the members.
    StandInWorker(std::shared_ptr<local::LocalShared> shared, server::ServerStatus status)
        : channel_(std::make_shared<local::CommandChannel>()), sender_(channel_)
    {
        thread_ = std::thread([channel = channel_, shared = std::move(shared), status = std::move(status)] {
            for (;;) {
                std::optional<local::Command> command;
                // The hour only bounds a single wait. A receive that runs out of time matches
                // neither check below and the loop asks again; a closed channel is the one way out
                // of the thread.
                auto got = channel->receive(std::chrono::steady_clock::now() + 1h, command);
                if (got == local::CommandChannel::Got::closed)
                    return;
                if (got == local::CommandChannel::Got::message && command->kind == local::CommandKind::Start) {
                    // The status is published before the signal, so whoever wakes on the signal
                    // already finds the status of the case. Commands of another kind are taken off
                    // the channel and dropped.
                    shared->set_status(status);
                    if (command->signal)
                        command->signal->send({});
                }
            }
        });
    }
    ~StandInWorker()
    {
        // Dropping the sender has to come before the join: the thread returns only once its
        // channel reports closed, so joining while the sender still lives would block here.
        sender_.reset();
        if (thread_.joinable())
            thread_.join();
    }
    const local::CommandSender& sender() const { return *sender_; }

private:
    std::shared_ptr<local::CommandChannel> channel_;
    // Declared after channel_, because members are built in declaration order and the sender is
    // made from the channel. It is an optional so that the destructor can drop it while the thread
    // is still there to be joined.
    std::optional<local::CommandSender> sender_;
    std::thread thread_;
};

class PlayDecisions : public desktop::testing::ServerHomeTest {
protected:
    void SetUp() override
    {
        make_server_home("local-play-");
        // A fatal assertion inside make_server_home only leaves that function, so the failure is
        // checked here before its folders are used.
        if (HasFatalFailure())
            return;
        fs::create_directories(data_);
        auto started = fake_cs2::FakeServer::start({.program = FAKE_CS2_PROGRAM});
        ASSERT_TRUE(started.has_value()) << started.error();
        server_.emplace(std::move(*started));
        silent_port_ = fake_cs2::free_port();
    }
    void TearDown() override
    {
        // Torn down from user to used: the handle, whose worker may still tick, then the client,
        // then the server it plays on, and last the folder that holds their files.
        handle_.reset();
        client_.reset();
        server_.reset();
        fs::remove_all(folder_);
    }

    // The state takes the clock and the game as they are at this call. A test that replaces game_
    // has to do so first, or the state would go on using the old game while the test looks at the
    // new one. The pid is this process's own, the same one write_state names as the launcher.
    std::shared_ptr<local::LocalShared> make_shared()
    {
        auto pid = static_cast<std::uint32_t>(::getpid());
        return std::make_shared<local::LocalShared>(local::Locations{data_, state_file_, home_},
                                                    local::Identity{pid, std::nullopt}, clock_, game_);
    }

    enum class Password { right, wrong, nothing_listens };
    // The state file of a server on the stand-in's port with its password, another password, or on a port where
    // nothing listens.
    state::ServerState write_state(Password password)
    {
        auto found = state::ServerState::make(
            state::Owner::launcher, static_cast<std::uint32_t>(::getpid()), state::Layout::home, "127.0.0.1",
            password == Password::nothing_listens ? silent_port_ : server_->port(),
            password == Password::wrong ? "Another-Pass_2" : "Secret-Pass_1", home_,
            base::parse_rfc3339("2026-03-01T11:00:00Z").value());
        // The case loops call this again and again. Removing the earlier file lets each write
        // start without one.
        fs::remove(state_file_);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this
        // function has one to give.
        EXPECT_EQ(state::write_state_file(state_file_, found).kind, state::WriteKind::written);
        // The token file the worker writes at the server's start, where this server's plugin reads it: its play
        // needs the session the token opens.
        auto token_file = fake_cs2::token_file(server_->game_folder() / "csgo");
        fs::create_directories(token_file.parent_path());
        // The stream is a temporary that closes at the end of this statement, so the token file is
        // complete before any play can lead the plugin to read it.
        std::ofstream(token_file, std::ios::binary)
            << local_server::token::encode_token_file("http://127.0.0.1:8000/", "tok-Play-0042",
                                                      base::parse_rfc3339("2030-01-01T00:00:00Z").value());
        return found;
    }

    // A game client on the stand-in, once the plugin counts it.
    void join_client()
    {
        // A failure here returns from this helper only, so callers check HasFatalFailure before
        // they go on. The client stays on the server until TearDown.
        auto client = server_->join(player_id);
        ASSERT_TRUE(client.has_value()) << client.error();
        client_.emplace(std::move(*client));
        // This waits for real processes, so it uses the real steady clock. The test clock does not
        // move meanwhile, and a slow join uses up none of a case's three minutes.
        auto deadline = std::chrono::steady_clock::now() + 30s;
        while (std::chrono::steady_clock::now() < deadline) {
            // Each try opens a new connection. A refused connection or an unreadable answer counts
            // as not there yet and leads to the next try, until the 30 seconds are over.
            auto link = server_link::rcon::connect("127.0.0.1", server_->port(), "Secret-Pass_1", 2s);
            if (link) {
                auto info = server_link::plugin::info_command(*link);
                if (info && info->humans > 0)
                    return;
            }
            std::this_thread::sleep_for(100ms);
        }
        FAIL() << "the game client never showed on the server";
    }

    // Runs one play request to its end, as its thread would, and gives the event that recorded it.
    std::string play(std::shared_ptr<local::LocalShared> shared, server::ServerStatus status,
                     local::PlayRequest request, CapturedLog& log)
    {
        {
            std::lock_guard lock(shared->status_mutex);
            // The phase and the request number are set under the lock, before the run, since
            // run_play is handed the number to work for. The block ends the lock before
            // play_status and the run use the shared state.
            shared->play.phase = local::PlayPhase::working;
            shared->play.request += 1;
        }
        StandInWorker worker(shared, std::move(status));
        // Runs on the test's own thread, so the request has ended when this returns and the caller
        // can check the state and the game without waiting.
        local::run_play(shared, shared->play_status().request, shared->generation.load(), std::move(request),
                        worker.sender());
        // Gives the first matching event, which is why callers make a new CapturedLog for each
        // case. Without a match the empty string comes back and fails the caller's comparison.
        for (const auto& line : log.lines()) {
            if (line.find("server.play: the request on the local server ended") != std::string::npos)
                return line;
        }
        return "";
    }

    std::uint16_t silent_port_ = 0;
    std::optional<fake_cs2::FakeServer> server_;
    std::optional<platform::Process> client_;
    std::shared_ptr<TestClock> clock_ = std::make_shared<TestClock>();
    std::shared_ptr<desktop::testing::ScriptedGame> game_ = std::make_shared<desktop::testing::ScriptedGame>();
    // Set only by the test that needs a whole LocalServer; the others work on a bare LocalShared.
    std::unique_ptr<local::LocalServer> handle_;
};

TEST_F(PlayDecisions, APlayRequestWaitsForAServerThatCanPlay)
{
    struct Case {
        const char* name;
        server::ServerStatus status;
        std::string line;
        local::PlayPhase phase;
    };
    const Case cases[] = {
        {"stopped", server::Stopped{}, "info server.play: the request on the local server ended code=not_ready",
         local::PlayPhase::idle},
        {"waiting for an update", server::WaitingForUpdate{},
         "info server.play: the request on the local server ended code=not_ready", local::PlayPhase::idle},
        {"failed", server::Failed{{"a line"}, server::ServerFailure::Exited},
         "info server.play: the request on the local server ended code=exited",
         local::PlayPhase::failed},
        {"preparing failed", server::PrepareFailed{server::ServerFailure::Offline},
         "info server.play: the request on the local server ended code=offline",
         local::PlayPhase::failed},
        // The clock moves a minute at every reading, so the three minutes run out while the server starts.
        {"starting for three minutes", server::Starting{},
         "info server.play: the request on the local server ended code=timeout",
         local::PlayPhase::failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the starting case needs time to pass by itself: at 60 s a reading, a few readings
        // use up the three minutes. For the other cases the clock stands still, so none of them
        // can end as a timeout.
        clock_->set_step(std::holds_alternative<server::Starting>(c.status) ? 60s : 0s);
        CapturedLog log;
        auto shared = make_shared();
        write_state(Password::right);
        local::PlayRequest request;
        // A connect is asked for in every case; otherwise the check that the game was sent nowhere
        // would hold without proving anything.
        request.connect = true;
        EXPECT_EQ(play(shared, c.status, request, log), c.line) << log.text();
        EXPECT_EQ(shared->play_status().phase, c.phase);
        EXPECT_TRUE(game_->seen().empty()) << "the game is not sent anywhere";
    }
}

// The cases separate three results: the code that ends the request, whether the game was sent, and
// whether the join watch is armed. A game that already runs gets the connect but no watch, and a
// server that does not answer still gets both.
TEST_F(PlayDecisions, AReadyServerGetsTheTargetAndTheGame)
{
    struct Case {
        const char* name;
        bool target;
        bool connect;
        Password password;
        bool cs2_running;
        bool opener_works;
        // The whole event, level included: a request that ends in an error code such as
        // unreachable is still logged as info.
        std::string line;
        bool connected; // the game was sent to the state file's port
        bool watched;   // the join watch is armed
    };
    const std::string ended = "server.play: the request on the local server ended code=";
    const Case cases[] = {
        {"nothing asked", false, false, Password::right, false, true, "info " + ended + "handed", false, false},
        {"nothing asked and the password refused", false, false, Password::wrong, false, true,
         "info " + ended + "handed", false, false},
        {"a target alone", true, false, Password::right, false, true, "info " + ended + "handed", false, false},
        {"a connect", false, true, Password::right, false, true, "info " + ended + "ok", true, true},
        {"a connect while the game runs", false, true, Password::right, true, true, "info " + ended + "ok", true,
         false},
        {"a connect without an opener", false, true, Password::right, false, false,
         "info " + ended + "connect_command", true, false},
        {"a target and a connect to a server that does not answer", true, true, Password::nothing_listens, false,
         true, "info " + ended + "unreachable", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CapturedLog log;
        // A new game for each case, so that seen() starts empty, and made before make_shared,
        // which passes it on to the state.
        game_ = std::make_shared<desktop::testing::ScriptedGame>();
        game_->running = c.cs2_running;
        game_->opens = c.opener_works;
        auto shared = make_shared();
        auto found = write_state(c.password);
        local::PlayRequest request;
        if (c.target)
            request.target = server_link::plugin::PlaySet{"0b9f2c5e-6a43-4d1f-9a7e-3c1d2b4a5f60"};
        request.connect = c.connect;

        // The status carries the port of the state file, so in the case where nothing listens both
        // name the silent port, and the address expected below follows it.
        EXPECT_EQ(play(shared, server::Ready{found.port}, request, log), c.line) << log.text();

        auto address = "127.0.0.1:" + std::to_string(found.port);
        std::vector<std::string> expected_connects;
        if (c.connected)
            expected_connects.push_back(address);
        // Compares the whole list, so a connect sent twice fails as much as one that is missing.
        // An opener that fails still counts as seen.
        EXPECT_EQ(game_->seen(), expected_connects);
        {
            std::lock_guard lock(shared->join_mutex);
            EXPECT_EQ(shared->join.armed.has_value(), c.watched);
        }
        EXPECT_EQ(shared->connect_recent(), c.connected) << "the connect time is kept for a connect";
        // Only a target with the right password can reach the plugin. The server's log runs on
        // through all cases, but just one case meets this condition, and no earlier case had a
        // target.
        if (c.target && c.password == Password::right) {
            EXPECT_NE(server_->log_text().find("tolvo_play"), std::string::npos) << "the plugin got the target";
        }
        if (!c.opener_works) {
            std::lock_guard lock(shared->status_mutex);
            ASSERT_TRUE(shared->answer_slot.has_value());
            EXPECT_EQ(shared->answer_slot->command, "connect " + address);
            EXPECT_EQ(shared->play.phase, local::PlayPhase::connect);
        }
    }
}

TEST_F(PlayDecisions, APlayerAlreadyOnTheServerGetsNothingSent)
{
    join_client();
    if (HasFatalFailure())
        return;
    CapturedLog log;
    auto shared = make_shared();
    auto found = write_state(Password::right);
    // The connect is zero seconds old on a clock that stands still, so it would count as recent at
    // the end. That it does not shows the play cleared it on finding the player.
    shared->set_connect_time(clock_->at());
    local::PlayRequest request;
    request.connect = true;
    EXPECT_EQ(play(shared, server::Ready{found.port}, request, log),
              "info server.play: the request on the local server ended code=on_server")
        << log.text();
    EXPECT_TRUE(game_->seen().empty());
    EXPECT_FALSE(shared->connect_recent()) << "the connect time is forgotten";
}

TEST_F(PlayDecisions, AConnectCountsAsRecentForLessThanThreeMinutes)
{
    struct Case {
        const char* name;
        std::chrono::seconds after;
        bool recent;
    };
    const Case cases[] = {
        {"179 s", 179s, true},
        {"180 s", 180s, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before left the clock one second past the origin, so it is set back first.
        clock_->set(TestClock::origin);
        auto shared = make_shared();
        shared->set_connect_time(TestClock::origin);
        clock_->set(TestClock::origin + c.after);
        EXPECT_EQ(shared->connect_recent(), c.recent);
        // An old connect time is forgotten, not only left unread.
        clock_->set(TestClock::origin + 1s);
        // Reading has an effect: for the 180 s case the first call drops the time. With the clock
        // back at 1 s a kept time would look recent again, yet the answer stays false; for 179 s
        // it was kept and stays true.
        EXPECT_EQ(shared->connect_recent(), c.recent);
    }
}

// A play that is starting the server wins over everything else, then a player found on the server,
// then a connect under three minutes old. A refused password reads as nobody. The case with a
// client has to be last, since the client stays on the server and the others expect it empty.
TEST_F(PlayDecisions, WhetherThePlayerIsOnTheServer)
{
    struct Case {
        const char* name;
        // The port in Ready{0} is a placeholder that the loop replaces, as the real one is known
        // only once the server runs.
        server::ServerStatus status;
        bool starting_play;
        std::optional<std::chrono::seconds> connect_ago;
        Password password;
        bool client;
        local::OnServer expected;
    };
    const Case cases[] = {
        {"a play that starts the server", server::Ready{0}, true, std::nullopt, Password::right, false,
         local::OnServer::starting_play},
        {"stopped", server::Stopped{}, false, std::nullopt, Password::right, false, local::OnServer::nobody},
        {"stopped after a connect", server::Stopped{}, false, 179s, Password::right, false,
         local::OnServer::connect_recent},
        {"ready and nobody on it", server::Ready{0}, false, std::nullopt, Password::right, false,
         local::OnServer::nobody},
        {"ready after a connect", server::Ready{0}, false, 60s, Password::right, false,
         local::OnServer::connect_recent},
        {"ready after an old connect", server::Ready{0}, false, 200s, Password::right, false,
         local::OnServer::nobody},
        {"ready and refusing the password", server::Ready{0}, false, std::nullopt, Password::wrong, false,
         local::OnServer::nobody},
        {"ready with a player on it", server::Ready{0}, false, 60s, Password::right, true, local::OnServer::player_on},
    };
    ports::ServerSetup setup; // no server chosen: the worker's ticks do nothing
    local::Ports p;
    p.setup = std::make_shared<ports::MemorySetup>(setup);
    p.session = std::make_shared<desktop::testing::ScriptedSession>();
    p.cs2 = std::make_shared<desktop::testing::ScriptedCs2>();
    // The fixture's own game and clock go in, so the connect times the cases set are measured on
    // the clock the server reads.
    p.game = game_;
    p.clock = clock_;
    p.addons = std::make_shared<desktop::testing::ScriptedAddons>();
    std::string key = "Ed";
    for (int i = 0; i < 40; ++i)
        key.push_back(static_cast<char>(i + 1));
    local::Settings settings{.addons_channel = 1,
                             .release_base = "http://127.0.0.1:9/",
                             .key_text = base::base64_encode(base::ByteView(key)),
                             .data_folder = data_,
                             .channel = 1};
    handle_ = std::move(local::LocalServer::create(settings, p).value());
    // One shared state serves all cases here, so each case has to set or clear whatever the case
    // before it may have left.
    auto shared = handle_->shared();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto found = write_state(c.password);
        if (c.client) {
            join_client();
            if (HasFatalFailure())
                return;
        }
        {
            std::lock_guard lock(shared->status_mutex);
            // Both fields are written in every case, also to their resting values; otherwise the
            // first case's starting play would decide all the later ones.
            shared->play.phase = c.starting_play ? local::PlayPhase::working : local::PlayPhase::idle;
            shared->play.starting = c.starting_play;
        }
        auto status = c.status;
        if (auto* ready = std::get_if<server::Ready>(&status))
            ready->port = found.port;
        shared->set_status(status);
        if (c.connect_ago)
            shared->set_connect_time(clock_->at() - *c.connect_ago);
        auto commands_before = server_->log_text();

        EXPECT_EQ(handle_->player_on_server(), c.expected);

        if (c.starting_play || !std::holds_alternative<server::Ready>(c.status)) {
            EXPECT_EQ(server_->log_text(), commands_before) << "the server is not asked";
        }
        if (c.expected == local::OnServer::player_on) {
            EXPECT_FALSE(shared->connect_recent()) << "the connect time is forgotten";
        }
        // A refusal is remembered for the state it happened with. The case after the wrong
        // password has the same port with the right one, and must not count as refusing.
        EXPECT_EQ(shared->is_refusing(found), c.password == Password::wrong);
        // Without this the 179 s connect of the stopped case would still be recent in the next
        // case, which expects nobody.
        shared->set_connect_time(std::nullopt);
    }
}

// The join check on each tick while the game that a connect started runs but is not on the server.
class JoinWatch : public PlayDecisions {
protected:
    // The connect and the arming share the origin, so the times given to check_at count from both.
    // The state takes game_ as it is now, so a test replaces the game before calling this.
    std::shared_ptr<local::LocalShared> armed()
    {
        clock_->set(TestClock::origin);
        auto shared = make_shared();
        shared->set_connect_time(TestClock::origin);
        std::lock_guard lock(shared->join_mutex);
        shared->join.armed = TestClock::origin;
        shared->join.port = server_->port();
        return shared;
    }
    bool still_armed(local::LocalShared& shared)
    {
        std::lock_guard lock(shared.join_mutex);
        return shared.join.armed.has_value();
    }
    // The state is built in memory with the server's port and password, so check_join does reach
    // the server. The result must hold the plugin's info: a check that got no answer would say
    // nothing about who is on the server.
    void check_at(local::LocalShared& shared, std::chrono::seconds since_connect)
    {
        clock_->set(TestClock::origin + since_connect);
        auto found = state::ServerState::make(state::Owner::launcher, 1, state::Layout::home, "127.0.0.1",
                                              server_->port(), "Secret-Pass_1", home_, {});
        auto result = local::check_join(shared, found);
        ASSERT_TRUE(std::holds_alternative<server_link::plugin::PluginInfo>(result));
    }
};

// The ten seconds count from the check that first saw the game, not from the connect: seen at 1 s,
// sent at 11, 21 and 31 s, given up at 41 s. The checks at 10, 20 and 40 s fall one second short
// and do nothing.
TEST_F(JoinWatch, TheConnectIsSentAgainThreeTimesTenSecondsApartThenGivenUp)
{
    game_->running = true;
    auto shared = armed();
    CapturedLog log;
    const std::string again = "info server.play: the game runs and is not on the server; the connect was sent again "
                              "code=connect_again sent=";
    struct Step {
        std::chrono::seconds at;
        std::size_t connects; // sent again so far
        std::string line;     // the event of this check, if any
    };
    const Step steps[] = {
        {1s, 0, ""},  // the game is seen
        {10s, 0, ""}, // not yet 10 s since it was seen
        {11s, 1, again + "1 ok=true"},
        {20s, 1, ""},
        {21s, 2, again + "2 ok=true"},
        {31s, 3, again + "3 ok=true"},
        {40s, 3, ""},
        {41s, 3, "warning server.play: the game did not join after the connect was sent again code=gave_up sent=3"},
        {60s, 3, ""}, // nothing more once given up
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.at.count());
        // The log grows over all the steps, so its length before the check marks where this step's
        // own events begin. Comparing the rest as a whole list also catches an event too many.
        auto before = log.lines().size();
        check_at(*shared, step.at);
        EXPECT_EQ(game_->seen().size(), step.connects);
        auto lines = log.lines();
        std::vector<std::string> expected;
        if (!step.line.empty())
            expected.push_back(step.line);
        EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end()),
                  expected);
    }
    EXPECT_FALSE(still_armed(*shared));
    for (const auto& sent : game_->seen())
        EXPECT_EQ(sent, "127.0.0.1:" + std::to_string(server_->port()));
}

// Each case ends, or keeps, the watch without a second connect. A game never seen keeps it armed
// and starts no ten-second count, so 30 s pass in silence. At 200 s the 180 s window is over, and
// the watch ends without an event. The joined case comes last because its client stays on the
// server.
TEST_F(JoinWatch, TheWatchEndsWhenTheGameClosesTheWindowEndsOrThePlayerJoins)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::chrono::seconds, bool>> checks; // when, and whether CS2 runs then
        bool client;
        std::string line; // the last event
        bool armed;
    };
    const Case cases[] = {
        {"the game closed after it was seen",
         {{1s, true}, {2s, false}},
         false,
         "info server.play: the game closed before it joined; the connect is not sent again code=game_closed sent=0",
         false},
        {"the game was never seen", {{1s, false}, {30s, false}}, false, "", true},
        {"the connect is over three minutes old", {{1s, true}, {200s, true}}, false, "", false},
        {"the player joined", {{1s, true}}, true, "info server.play: the player is on the server code=joined sent=0",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.client) {
            join_client();
            if (HasFatalFailure())
                return;
        }
        // The running flag and the list of connects must not carry over from the case before, and
        // the new game has to be in place before armed() hands it to the state.
        game_ = std::make_shared<desktop::testing::ScriptedGame>();
        auto shared = armed();
        CapturedLog log;
        for (const auto& [at, running] : c.checks) {
            game_->running = running;
            check_at(*shared, at);
        }
        auto lines = log.lines();
        // An empty expected line means that nothing at all was logged, and the check for an empty
        // list keeps back() from being called on one.
        EXPECT_EQ(lines.empty() ? std::string() : lines.back(), c.line) << log.text();
        EXPECT_EQ(still_armed(*shared), c.armed);
        EXPECT_TRUE(game_->seen().empty()) << "nothing is sent again";
    }
}

} // namespace
