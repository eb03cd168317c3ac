// The server steps of the set-up and the play request over HTTP against the real routes: the server choice with
// the local server available or not, choosing the local server, the preparation page in each state of the local
// server, and POST /dashboard/play from its checks to the launch question and the hand-over.
#include "core/game_setup/local_choice.h"
#include "core/launcher/tests/page_checks.h"
#include "core/launcher/tests/page_server.h"

#include "core/ports/server.h"
#include "i18n/tests/log_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Stands in for the server control behind the routes. A test sets the fields, the routes read them
// through the overrides on the next request, and the calls that would act on a real server are
// only counted or listed. The fields are locked or atomic so that a test can change them whichever
// thread answers the request.
class FakeControl : public ports::NoServerControl {
public:
    // Returns a copy made while the temporary lock is still held, since it lives until the end of
    // the return statement. A reference would outlive the lock.
    server::ServerStatus server_status() override { return *status.lock(); }
    std::optional<ports::LocalUnavailable> local_unavailable() override { return *unavailable.lock(); }
    void prepare_local() override { ++prepared; }
    // The argument is ignored: the answer is whatever the test put in route. The default Ask leads
    // to the launch question, unless the request itself already says to launch.
    ports::PlayRoute play_route(std::optional<std::uint64_t>) override { return *route.lock(); }
    // The four actions leave only their names, in call order, and do not touch status. A test that
    // needs another state after an action has to set it itself.
    void start_server() override { actions.lock()->push_back("start"); }
    void stop_server() override { actions.lock()->push_back("stop"); }
    void check_server() override { actions.lock()->push_back("check"); }
    void repair_server() override { actions.lock()->push_back("repair"); }

    base::Locked<server::ServerStatus> status{"status", server::Stopped{}};
    base::Locked<std::optional<ports::LocalUnavailable>> unavailable{"unavailable", std::nullopt};
    base::Locked<ports::PlayRoute> route{"route", ports::PlayRoute::Ask};
    std::atomic<int> prepared{0};
    base::Locked<std::vector<std::string>> actions{"actions"};
};

// Stands in for the desktop's side of a play: it keeps each request handed over and gives back the
// answer the test prepared.
class FakePlay : public ports::ServerPlay {
public:
    bool supported() override { return can_play.load(); }
    std::atomic<bool> can_play{true};
    std::optional<ports::PlayOutcome> play(const ports::PlayRequest& request) override
    {
        // The request is recorded before the answer is read, so a play that is answered with
        // nothing or with a failure still counts as handed over.
        requests.lock()->push_back(request);
        return *answer.lock();
    }
    base::Locked<std::vector<ports::PlayRequest>> requests{"requests"};
    // Three kinds of answer matter to the routes: no value sends the player to the set-up, a
    // failure gives "play-failed", and the default success gives "play-starting" or "play-sent".
    base::Locked<std::optional<ports::PlayOutcome>> answer{"answer", ports::PlayOutcome{}};
};

// A set-up that can be read as usual but refuses every update. The function passed in is never
// called, so the held set-up stays as it was constructed.
class UnwritableSetup : public ports::MemorySetup {
public:
    using ports::MemorySetup::MemorySetup;
    base::Result<void, ports::SetupSaveError> update(const std::function<void(ports::ServerSetup&)>&) override
    {
        return base::unexpected(ports::SetupFileNotWritten{});
    }
};

// Builds a set-up with a CS2 folder. A done one also gets the local server: with_folder() has a
// folder and no server choice, with_folder(true) has both and passes the dashboard's gate.
ports::ServerSetup with_folder(bool done = false)
{
    ports::ServerSetup setup;
    setup.cs2_root = "/games/cs2";
    setup.done = done;
    if (done)
        setup.server = ports::LocalServer{};
    return setup;
}

