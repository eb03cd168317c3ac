// The self-hosted server against the stand-in dedicated server on a port of its own with its own RCON password:
// the probe and its status, a refused password tried once and never again, the connection tests, the token
// hand-over and its clear at the stop, and play requests that join by Steam's link or a console command.
#include "desktop/remote/remote_server.h"
#include "desktop/tests/local/worker_stand_ins.h"

#include "tools/fake_cs2/harness.h"

#include "cs2-local-server/token.h"
#include "cs2-server-link/plugin.h"

#include "base/file.h"

#include "test-support/temp_folders.h"

#include <gtest/gtest.h>

#include <mutex>
#include <pthread.h>
#include <set>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
namespace remote = desktop::remote;
namespace local = desktop::local;
using namespace std::chrono_literals;
using server::ServerFailure;

constexpr std::string_view password = "Remote-Pass_7";

std::size_t count(const std::string& text, std::string_view what)
{
    std::size_t found = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++found;
    return found;
}

// The name of the calling thread, as the system keeps it.
std::string thread_name()
{
    char name[16] = {};
    ::pthread_getname_np(::pthread_self(), name, sizeof name);
    return name;
}

// The names of the threads a stand-in was called on, each once.
class ThreadNames {
public:
    void add(std::string name)
    {
        std::lock_guard lock(mutex_);
        names_.insert(std::move(name));
    }
    std::set<std::string> seen()
    {
        std::lock_guard lock(mutex_);
        return names_;
    }

private:
    std::mutex mutex_;
    std::set<std::string> names_;
};

class Session final : public local::SessionPort {
public:
    std::optional<std::uint64_t> signed_in() override { return signed_in_.load() ? std::optional<std::uint64_t>(9) : std::nullopt; }
    base::Result<local::SessionToken, ServerFailure> server_token() override
    {
        ++asked;
        threads.add(thread_name());
        return local::SessionToken{token, expiry(), 9};
    }
    static base::Timestamp expiry() { return base::parse_rfc3339("2031-01-01T00:00:00Z").value(); }
    std::string api_base() override { return "http://127.0.0.1:8000"; }
    std::atomic<bool> signed_in_{true};
    std::atomic<int> asked{0};
    // Set before the threads start.
    std::string token = "tok-remote";
    ThreadNames threads;
};

class Game final : public local::GamePort {
public:
    bool is_cs2_running() override { return false; }
    base::Result<void, std::string> connect(const std::string&, std::uint16_t) override { return {}; }
    base::Result<void, std::string> connect_with_password(const std::string& host, std::uint16_t port,
                                                          const std::optional<std::string>& join) override
    {
        threads.add(thread_name());
        std::lock_guard lock(mutex);
        joins.push_back(host + ":" + std::to_string(port) + (join ? "/" + *join : ""));
        return {};
    }
    bool links_available() override { return links; }
    std::vector<std::string> seen()
    {
        std::lock_guard lock(mutex);
        return joins;
    }
    std::mutex mutex;
    std::vector<std::string> joins;
    std::atomic<bool> links{true};
    ThreadNames threads;
};

class RemoteServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::unsetenv("FAKE_CS2_LOG");
        ::unsetenv("FAKE_CS2_CONTROL");
        folder_ = temp_.path();
        fs::create_directories(folder_);
        auto started = fake_cs2::FakeServer::start({.program = FAKE_CS2_PROGRAM, .password = std::string(password)});
        ASSERT_TRUE(started.has_value()) << started.error();
        server_.emplace(std::move(*started));
        store_ = std::make_shared<desktop::setup::SetupStore>(folder_, "dev");
        remote::RemoteServer::Inputs inputs;
        inputs.setup = store_;
        inputs.session = session_;
        inputs.game = game_;
        inputs.cs2_readiness = readiness_;
        inputs.period = 100ms;
        service_ = remote::RemoteServer::create(std::move(inputs));
    }

    void TearDown() override
    {
        if (service_)
            service_->stop_all();
        server_.reset();
        fs::remove_all(folder_);
    }

    void choose(std::string_view rcon, std::optional<std::string> join = std::nullopt)
    {
        ASSERT_TRUE(store_->update_setup_file([&](desktop::setup::SetupValues& values) {
            values.server = desktop::setup::Remote{"127.0.0.1", server_->port()};
            values.done = true;
        }));
        ASSERT_TRUE(store_->save_secrets(std::string(rcon), join).has_value());
    }

    // Waits until `check` holds; false after 10 s.
    template <typename Check> bool eventually(Check check)
    {
        for (int i = 0; i < 200; ++i) {
            if (check())
                return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    test_support::TempFolder temp_{"remote-server"};
    fs::path folder_;
    std::optional<fake_cs2::FakeServer> server_;
    std::shared_ptr<desktop::setup::SetupStore> store_;
    std::shared_ptr<Session> session_ = std::make_shared<Session>();
    std::shared_ptr<Game> game_ = std::make_shared<Game>();
    std::shared_ptr<std::atomic<std::uint8_t>> readiness_ = std::make_shared<std::atomic<std::uint8_t>>(0);
    std::shared_ptr<remote::RemoteServer> service_;
};

TEST_F(RemoteServerTest, TheSavedServerIsAskedAndItsAnswerIsTheStatus)
{
    EXPECT_TRUE(std::holds_alternative<server::NotChosen>(service_->status()));
    ASSERT_TRUE(store_->update_setup_file([&](desktop::setup::SetupValues& values) {
        values.server = desktop::setup::Remote{"127.0.0.1", server_->port()};
    }));
    // Chosen, but no password saved: there is no target and nothing is asked.
    EXPECT_TRUE(std::holds_alternative<server::NotChosen>(service_->status()));
    EXPECT_EQ(service_->test_saved().error(), ServerFailure::Unreachable);

    choose(password);
    EXPECT_TRUE(std::holds_alternative<server::Starting>(service_->status()));
    auto tested = service_->test_saved();
    ASSERT_TRUE(tested.has_value()) << static_cast<int>(tested.error());
    EXPECT_FALSE(tested->empty());
    auto status = service_->status();
    ASSERT_TRUE(std::holds_alternative<server::RemoteOk>(status));
    EXPECT_EQ(std::get<server::RemoteOk>(status).version, *tested);

    // Another password for the same address shares the record.
    EXPECT_EQ(service_->test_target("127.0.0.1", server_->port(), "other-but-unused", std::nullopt).error(),
              ServerFailure::RefusedPassword);
    auto shared = service_->status();
    ASSERT_TRUE(std::holds_alternative<server::RemoteProblem>(shared));
    EXPECT_EQ(std::get<server::RemoteProblem>(shared).failure, ServerFailure::RefusedPassword);
    readiness_->store(2);
    auto updating = service_->status();
    ASSERT_TRUE(std::holds_alternative<server::Failed>(updating));
    EXPECT_EQ(std::get<server::Failed>(updating).failure, ServerFailure::Cs2Updating);
}

TEST_F(RemoteServerTest, AReportWithoutAVersionGivesTheCodeItCarries)
{
    choose(password);
    struct Case {
        std::string control;
        ServerFailure failure;
    };
    const Case cases[] = {
        {R"({"info_code":"cs2_updating"})", ServerFailure::Cs2Updating},
        {R"({"info_code":"token_refused"})", ServerFailure::TokenRefused},
        {R"({"info_code":"no_such_code"})", ServerFailure::PluginMissing}, // a code the launcher does not know
        {R"({"info_code":""})", ServerFailure::PluginMissing},             // no code at all
    };
    for (const auto& c : cases) {
        server_->set_control(c.control);
        auto tested = service_->test_saved();
        ASSERT_FALSE(tested.has_value()) << c.control;
        EXPECT_EQ(tested.error(), c.failure) << c.control;
        auto status = service_->status();
        ASSERT_TRUE(std::holds_alternative<server::RemoteProblem>(status)) << c.control;
        EXPECT_EQ(std::get<server::RemoteProblem>(status).failure, c.failure) << c.control;
    }
}

// A server whose answer is larger than the link reads or than a plugin answers, or never comes among packets that
// never end, has not been seen to lack the plugin: each is said for what it is.
TEST_F(RemoteServerTest, AnAnswerTooLargeOrEndlessIsSaidSoAndNotAMissingPlugin)
{
    choose(password);
    struct Case {
        std::string control;
        ServerFailure failure;
    };
    const Case cases[] = {
        {R"({"oversize_answer":true})", ServerFailure::AnswerTooLarge},
        {R"({"stray_trickle_ms":1})", ServerFailure::AnswerEndless},
        // Packets of the largest size that never end, each a plugin's answer far over.
        {R"({"answer_flood":true})", ServerFailure::AnswerTooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        server_->set_control(c.control);
        auto tested = service_->test_saved();
        ASSERT_FALSE(tested.has_value());
        EXPECT_EQ(tested.error(), c.failure);
        auto status = service_->status();
        ASSERT_TRUE(std::holds_alternative<server::RemoteProblem>(status));
        EXPECT_EQ(std::get<server::RemoteProblem>(status).failure, c.failure);
    }
}

TEST_F(RemoteServerTest, ARefusedPasswordIsTriedOnceAndThenNeverAgain)
{
    // Typed-in values that are not the saved ones: remembered in memory only.
    choose(password);
    auto first = service_->test_target("127.0.0.1", server_->port(), "wrong-pass", std::nullopt);
    EXPECT_EQ(first.error(), ServerFailure::RefusedPassword);
    auto second = service_->test_target(" 127.0.0.1 ", server_->port(), "wrong-pass", std::nullopt);
    EXPECT_EQ(second.error(), ServerFailure::RefusedPassword);
    EXPECT_EQ(count(server_->log_text(), "auth refused"), 1u) << server_->log_text();
    EXPECT_FALSE(store_->current_setup().secrets->refused);

    // The saved password refused: marked in the secrets file, and the status says so without any traffic.
    choose("saved-but-wrong");
    EXPECT_EQ(service_->test_saved().error(), ServerFailure::RefusedPassword);
    EXPECT_TRUE(store_->current_setup().secrets->refused);
    auto before = server_->log_text();
    auto status = service_->status();
    ASSERT_TRUE(std::holds_alternative<server::RemoteProblem>(status));
    EXPECT_EQ(std::get<server::RemoteProblem>(status).failure, ServerFailure::RefusedPassword);
    EXPECT_EQ(service_->test_saved().error(), ServerFailure::RefusedPassword);
    EXPECT_TRUE(service_->play({ports::PlayJoin{}, true, std::nullopt}));
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(server_->log_text(), before) << "a refused password makes no more traffic";
    EXPECT_EQ(count(server_->log_text(), "auth refused"), 2u);

    // A new password is a new triple and is tried.
    choose(password);
    EXPECT_FALSE(store_->current_setup().secrets->refused);
    EXPECT_TRUE(service_->test_saved().has_value());
}

TEST_F(RemoteServerTest, BadAddressesAreRefusedWithoutTraffic)
{
    for (auto [host, port] : {std::pair<std::string, std::uint16_t>{"127.0.0.1", 0}, {"a host", 27015}}) {
        SCOPED_TRACE(host + ":" + std::to_string(port));
        EXPECT_EQ(service_->test_target(host, port, "x", std::nullopt).error(), ServerFailure::BadAddress);
    }
    EXPECT_EQ(count(server_->log_text(), "auth "), 0u);
}

TEST_F(RemoteServerTest, TheTokenThreadHandsATokenOverAndTheStopClearsIt)
{
    choose(password);
    service_->start_token_thread();
    service_->start_token_thread();
    ASSERT_TRUE(eventually([&] { return server_->log_text().find("tolvo_token set") != std::string::npos; }))
        << server_->log_text();
    EXPECT_TRUE(eventually([&] { return std::holds_alternative<server::RemoteOk>(service_->status()); }));
    EXPECT_EQ(session_->asked.load(), 1) << "one thread, one token until it is due again";
    // Linux keeps 15 bytes of the name.
    EXPECT_EQ(session_->threads.seen(), std::set<std::string>{"tolvo-server-to"});
    service_->stop_all();
    EXPECT_NE(server_->log_text().find("tolvo_token clear"), std::string::npos) << server_->log_text();

    // Signing out ends a new thread after it cleared its token.
    service_->start_token_thread();
    ASSERT_TRUE(eventually([&] { return count(server_->log_text(), "tolvo_token set") == 2; }));
    session_->signed_in_ = false;
    EXPECT_TRUE(eventually([&] { return count(server_->log_text(), "tolvo_token clear") == 2; }));
}

// The token goes over as its file's text in base64url on one console line of at most 480 bytes: the service's
// longest token that fits is handed over; one byte more is not sent at all, the server's status says it did not
// take the token, the log names the line's length as the cause, and the thread does not ask the service again
// before the hold-off, however many passes go by. A play meets the same limit.
TEST_F(RemoteServerTest, ATokenTooLongForTheCommandLineIsNotSentAndNotAskedForAgainAndAgain)
{
    const std::string api_url = local_server::token::plugin_api_url(session_->api_base());
    auto command_bytes = [&](const std::string& token) {
        auto file = local_server::token::encode_token_file(api_url, token, Session::expiry());
        return std::string("tolvo_token set ").size() + (file.size() * 4 + 2) / 3;
    };
    std::string longest;
    while (command_bytes(longest + "a") <= server_link::plugin::max_command_bytes)
        longest += "a";
    ASSERT_EQ(command_bytes(longest), 480u) << "a file of 348 bytes makes 464 base64url characters";
    ASSERT_GT(command_bytes(longest + "a"), 480u);

    choose(password);
    session_->token = longest;
    service_->start_token_thread();
    ASSERT_TRUE(eventually([&] { return count(server_->log_text(), "tolvo_token set") == 1; }))
        << server_->log_text();
    EXPECT_TRUE(eventually([&] { return std::holds_alternative<server::RemoteOk>(service_->status()); }));
    service_->stop_all();

    desktop::testing::CapturedLog log;
    session_->token = longest + "a";
    session_->asked = 0;
    service_->start_token_thread();
    ASSERT_TRUE(eventually([&] {
        auto status = service_->status();
        const auto* problem = std::get_if<server::RemoteProblem>(&status);
        return problem && problem->failure == ServerFailure::TokenRefused;
    })) << log.text();
    EXPECT_TRUE(log.has("warning server.token: the server did not take the token code=token_refused "
                        "plugin_code=line_too_long"))
        << log.text();
    // Twenty passes of the thread: a line too long is no reason to try again soon.
    std::this_thread::sleep_for(20 * 100ms);
    EXPECT_EQ(session_->asked.load(), 1) << log.text();
    EXPECT_EQ(log.count("info server.token: the first token did not get through"), 0u) << log.text();
    EXPECT_EQ(count(server_->log_text(), "tolvo_token set"), 1u) << "nothing more went to the server";
    auto status = service_->status();
    ASSERT_TRUE(std::holds_alternative<server::RemoteProblem>(status));
    EXPECT_EQ(std::get<server::RemoteProblem>(status).failure, ServerFailure::TokenRefused)
        << "the server's status keeps it";

    // A play asks for a token of its own, once, and ends saying the server did not take it; no play command goes.
    ASSERT_TRUE(service_->play({ports::PlaySet{"set-1"}, false, std::nullopt}));
    ASSERT_TRUE(eventually([&] { return service_->play_progress().phase != remote::PlayPhase::sending; }));
    EXPECT_EQ(service_->play_progress().phase, remote::PlayPhase::ended);
    EXPECT_EQ(service_->play_progress().code, std::optional(ServerFailure::TokenRefused));
    EXPECT_EQ(session_->asked.load(), 2);
    EXPECT_EQ(count(server_->log_text(), "tolvo_token set"), 1u);
    EXPECT_EQ(count(server_->log_text(), "tolvo_play"), 0u) << server_->log_text();
}

TEST_F(RemoteServerTest, APlayJoinsThroughSteamOrGivesAConsoleCommandWithTheJoinPasswordMasked)
{
    choose(password, "join-me");
    EXPECT_FALSE(service_->needs_console_connect());
    ASSERT_TRUE(service_->play({ports::PlaySet{"set-1"}, true, std::nullopt}));
    ASSERT_TRUE(eventually([&] { return service_->play_progress().phase == remote::PlayPhase::idle; }));
    EXPECT_EQ(game_->seen(), std::vector<std::string>{"127.0.0.1:" + std::to_string(server_->port()) + "/join-me"});
    EXPECT_EQ(game_->threads.seen(), std::set<std::string>{"tolvo-play"});
    auto log = server_->log_text();
    EXPECT_NE(log.find("tolvo_token set"), std::string::npos) << log;
    EXPECT_NE(log.find("tolvo_play set"), std::string::npos) << log;
    EXPECT_EQ(service_->launch_check(std::nullopt), ports::PlayRoute::Hold) << "joined less than 180 s ago";

    // Without Steam's links the join is a console command; the password is masked in the shown text only.
    game_->links = false;
    choose(password, "a b");
    ASSERT_TRUE(service_->play({ports::PlayJoin{}, true, std::nullopt}));
    ASSERT_TRUE(eventually([&] { return service_->play_progress().phase != remote::PlayPhase::sending; }));
    EXPECT_EQ(service_->play_progress().phase, remote::PlayPhase::ended) << "a space cannot be in a command";
    EXPECT_TRUE(service_->needs_console_connect());

    choose(password, "join-me");
    ASSERT_TRUE(service_->play({ports::PlayJoin{}, true, std::nullopt}));
    ASSERT_TRUE(eventually([&] { return service_->play_progress().phase == remote::PlayPhase::connect; }));
    auto port = std::to_string(server_->port());
    auto command = service_->take_connect_command();
    ASSERT_TRUE(command.has_value());
    EXPECT_EQ(command->copied, "password join-me; connect 127.0.0.1:" + port);
    EXPECT_EQ(command->shown, "password ********; connect 127.0.0.1:" + port);
    EXPECT_EQ(service_->play_progress().phase, remote::PlayPhase::idle);
    EXPECT_FALSE(service_->take_connect_command().has_value());

    // Without the saved password the set-up asks again.
    store_->clear_secrets();
    EXPECT_FALSE(service_->play({ports::PlayJoin{}, true, std::nullopt}));
    EXPECT_FALSE(store_->current_setup().values.done);
}

} // namespace
