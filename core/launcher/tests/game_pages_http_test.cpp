// The self-hosted server's set-up step and the game page over HTTP against the real routes: the remote form with
// its checks, the public-address acknowledgement, the connection test and the finish; the game page for each
// server choice with the console command shown once, and its pictures card; and its actions, the CS2 folder pick and
// the launch among them.
#include "core/error/server_error.h"
#include "core/game_setup/remote_form.h"
#include "core/launcher/tests/page_checks.h"
#include "core/launcher/tests/page_server.h"

#include "core/ports/render_helper.h"
#include "core/ports/server.h"
#include "core/showcase/cache_folders.h"
#include "core/showcase/showcase.h"

#include "base/file.h"
#include "platform/tests/temp_folder.h"
#include "html/tests/escaped.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Far above any file these tests read back.
constexpr std::uintmax_t test_file_limit = std::uintmax_t{64} << 20;

namespace fs = std::filesystem;
using server::ServerFailure;

class FakeControl : public ports::NoServerControl {
public:
    server::ServerStatus server_status() override { return *status.lock(); }
    server::PlayState play_state() override { return *play.lock(); }
    server::GamePresence presence() override { return *game.lock(); }
    ports::PlayRoute play_route(std::optional<std::uint64_t>) override { return *route.lock(); }
    void start_server() override
    {
        actions.lock()->push_back("start");
        if (auto after = *after_start.lock())
            *status.lock() = *after;
    }
    void shutdown() override { actions.lock()->push_back("shutdown"); }
    std::optional<ports::ConnectCommand> take_connect_command() override
    {
        std::optional<ports::ConnectCommand> taken;
        std::swap(taken, *command.lock());
        return taken;
    }
    std::optional<std::filesystem::path> local_home() override { return std::filesystem::path("/data/server-home"); }
    ports::ServerTest test_target(const std::string& host, std::uint16_t port, const std::string& rcon,
                                  const std::optional<std::string>& join) override
    {
        actions.lock()->push_back("test " + host + ":" + std::to_string(port) + " " + rcon + " " +
                                  join.value_or("-"));
        return *answer.lock();
    }
    ports::ServerTest test_saved() override
    {
        actions.lock()->push_back("test saved");
        return *answer.lock();
    }

    base::Locked<server::ServerStatus> status{"status", server::RemoteOk{"1.4.2"}};
    base::Locked<server::PlayState> play{"play", server::PlayIdle{}};
    base::Locked<server::GamePresence> game{"game", server::GamePresence::none};
    base::Locked<ports::PlayRoute> route{"route", ports::PlayRoute::Ask};
    base::Locked<std::optional<ports::ConnectCommand>> command{"command"};
    base::Locked<ports::ServerTest> answer{"answer", std::string("1.4.2")};
    base::Locked<std::vector<std::string>> actions{"actions"};
    // What a start leaves the server in; nothing: the status stays.
    base::Locked<std::optional<server::ServerStatus>> after_start{"after start"};
};

class FakePlay : public ports::ServerPlay {
public:
    bool supported() override { return true; }
    std::optional<ports::PlayOutcome> play(const ports::PlayRequest& request) override
    {
        requests.lock()->push_back(request);
        return ports::PlayOutcome{};
    }
    base::Locked<std::vector<ports::PlayRequest>> requests{"requests"};
};

ports::ServerSetup with_folder()
{
    ports::ServerSetup setup;
    setup.cs2_root = "/games/cs2";
    return setup;
}

// A set-up in memory whose changes fail as an unwritable setup file fails them while `unwritable` is set: nothing
// held changes then.
class SetupThatMayFail : public ports::MemorySetup {
public:
    using ports::MemorySetup::MemorySetup;
    base::Result<void, ports::SetupSaveError> update(const std::function<void(ports::ServerSetup&)>& edit) override
    {
        if (unwritable.load())
            return base::unexpected(ports::SetupFileNotWritten{});
        return ports::MemorySetup::update(edit);
    }
    std::atomic<bool> unwritable{false};
};

class GamePagesOverHttp : public testing::Test {
protected:
    std::shared_ptr<FakeControl> control = std::make_shared<FakeControl>();
    std::shared_ptr<FakePlay> playing = std::make_shared<FakePlay>();
    std::shared_ptr<SetupThatMayFail> setup = std::make_shared<SetupThatMayFail>(with_folder());
    test::PageServer server{{.setup = setup, .server = control, .server_play = playing}};
    test::PageClient client{server};

    std::optional<std::string> flash_id()
    {
        auto flash = state::take_flash(server.state());
        return flash ? std::optional<std::string>(flash->id) : std::nullopt;
    }
    std::vector<std::string> actions() { return *control->actions.lock(); }
    void choose_remote(std::string host, std::uint16_t port)
    {
        (void)setup->update(routes::setup::remote::ApplyRemoteChoice{host, port});
    }
    static bool has(const std::string& page, std::string_view what) { return page.find(what) != std::string::npos; }
};