// The order of the members matters: the page server is built from the three fakes and the client
// from the server, so each must be declared after what it uses. The fixture shares the fakes with
// the server, which is how a change made in a test shows in the next answer.
class SetupServerOverHttp : public testing::Test {
protected:
    std::shared_ptr<FakeControl> control = std::make_shared<FakeControl>();
    std::shared_ptr<FakePlay> playing = std::make_shared<FakePlay>();
    std::shared_ptr<ports::MemorySetup> setup = std::make_shared<ports::MemorySetup>(with_folder());
    test::PageServer server{{.setup = setup, .server = control, .server_play = playing}};
    test::PageClient client{server};

    // Takes the flash out of the state, so a second call finds nothing unless a request has set a
    // new one. A check with this method therefore also clears the flash for the steps after it.
    std::optional<std::string> flash_id()
    {
        auto flash = state::take_flash(server.state());
        return flash ? std::optional<std::string>(flash->id) : std::nullopt;
    }
};

TEST_F(SetupServerOverHttp, TheChoiceOffersTheLocalServerWhenItCanRun)
{
    auto page = client.get("/setup/server");
    ASSERT_EQ(page.status, 200u) << page.body.substr(0, 300);
    test::expect_finished_texts(page.body);
    EXPECT_NE(page.body.find("<form method=\"post\" action=\"/setup/server/local\" data-choice=\"local\" role=\"none\">"),
              std::string::npos);
    // Searched in the whole page, so no choice at all may be marked as disabled while the local
    // server can run.
    EXPECT_EQ(page.body.find("aria-disabled"), std::string::npos);
    EXPECT_NE(page.body.find("href=\"https://site.example/go/self-hosted-server\""), std::string::npos);
    EXPECT_NE(page.body.find("href=\"/setup/server/remote\""), std::string::npos);

    *control->unavailable.lock() = ports::LocalUnavailable::layer;
    // With a reason set, the form that would post the choice must be gone, and the same choice
    // stays visible as disabled together with the reason's text.
    page = client.get("/setup/server");
    EXPECT_EQ(page.body.find("action=\"/setup/server/local\""), std::string::npos);
    EXPECT_NE(page.body.find("data-choice=\"local\" aria-disabled=\"true\""), std::string::npos);
    EXPECT_NE(page.body.find(client.text("en", "setup-server-unavailable-layer")), std::string::npos);

    // The choice needs the folder from the step before; without one the page is not shown and the
    // player is led back to that step.
    ASSERT_TRUE(setup->forget_cs2_root().has_value());
    EXPECT_EQ(client.get("/setup/server").headers.get("location"), "/setup/cs2");
}

TEST_F(SetupServerOverHttp, ChoosingTheLocalServerRecordsItAndPreparesIt)
{
    // Passwords are saved first, so that the check below for their absence has something to
    // detect.
    ASSERT_TRUE(setup->save_secrets("rcon-pass", std::nullopt).has_value());
    auto chosen = client.post("/setup/server/local", "");
    EXPECT_EQ(chosen.status, 303u);
    EXPECT_EQ(chosen.headers.get("location"), "/setup/server/local");
    auto held = setup->current();
    EXPECT_EQ(held.server, std::optional<ports::ServerChoice>(ports::LocalServer{}));
    // Choosing is not finishing: the set-up stays open while the server is being prepared.
    EXPECT_FALSE(held.done);
    EXPECT_FALSE(setup->secrets()) << "the self-hosted server's passwords are forgotten";
    EXPECT_EQ(control->prepared.load(), 1);

    *control->unavailable.lock() = ports::LocalUnavailable::soon;
    // A post can arrive although the page offers no form for it. It is turned back to the choice
    // without a flash, and the count staying at 1 shows that no second preparation began.
    EXPECT_EQ(client.post("/setup/server/local", "").headers.get("location"), "/setup/server");
    EXPECT_EQ(control->prepared.load(), 1);
    EXPECT_FALSE(flash_id());
}

TEST(SetupServerUnwritable, AFileThatCannotBeWrittenGoesBackToTheChoice)
{
    auto setup = std::make_shared<UnwritableSetup>(with_folder());
    auto control = std::make_shared<FakeControl>();
    test::PageServer server{{.setup = setup, .server = control}};
    test::PageClient client{server};
    EXPECT_EQ(client.post("/setup/server/local", "").headers.get("location"), "/setup/server");
    auto flash = state::take_flash(server.state());
    ASSERT_TRUE(flash);
    EXPECT_EQ(flash->id, "server-error-write-denied");
    // Preparation may start only after the choice has been saved; a failed save must not set it
    // off.
    EXPECT_EQ(control->prepared.load(), 0);
}