TEST(ApplyRemoteChoice, TheEnteredServerBecomesTheChoiceAndTheSetUpIsDone)
{
    struct Case {
        const char* name;
        std::optional<ports::ServerChoice> before;
        bool later;
        bool done;
        std::optional<std::filesystem::path> cs2;
    };
    const Case cases[] = {
        {"FromLocal", ports::LocalServer{}, true, false, "/games/cs2"},
        {"FromAnotherRemote", ports::RemoteServer{"old.example", 27016}, false, true, std::nullopt},
        {"FromNothing", std::nullopt, false, false, std::nullopt},
        {"Unchanged", ports::RemoteServer{"192.168.1.20", 27015}, false, true, "/games/cs2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ports::ServerSetup setup{c.cs2, c.before, c.later, c.done, false, std::nullopt};
        std::string host = "192.168.1.20";
        routes::setup::remote::ApplyRemoteChoice{host, 27015}(setup);
        EXPECT_EQ(setup.server, std::optional<ports::ServerChoice>(ports::RemoteServer{"192.168.1.20", 27015}));
        EXPECT_FALSE(setup.later);
        EXPECT_TRUE(setup.done);
        EXPECT_EQ(setup.cs2_root, c.cs2);
    }
}

TEST_F(GamePagesOverHttp, TheRemoteStepShowsTheSavedServerButNeverItsPasswords)
{
    auto page = client.get("/setup/server/remote");
    ASSERT_EQ(page.status, 200u) << page.body.substr(0, 300);
    test::expect_finished_texts(page.body);
    EXPECT_TRUE(has(page.body, R"(name="host" value="")"));
    EXPECT_TRUE(has(page.body, R"(name="port" value="27015")"));
    EXPECT_TRUE(has(page.body, R"(class="btn-primary" disabled)")) << "finish waits for a passed test";
    EXPECT_FALSE(has(page.body, "public_ack"));
    EXPECT_TRUE(has(page.body, R"(href="https://site.example/go/self-hosted-server")"));

    ASSERT_TRUE(setup->save_secrets("hidden-rcon", "hidden-join").has_value());
    choose_remote("srv.example.com", 27016);
    page = client.get("/setup/server/remote");
    EXPECT_TRUE(has(page.body, R"(name="host" value="srv.example.com")"));
    EXPECT_TRUE(has(page.body, R"(name="port" value="27016")"));
    EXPECT_FALSE(has(page.body, "hidden-rcon"));
    EXPECT_FALSE(has(page.body, "hidden-join"));
    EXPECT_TRUE(has(page.body, R"(name="public_ack" value="1" required)")) << "a public address, unchecked";

    ASSERT_TRUE(setup->forget_cs2_root().has_value());
    for (auto path : {"/setup/server/remote", "/setup/server/remote/test"}) {
        SCOPED_TRACE(path);
        auto answer = std::string(path) == "/setup/server/remote" ? client.get(path) : client.post(path, "host=a");
        EXPECT_EQ(answer.headers.get("location"), "/setup/cs2");
    }
    EXPECT_EQ(client.post("/setup/server/remote", "host=a").headers.get("location"), "/setup/cs2");
}

TEST_F(GamePagesOverHttp, TheTestShowsItsResultAndStoresNothing)
{
    auto passed = client.post("/setup/server/remote/test", "host=+10.0.0.2+&port=%2B27015&rcon=pw&join=");
    ASSERT_EQ(passed.status, 200u);
    EXPECT_TRUE(has(passed.body, R"(data-test-result="ok")"));
    EXPECT_TRUE(has(passed.body, "1.4.2"));
    EXPECT_FALSE(has(passed.body, R"(class="btn-primary" disabled)"));
    EXPECT_TRUE(has(passed.body, R"(name="host" value="10.0.0.2")"));
    EXPECT_TRUE(has(passed.body, R"(name="rcon" value="pw")")) << "the typed password goes back into its input";
    EXPECT_EQ(actions(), std::vector<std::string>{"test 10.0.0.2:27015 pw -"});

    *control->answer.lock() = base::unexpected(ServerFailure::RefusedPassword);
    auto refused = client.post("/setup/server/remote/test", "host=10.0.0.2&port=27015&rcon=wrong&join=j");
    EXPECT_TRUE(has(refused.body, R"(data-test-result="failed")"));
    EXPECT_TRUE(has(refused.body, client.text("en", "server-error-refused-password")));
    EXPECT_TRUE(has(refused.body, R"(class="btn-primary" disabled)"));
    EXPECT_FALSE(setup->current().server);
    EXPECT_FALSE(setup->secrets());
}

// The version a server's plugin reports is the peer's own text: the Game page, the pill's poll and the test's result
// show it without the control characters and direction marks it may carry, and with every other character.
TEST_F(GamePagesOverHttp, APeersVersionIsShownWithoutItsControlsOrDirectionMarks)
{
    const std::string version = std::string("1.4\0.2 \x1b[2J\x07\x08", 13) + "\u202e\u2066beta\xc2\x9b";
    const std::vector<std::string> unshown = {std::string(1, '\0'), "\x1b", "\x07", "\x08", "\u202e", "\u2066",
                                              "\xc2\x9b"};
    choose_remote("10.0.0.2", 27015);
    *control->status.lock() = server::RemoteOk{version};
    *control->answer.lock() = version;
    const test::Reply pages[] = {
        client.get("/dashboard/game"),
        client.get("/dashboard/game/status"),
        client.post("/setup/server/remote/test", "host=10.0.0.2&port=27015&rcon=pw&join="),
    };
    for (const test::Reply& page : pages) {
        ASSERT_EQ(page.status, 200u) << page.body.substr(0, 300);
        EXPECT_TRUE(has(page.body, "1.4.2 [2Jbeta")) << page.body;
        for (const std::string& mark : unshown)
            EXPECT_FALSE(has(page.body, mark)) << mark.size() << "-byte control at " << page.body.find(mark);
    }
}

TEST_F(GamePagesOverHttp, TheFormIsCheckedBeforeAnyTest)
{
    struct Case {
        const char* name;
        const char* body;
        const char* expected;
    };
    const Case cases[] = {
        {"JoinWithSpace", "host=10.0.0.2&port=27015&rcon=pw&join=a+b", "setup-remote-join-invalid"},
        {"PortZero", "host=10.0.0.2&port=0&rcon=pw", "setup-remote-port-invalid"},
        {"HostNoHost", "host=a+b&port=27015&rcon=pw", "server-error-bad-address"},
        {"RconEmpty", "host=10.0.0.2&port=27015&rcon=", "setup-remote-rcon-required"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = client.post("/setup/server/remote/test", c.body);
        ASSERT_EQ(page.status, 200u);
        EXPECT_TRUE(has(page.body, client.text("en", c.expected)));
        EXPECT_FALSE(has(page.body, "data-test-result"));
    }
    // The port's message stands at the port and says nothing of the address.
    auto port = client.post("/setup/server/remote/test", "host=10.0.0.2&port=70000&rcon=pw");
    EXPECT_TRUE(has(port.body, "maxlength=\"5\" required><span class=\"field-error\">" +
                                   client.text("en", "setup-remote-port-invalid") + "</span>"));
    EXPECT_FALSE(has(port.body, client.text("en", "server-error-bad-address")));
    // Empty required fields get their message in the page, not only the focus.
    EXPECT_TRUE(has(port.body, "data-field-messages data-msg-required=\"" + client.text("en", "field-required") + "\""));
    EXPECT_TRUE(has(port.body, "<script type=\"module\" src=\"/assets/js/fields.js\"></script>"));
    // A public address is acknowledged first: the box, no messages, no test; then the test runs.
    auto asked = client.post("/setup/server/remote/test", "host=srv.example.com&port=27015&rcon=pw");
    EXPECT_TRUE(has(asked.body, R"(name="public_ack" value="1" required)"));
    EXPECT_FALSE(has(asked.body, "data-test-result"));
    EXPECT_TRUE(actions().empty());
    auto acknowledged = client.post("/setup/server/remote/test", "host=srv.example.com&port=27015&rcon=pw&public_ack=1");
    EXPECT_TRUE(has(acknowledged.body, R"(value="1" checked required)"));
    EXPECT_TRUE(has(acknowledged.body, R"(data-test-result="ok")"));
    EXPECT_EQ(client.post("/setup/server/remote/test", "host=a&host=b").status, 422u);
}

TEST_F(GamePagesOverHttp, FinishingTestsStoresTheServerAndOpensTheDashboard)
{
    *control->answer.lock() = base::unexpected(ServerFailure::Unreachable);
    auto failed = client.post("/setup/server/remote", "host=10.0.0.2&port=27015&rcon=pw&join=");
    ASSERT_EQ(failed.status, 200u);
    EXPECT_TRUE(has(failed.body, client.text("en", "server-error-unreachable")));
    EXPECT_FALSE(setup->current().server);
    EXPECT_FALSE(setup->secrets());

    *control->answer.lock() = std::string("1.4.2");
    auto saved = client.post("/setup/server/remote", "host=10.0.0.2&port=27016&rcon=pw&join=letmein");
    EXPECT_EQ(saved.status, 303u);
    EXPECT_EQ(saved.headers.get("location"), "/dashboard");
    auto held = setup->current();
    EXPECT_EQ(held.server, std::optional<ports::ServerChoice>(ports::RemoteServer{"10.0.0.2", 27016}));
    EXPECT_TRUE(held.done);
    ASSERT_TRUE(setup->secrets());
    EXPECT_EQ(setup->secrets()->rcon_password, "pw");
    EXPECT_EQ(setup->secrets()->join_password, "letmein");
    EXPECT_EQ(actions().back(), "start");
    EXPECT_FALSE(flash_id());

    // Saved, but without a Secret Service to protect them: the player is told.
    setup->unprotected = true;
    EXPECT_EQ(client.post("/setup/server/remote", "host=10.0.0.2&port=27016&rcon=pw&join=").headers.get("location"),
              "/dashboard");
    EXPECT_EQ(flash_id(), "setup-remote-unprotected");
}

TEST_F(GamePagesOverHttp, TheGamePageShowsTheChosenServerAndTheConsoleCommandOnce)
{
    ASSERT_TRUE(setup->save_secrets("pw", std::nullopt).has_value());
    choose_remote("srv.example.com", 27015);
    *control->command.lock() = ports::ConnectCommand{"password ********; connect srv.example.com:27015",
                                                     "password secret; connect srv.example.com:27015"};
    auto page = client.get("/dashboard/game");
    ASSERT_EQ(page.status, 200u) << page.body.substr(0, 300);
    test::expect_finished_texts(page.body);
    EXPECT_TRUE(has(page.body, R"(data-remote-address>srv.example.com:27015<)"));
    EXPECT_TRUE(has(page.body, R"(data-cs2-folder>/games/cs2<)"));
    EXPECT_TRUE(has(page.body, "password ********; connect"));
    EXPECT_TRUE(has(page.body, R"(data-copy="password secret; connect srv.example.com:27015")"));
    EXPECT_TRUE(has(page.body, R"(data-game-card data-state="remote_ok")"));
    EXPECT_TRUE(has(page.body, R"(action="/dashboard/game/server/test")"));
    EXPECT_FALSE(has(page.body, "data-autostart-switch"));
    EXPECT_FALSE(has(page.body, R"(action="/dashboard/game/repair")"));
    EXPECT_TRUE(has(page.body, R"(action="/dashboard/game/reset" role="none"><input type="hidden" name="confirm" value="yes">)"))
        << "the reset is asked for behind its own question";
    EXPECT_FALSE(has(page.body, "data-showcase-setting")) << "no pictures can be drawn in these tests";
    EXPECT_FALSE(has(client.get("/dashboard/game").body, "data-copy=\"password")) << "shown once";

    (void)setup->update([](ports::ServerSetup& s) {
        s.server = ports::LocalServer{};
        s.autostart = false;
    });
    page = client.get("/dashboard/game");
    EXPECT_TRUE(has(page.body, R"(<input type="hidden" name="autostart" value="on"><button type="submit" aria-pressed="false")"));
    EXPECT_TRUE(has(page.body, R"(data-server-home>/data/server-home<)"));
    EXPECT_TRUE(has(page.body, R"(action="/dashboard/game/repair")"));
    EXPECT_FALSE(has(page.body, "data-remote-address"));
}

TEST_F(GamePagesOverHttp, TheGamePageActionsChangeTheSetUpAndComeBack)
{
    (void)setup->update([](ports::ServerSetup& s) {
        s.server = ports::LocalServer{};
        s.done = true;
    });
    EXPECT_EQ(client.post("/dashboard/game/autostart", "autostart=on").headers.get("location"), "/dashboard/game");
    EXPECT_TRUE(setup->current().autostart);
    client.post("/dashboard/game/autostart", "autostart=On");
    EXPECT_FALSE(setup->current().autostart);

    *control->answer.lock() = base::unexpected(ServerFailure::Unreachable);
    auto tested = client.post("/dashboard/game/server/test", "next=%2F%2Fevil.example");
    EXPECT_EQ(tested.headers.get("location"), "/dashboard/game");
    EXPECT_EQ(actions(), std::vector<std::string>{"test saved"});
    EXPECT_FALSE(flash_id());

    EXPECT_EQ(client.post("/dashboard/game/showcase/clear", "").headers.get("location"), "/dashboard/game");
    EXPECT_EQ(flash_id(), "flash-showcase-cleared");

    ASSERT_TRUE(setup->save_secrets("pw", std::nullopt).has_value());
    // Unconfirmed, nothing is stopped or forgotten.
    for (const char* body : {"", "confirm=no", "confirm=YES"}) {
        SCOPED_TRACE(body);
        EXPECT_EQ(client.post("/dashboard/game/reset", body).headers.get("location"), "/dashboard/game");
        EXPECT_NE(actions().back(), "shutdown");
        EXPECT_TRUE(setup->current().cs2_root);
        EXPECT_TRUE(setup->secrets());
    }
    auto reset = client.post("/dashboard/game/reset", "confirm=yes");
    EXPECT_EQ(reset.headers.get("location"), "/setup");
    EXPECT_EQ(actions().back(), "shutdown");
    auto held = setup->current();
    EXPECT_FALSE(held.cs2_root);
    EXPECT_FALSE(held.server);
    EXPECT_FALSE(held.done);
    EXPECT_FALSE(setup->secrets());
}

// A change of the set-up whose file cannot be written is not passed over in silence: the page says so, and a
// reset that could not be kept leaves the player with the set-up a start would find, its secrets included.
TEST_F(GamePagesOverHttp, ASetUpChangeThatCannotBeWrittenIsSaidSo)
{
    (void)setup->update([](ports::ServerSetup& s) {
        s.server = ports::LocalServer{};
        s.done = true;
    });
    ASSERT_TRUE(setup->save_secrets("pw", std::nullopt).has_value());
    setup->unwritable = true;
    auto switched = client.post("/dashboard/game/autostart", "autostart=off");
    EXPECT_EQ(switched.headers.get("location"), "/dashboard/game");
    EXPECT_EQ(flash_id(), "flash-error-game-setting-not-saved");
    EXPECT_TRUE(setup->current().autostart);

    auto reset = client.post("/dashboard/game/reset", "confirm=yes");
    EXPECT_EQ(reset.headers.get("location"), "/dashboard/game");
    EXPECT_EQ(flash_id(), "flash-error-game-reset-not-saved");
    EXPECT_TRUE(setup->current().cs2_root);
    EXPECT_TRUE(setup->current().done);
    EXPECT_TRUE(setup->secrets());

    setup->unwritable = false;
    EXPECT_EQ(client.post("/dashboard/game/autostart", "autostart=off").headers.get("location"), "/dashboard/game");
    EXPECT_FALSE(flash_id());
    EXPECT_FALSE(setup->current().autostart);
}

// Answers whether pictures can be drawn here as the test sets it; the page never starts a helper.
class StubRenderHelper : public ports::RenderHelper {
public:
    std::optional<std::uint32_t> renderer_version() override { return *version.lock(); }
    std::unique_ptr<ports::HelperProcess> spawn_helper() override { return nullptr; }
    base::Locked<std::optional<std::uint32_t>> version{"version", 3u};
};

ports::ServerSetup finished_local()
{
    ports::ServerSetup setup = with_folder();
    setup.server = ports::LocalServer{};
    setup.done = true;
    return setup;
}

constexpr std::uint64_t mib = 1024 * 1024;

class GamePicturesOverHttp : public testing::Test {
protected:
    platform::testing::TempFolder data;
    fs::path folder = data.path() / "showcase";
    std::shared_ptr<StubRenderHelper> helper = std::make_shared<StubRenderHelper>();
    std::shared_ptr<showcase::Showcase> pictures =
        std::make_shared<showcase::Showcase>(helper, std::make_shared<ports::NoGameWatch>(), folder);
    test::PageServer server{{.setup = std::make_shared<ports::MemorySetup>(finished_local()), .showcase = pictures}};
    test::PageClient client{server};

    // Two pictures of 2 MiB and 1 MiB in the index, and 1 MiB of documents one folder down. A third record whose
    // key names no entry folder is not the showcase's and counts nothing.
    void fill_showcase()
    {
        fs::create_directories(folder / "documents" / "arena-a");
        const std::string entry = "b1/r8/" + showcase::cache::id_folder_name("a") + "/1/";
        ASSERT_TRUE(base::write_file_atomic(folder / "index.json",
                                            R"({"entries":{")" + entry + R"(arena":{"bytes":2097152,"shown":1},")" +
                                                entry + "zeduva-" + showcase::cache::id_folder_name("z") +
                                                R"(":{"bytes":1048576,"shown":2},)"
                                                R"("arena:c:poster":{"bytes":1048576,"shown":3}},"failed":{}})",
                                            "index.json.tmp")
                        .has_value());
        std::ofstream(folder / "documents" / "arena-a" / "notes.bin", std::ios::binary) << std::string(mib, 'x');
    }
    // The card's size line in English for a size written as the page writes it.
    std::string size_line(std::string size)
    {
        auto registry = i18n::texts::current_texts(*server.state().texts);
        auto line = i18n::localizer::text_with_args(*i18n::texts::localizer_for(*registry, "en"),
                                                    "showcase-setting-size", {{"size", std::move(size)}});
        return "data-showcase-size>" + html_test::escaped(line) + "<";
    }
    static bool has(const std::string& page, std::string_view what) { return page.find(what) != std::string::npos; }
};

TEST_F(GamePicturesOverHttp, ThePicturesCardShowsTheSwitchAndTheSpaceThePicturesTake)
{
    *helper->version.lock() = std::nullopt;
    auto page = client.get("/dashboard/game");
    ASSERT_EQ(page.status, 200u) << page.body.substr(0, 300);
    EXPECT_FALSE(has(page.body, "data-showcase-setting")) << "no render helper can be started here";

    *helper->version.lock() = 3u;
    page = client.get("/dashboard/game");
    test::expect_finished_texts(page.body);
    EXPECT_TRUE(has(page.body, "data-showcase-setting"));
    EXPECT_TRUE(has(page.body, R"(action="/dashboard/game/showcase")"));
    EXPECT_TRUE(has(page.body, R"(<input type="hidden" name="render" value="off"><button type="submit" aria-pressed="true")"));
    EXPECT_FALSE(has(page.body, "data-showcase-off")) << "the pictures are on";
    EXPECT_TRUE(has(page.body, size_line("0 MB"))) << "a folder not made yet";

    fill_showcase();
    page = client.get("/dashboard/game");
    EXPECT_TRUE(has(page.body, size_line("4 MB"))) << "the index and the documents";

    auto off = client.post("/dashboard/game/showcase", "render=off");
    EXPECT_EQ(off.status, 303u);
    EXPECT_EQ(off.headers.get("location"), "/dashboard/game");
    page = client.get("/dashboard/game");
    EXPECT_TRUE(has(page.body, R"(<input type="hidden" name="render" value="on"><button type="submit" aria-pressed="false")"));
    EXPECT_TRUE(has(page.body, std::string("data-showcase-off>") + client.text("en", "showcase-setting-off") + "<"));
    EXPECT_TRUE(has(page.body, size_line("4 MB"))) << "counted while off too";

    // A showcase without a folder draws nothing, whatever the helper answers.
    test::PageServer without_folder{
        {.setup = std::make_shared<ports::MemorySetup>(finished_local()),
         .showcase = std::make_shared<showcase::Showcase>(helper, std::make_shared<ports::NoGameWatch>(), std::nullopt)}};
    page = test::PageClient(without_folder).get("/dashboard/game");
    ASSERT_EQ(page.status, 200u);
    EXPECT_FALSE(has(page.body, "data-showcase-setting"));
}

// A computer whose only graphics device the helper cannot draw with (a software one) is told so beside the switch,
// not left with placeholders under a switch that says the pictures are drawn.
TEST_F(GamePicturesOverHttp, TheCardSaysWhenThisComputerCannotDrawThePictures)
{
    *helper->version.lock() = 3u;
    const std::string said = std::string("data-showcase-blocked>") + client.text("en", "showcase-setting-no-device") + "<";
    auto page = client.get("/dashboard/game");
    EXPECT_FALSE(has(page.body, "data-showcase-blocked")) << "nothing has been drawn yet";

    {
        auto lock = pictures->lock_state();
        pictures->work().blocked = showcase::ShowcaseReason::failed;
    }
    page = client.get("/dashboard/game");
    EXPECT_FALSE(has(page.body, "data-showcase-blocked")) << "a failure of the helper is not this computer's";

    {
        auto lock = pictures->lock_state();
        pictures->work().blocked = showcase::ShowcaseReason::no_device;
    }
    page = client.get("/dashboard/game");
    test::expect_finished_texts(page.body);
    EXPECT_TRUE(has(page.body, said)) << page.body.substr(0, 300);
}

TEST_F(GamePicturesOverHttp, OnlyOnSwitchesThePicturesOnAndTheChoiceIsWritten)
{
    struct Case {
        const char* name;
        const char* body;
        bool on;
    };
    // Each case flips the switch from the one before, so a value that changed nothing would show.
    const Case cases[] = {
        {"Off", "render=off", false},
        {"On", "render=on", true},
        {"CapitalOn", "render=On", false},
        {"OnAgain", "render=on", true},
        {"BesideOtherFields", "next=%2Fdashboard&render=on", true},
        {"OnWithASpace", "render=on+", false},
        {"OnOnceMore", "render=on", true},
        {"Empty", "render=", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto answer = client.post("/dashboard/game/showcase", c.body);
        EXPECT_EQ(answer.status, 303u);
        EXPECT_EQ(answer.headers.get("location"), "/dashboard/game");
        EXPECT_EQ(pictures->render_on(), c.on);
        auto written = base::read_file(folder / "settings.json", test_file_limit);
        ASSERT_TRUE(written.has_value());
        EXPECT_EQ(*written, c.on ? R"({"render":true})" : R"({"render":false})");
        // What a restart reads back.
        EXPECT_EQ(showcase::Showcase(helper, std::make_shared<ports::NoGameWatch>(), folder).render_on(), c.on);
    }
    // The switch always sends its key: a form without it is refused, not taken as off.
    ASSERT_EQ(client.post("/dashboard/game/showcase", "render=on").status, 303u);
    auto absent = client.post("/dashboard/game/showcase", "");
    EXPECT_EQ(absent.status, 422u);
    EXPECT_EQ(absent.body, "Failed to deserialize form body: missing field `render`");
    EXPECT_EQ(client.post("/dashboard/game/showcase", "render=off&render=off").status, 422u);
    EXPECT_TRUE(pictures->render_on()) << "an unreadable form changes nothing";
}

// A switch whose choice cannot be written (a folder where the settings file goes) says so, and a start would find
// the choice before it.
TEST_F(GamePicturesOverHttp, ASwitchWhoseChoiceCannotBeWrittenSaysSo)
{
    ASSERT_EQ(client.post("/dashboard/game/showcase", "render=on").status, 303u);
    fs::remove(folder / "settings.json");
    fs::create_directories(folder / "settings.json" / "in the way");
    auto off = client.post("/dashboard/game/showcase", "render=off");
    EXPECT_EQ(off.status, 303u);
    EXPECT_EQ(off.headers.get("location"), "/dashboard/game");
    auto page = client.get("/dashboard/game");
    EXPECT_TRUE(has(page.body, client.text("en", "flash-error-showcase-setting-not-saved")));
    fs::remove_all(folder / "settings.json");
    EXPECT_TRUE(showcase::Showcase(helper, std::make_shared<ports::NoGameWatch>(), folder).render_on());
}

// The folder dialog answers what the test set and counts how often it was shown.
class StubFolderDialog : public ports::FolderDialogPort {
public:
    std::optional<fs::path> pick_folder() override
    {
        ++*shown.lock();
        if (throws.load())
            throw std::runtime_error("the dialog broke");
        return *answer.lock();
    }
    std::atomic<bool> throws{false};
    base::Locked<std::optional<fs::path>> answer{"answer"};
    base::Locked<int> shown{"shown", 0};
};

// Every folder holds CS2 except the one the test names.
class StubCs2 : public ports::NoCs2Folders {
public:
    base::Result<fs::path, ports::FolderProblem> check_folder(const fs::path& folder) override
    {
        if (folder == refused)
            return base::unexpected(ports::FolderProblem::NoMaps);
        return folder;
    }
    const fs::path refused = "/home/player/Downloads";
};

TEST(GameFolderPickOverHttp, TheDialogsFolderIsCheckedAndStoredAndThePageComesBack)
{
    auto dialog = std::make_shared<StubFolderDialog>();
    auto cs2 = std::make_shared<StubCs2>();
    auto setup = std::make_shared<ports::MemorySetup>();
    test::PageServer server{{.setup = setup, .cs2 = cs2, .folder_dialog = dialog}};
    test::PageClient client{server};

    const fs::path before = "/games/cs2";
    const fs::path other = "/mnt/games/SteamLibrary/steamapps/common/Counter-Strike Global Offensive";
    ports::ServerSetup unfinished = with_folder();
    ports::ServerSetup put_off = with_folder();
    put_off.later = true;
    struct Case {
        const char* name;
        ports::ServerSetup setup;
        std::optional<fs::path> picked;
        std::string location;
        std::optional<std::string> flash;
        fs::path stored;
        int shown;
    };
    const Case cases[] = {
        {"Unfinished", unfinished, other, "/setup", std::nullopt, before, 0},
        {"Cancelled", finished_local(), std::nullopt, "/dashboard/game", std::nullopt, before, 1},
        {"Refused", finished_local(), cs2->refused, "/dashboard/game", "setup-cs2-not-cs2", before, 1},
        {"Picked", finished_local(), other, "/dashboard/game", std::nullopt, other, 1},
        {"PickedWhileSetUpIsPutOff", put_off, other, "/dashboard/game", std::nullopt, other, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (void)setup->update([&](ports::ServerSetup& s) { s = c.setup; });
        *dialog->answer.lock() = c.picked;
        *dialog->shown.lock() = 0;

        auto answer = client.post("/dashboard/game/cs2/pick", "");
        EXPECT_EQ(answer.status, 303u);
        EXPECT_EQ(answer.headers.get("location"), c.location);
        auto flash = state::take_flash(server.state());
        EXPECT_EQ(flash ? std::optional<std::string>(flash->id) : std::nullopt, c.flash);
        EXPECT_EQ(setup->current().cs2_root, std::optional<fs::path>(c.stored));
        EXPECT_EQ(*dialog->shown.lock(), c.shown);
    }
    // A dialog that breaks: the error answer and the event, and the folder as it was.
    std::ostringstream log;
    auto logger = std::make_shared<spdlog::logger>("capture", std::make_shared<spdlog::sinks::ostream_sink_mt>(log));
    auto previous = spdlog::default_logger();
    spdlog::set_default_logger(logger);
    dialog->throws = true;
    auto broken = client.post("/dashboard/game/cs2/pick", "");
    spdlog::set_default_logger(previous);
    EXPECT_EQ(broken.status, 500u);
    EXPECT_NE(log.str().find("a blocking task of a port failed error=the dialog broke"), std::string::npos)
        << log.str();
    EXPECT_EQ(setup->current().cs2_root, std::optional<fs::path>(other));
}

TEST_F(GamePagesOverHttp, TheLaunchGoesThroughItsChecksToThePlay)
{
    EXPECT_EQ(client.post("/dashboard/game/launch", "next=%2Fdashboard%2Fsets").headers.get("location"), "/setup");
    ASSERT_TRUE(setup->save_secrets("pw", std::nullopt).has_value());
    choose_remote("10.0.0.2", 27015);

    *control->status.lock() = server::RemoteProblem{ServerFailure::RefusedPassword};
    EXPECT_EQ(client.post("/dashboard/game/launch", "next=%2Fdashboard%2Fsets").headers.get("location"),
              "/dashboard/sets");
    EXPECT_EQ(flash_id(), "server-error-refused-password");

    *control->status.lock() = server::RemoteOk{"1.4.2"};
    *control->play.lock() = server::PlayWorking{true};
    client.post("/dashboard/game/launch", "");
    EXPECT_EQ(flash_id(), "play-starting-game") << "a self-hosted server is not started";
    EXPECT_TRUE(playing->requests.lock()->empty());

    *control->play.lock() = server::PlayIdle{};
    *control->route.lock() = ports::PlayRoute::Send;
    client.post("/dashboard/game/launch", "");
    EXPECT_EQ(flash_id(), "launch-already");

    *control->route.lock() = ports::PlayRoute::Ask;
    auto launched = client.post("/dashboard/game/launch", "next=https%3A%2F%2Felsewhere.example%2F");
    EXPECT_EQ(launched.headers.get("location"), "/dashboard/game");
    EXPECT_EQ(flash_id(), "play-starting-game");
    auto requests = *playing->requests.lock();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<ports::PlayJoin>(requests[0].target));
    EXPECT_TRUE(requests[0].launch_game);
}

// "Starting the server and the game…" belongs to a play in progress: the page marks it so that the pill's poll takes
// it away once the play is over; a self-hosted server starts only the game and says so.
TEST_F(GamePagesOverHttp, APlayInProgressFlashGoesWithThePlayAndASelfHostedLaunchStartsOnlyTheGame)
{
    (void)setup->update([](ports::ServerSetup& s) { s = finished_local(); });
    *control->status.lock() = server::Stopped{};
    client.post("/dashboard/game/launch", "");
    *control->play.lock() = server::PlayWorking{true};
    auto page = client.get("/dashboard/game");
    EXPECT_TRUE(has(page.body, "role=\"status\" data-play-progress>" + client.text("en", "play-starting")))
        << page.body.substr(0, 2000);
    EXPECT_TRUE(has(page.body, " data-play-working>"));
    *control->play.lock() = server::PlayIdle{};
    EXPECT_FALSE(has(client.get("/dashboard/game/status").body, "data-play-working"));

    state::set_flash(server.state(), {"play-sent", false});
    EXPECT_FALSE(has(client.get("/dashboard/game").body, "data-play-progress")) << "a sent play is no progress";

    ASSERT_TRUE(setup->save_secrets("pw", std::nullopt).has_value());
    choose_remote("10.0.0.2", 27015);
    *control->status.lock() = server::RemoteOk{"1.4.2"};
    client.post("/dashboard/game/launch", "");
    EXPECT_EQ(flash_id(), "play-starting-game");
}

// A play in progress is told as it is: a self-hosted server only gets the game started, and the page asks again
// soon, so the note leaves with the play instead of a poll interval later.
TEST_F(GamePagesOverHttp, APlayInProgressIsToldAsItIsAndAskedAgainSoon)
{
    struct Case {
        const char* name;
        bool remote;
        server::ServerStatus status;
        const char* shown;
        const char* not_shown;
    };
    const Case cases[] = {
        {"LocalStopped", false, server::Stopped{}, "play-starting", "play-starting-game"},
        {"LocalStarting", false, server::Starting{}, "play-starting", "play-starting-game"},
        // The local server runs already: only the game is started.
        {"LocalReady", false, server::Ready{27015}, "play-starting-game", "play-starting"},
        {"SelfHosted", true, server::RemoteOk{"1.4.2"}, "play-starting-game", "play-starting"},
    };
    ASSERT_TRUE(setup->save_secrets("pw", std::nullopt).has_value());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.remote)
            choose_remote("10.0.0.2", 27015);
        else
            (void)setup->update([](ports::ServerSetup& s) { s = finished_local(); });
        *control->status.lock() = c.status;
        *control->play.lock() = server::PlayWorking{true};
        auto status = client.get("/dashboard/game/status");
        ASSERT_EQ(status.status, 200u);
        std::string shown = client.text("en", c.shown);
        std::string wrong = client.text("en", c.not_shown);
        EXPECT_TRUE(has(status.body, ">" + shown + "<")) << status.body;
        EXPECT_FALSE(has(status.body, ">" + wrong + "<")) << status.body;
        auto poll = status.body.find("data-poll=\"");
        ASSERT_NE(poll, std::string::npos);
        EXPECT_EQ(std::stoul(status.body.substr(poll + 11)), 3000u) << "asked again as anything that moves";
        *control->play.lock() = server::PlayIdle{};
        // The launch's own note says the same.
        *control->route.lock() = ports::PlayRoute::Start;
        client.post("/dashboard/game/launch", "");
        EXPECT_EQ(flash_id(), c.shown);
    }
}

// The part of a page that begins at the element carrying `marker` and ends with the first `end` after it; empty
// when the page has no such element.
std::string element(const std::string& page, std::string_view marker, std::string_view end)
{
    auto at = page.find(marker);
    if (at == std::string::npos)
        return {};
    auto start = page.rfind('<', at);
    auto stop = page.find(end, at);
    return page.substr(start, stop == std::string::npos ? std::string::npos : stop + end.size() - start);
}

// While the game runs the pill says so and the launch becomes a join of the server; once the player is on the server
// the pill and the card say so, and neither the card nor the header offers to launch the game again. The dashboard
// draws them as the status answer does, and the status answer keeps the header's button fresh too.
TEST_F(GamePagesOverHttp, TheRunningGameAndThePlayerOnTheServerAreShownAndNotLaunchedAgain)
{
    (void)setup->update([](ports::ServerSetup& s) { s = finished_local(); });
    *control->status.lock() = server::Ready{27015};
    struct Case {
        const char* name;
        server::GamePresence presence;
        const char* pill;
        std::optional<std::string> card_line;
        std::optional<std::string> launch; // the label of the card's launch, when it has one
        const char* button;
        bool button_enabled;
    };
    const Case cases[] = {
        {"NotRunning", server::GamePresence::none, "pill-ready", std::nullopt, "game-launch", "game-launch", true},
        {"Running", server::GamePresence::running, "pill-game-running", "game-running", "game-join", "game-join", true},
        {"OnTheServer", server::GamePresence::on_server, "pill-in-game", "launch-already", std::nullopt,
         "pill-in-game", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        *control->game.lock() = c.presence;
        for (const char* target : {"/dashboard/game/status", "/dashboard"}) {
            SCOPED_TRACE(target);
            auto answer = client.get(target);
            ASSERT_EQ(answer.status, 200u) << answer.body.substr(0, 300);
            test::expect_finished_texts(answer.body);
            std::string pill = element(answer.body, "data-server-pill", "</a>");
            EXPECT_TRUE(has(pill, "data-state=\"ready\"")) << pill;
            EXPECT_TRUE(has(pill, ">" + client.text("en", c.pill) + "<")) << pill;
            std::string card = element(answer.body, "data-game-card", "</section>");
            EXPECT_TRUE(has(card, ">" + client.text("en", "server-ready") + "<")) << card;
            if (c.card_line) {
                EXPECT_TRUE(has(card, ">" + client.text("en", *c.card_line) + "<")) << card;
            }
            std::string launch = element(card, "action=\"/dashboard/game/launch\"", "</form>");
            if (c.launch) {
                EXPECT_TRUE(has(launch, ">" + client.text("en", *c.launch) + "</button>")) << card;
            } else {
                EXPECT_EQ(launch, "") << card;
            }
            std::string button = element(answer.body, "data-play-button", "</form>");
            EXPECT_TRUE(has(button, ">" + client.text("en", c.button) + "<")) << button;
            EXPECT_EQ(has(button, " disabled"), !c.button_enabled) << button;
        }
    }
}

} // namespace

namespace {

// A server that ended under a running game: there is no server to join, so neither the card's first button nor the
// header's button offers to join one; the card offers the launch (which starts the server again) and the retry, and
// the launch answers with a message and hands the play on.
TEST_F(GamePagesOverHttp, AFailedServerUnderARunningGameIsNotOfferedToJoin)
{
    (void)setup->update([](ports::ServerSetup& s) { s = finished_local(); });
    *control->game.lock() = server::GamePresence::running;
    struct Case {
        const char* name;
        server::ServerStatus status;
        server::PlayState play;
    };
    const Case cases[] = {
        {"ended", server::Failed{{"line"}, ServerFailure::Ended, "signal SIGKILL"}, server::PlayIdle{}},
        {"ended while a play ran", server::Failed{{}, ServerFailure::Ended, "signal SIGKILL"},
         server::PlayFailed{ServerFailure::Ended}},
        {"exited at start", server::Failed{{}, ServerFailure::Exited}, server::PlayIdle{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        *control->status.lock() = c.status;
        *control->play.lock() = c.play;
        for (const char* target : {"/dashboard/game/status", "/dashboard", "/dashboard/game"}) {
            SCOPED_TRACE(target);
            auto answer = client.get(target);
            ASSERT_EQ(answer.status, 200u) << answer.body.substr(0, 300);
            EXPECT_FALSE(has(answer.body, client.text("en", "game-join"))) << answer.body;
            // The pill says that the server failed; a running game does not cover that up.
            std::string pill = element(answer.body, "data-server-pill", "</a>");
            EXPECT_TRUE(has(pill, "data-state=\"failed\"")) << pill;
            EXPECT_TRUE(has(pill, " bg-danger\"")) << pill;
            if (std::holds_alternative<server::PlayIdle>(c.play)) {
                EXPECT_TRUE(has(pill, ">" + client.text("en", "pill-failed") + "<")) << pill;
            }
            EXPECT_FALSE(has(pill, client.text("en", "pill-game-running"))) << pill;
            std::string card = element(answer.body, "data-game-card", "</section>");
            EXPECT_TRUE(has(card, "data-state=\"failed\"")) << card;
            std::string launch = element(card, "action=\"/dashboard/game/launch\"", "</form>");
            EXPECT_TRUE(has(launch, ">" + client.text("en", "game-launch") + "</button>")) << card;
            std::string retry = element(card, "action=\"/dashboard/game/server/start\"", "</form>");
            EXPECT_TRUE(has(retry, ">" + client.text("en", "server-retry") + "</button>")) << card;
            EXPECT_LT(card.find("/dashboard/game/launch"), card.find("/dashboard/game/server/start")) << card;
            if (std::string_view(target) != "/dashboard/game/status") {
                std::string button = element(answer.body, "data-play-button", "</form>");
                EXPECT_TRUE(has(button, ">" + client.text("en", "game-launch") + "<")) << button;
            }
        }
        playing->requests.lock()->clear();
        auto launched = client.post("/dashboard/game/launch", "next=%2Fdashboard%2Fsets");
        EXPECT_EQ(launched.status, 303u);
        EXPECT_EQ(launched.headers.get("location"), "/dashboard/sets");
        EXPECT_EQ(flash_id(), "play-starting");
        auto requests = *playing->requests.lock();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_TRUE(requests[0].launch_game);
    }
}

} // namespace

namespace {

// Play on a set while the local server does not run (stopped, or ended under the player): the server is started
// first, so that the launch question that follows is asked about a server on its way; a start that fails on the
// spot is said instead of the question, with no play handed on. A server that runs is not started again.
TEST_F(GamePagesOverHttp, PlayOnAServerThatDoesNotRunStartsItFirstOrSaysWhyItCannot)
{
    (void)setup->update([](ports::ServerSetup& s) { s = finished_local(); });
    const struct {
        const char* name;
        server::ServerStatus before;
        std::optional<server::ServerStatus> after_start;
        bool started;
        std::optional<std::string> flash; // none: the launch question is asked
    } cases[] = {
        {"ended", server::Failed{{"line"}, ServerFailure::Ended, "signal SIGKILL"}, server::Starting{}, true,
         std::nullopt},
        {"stopped", server::Stopped{}, server::Starting{}, true, std::nullopt},
        // A start that goes on to fetch the server's files is on its way as much as one that spawns it: the play
        // that asked for it goes on to the question, whichever of the two the page happens to see first.
        {"stopped, its files fetched", server::Stopped{}, server::Preparing{server::PrepareStep::Download}, true,
         std::nullopt},
        {"ended, its files fetched", server::Failed{{"line"}, ServerFailure::Ended, "signal SIGKILL"},
         server::Preparing{server::PrepareStep::Verify}, true, std::nullopt},
        {"the files could not be fetched", server::Stopped{}, server::PrepareFailed{ServerFailure::Offline}, true,
         web::error::server_error_id(ServerFailure::Offline)},
        {"signed out at the start", server::Failed{{}, ServerFailure::Ended, "signal SIGKILL"},
         server::Failed{{}, ServerFailure::SignedOut}, true, web::error::server_error_id(ServerFailure::SignedOut)},
        {"CS2 gone at the start", server::Stopped{}, server::Failed{{}, ServerFailure::Cs2Missing}, true,
         web::error::server_error_id(ServerFailure::Cs2Missing)},
        {"no start made", server::Failed{{}, ServerFailure::Ended, "signal SIGKILL"}, std::nullopt, true,
         "server-failed"},
        {"running", server::Ready{27015}, std::nullopt, false, std::nullopt},
        {"starting", server::Starting{}, std::nullopt, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        *control->status.lock() = c.before;
        *control->after_start.lock() = c.after_start;
        control->actions.lock()->clear();
        playing->requests.lock()->clear();
        (void)state::take_launch_ask(server.state());
        auto played = client.post("/dashboard/play", "set=0b8e2f4c-1d2a-4b3c-9d8e-7f6a5b4c3d2e&next=%2Fdashboard%2Fsets");
        EXPECT_EQ(played.status, 303u);
        EXPECT_EQ(played.headers.get("location"), "/dashboard/sets");
        EXPECT_EQ(actions(), c.started ? std::vector<std::string>{"start"} : std::vector<std::string>{});
        EXPECT_TRUE(playing->requests.lock()->empty()) << "nothing is played before the player's answer";
        auto flash = state::take_flash(server.state());
        auto ask = state::take_launch_ask(server.state());
        if (c.flash) {
            ASSERT_TRUE(flash.has_value());
            EXPECT_EQ(flash->id, *c.flash);
            EXPECT_FALSE(ask.has_value());
        } else {
            EXPECT_FALSE(flash.has_value()) << flash->id;
            EXPECT_TRUE(ask.has_value());
        }
    }
}

} // namespace