TEST_F(SetupServerOverHttp, ThePreparationPageFollowsTheServer)
{
    // Records the local server directly, without the post, so no preparation is requested. The
    // set-up is left not done, which the preparation page needs in order to be shown.
    ASSERT_TRUE(setup->update(routes::setup::server::local_choice).has_value());
    // The states are the marks of the four steps in page order. A null message or line means that
    // this part is not checked for the case, not that it must be absent.
    struct Case {
        const char* name;
        server::ServerStatus status;
        std::vector<std::string> states;
        bool refresh;
        bool retry;
        const char* message;
        const char* line;
    };
    // A step marks those before it as done: Folder is the third, giving done, done, current,
    // pending, and Starting is the fourth. Both failures and Stopped show four pending steps.
    // Stopped is the one case that keeps following and offers a retry as well.
    const Case cases[] = {
        {"download", server::Preparing{server::PrepareStep::Download}, {"current", "pending", "pending", "pending"},
         true, false, nullptr, nullptr},
        {"folder", server::Preparing{server::PrepareStep::Folder}, {"done", "done", "current", "pending"}, true, false,
         nullptr, nullptr},
        {"starting", server::Starting{}, {"done", "done", "done", "current"}, true, false, nullptr, nullptr},
        {"prepare failed", server::PrepareFailed{server::ServerFailure::Signature},
         {"pending", "pending", "pending", "pending"}, false, true, "server-error-signature", nullptr},
        {"exited", server::Failed{{"> cs2 -dedicated", "Segmentation fault"}, server::ServerFailure::Exited},
         {"pending", "pending", "pending", "pending"}, false, true, "server-error-exited", "Segmentation fault"},
        {"stopped", server::Stopped{}, {"pending", "pending", "pending", "pending"}, true, true, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        *control->status.lock() = c.status;
        auto page = client.get("/setup/server/local");
        ASSERT_EQ(page.status, 200u) << page.body.substr(0, 300);
        test::expect_finished_texts(page.body);
        std::vector<std::string> states;
        // Collects the step marks in the order they stand in the page. Each value runs from behind
        // the opening quote to the next quote, and the search goes on one character after the last
        // hit, so a missing or extra step changes the length of the list and fails the comparison.
        for (auto at = page.body.find("data-step-state=\""); at != std::string::npos;
             at = page.body.find("data-step-state=\"", at + 1)) {
            auto start = at + std::string_view("data-step-state=\"").size();
            states.push_back(page.body.substr(start, page.body.find('"', start) - start));
        }
        EXPECT_EQ(states, c.states);
        // Compared with the flag in both directions: a page that has settled on a failure must not
        // go on reloading, and one that is waiting must.
        EXPECT_EQ(page.body.find("<meta name=\"marrowfin-follow\" content=\"2000\">") != std::string::npos, c.refresh);
        EXPECT_EQ(page.body.find(client.text("en", "server-retry")) != std::string::npos, c.retry);
        if (c.message) {
            EXPECT_NE(page.body.find(client.text("en", c.message)), std::string::npos);
        }
        if (c.line) {
            EXPECT_NE(page.body.find(c.line), std::string::npos);
        }
    }
    // Once the set-up is done the page has no more use, and the same address leads to the
    // dashboard.
    ASSERT_TRUE(setup->mark_done().has_value());
    EXPECT_EQ(client.get("/setup/server/local").headers.get("location"), "/dashboard");
}

TEST_F(SetupServerOverHttp, PlayChecksThenAsksOrHandsTheRequestOver)
{
    const std::string set = "0b9f2c5e-6a43-4d1f-9a7e-3c1d2b4a5f60";
    // The address to go back to is percent-encoded inside the form; it decodes to /dashboard/sets,
    // which is the location expected below.
    const std::string form = "set=" + set + "&next=%2Fdashboard%2Fsets";
    // The set-up is not done: the dashboard's gate sends every play to it before the form is read.
    EXPECT_EQ(client.post("/dashboard/play", "set=not-a-uuid").headers.get("location"), "/setup");
    EXPECT_EQ(client.post("/dashboard/play", form).headers.get("location"), "/setup");
    EXPECT_FALSE(flash_id());
    // A put-off set-up lets the dashboard through but plays nothing: the play's own check leads to the set-up, and
    // the set-up page says why the player is there.
    ASSERT_TRUE(setup->put_off().has_value());
    // Here the form is read before the server is looked at: a set id that is no UUID gives a 404,
    // while the valid form on the next line reaches the set-up check.
    EXPECT_EQ(client.post("/dashboard/play", "set=not-a-uuid").status, 404u);
    EXPECT_EQ(client.post("/dashboard/play", form).headers.get("location"), "/setup");
    // The set-up's entry address only redirects to the step that is open, so the notice has to be
    // looked for on the page behind that second address.
    auto start = client.get("/setup");
    auto step = start.headers.get("location");
    ASSERT_TRUE(step);
    auto setup_page = client.get(std::string(*step));
    EXPECT_NE(setup_page.body.find(client.text("en", "play-needs-server")), std::string::npos) << setup_page.body;
    // Makes the check above mean something: if the lookup gave back the bare id, finding it in the
    // page would prove no readable text.
    EXPECT_NE(client.text("en", "play-needs-server"), "play-needs-server");

    ASSERT_TRUE(setup->update(routes::setup::server::local_choice).has_value());
    ASSERT_TRUE(setup->mark_done().has_value());
    *control->status.lock() = server::Preparing{};
    // The set-up is now complete, but a server still in preparation cannot take the play. The
    // player goes back to the address in the form with that state's message.
    EXPECT_EQ(client.post("/dashboard/play", form).headers.get("location"), "/dashboard/sets");
    EXPECT_EQ(flash_id(), "server-preparing");

    *control->status.lock() = server::Stopped{};
    EXPECT_EQ(client.post("/dashboard/play", form).headers.get("location"), "/dashboard/sets");
    // A question is no message: with route at Ask and no launch flag, the play waits in the state
    // as a launch question and nothing is handed over yet.
    EXPECT_FALSE(flash_id());
    auto ask = state::take_launch_ask(server.state());
    ASSERT_TRUE(ask);
    EXPECT_EQ(std::get<state::AskSet>(*ask).set_id, set);
    EXPECT_TRUE(playing->requests.lock()->empty());

    // The launch flag is the answer to the question, so the same form now goes straight to the
    // hand-over even though route is still Ask.
    EXPECT_EQ(client.post("/dashboard/play", form + "&launch=1").headers.get("location"), "/dashboard/sets");
    EXPECT_EQ(flash_id(), "play-starting");
    *control->route.lock() = ports::PlayRoute::Send;
    // With Send the play is handed over without asking and without launching the game, hence
    // "play-sent" instead of "play-starting". This form names a zeduva instead of a set.
    client.post("/dashboard/play", "arena=a-1&zeduva=z-2");
    EXPECT_EQ(flash_id(), "play-sent");
    *playing->answer.lock() = ports::PlayOutcome(base::unexpected(server::ServerFailure::Exited));
    client.post("/dashboard/play", form);
    EXPECT_EQ(flash_id(), "play-failed");

    // Copies the list under its lock and then checks the copy. Of all the posts above just three
    // were handed over: the one with the launch flag, the one with the zeduva and the one that was
    // answered with a failure. The refusals and the question left no entry.
    auto requests = *playing->requests.lock();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_TRUE(requests[0].launch_game);
    EXPECT_EQ(std::get<ports::PlaySet>(requests[0].target).set_id, set);
    EXPECT_FALSE(requests[1].launch_game);
    EXPECT_EQ(std::get<ports::PlayZeduva>(requests[1].target).zeduva_id, "z-2");
}

// The game page's launch button and the training pages' play buttons go through the same checks and hand-over.
TEST_F(SetupServerOverHttp, BothPlayButtonsCheckAndHandOverAlike)
{
    // The play form needs launch=1 to skip the launch question; the launch button's form needs no
    // such flag. With these forms both reach the hand-over, so the same expectations hold for
    // both.
    struct Button {
        const char* path;
        std::string form;
    };
    const Button buttons[] = {
        {"/dashboard/play", "set=0b9f2c5e-6a43-4d1f-9a7e-3c1d2b4a5f60&launch=1&next=%2Fdashboard%2Fsets"},
        {"/dashboard/game/launch", "next=%2Fdashboard%2Fsets"},
    };
    for (const auto& button : buttons) {
        SCOPED_TRACE(button.path);
        (void)setup->update([](ports::ServerSetup& s) { s = with_folder(true); });
        // Both buttons run against one fixture, so the set-up, requests, status and answer are put
        // back at the start of each pass. Otherwise the second button would inherit the last state
        // of the first.
        playing->requests.lock()->clear();
        *control->status.lock() = server::Stopped{};
        *playing->answer.lock() = ports::PlayOutcome{};
        // Gives an empty string when the answer has no location, so a missing redirect shows up as
        // a failed comparison and not as a read of an empty optional.
        auto post = [&] {
            auto answer = client.post(button.path, button.form);
            auto location = answer.headers.get("location");
            return location ? std::string(*location) : std::string();
        };

        // Playing is not possible yet: nothing else is asked.
        playing->can_play = false;
        EXPECT_EQ(post(), "/dashboard/sets");
        auto soon = state::take_flash(server.state());
        ASSERT_TRUE(soon);
        EXPECT_EQ(soon->id, "play-soon");
        // Not an error, unlike the message of a server that is not ready further down: nothing has
        // gone wrong, playing is just not offered yet.
        EXPECT_FALSE(soon->error);
        playing->can_play = true;

        // No CS2 folder: the dashboard's gate sends the player to the set-up before either handler, leaving a
        // pending flash as it was.
        (void)setup->forget_cs2_root();
        // Stands for a message that another page left behind. A handler that set its own flash on
        // the way would replace it.
        state::set_flash(server.state(), {"pending-one", false});
        EXPECT_EQ(post(), "/setup");
        // Also takes the flash away, so that the next step finds only what its own request has
        // set.
        EXPECT_EQ(flash_id(), "pending-one");
        (void)setup->update([](ports::ServerSetup& s) { s = with_folder(true); });

        // The server cannot take a play yet: its message, marked as the server's.
        *control->status.lock() = server::Preparing{};
        EXPECT_EQ(post(), "/dashboard/sets");
        auto preparing = state::take_flash(server.state());
        ASSERT_TRUE(preparing);
        EXPECT_EQ(preparing->id, "server-preparing");
        EXPECT_TRUE(preparing->error);
        // None of the three refusals so far, by support, folder or server state, may have reached
        // the desktop.
        EXPECT_TRUE(playing->requests.lock()->empty());
        *control->status.lock() = server::Stopped{};

        // The desktop's answers to the hand-over.
        *playing->answer.lock() = std::nullopt;
        // No answer at all is treated like a missing server: the player goes to the set-up and not
        // back to the address in the form.
        EXPECT_EQ(post(), "/setup");
        EXPECT_EQ(flash_id(), "play-needs-server");
        *playing->answer.lock() = ports::PlayOutcome(base::unexpected(server::ServerFailure::Exited));
        EXPECT_EQ(post(), "/dashboard/sets");
        EXPECT_EQ(flash_id(), "play-failed");
        *playing->answer.lock() = ports::PlayOutcome{};
        EXPECT_EQ(post(), "/dashboard/sets");
        EXPECT_EQ(flash_id(), "play-starting");
        // One request for each of the three answers above. The list was emptied at the start of
        // the pass, so the count is the same for both buttons.
        EXPECT_EQ(playing->requests.lock()->size(), 3u);
    }
}

TEST_F(SetupServerOverHttp, TheStatusFragmentShowsAFreshPillAndCard)
{
    ASSERT_TRUE(setup->update(routes::setup::server::local_choice).has_value());
    ASSERT_TRUE(setup->mark_done().has_value());
    // Left pending through all the status requests below; the last check needs it to be still
    // there.
    state::set_flash(server.state(), {"play-sent", false});
    // The first pair is written out with its type so that the type of the list can be deduced; the
    // second is then converted to it.
    for (auto [status, word] : {std::pair<server::ServerStatus, std::string>{server::Starting{}, "starting"},
                                {server::Ready{27015}, "ready"}}) {
        SCOPED_TRACE(word);
        *control->status.lock() = status;
        auto reply = client.get("/dashboard/game/status?next=%2Fdashboard%2Fsets");
        ASSERT_EQ(reply.status, 200u) << reply.body.substr(0, 300);
        EXPECT_EQ(reply.headers.get("content-type"), "text/html; charset=utf-8");
        EXPECT_NE(reply.body.find("data-server-pill data-state=\"" + word + "\""), std::string::npos) << reply.body;
        EXPECT_NE(reply.body.find("data-game-card data-state=\"" + word + "\""), std::string::npos);
    }
    // The status is still the Ready of the last pass, so the card shows its port 27015 in the
    // address. This request also shows that the fragment works without an address to go back to.
    EXPECT_NE(client.get("/dashboard/game/status").body.find("127.0.0.1:27015"), std::string::npos);
    EXPECT_EQ(flash_id(), "play-sent") << "polling takes no flash";
}

TEST_F(SetupServerOverHttp, AFailedServersPillAndCardSayWhy)
{
    ASSERT_TRUE(setup->update(routes::setup::server::local_choice).has_value());
    ASSERT_TRUE(setup->mark_done().has_value());
    // Pairs a failure with the text that explains it. The first two cases carry no output lines,
    // so the message has to come from the kind of failure alone.
    struct Case {
        const char* name;
        server::ServerStatus status;
        const char* message;
    };
    const Case cases[] = {
        {"the plugin missing", server::Failed{{}, server::ServerFailure::PluginMissing}, "server-error-plugin-missing"},
        {"a changed RCON password", server::Failed{{}, server::ServerFailure::PasswordOverridden},
         "server-error-password-overridden"},
        {"ended at start", server::Failed{{"> cs2 -dedicated"}, server::ServerFailure::Exited}, "server-error-exited"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        *control->status.lock() = c.status;
        auto reply = client.get("/dashboard/game/status");
        ASSERT_EQ(reply.status, 200u) << reply.body.substr(0, 300);
        EXPECT_NE(reply.body.find("data-server-pill data-state=\"failed\""), std::string::npos) << reply.body;
        // Narrows the search in steps: from the card to its status element, and from there to the
        // text. The pill or another part before the card that carries the same words cannot
        // satisfy the check.
        auto card = reply.body.find("data-game-card");
        ASSERT_NE(card, std::string::npos) << reply.body;
        auto status = reply.body.find("role=\"status\"", card);
        ASSERT_NE(status, std::string::npos) << reply.body;
        auto text = client.text("en", c.message);
        // An empty text would be found at any position, and the check below would then pass on
        // every page.
        ASSERT_FALSE(text.empty());
        EXPECT_NE(reply.body.find(text, status), std::string::npos) << reply.body;
    }
}

TEST_F(SetupServerOverHttp, AKilledServerIsToldHowItEndedOnEveryPage)
{
    ASSERT_TRUE(setup->update(routes::setup::server::local_choice).has_value());
    *control->status.lock() = server::Failed{{"> cs2 -dedicated"}, server::ServerFailure::Ended, "signal SIGKILL"};
    // Starts before the first request, so that a message that fails to format on any of the pages
    // below is caught.
    LogCapture log;
    // A failed ASSERT leaves only this lambda, not the test, so the remaining pages are still
    // checked and the trace names the one that failed.
    auto expect_told = [&](const char* path) {
        SCOPED_TRACE(path);
        auto reply = client.get(path);
        ASSERT_EQ(reply.status, 200u) << reply.body.substr(0, 300);
        EXPECT_NE(reply.body.find("signal SIGKILL"), std::string::npos) << reply.body;
        // The way the server ended fills a placeholder in the text. Its name still standing in the
        // page would mean that the text was shown without its value.
        EXPECT_EQ(reply.body.find("$how"), std::string::npos) << reply.body;
    };
    // The preparation page is shown only until the set-up is done, the dashboard's only after.
    expect_told("/setup/server/local");
    // Has to come between the two groups: before it the dashboard pages lead to the set-up, after
    // it the preparation page leads to the dashboard.
    ASSERT_TRUE(setup->mark_done().has_value());
    for (const char* path : {"/dashboard/game/status", "/dashboard/game", "/dashboard"})
        expect_told(path);
    EXPECT_EQ(log.count("failed to format"), 0u) << testing::PrintToString(log.lines());
}

TEST_F(SetupServerOverHttp, TheCardsActionsReachTheControlAndGoBack)
{
    ASSERT_TRUE(setup->update(routes::setup::server::local_choice).has_value());
    ASSERT_TRUE(setup->mark_done().has_value());
    EXPECT_EQ(client.post("/dashboard/game/server/start", "next=%2Fdashboard").headers.get("location"), "/dashboard");
    // An address on another site is not followed after the action; the answer falls back to the
    // game page, as it does for an empty form below. The action itself is still carried out.
    EXPECT_EQ(client.post("/dashboard/game/server/stop", "next=https%3A%2F%2Felsewhere.example%2F")
                  .headers.get("location"),
              "/dashboard/game");
    EXPECT_EQ(client.post("/dashboard/game/server/check", "").headers.get("location"), "/dashboard/game");
    EXPECT_EQ(client.post("/dashboard/game/repair", "").headers.get("location"), "/dashboard/game");
    // Compares the whole list, so each post must have reached its own action exactly once and in
    // this order.
    EXPECT_EQ(*control->actions.lock(), (std::vector<std::string>{"start", "stop", "check", "repair"}));
}

} // namespace

// Every step of the set-up past the first leads back to the one before it, and the step it leads to opens: the
// player who opened "I will host it myself" (or the local server) by mistake goes back to the choice, and from the
// choice to the CS2 folder.
TEST_F(SetupServerOverHttp, EveryStepPastTheFirstLeadsBackToTheOneBefore)
{
    const std::string back = client.text("en", "setup-back");
    ASSERT_FALSE(back.empty());
    // A text equal to its id would mean that the link has no wording, and the search for it below
    // would say little.
    ASSERT_NE(back, "setup-back");
    struct Step {
        std::string path;
        std::string before;
    };
    for (const Step& step : std::vector<Step>{{"/setup/server", "/setup/cs2"},
                                              {"/setup/server/remote", "/setup/server"},
                                              {"/setup/server/local", "/setup/server"}}) {
        SCOPED_TRACE(step.path);
        // The preparation page opens only after the local server has been chosen, so the choice is
        // posted first. The remote step needs no such preparation.
        if (step.path == "/setup/server/local") {
            ASSERT_EQ(client.post(step.path, "").status, 303u);
        }
        auto page = client.get(step.path);
        ASSERT_EQ(page.status, 200u) << page.body.substr(0, 300);
        // The link is matched as a whole, with its target and its marker, and its wording is then
        // searched from that place on, so the same words earlier in the page do not count.
        const std::string link = "<a href=\"" + step.before + "\" class=\"link self-start text-sm\" data-setup-back>";
        auto at = page.body.find(link);
        ASSERT_NE(at, std::string::npos) << "no way back on the page";
        EXPECT_NE(page.body.find(back, at), std::string::npos);
        // The step before must really open and not redirect forward again. For the last step this
        // means that the choice can still be reached after the local server has been recorded.
        EXPECT_EQ(client.get(step.before).status, 200u) << "the step before opens";
    }
}
