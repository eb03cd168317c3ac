// The Matches page over HTTP against the web API stand-in and a match library of its own: the status answer, the
// page in every language, and the form posts' road: check folders, open demos, settings, forgetting and the demo
// download posts, with their refusals.
#include "core/launcher/launcher_state.h"
#include "core/launcher/router.h"
#include "core/launcher/tests/full_disk.h"
#include "core/matches/tests/library_views.h"
#include "core/matches/tests/made_rows.h"
#include "core/launcher/tests/page_checks.h"
#include "core/launcher/tests/page_server.h"
#include "core/matches/download/downloader.h"
#include "core/matches/glyphs.h"
#include "core/matches/joined_rows.h"
#include "core/matches/library.h"
#include "core/matches/list_chunks.h"
#include "core/matches/routes.h"
#include "core/matches/tasks.h"
#include "core/matches/tests/library_fixture.h"
#include "core/tests/languages.h"

#include "base/json/parse.h"
#include "base/json/value.h"

#include <gtest/gtest.h>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_future.hpp>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <iostream>
#include <latch>
#include <map>
#include <mutex>
#include <regex>
#include <set>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool has(const std::string& page, std::string_view part)
{
    return page.find(part) != std::string::npos;
}

// A dialog that gives the files the test names and counts how often it was opened; it waits while `hold` is set.
class ChosenFiles : public ports::DemoDialog {
public:
    std::vector<fs::path> pick_demo() override
    {
        ++opened;
        while (hold)
            std::this_thread::sleep_for(10ms);
        std::lock_guard lock(mutex);
        return files;
    }
    std::mutex mutex;
    std::vector<fs::path> files;
    std::atomic<int> opened{0};
    std::atomic<bool> hold{false};
};

// Nothing answers on this address: a download that begins fails at once.
class Nowhere : public matches::download::Resolver {
public:
    base::Result<matches::download::SocketAddress, matches::download::address::ResolveError> resolve(
        std::string_view) override
    {
        return matches::download::SocketAddress{boost::asio::ip::make_address("127.0.0.1"), 9};
    }
};

std::size_t occurrences(const std::string& text, std::string_view part)
{
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// The text of the page's flash, or "(none)" when the page shows none.
std::string flash_of(const std::string& page)
{
    std::size_t start = page.find("<div class=\"flash ");
    if (start == std::string::npos)
        return "(none)";
    start = page.find('>', start);
    std::size_t end = page.find("</div>", start);
    return page.substr(start + 1, end - start - 1);
}

class MatchesOverHttp : public matches_test::LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        library = open();
        auto client = matches::download::http_client("test").value();
        test::PageServerOptions options;
        options.setup = test::put_off_setup();
        options.matches = library;
        options.demo_dialog = dialog;
        options.downloads = matches::download::new_downloader(root / "downloads", std::move(client),
                                                              std::make_shared<Nowhere>());
        server = std::make_unique<test::PageServer>(std::move(options));
        client_ = std::make_unique<test::PageClient>(*server);
        state::set_locale(server->state(), "en");
    }
    void TearDown() override
    {
        client_.reset();
        server.reset();
        LibraryTest::TearDown();
    }
    // Until the library has read what it queued.
    void wait_for_reading()
    {
        // A poll, so the long deadline costs nothing when the reading is quick. Each demo read syncs its match file
        // and the index, and on a disk busy with other programs' writes a sync waits for theirs: a few reads have
        // been seen to take over half a minute there.
        for (int i = 0; i < 24000; ++i) {
            auto status = matches::library_status(*library);
            bool pending = false;
            for (const auto& entry : test::entry_views(*library))
                pending = pending || entry.state == matches::State::queued || entry.state == matches::State::reading;
            if (!status.current && status.queued == 0 && !pending && !library->picking)
                return;
            std::this_thread::sleep_for(10ms);
        }
        ADD_FAILURE() << "the library did not finish reading";
    }
    fs::path demo(const std::string& name, const std::string& content)
    {
        return write_file(replays / name, std::string("PBDEMS2\0", 8) + content);
    }
    // The demos (name, content) in the replays folder, read in by a folder check.
    void read_in(const std::vector<std::pair<std::string, std::string>>& demos)
    {
        for (const auto& [name, content] : demos)
            demo(name, content);
        reader->failure = std::nullopt;
        EXPECT_EQ(client().post("/dashboard/matches/scan", "").status, 303u);
        wait_for_reading();
    }
    // The launcher started again over the library: its index's read held on the worker until the holder lets go,
    // the page server up meanwhile.
    struct HeldOpening {
        std::promise<void> release;
        bool done = false;
        void now()
        {
            if (!std::exchange(done, true))
                release.set_value();
        }
        ~HeldOpening() { now(); }
    };
    void start_again_reading(HeldOpening& held)
    {
        client_.reset();
        server.reset();
        library.reset();
        std::shared_future<void> released = held.release.get_future().share();
        auto reached = std::make_shared<std::atomic<bool>>(false);
        {
            // The start's own step over the data folder, its index's read held on the worker.
            test::PageServer bare{{.setup = test::put_off_setup()}};
            library = launcher::attach_match_library(bare.state(), root, reader, ports, [reached, released] {
                          *reached = true;
                          released.wait();
                      }).matches;
        }
        ASSERT_TRUE(library->opening());
        test::PageServerOptions options;
        options.setup = test::put_off_setup();
        options.matches = library;
        options.demo_dialog = dialog;
        server = std::make_unique<test::PageServer>(std::move(options));
        client_ = std::make_unique<test::PageClient>(*server);
        for (int i = 0; i < 5000 && !*reached; ++i)
            std::this_thread::sleep_for(1ms);
        ASSERT_TRUE(*reached);
    }
    test::PageClient& client() { return *client_; }

    std::shared_ptr<matches::Library> library;
    std::shared_ptr<ChosenFiles> dialog = std::make_shared<ChosenFiles>();
    std::unique_ptr<test::PageServer> server;
    std::unique_ptr<test::PageClient> client_;
};

TEST_F(MatchesOverHttp, StatusAnswersWithTheSessionOnlyAndIsNeverStored)
{
    auto idle = client().get("/dashboard/matches/status");
    EXPECT_EQ(idle.status, 200u);
    EXPECT_EQ(idle.headers.get("cache-control"), "no-store");
    EXPECT_EQ(idle.headers.get("content-type"), "application/json");
    EXPECT_EQ(idle.body, R"({"busy":false,"picking":false,"queued":0,"reading":null,"revision":)" +
                             std::to_string(matches::library_status(*library).revision) +
                             R"(,"download":null,"downloads_queued":0})");
    library->picking = true;
    EXPECT_TRUE(has(client().get("/dashboard/matches/status").body, R"({"busy":true,"picking":true,)"));
    library->picking = false;

    server->state().session->sign_out();
    auto signed_out = client().get("/dashboard/matches/status");
    EXPECT_EQ(signed_out.status, 401u);
    EXPECT_EQ(signed_out.body, "");
    EXPECT_EQ(signed_out.headers.get("cache-control"), "no-store");
}

// The launcher started again over a library whose index is not read yet: the first page and the Matches page are
// served meanwhile, the Matches page and its rows answer say the library is being read in every language, and once
// the index is read the same page shows the library's matches.
TEST_F(MatchesOverHttp, TheFirstPagesAreServedWhileTheLibrarysIndexIsRead)
{
    read_in({{"a.dem", "first"}, {"b.dem", "second"}});
    const std::size_t matches = test::entry_views(*library).size();
    ASSERT_EQ(matches, 2u);
    HeldOpening let_go;
    ASSERT_NO_FATAL_FAILURE(start_again_reading(let_go));

    for (std::string_view code : test::language_codes) {
        SCOPED_TRACE(std::string(code));
        state::set_locale(server->state(), std::string(code));
        auto first = client().get("/dashboard");
        EXPECT_EQ(first.status, 200u);
        auto page = client().get("/dashboard/matches");
        ASSERT_EQ(page.status, 200u);
        test::expect_finished_texts(page.body);
        EXPECT_TRUE(has(page.body, "data-opening"));
        EXPECT_TRUE(has(page.body, "data-busy=\"true\""));
        EXPECT_TRUE(has(page.body, client().text(code, "matches-progress-opening-file")));
        // Neither the ways into an empty library nor its settings, which are not read yet.
        EXPECT_FALSE(has(page.body, client().text(code, "matches-empty-title")));
        EXPECT_FALSE(has(page.body, "/dashboard/matches/settings"));
    }
    state::set_locale(server->state(), "en");
    auto rows = client().get("/dashboard/matches/rows?since=0");
    ASSERT_EQ(rows.status, 200u);
    EXPECT_TRUE(has(rows.body, R"("busy":true,"opening":true,"count":0,)"));
    EXPECT_TRUE(has(rows.body, R"("progress":"Reading the library…")"));
    EXPECT_TRUE(has(client().get("/dashboard/matches/status").body, R"({"busy":true,)"));
    EXPECT_TRUE(library->opening());

    let_go.now();
    library->wait_opened();
    EXPECT_FALSE(library->opening());
    auto page = client().get("/dashboard/matches?source=other");
    ASSERT_EQ(page.status, 200u);
    EXPECT_FALSE(has(page.body, "data-opening"));
    EXPECT_TRUE(has(page.body, "a.dem"));
    EXPECT_TRUE(has(page.body, "b.dem"));
    auto after = client().get("/dashboard/matches/rows?since=0");
    EXPECT_TRUE(has(after.body, R"("opening":false,)"));
    // The page drawn while the library was read is told it is open, without the rows it would take as all new.
    auto told = client().get("/dashboard/matches/rows?since=0&opening=1");
    EXPECT_TRUE(has(told.body, R"("busy":true,"opening":false,"count":0,)"));
    EXPECT_TRUE(has(told.body, R"("rows":[]})"));
    EXPECT_EQ(test::entry_views(*library).size(), matches);
}

// Every route of the launcher, of every table and verb, asked while the library's index is read (a link, the back
// button, a page kept in the window, a form sent from it), answers at once: no handler waits for the read. A matches
// page that needs the index shows the reading line the Matches page shows, whose script follows the read and loads
// the page again once it is over; a script's answer says the library is being read; a form post that needs the index
// changes nothing and returns to its page, which says so. Once the index is read the same pages are themselves.
TEST_F(MatchesOverHttp, EveryRouteThatNeedsTheIndexAnswersWithTheReadWhileItIsRead)
{
    read_in({{"a.dem", "first"}});
    const std::string id = test::entry_views(*library).front().id;
    HeldOpening let_go;
    ASSERT_NO_FATAL_FAILURE(start_again_reading(let_go));
    const std::string reading = client().text("en", "matches-progress-opening-file");
    const std::string refused = client().text("en", "flash-error-matches-opening");
    auto path_of = [&](const routes::Route& route) {
        std::string path(route.path);
        for (auto [name, value] : {std::pair<std::string, std::string>{"{id}", id}, {"{file}", "0.json"},
                                   {"{*rest}", "x"}})
            if (auto at = path.find(name); at != std::string::npos)
                path.replace(at, name.size(), value);
        // Any other parameter (a note, a team, a lesson) takes a number.
        for (auto at = path.find('{'); at != std::string::npos; at = path.find('{'))
            path.replace(at, path.find('}', at) - at + 1, "1");
        // A chunk names its rows; the overlay's points their map.
        if (path.ends_with("/chunk"))
            path += "?keys=0";
        if (path.ends_with("/points.json"))
            path += "?map=de_dust2";
        return path;
    };
    const auto matches_table = routes::matches_routes();
    auto of_matches = [&](const routes::Route& route) {
        return std::any_of(matches_table.begin(), matches_table.end(),
                           [&](const routes::Route& own) { return own.path == route.path && own.method == route.method; });
    };
    // The answer of the route with the verb, as its page sends it; none when it waited for the index, which is then
    // let go so that the test ends.
    auto ask = [&](HeldOpening& held, const routes::Route& route, bool post) -> std::optional<test::Reply> {
        const std::string path = path_of(route);
        auto asked = std::async(std::launch::async, [&] {
            // A download form names a match; the other forms return to the Matches page.
            const bool download = path.ends_with("/download") || path.ends_with("/cancel");
            return post ? client().post(path, download ? "match=9f4ad3c1-5a0e-4c4e-9d55-0b2f5a7c1e01&next=/dashboard/matches"
                                                       : "next=/dashboard/matches")
                        : client().get(path);
        });
        if (asked.wait_for(30s) != std::future_status::ready) {
            held.now();
            ADD_FAILURE() << "the answer waited for the library's index";
            asked.wait();
            return std::nullopt;
        }
        return asked.get();
    };
    auto verbs = [](const routes::Route& route) {
        switch (route.method) {
        case routes::Verb::Get:
            return std::vector<bool>{false};
        case routes::Verb::Post:
            return std::vector<bool>{true};
        case routes::Verb::Any:
            break;
        }
        return std::vector<bool>{false, true};
    };
    // Signing out and resetting the game's set-up end what the other routes are asked with: they are asked last, on
    // a second start.
    auto ends_the_walk = [](const routes::Route& route) {
        return route.path == "/logout" || route.path == "/dashboard/game/reset";
    };
    std::vector<std::string> pages;
    std::size_t refusals = 0;
    for (const routes::Route& route : routes::route_table()) {
        if (ends_the_walk(route))
            continue;
        for (const bool post : verbs(route)) {
            const std::string path = path_of(route);
            SCOPED_TRACE((post ? "POST " : "GET ") + path);
            auto answer = ask(let_go, route, post);
            if (!answer)
                return;
            if (!of_matches(route))
                continue;
            if (route.group == routes::Group::Pages && post) {
                // Back on the page it came from, which says that nothing was done and why.
                EXPECT_EQ(answer->status, 303u) << answer->body;
                EXPECT_EQ(answer->headers.get("location"), "/dashboard/matches");
                EXPECT_EQ(flash_of(client().get("/dashboard/matches").body), refused);
                ++refusals;
            } else if (route.group == routes::Group::Pages) {
                pages.push_back(path);
                EXPECT_EQ(answer->status, 200u);
                test::expect_finished_texts(answer->body);
                EXPECT_TRUE(has(answer->body, "data-opening")) << answer->body;
                EXPECT_TRUE(has(answer->body, "<p class=\"match-progress\" role=\"status\"")) << answer->body;
                EXPECT_TRUE(has(answer->body, reading)) << answer->body;
            } else if (path.ends_with("/status")) {
                EXPECT_TRUE(has(answer->body, R"({"busy":true,)")) << answer->body;
            } else if (path.ends_with("/rows")) {
                EXPECT_TRUE(has(answer->body, R"("opening":true,)")) << answer->body;
                EXPECT_TRUE(has(answer->body, reading)) << answer->body;
            } else {
                EXPECT_EQ(answer->status, 503u) << answer->body;
                EXPECT_EQ(answer->headers.get("cache-control"), "no-store");
                EXPECT_EQ(answer->headers.get("retry-after"), "1");
                EXPECT_EQ(answer->body, R"({"code":"library.opening","progress":")" + reading + R"("})");
            }
        }
    }
    // Open demos, check folders, settings, download, cancel and forget.
    EXPECT_EQ(refusals, 6u);
    EXPECT_EQ(pages.size(), 3u);
    EXPECT_TRUE(library->opening());
    EXPECT_FALSE(library->picking);
    EXPECT_EQ(dialog->opened, 0);

    let_go.now();
    library->wait_opened();
    for (const std::string& path : pages) {
        SCOPED_TRACE(path);
        auto page = client().get(path);
        EXPECT_EQ(page.status, 200u);
        EXPECT_FALSE(has(page.body, "data-opening"));
        EXPECT_FALSE(has(page.body, reading));
    }
    EXPECT_TRUE(has(client().get("/dashboard/matches/" + id).body, "data-match=\"" + id + "\""));
    EXPECT_EQ(client().get("/dashboard/matches/" + id + "/notes").status, 200u);

    HeldOpening let_go_again;
    ASSERT_NO_FATAL_FAILURE(start_again_reading(let_go_again));
    for (const routes::Route& route : routes::route_table())
        if (ends_the_walk(route))
            for (const bool post : verbs(route)) {
                SCOPED_TRACE((post ? "POST " : "GET ") + path_of(route));
                if (!ask(let_go_again, route, post))
                    return;
            }
}

// A form sent while the library's index is read (from the page drawn meanwhile, or one kept in the window), or a demo
// dropped on the window, is refused at once with nothing changed: a demo put in the folders meanwhile is not taken,
// the settings and the matches stay, and the index read afterwards, and on disk, holds what it held; the page the
// player is sent back to says so in every language, and its buttons that would send such a form say they are not
// available yet. Once read, the page has its controls as ever, and the same forms sent from them do their work.
TEST_F(MatchesOverHttp, AFormSentWhileTheIndexIsReadChangesNothingAndWorksOnceItIsRead)
{
    read_in({{"a.dem", "first"}});
    ASSERT_EQ(client().post("/dashboard/matches/settings", "budget_gb=20&watch_downloads=1").status, 303u);
    const matches::Settings settings{20ULL << 30, true};
    ASSERT_EQ(matches::settings(*library), settings);
    const std::string id = test::entry_views(*library).front().id;
    demo("b.dem", "second");
    const std::string index = read_text(folder / "index.json");
    HeldOpening let_go;
    ASSERT_NO_FATAL_FAILURE(start_again_reading(let_go));
    const std::vector<std::pair<std::string, std::string>> forms = {
        {"/dashboard/matches/scan", "next=/dashboard/matches"},
        {"/dashboard/matches/pick", "next=/dashboard/matches"},
        {"/dashboard/matches/settings", "budget_gb=3&next=/dashboard/matches"},
        {"/dashboard/matches/" + id + "/forget", "next=/dashboard/matches"},
    };
    for (std::string_view code : test::language_codes) {
        SCOPED_TRACE(std::string(code));
        state::set_locale(server->state(), std::string(code));
        for (const auto& [path, form] : forms) {
            SCOPED_TRACE(path);
            auto answer = client().post(path, form);
            EXPECT_EQ(answer.status, 303u);
            EXPECT_EQ(answer.headers.get("location"), "/dashboard/matches");
            auto page = client().get("/dashboard/matches");
            EXPECT_EQ(flash_of(page.body), client().text(code, "flash-error-matches-opening"));
            // The refusal says that what was typed goes back into the form.
            EXPECT_TRUE(has(page.body, R"(<div class="flash flash-error" role="status" data-kept-form-back>)"));
            // Open demos and check folders: reached, said to be not available yet, and why.
            EXPECT_EQ(occurrences(page.body, R"( aria-disabled="true" aria-describedby="matches-not-yet")"), 2u);
            EXPECT_TRUE(has(page.body, R"(<p class="text-xs text-fg-subtle" id="matches-not-yet">)" +
                                           client().text(code, "matches-opening-not-yet") + "</p>"));
        }
    }
    state::set_locale(server->state(), "en");
    // A demo dropped on the window meanwhile is refused the same way, and the Matches page it shows says so.
    auto dropped = boost::asio::co_spawn(server->state().runtime->executor(),
                                         routes::matches::take_dropped_files(server->state(), {replays / "b.dem"}),
                                         boost::asio::use_future);
    if (dropped.wait_for(30s) != std::future_status::ready) {
        let_go.now();
        ADD_FAILURE() << "the drop waited for the library's index";
        dropped.wait();
    } else {
        EXPECT_TRUE(dropped.get());
        EXPECT_EQ(flash_of(client().get("/dashboard/matches").body), client().text("en", "flash-error-matches-opening"));
    }
    EXPECT_EQ(dialog->opened, 0);
    EXPECT_FALSE(library->picking);
    EXPECT_TRUE(library->opening());

    let_go.now();
    library->wait_opened();
    EXPECT_EQ(read_text(folder / "index.json"), index);
    EXPECT_EQ(matches::settings(*library), settings);
    auto entries = test::entry_views(*library);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.front().id, id);

    // The page itself, its controls as ever: the same forms, sent from it, do their work.
    auto page = client().get("/dashboard/matches");
    EXPECT_EQ(occurrences(page.body, "aria-disabled"), 0u);
    EXPECT_FALSE(has(page.body, "matches-not-yet"));
    for (const auto& [path, form] : forms)
        EXPECT_TRUE(has(page.body, path == forms[3].first ? "data-forget=\"" + path + "\""
                                                          : "action=\"" + path + "\""))
            << path;
    EXPECT_EQ(client().post(forms[0].first, forms[0].second).status, 303u);
    wait_for_reading();
    auto scanned = client().get("/dashboard/matches").body;
    EXPECT_EQ(flash_of(scanned), client().text("en", "flash-matches-scanned"));
    EXPECT_FALSE(has(scanned, "data-kept-form-back"));
    EXPECT_EQ(test::entry_views(*library).size(), 2u);
    EXPECT_EQ(client().post(forms[1].first, forms[1].second).status, 303u);
    wait_for_reading();
    EXPECT_EQ(dialog->opened, 1);
    EXPECT_EQ(client().post(forms[2].first, forms[2].second).status, 303u);
    EXPECT_EQ(matches::settings(*library), (matches::Settings{3ULL << 30, false}));
    EXPECT_EQ(client().post(forms[3].first, forms[3].second).status, 303u);
    EXPECT_EQ(flash_of(client().get("/dashboard/matches").body), client().text("en", "flash-matches-forgotten"));
    EXPECT_EQ(test::entry_views(*library).size(), 1u);
    EXPECT_NE(read_text(folder / "index.json"), index);
}

// The launcher's own tasks that need the library's index (the folders' watch, the list built ahead after the sign-in,
// the player a task asks for while the service does not answer, whom the index knows) wait for the index's read
// without a thread of the blocking pool, and a demo dropped meanwhile is refused without asking: every thread of the
// pool stays the pages' while the index is read, however long that takes.
TEST_F(MatchesOverHttp, TasksThatWaitForTheIndexLeaveTheBlockingPoolToThePages)
{
    read_in({{"a.dem", "first"}});
    matches_test::CapturedLog log;
    HeldOpening let_go;
    ASSERT_NO_FATAL_FAILURE(start_again_reading(let_go));
    const state::AppState& state = server->state();
    auto until_waits = [&](std::size_t waits) {
        for (int i = 0; i < 30000 && library->waits_for_opening() < waits; ++i)
            std::this_thread::sleep_for(1ms);
        return library->waits_for_opening();
    };
    state.runtime->spawn("test.watch", routes::matches::watch_library(state, 1h));
    state.runtime->spawn("test.list_ahead", routes::matches::make_list_ahead_once_signed_in(state));
    ASSERT_EQ(until_waits(2), 2u);
    // The service stops answering: the player is the index's, known once it is read.
    server->api().stop();
    auto player = boost::asio::co_spawn(state.runtime->executor(), routes::matches::signed_in_player(state),
                                        boost::asio::use_future);
    ASSERT_EQ(until_waits(3), 3u);
    auto dropped = boost::asio::co_spawn(state.runtime->executor(),
                                         routes::matches::take_dropped_files(state, {replays / "b.dem"}),
                                         boost::asio::use_future);

    // As many jobs as the page server's pool has threads, each waiting for all the others: they end only when every
    // thread of the pool is free to run one.
    constexpr std::ptrdiff_t pool = 4;
    std::latch all_running(pool);
    std::vector<std::future<bool>> jobs;
    for (std::ptrdiff_t i = 0; i < pool; ++i) {
        auto job = [&all_running] {
            all_running.arrive_and_wait();
            return true;
        };
        jobs.push_back(boost::asio::co_spawn(state.runtime->executor(), state.runtime->run_blocking(std::move(job)),
                                             boost::asio::use_future));
    }
    const bool ran = jobs.front().wait_for(30s) == std::future_status::ready;
    const bool refused = dropped.wait_for(ran ? 30s : 0s) == std::future_status::ready;
    EXPECT_TRUE(library->opening());
    let_go.now();
    for (auto& job : jobs)
        job.wait();
    EXPECT_TRUE(ran) << "a task held a thread of the pool while the index was read";
    EXPECT_TRUE(refused) << "the drop waited for the index";
    EXPECT_TRUE(dropped.get());
    ASSERT_EQ(player.wait_for(30s), std::future_status::ready);
    EXPECT_EQ(player.get(), matches::last_player(*library));
    EXPECT_TRUE(matches::last_player(*library));
    // The read's line says what it held up: the watch, the list ahead and the player, not the drop refused.
    EXPECT_EQ(log.count("the library's index is read matches=1 "), 1u);
    EXPECT_EQ(log.count(" waited=3"), 1u);

    // The demo refused is taken when it is dropped again once the index is read.
    EXPECT_EQ(test::entry_views(*library).size(), 1u);
    demo("b.dem", "second");
    auto again = boost::asio::co_spawn(state.runtime->executor(),
                                       routes::matches::take_dropped_files(state, {replays / "b.dem"}),
                                       boost::asio::use_future);
    ASSERT_EQ(again.wait_for(30s), std::future_status::ready);
    EXPECT_TRUE(again.get());
    wait_for_reading();
    auto entries = test::entry_views(*library);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const auto& entry) { return entry.name == "b.dem"; }));
}

TEST_F(MatchesOverHttp, EveryGlyphARowDrawsIsDefinedOnceOnThePage)
{
    read_in({{"a.dem", "first"}});
    auto page = client().get("/dashboard/matches");
    ASSERT_EQ(page.status, 200u);
    // The stylesheet holds each glyph's shape once, the same shape the other pages draw inline.
    const std::string css = client().get("/assets/app.css").body;
    std::map<std::string, int> defined;
    const std::regex rule(R"re(\.(mg-[a-z-]+)\{)re");
    for (auto it = std::sregex_iterator(css.begin(), css.end(), rule); it != std::sregex_iterator(); ++it)
        defined[(*it)[1]] += 1;
    for (const auto& [name, times] : defined)
        EXPECT_EQ(times, 1) << name;
    for (const auto& [name, path] : matches::glyph_table()) {
        SCOPED_TRACE(std::string(name));
        auto at = css.find(".mg-" + std::string(name) + "{");
        ASSERT_NE(at, std::string::npos);
        EXPECT_NE(css.substr(at, css.find('}', at) - at).find("d='" + std::string(path) + "'"), std::string::npos);
    }
    auto list = page.body.substr(page.body.find("<div class=\"match-rows"));
    const std::regex drawn(R"re(class="[^"]*\b(mg-[a-z-]+)")re");
    std::size_t uses = 0;
    for (auto it = std::sregex_iterator(list.begin(), list.end(), drawn); it != std::sregex_iterator(); ++it) {
        EXPECT_TRUE(defined.contains((*it)[1])) << (*it)[1];
        ++uses;
    }
    // The library row and the reported rows each draw their state.
    EXPECT_GE(uses, 3u);
    // No row carries a glyph's shape itself.
    EXPECT_FALSE(has(list, "viewBox"));
    EXPECT_FALSE(has(list, "<svg"));
}

// A list of thousands costs only the rows near the view: the list's chunks away from it hold their rows without boxes
// (TheRowsStandInChunksOfWhichTheFirstIsShown), and a library row carries no more elements than it shows: its forget button is a plain button that opens
// the page's one forget menu, its cross comes from the stylesheet, its state's glyph from a rule the stylesheet holds
// once, and its source badge is a cell of the row itself.
TEST_F(MatchesOverHttp, TheListSkipsTheRowsOutOfViewAndARowHoldsOnlyWhatItShows)
{
    read_in({{"a.dem", "first"}, {"b.dem", "second"}});
    auto page = client().get("/dashboard/matches");
    ASSERT_EQ(page.status, 200u);
    EXPECT_TRUE(has(page.body, "<div class=\"match-rows lazy-rows\" role=\"list\">")) << page.body;
    EXPECT_FALSE(has(page.body, "mg-forget"));
    for (const auto& entry : test::entry_views(*library)) {
        SCOPED_TRACE(entry.id);
        auto start = page.body.rfind("<div class=\"match-row\"", page.body.find("data-match=\"" + entry.id + "\""));
        ASSERT_NE(start, std::string::npos);
        const std::string row = page.body.substr(start, page.body.find("<div class=\"match-row\"", start + 1) - start);
        EXPECT_TRUE(has(row, "data-forget="));
        // Its glyphs are drawn by the page's style rules.
        EXPECT_EQ(occurrences(row, "<svg"), 0u) << row;
        EXPECT_EQ(occurrences(row, "<div><span class=\"badge"), 0u) << row;
        // Each menu is an element with a shadow tree of its own, which thousands of rows would each carry.
        EXPECT_EQ(occurrences(row, "<details"), 0u) << row;
        EXPECT_TRUE(has(row, "<button type=\"button\" class=\"icon-btn match-forget\"")) << row;
    }
    // The one forget menu waits hidden until a row's button lends it.
    EXPECT_EQ(occurrences(page.body, "<details class=\"dialog match-forget-menu\" hidden>"), 1u);
}

// The key of a row named on the page by `name` (its number), or `name` itself for a number the list gave no key.
std::string key_named(matches::Library& library, const std::string& name)
{
    const auto numbers = library.row_numbers.lock();
    const auto number = name.empty() || name.size() > 19 || !std::all_of(name.begin(), name.end(), ::isdigit)
                            ? std::optional<std::uint64_t>()
                            : std::optional<std::uint64_t>(std::stoull(name));
    const std::string* key = number ? numbers->key_of(*number) : nullptr;
    return key ? *key : name;
}

// The page's name (its number) of the row of `key`, or `key` itself for a key the list never numbered.
std::string name_of(matches::Library& library, const std::string& key)
{
    // Looked up without giving the key a number: the numbers go up from 1, and those let go leave gaps.
    auto numbers = library.row_numbers.lock();
    std::size_t seen = 0;
    for (std::uint64_t number = 1; seen < numbers->size(); ++number)
        if (const std::string* held = numbers->key_of(number)) {
            ++seen;
            if (*held == key)
                return std::to_string(number);
        }
    return key;
}

// The keys of a rows answer's changed rows, each with the key of the row that follows it ("null" for the last).
std::vector<std::pair<std::string, std::string>> changed_rows(matches::Library& library,
                                                              const std::string& answer)
{
    std::vector<std::pair<std::string, std::string>> rows;
    const std::regex row(R"re(\{"key":"([^"]+)","before":(null|"[^"]+"),"html":"<div class=\\"match-row\\" role=\\"listitem\\" aria-posinset=\\"[0-9]+\\" aria-setsize=\\"[0-9]+\\" data-row=\\"([^"\\]+)\\")re");
    for (auto it = std::sregex_iterator(answer.begin(), answer.end(), row); it != std::sregex_iterator(); ++it) {
        EXPECT_EQ((*it)[1], (*it)[3]);
        std::string before = (*it)[2];
        rows.emplace_back(key_named(library, (*it)[1]),
                          before == "null" ? before : key_named(library, before.substr(1, before.size() - 2)));
    }
    return rows;
}

std::string attribute(const std::string& page, const std::string& name)
{
    std::smatch found;
    EXPECT_TRUE(std::regex_search(page, found, std::regex(" " + name + "=\"([^\"]*)\"")));
    return found.size() > 1 ? std::string(found[1]) : std::string();
}

// The page's names of the rows as the list names them, the first chunk's rows and each later chunk's numbers (a run
// "7-31" spelled out) in page order.
std::vector<std::string> names_in(const std::string& list)
{
    std::vector<std::string> names;
    const std::regex named(R"re(data-row="([^"]+)"|data-keys="([^"]+)")re");
    for (auto it = std::sregex_iterator(list.begin(), list.end(), named); it != std::sregex_iterator(); ++it) {
        if ((*it)[1].matched) {
            names.push_back((*it)[1]);
            continue;
        }
        std::string chunk = (*it)[2];
        for (std::size_t at = 0, end = 0; end != std::string::npos; at = end + 1) {
            end = chunk.find(',', at);
            const std::string name = chunk.substr(at, end == std::string::npos ? std::string::npos : end - at);
            const auto dash = name.find('-');
            if (dash == std::string::npos) {
                names.push_back(name);
                continue;
            }
            for (auto n = std::stoull(name.substr(0, dash)); n <= std::stoull(name.substr(dash + 1)); ++n)
                names.push_back(std::to_string(n));
        }
    }
    return names;
}

// The keys of the rows the list names, in page order.
std::vector<std::string> keys_in(matches::Library& library, const std::string& list)
{
    std::vector<std::string> keys;
    for (const std::string& name : names_in(list))
        keys.push_back(key_named(library, name));
    return keys;
}

// What the chunk route answered: its rows' HTML, the keys of those rows in order, and the keys it says are gone.
struct ChunkAnswer {
    std::string html;
    std::vector<std::string> rows;
    std::vector<std::string> missing;
};

ChunkAnswer chunk_answer(matches::Library& library, const std::string& body)
{
    ChunkAnswer answer;
    auto document = base::json::parse(body);
    EXPECT_TRUE(document) << body;
    if (!document)
        return answer;
    auto value = base::json::read_json_value(document->root());
    const auto* object = value ? value->get_if<base::json::Object>() : nullptr;
    EXPECT_TRUE(object && object->size() == 2u) << body;
    if (!object)
        return answer;
    if (const auto* html = object->find("rows"); html && html->get_if<std::string>())
        answer.html = *html->get_if<std::string>();
    else
        ADD_FAILURE() << body;
    if (const auto* missing = object->find("missing"); missing && missing->get_if<base::json::Array>()) {
        for (const auto& key : *missing->get_if<base::json::Array>())
            answer.missing.push_back(key.get_if<std::string>() ? key_named(library, *key.get_if<std::string>())
                                                               : "(not a string)");
    } else {
        ADD_FAILURE() << body;
    }
    const std::regex row(R"re(<div class="match-row" role="listitem" aria-posinset="[0-9]+" aria-setsize="[0-9]+" data-row="([^"]+)")re");
    for (auto it = std::sregex_iterator(answer.html.begin(), answer.html.end(), row); it != std::sregex_iterator();
         ++it)
        answer.rows.push_back(key_named(library, (*it)[1]));
    return answer;
}

// The page's names of `count` keys from `from`, joined as a request for their rows names them.
std::string joined(matches::Library& library, const std::vector<std::string>& keys, std::size_t from,
                   std::size_t count)
{
    std::string text;
    for (std::size_t i = from; i < from + count && i < keys.size(); ++i)
        text += (text.empty() ? "" : ",") + name_of(library, keys[i]);
    return text;
}

// The engine holds every element of a row, its node and its style, even where it draws no box for it, and the markup
// of thousands of rows even as text, so the rows stand in chunks of 25: the first drawn as rows, each other naming
// only its rows by their numbers, whose rows the page's script asks for as the chunk comes near the view. Every row (the
// library's and the reported ones) is named once, in the list's order, and each chunk's rows come from the chunk
// route as they would stand on the page: a demo named like a tag stays escaped. The page's styles allow no style
// attribute, so the list says nothing through one.
TEST_F(MatchesOverHttp, TheRowsStandInChunksOfWhichTheFirstIsShown)
{
    std::vector<std::pair<std::string, std::string>> demos;
    for (int n = 0; n < 60; ++n)
        demos.emplace_back("m" + std::to_string(n) + ".dem", "match " + std::to_string(n));
    demos.emplace_back("<script>\u2013.dem", "named like a tag");
    read_in(demos);
    auto page = client().get("/dashboard/matches");
    ASSERT_EQ(page.status, 200u);
    const std::string open = "<div class=\"match-rows lazy-rows\" role=\"list\">";
    const auto start = page.body.find(open);
    ASSERT_NE(start, std::string::npos);
    const std::string list = page.body.substr(start, page.body.find("</div></div>\n<details", start) - start);
    const std::vector<std::string> keys = keys_in(*library, list);
    const auto count = changed_rows(*library, client().get("/dashboard/matches/rows?since=0").body).size();
    EXPECT_GE(count, 61u);
    EXPECT_EQ(keys.size(), count);
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size());
    EXPECT_EQ(occurrences(list, "<div class=\"match-chunk\""), (count + 24) / 25);
    EXPECT_EQ(list.find("<div class=\"match-chunk\" role=\"none\" data-shown><div role=\"none\">"), open.size());
    EXPECT_EQ(occurrences(list, "<div class=\"match-chunk\" role=\"none\" data-shown>"), 1u);
    EXPECT_FALSE(has(list, " style=")) << list;
    const std::string chunk_url = attribute(page.body, "data-chunk-url");
    EXPECT_EQ(chunk_url, "/dashboard/matches/chunk");
    // Chunk by chunk: the first holds its rows as elements, each other only its keys, 25 but the last.
    std::vector<std::size_t> held;
    std::string rows_html;
    for (auto at = list.find("<div class=\"match-chunk\""); at != std::string::npos;) {
        auto next = list.find("<div class=\"match-chunk\"", at + 1);
        const std::string chunk = list.substr(at, next == std::string::npos ? std::string::npos : next - at);
        const auto chunk_keys = keys_in(*library, chunk);
        held.push_back(chunk_keys.size());
        SCOPED_TRACE(held.size());
        if (held.size() == 1) {
            EXPECT_TRUE(chunk.ends_with("</div></div>")) << chunk;
            EXPECT_EQ(occurrences(chunk, "<div class=\"match-row\""), chunk_keys.size());
        } else {
            // Nothing to a screen reader until its rows come.
            EXPECT_TRUE(std::regex_match(
                chunk, std::regex(R"re(<div class="match-chunk" role="none" aria-hidden="true" data-keys="[1-9][0-9,-]*"></div>)re")))
                << chunk;
            // Named by the numbers the list gives its rows, in its order as it is numbered first: a few bytes a
            // chunk, where each row's key took 33.
            EXPECT_LE(chunk.size(), 100u) << chunk;
            // The chunk's rows, in its order, from the route the script asks.
            auto answer = client().get(chunk_url + "?keys=" + joined(*library, chunk_keys, 0, 25));
            ASSERT_EQ(answer.status, 200u);
            auto rows = chunk_answer(*library, answer.body);
            EXPECT_EQ(rows.rows, chunk_keys);
            EXPECT_TRUE(rows.missing.empty());
            rows_html += rows.html;
        }
        at = next;
    }
    ASSERT_GE(held.size(), 3u);
    for (std::size_t i = 0; i + 1 < held.size(); ++i)
        EXPECT_EQ(held[i], 25u) << i;
    EXPECT_EQ(held.back(), count - 25 * (held.size() - 1));
    // Each row, drawn with the page or sent with its chunk, says its place among all the list's rows and their count,
    // to a screen reader that meets one list of the matches rather than its chunks.
    const std::regex placed(R"re(<div class="match-row" role="listitem" aria-posinset="([0-9]+)" aria-setsize="([0-9]+)")re");
    std::size_t place = 0;
    const std::string every_row = list + rows_html;
    for (auto it = std::sregex_iterator(every_row.begin(), every_row.end(), placed); it != std::sregex_iterator(); ++it) {
        ++place;
        EXPECT_EQ((*it)[1], std::to_string(place));
        EXPECT_EQ((*it)[2], std::to_string(count));
    }
    EXPECT_EQ(place, count);
    // The demo named like a tag: escaped in whichever chunk holds it.
    EXPECT_TRUE(has(list + rows_html, "&#60;script&#62;\u2013.dem")) << list;
    EXPECT_FALSE(has(list + rows_html, "<script>\u2013"));
}

// The chunk route: up to a chunk's keys, each written as the list writes it, answered with their rows as the list
// filtered as asked shows them, in the order asked, and the keys the list no longer holds; anything else is refused.
TEST_F(MatchesOverHttp, TheChunkRouteAnswersTheRowsOfTheKeysAsked)
{
    std::vector<std::pair<std::string, std::string>> demos;
    for (int n = 0; n < 30; ++n)
        demos.emplace_back("c" + std::to_string(n) + ".dem", "chunk " + std::to_string(n));
    read_in(demos);
    auto page = client().get("/dashboard/matches?source=other");
    ASSERT_EQ(page.status, 200u);
    const std::vector<std::string> keys = keys_in(*library, page.body);
    ASSERT_EQ(keys.size(), 30u);
    const std::string unknown = "999999"; // a number the list never gave
    const std::string url = attribute(page.body, "data-chunk-url") + "&keys=";
    EXPECT_EQ(url, "/dashboard/matches/chunk?source=other&keys=");
    std::string too_many = joined(*library, keys, 0, 26);
    auto name = [&](const std::string& key) { return name_of(*library, key); };
    struct Case {
        const char* name;
        std::string target;
        unsigned status;
        std::vector<std::string> rows;
        std::vector<std::string> missing;
    };
    const Case cases[] = {
        {"one", url + name(keys[27]), 200, {keys[27]}, {}},
        {"a chunk's worth, out of order", url + name(keys[29]) + "," + joined(*library, keys, 3, 24), 200,
         [&] {
             std::vector<std::string> rows{keys[29]};
             rows.insert(rows.end(), keys.begin() + 3, keys.begin() + 27);
             return rows;
         }(),
         {}},
        {"an unknown number", url + name(keys[1]) + "," + unknown + "," + name(keys[2]), 200, {keys[1], keys[2]},
         {unknown}},
        {"a run", url + name(keys[7]) + "-" + name(keys[9]), 200, {keys[7], keys[8], keys[9]}, {}},
        {"a key of another filter", "/dashboard/matches/chunk?source=faceit&keys=" + name(keys[4]), 200, {}, {keys[4]}},
        {"escaped as a form writes it", url + name(keys[5]) + "%2C" + name(keys[6]), 200, {keys[5], keys[6]}, {}},
        {"too many", url + too_many, 400, {}, {}},
        {"none", url, 400, {}, {}},
        {"no keys at all", "/dashboard/matches/chunk?source=other", 400, {}, {}},
        {"keys twice", url + name(keys[1]) + "&keys=" + name(keys[2]), 400, {}, {}},
        {"a key twice", url + name(keys[1]) + "," + name(keys[1]), 400, {}, {}},
        {"a key twice in a run", url + name(keys[8]) + "," + name(keys[7]) + "-" + name(keys[9]), 400, {}, {}},
        {"a run past a chunk", url + "1-26", 400, {}, {}},
        {"a run backwards", url + name(keys[9]) + "-" + name(keys[7]), 400, {}, {}},
        {"a trailing comma", url + name(keys[1]) + ",", 400, {}, {}},
        {"a leading zero", url + "0" + name(keys[1]), 400, {}, {}},
        {"a key for a number", url + keys[1], 400, {}, {}},
        {"markup", url + "%3Cscript%3E", 400, {}, {}},
        {"spaces", url + name(keys[1]) + "+" + name(keys[2]), 400, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto answer = client().get(c.target);
        EXPECT_EQ(answer.status, c.status) << answer.body;
        EXPECT_EQ(answer.headers.get("cache-control"), "no-store");
        if (c.status != 200)
            continue;
        EXPECT_EQ(answer.headers.get("content-type"), "application/json");
        auto rows = chunk_answer(*library, answer.body);
        EXPECT_EQ(rows.rows, c.rows);
        EXPECT_EQ(rows.missing, c.missing);
    }
    // A row as the page draws it.
    auto drawn = chunk_answer(*library, client().get(url + name(keys[28])).body);
    EXPECT_TRUE(has(drawn.html, "data-forget=\"/dashboard/matches/" + keys[28] + "/forget\"")) << drawn.html;
    // A demo read after the page was drawn: its row is there to ask for, as the library holds it now, though no page
    // was drawn since.
    read_in({{"late.dem", "late"}});
    std::string added;
    for (const auto& entry : test::entry_views(*library))
        if (std::find(keys.begin(), keys.end(), entry.id) == keys.end())
            added = entry.id;
    ASSERT_FALSE(added.empty());
    // The page's script learns the new row's number from the rows answer.
    ASSERT_EQ(client().get("/dashboard/matches/rows?source=other&since=0").status, 200u);
    auto late = chunk_answer(*library, client().get(url + name(added)).body);
    EXPECT_EQ(late.rows, std::vector<std::string>{added});
    EXPECT_TRUE(has(late.html, "data-state=\"ready\"")) << late.html;
    // A page of another filter drawn in between, which holds none of these rows: they still come from the list
    // filtered as asked.
    ASSERT_EQ(client().get("/dashboard/matches?source=faceit").status, 200u);
    auto other = chunk_answer(*library, client().get(url + name(keys[27])).body);
    EXPECT_EQ(other.rows, std::vector<std::string>{keys[27]});
    EXPECT_TRUE(other.missing.empty());

    // Signed out: a 401 with nothing in it, as the status answer gives, upon which the page's script loads the page
    // again (and so goes to sign in).
    server->state().session->sign_out();
    auto signed_out = client().get(url + name(keys[27]));
    EXPECT_EQ(signed_out.status, 401u);
    EXPECT_EQ(signed_out.body, "");
}

// The list is kept between visits while the library stays as it was; each change to the library between two visits
// shows in the rows of the chunks asked after it and in the next visit's page: a demo's name, a state, a match
// forgotten and one added.
TEST_F(MatchesOverHttp, EachChangeOfTheLibraryShowsInTheNextVisitAndItsChunks)
{
    std::vector<std::pair<std::string, std::string>> demos;
    for (int n = 0; n < 30; ++n)
        demos.emplace_back("v" + std::to_string(n) + ".dem", "visit " + std::to_string(n));
    read_in(demos);
    auto visit = [&] {
        auto page = client().get("/dashboard/matches?source=other");
        EXPECT_EQ(page.status, 200u);
        return keys_in(*library, page.body);
    };
    auto chunk = [&](const std::string& keys) {
        std::string names;
        for (std::size_t at = 0, end = 0; end != std::string::npos; at = end + 1) {
            end = keys.find(',', at);
            names += (names.empty() ? "" : ",") +
                     name_of(*library, keys.substr(at, end == std::string::npos ? std::string::npos : end - at));
        }
        return chunk_answer(*library, client().get("/dashboard/matches/chunk?source=other&keys=" + names).body);
    };
    auto change = [&](const std::string& id, const std::function<void(std::vector<matches::Entry>&,
                                                                       std::vector<matches::Entry>::iterator)>& edit) {
        auto guard = matches::lock_library(*library);
        auto& list = guard->index.matches;
        auto at = std::find_if(list.begin(), list.end(), [&](const matches::Entry& entry) { return entry.id == id; });
        ASSERT_NE(at, list.end());
        edit(list, at);
        matches::mark_changed(guard);
    };
    std::vector<std::string> keys = visit();
    ASSERT_EQ(keys.size(), 30u);
    EXPECT_EQ(visit(), keys);
    std::string later; // the keys of the chunk after the first
    for (std::size_t i = 25; i < 30; ++i)
        later += (later.empty() ? "" : ",") + keys[i];

    change(keys[27], [](auto&, auto at) { at->name = "renamed.dem"; });
    EXPECT_TRUE(has(chunk(later).html, "renamed.dem"));
    EXPECT_EQ(visit(), keys);

    change(keys[1], [](auto&, auto at) {
        at->state = matches::State::failed;
        at->error = "demo.io";
    });
    EXPECT_TRUE(has(chunk(keys[1]).html, "data-state=\"failed\"")) << chunk(keys[1]).html;
    EXPECT_TRUE(has(chunk(keys[2]).html, "data-state=\"ready\""));

    change(keys[26], [](auto& list, auto at) { list.erase(at); });
    auto gone = chunk(later);
    EXPECT_EQ(gone.missing, std::vector<std::string>{keys[26]});
    EXPECT_EQ(gone.rows.size(), 4u);
    keys.erase(keys.begin() + 26);
    EXPECT_EQ(visit(), keys);

    const std::string added(32, 'f');
    change(keys[0], [&](auto& list, auto at) {
        matches::Entry entry = *at;
        entry.id = added;
        entry.name = "added.dem";
        entry.file_time = at->file_time + std::chrono::hours(1);
        list.push_back(std::move(entry));
    });
    // The page's script learns the new row's number from the rows answer.
    ASSERT_EQ(client().get("/dashboard/matches/rows?source=other&since=0").status, 200u);
    auto found = chunk(added);
    EXPECT_EQ(found.rows, std::vector<std::string>{added});
    EXPECT_TRUE(has(found.html, "added.dem"));
    keys.insert(keys.begin(), added);
    EXPECT_EQ(visit(), keys);
}

// A long list must not carry the forget dialog's note and form once per row: the page holds one dialog, and each
// library row's button names the route that forgets its own match.
TEST_F(MatchesOverHttp, OneForgetDialogServesEveryLibraryRow)
{
    read_in({{"a.dem", "first"}, {"b.dem", "second"}, {"c.dem", "third"}});
    auto entries = test::entry_views(*library);
    ASSERT_EQ(entries.size(), 3u);
    auto page = client().get("/dashboard/matches?source=other");
    ASSERT_EQ(page.status, 200u);
    EXPECT_EQ(occurrences(page.body, client().text("en", "matches-forget-note")), 1u);
    EXPECT_EQ(occurrences(page.body, ">" + client().text("en", "matches-forget-confirm") + "<"), 1u);
    EXPECT_EQ(occurrences(page.body, "/forget\"><input type=\"hidden\""), 0u);
    EXPECT_EQ(occurrences(page.body, "data-forget-dialog"), 1u);
    EXPECT_TRUE(has(page.body, "<input type=\"hidden\" name=\"next\" value=\"/dashboard/matches?source=other\">"));
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.id);
        auto row = page.body.find("data-match=\"" + entry.id + "\"");
        ASSERT_NE(row, std::string::npos);
        auto end = page.body.find("</li>", row);
        auto button = page.body.find("data-forget=\"/dashboard/matches/" + entry.id + "/forget\"", row);
        EXPECT_LT(button, end);
    }
}

// While demos are read the page's script asks for the rows that changed since the page was drawn, and is sent only
// those, in the filter the page shows, each with the row it goes before.
// The list built ahead once the player is signed in is the one the first visit of the page would build: the library
// joined with the reported matches, its rows made and stamped. A first visit that finds nothing changed since takes
// it whole: no row joined or made again.
TEST_F(MatchesOverHttp, TheFirstVisitTakesTheListBuiltAhead)
{
    read_in({{"a.dem", "first"}, {"b.dem", "second"}});
    routes::matches::make_list_ahead(server->state());
    const std::shared_ptr<const matches::BuiltList> ahead = *library->built_list.lock();
    const std::shared_ptr<const matches::JoinedRows> joined = *library->joined_rows.lock();
    ASSERT_TRUE(ahead);
    ASSERT_TRUE(joined);
    EXPECT_GT(ahead->view.rows.size(), 2u); // the library's two and the reported matches
    const std::uint64_t stamped = library->row_stamps.lock()->revision;

    auto page = client().get("/dashboard/matches");
    ASSERT_EQ(page.status, 200u);
    EXPECT_EQ(*library->joined_rows.lock(), joined);
    const std::shared_ptr<const matches::BuiltList> visited = *library->built_list.lock();
    ASSERT_NE(visited, ahead);
    EXPECT_TRUE(visited->view.rows.shares(ahead->view.rows));
    EXPECT_EQ(library->row_stamps.lock()->revision, stamped);
    EXPECT_TRUE(has(page.body, "data-rows=\"" + std::to_string(stamped) + "\""));
    EXPECT_TRUE(has(page.body, client().text("en", "matches-state-ready")));
}

// A change to the library after the list was built ahead, or while it was being built, shows at the first visit: the
// rows kept are mended for the changed entry alone, and the others are taken as they were made.
TEST_F(MatchesOverHttp, AChangeAfterTheListBuiltAheadShowsAtTheFirstVisit)
{
    read_in({{"a.dem", "first"}, {"b.dem", "second"}});
    routes::matches::make_list_ahead(server->state());
    const std::shared_ptr<const matches::BuiltList> ahead = *library->built_list.lock();
    ASSERT_TRUE(ahead);
    const std::string id = test::entry_views(*library).front().id;
    {
        auto guard = matches::lock_library(*library);
        matches::Entry* entry = matches::find_entry(*guard, id);
        ASSERT_NE(entry, nullptr);
        entry->name = "renamed.dem";
        matches::note_changed(guard, *entry);
        matches::mark_noted_changed(guard);
    }

    auto page = client().get("/dashboard/matches");
    ASSERT_EQ(page.status, 200u);
    EXPECT_TRUE(has(page.body, "renamed.dem")) << page.body;
    const std::shared_ptr<const matches::JoinedRows> joined = *library->joined_rows.lock();
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->taken, 1u);
    const std::shared_ptr<const matches::BuiltList> visited = *library->built_list.lock();
    ASSERT_EQ(visited->view.rows.size(), ahead->view.rows.size());
    std::size_t made_again = 0;
    for (std::size_t i = 0; i < visited->view.rows.size(); ++i)
        made_again += visited->view.rows.made(i) != ahead->view.rows.made(i);
    // The renamed row, and the reported matches without a demo, whose rows follow the downloads.
    std::size_t reported_only = 0;
    for (const matches::MatchRow& row : test::every_row(visited->view.rows))
        reported_only += row.id.empty();
    EXPECT_EQ(made_again, 1u + reported_only);
}

TEST_F(MatchesOverHttp, TheRowsAnswerSendsOnlyTheRowsThatChanged)
{
    read_in({{"a.dem", "first"}});
    auto page = client().get("/dashboard/matches?source=other");
    ASSERT_EQ(page.status, 200u);
    const std::string drawn = attribute(page.body, "data-rows");
    const std::string url = attribute(page.body, "data-rows-url");
    EXPECT_EQ(url, "/dashboard/matches/rows?source=other");

    auto unchanged = client().get(url + "&since=" + drawn);
    EXPECT_EQ(unchanged.status, 200u);
    EXPECT_EQ(unchanged.headers.get("content-type"), "application/json");
    EXPECT_EQ(unchanged.headers.get("cache-control"), "no-store");
    EXPECT_TRUE(has(unchanged.body, "{\"revision\":" + drawn + ",\"busy\":false,\"opening\":false,\"count\":1,"));
    EXPECT_TRUE(has(unchanged.body, "\"rows\":[]}"));

    read_in({{"b.dem", "second"}});
    auto entries = test::entry_views(*library);
    ASSERT_EQ(entries.size(), 2u);
    const std::string& added = entries[0].id == attribute(page.body, "data-match") ? entries[1].id : entries[0].id;
    auto later = client().get(url + "&since=" + drawn);
    EXPECT_TRUE(has(later.body, "\"count\":2,")) << later.body;
    auto rows = changed_rows(*library, later.body);
    ASSERT_EQ(rows.size(), 1u) << later.body;
    EXPECT_EQ(rows[0].first, added);
    // Its place: before the row that follows it on the page drawn now.
    auto now = client().get("/dashboard/matches?source=other").body;
    const auto named = names_in(now);
    const auto at = std::find(named.begin(), named.end(), name_of(*library, added));
    ASSERT_NE(at, named.end());
    EXPECT_EQ(rows[0].second, at + 1 == named.end() ? "null" : key_named(*library, *(at + 1)));
    EXPECT_TRUE(has(later.body, "data-state=\\\"ready\\\""));
    EXPECT_TRUE(has(later.body, "data-forget=\\\"/dashboard/matches/" + added + "/forget\\\""));

    // Past the answer's own revision nothing is new; from the start every row of the filter is.
    std::smatch stamp;
    ASSERT_TRUE(std::regex_search(later.body, stamp, std::regex(R"re("revision":([0-9]+))re")));
    EXPECT_GT(std::stoull(stamp[1]), std::stoull(drawn));
    EXPECT_TRUE(changed_rows(*library, client().get(url + "&since=" + std::string(stamp[1])).body).empty());
    EXPECT_EQ(changed_rows(*library, client().get("/dashboard/matches/rows?source=other&since=0").body).size(), 2u);
    // Another filter names only its own rows.
    for (const auto& [key, before] : changed_rows(*library, client().get("/dashboard/matches/rows?source=faceit&since=0").body))
        EXPECT_NE(key, added);

    server->state().session->sign_out();
    EXPECT_NE(client().get(url + "&since=" + drawn).status, 200u);
}

TEST_F(MatchesOverHttp, ThePageInEveryLanguageWithLibraryAndReportedMatches)
{
    demo("a.dem", "first");
    demo("b.dem", "second");
    reader->failure = std::nullopt;
    EXPECT_EQ(client().post("/dashboard/matches/scan", "").status, 303u);
    wait_for_reading();
    for (std::string_view code : test::language_codes) {
        SCOPED_TRACE(std::string(code));
        state::set_locale(server->state(), std::string(code));
        auto page = client().get("/dashboard/matches");
        ASSERT_EQ(page.status, 200u);
        test::expect_finished_texts(page.body);
        EXPECT_TRUE(has(page.body, "data-matches data-busy=\"false\""));
        EXPECT_TRUE(has(page.body, "data-state=\"ready\""));
        // Each visit comes after one in another language: its rows are made in its own.
        EXPECT_TRUE(has(page.body, client().text(std::string(code), "matches-state-ready")));
        EXPECT_TRUE(has(page.body, "data-download=\"1b2c3d4e-5f60-4172-8384-a5b6c7d8e9f0\""));
        EXPECT_TRUE(has(page.body, "csgo_download_match CSGO-a1B2c-D3e4F-g5H6i-J7k8L-m9N0o"));
        EXPECT_TRUE(has(page.body, "<script src=\"/assets/js/matches.js\"></script>"));
    }
    // A read match of a map whose picture is not installed names the map in its tile, as the other lists do.
    state::set_locale(server->state(), "en");
    EXPECT_TRUE(has(client().get("/dashboard/matches").body, R"(<div class="match-art match-art-none">Dust II</div>)"));
    // The list was asked for the newest hundred matches.
    EXPECT_EQ(client().requests("GET", "/v1/me/matches").back().target, "/v1/me/matches?limit=100");
    // A filter that matches nothing keeps the filters and offers to clear them.
    state::set_locale(server->state(), "en");
    auto filtered = client().get("/dashboard/matches?source=other&map=de_vertigo");
    EXPECT_TRUE(has(filtered.body, client().text("en", "matches-empty-filtered")));
    EXPECT_TRUE(has(filtered.body, "href=\"/dashboard/matches\" class=\"link\""));
}

// Copies of one match read alike; only the file tells them apart, and its name comes from outside.
TEST_F(MatchesOverHttp, EachReadRowNamesItsDemoFile)
{
    demo("copy one <b>&.dem", "first");
    demo("copy two.dem", "second");
    reader->failure = std::nullopt;
    EXPECT_EQ(client().post("/dashboard/matches/scan", "").status, 303u);
    wait_for_reading();
    auto page = client().get("/dashboard/matches?source=other");
    ASSERT_EQ(page.status, 200u);
    EXPECT_TRUE(has(page.body, ">copy one &#60;b&#62;&#38;.dem<")) << page.body;
    EXPECT_TRUE(has(page.body, "copy two.dem"));
    EXPECT_FALSE(has(page.body, "copy one <b>"));
}

TEST_F(MatchesOverHttp, WithoutReportedMatchesAnEmptyLibraryShowsTheWaysIn)
{
    devapi::FailureRule broken;
    broken.kind = devapi::FailureKind::bad_gateway;
    broken.method = "GET";
    broken.path = "v1/me/matches";
    server->api().inject_failure(broken).value();
    auto page = client().get("/dashboard/matches");
    ASSERT_EQ(page.status, 200u);
    test::expect_finished_texts(page.body);
    EXPECT_TRUE(has(page.body, "id=\"matches-empty-title\""));
    EXPECT_TRUE(has(page.body, "data-reported-note>"));
    EXPECT_TRUE(has(page.body, client().text("en", "matches-reported-unknown")));
    EXPECT_FALSE(has(page.body, "/dashboard/matches/overlays"));
    EXPECT_TRUE(has(page.body, "class=\"match-storage\""));

    // A refused session on the list ends the page as signed out.
    server->api().clear_failures();
    broken.kind = devapi::FailureKind::unauthorized;
    server->api().inject_failure(broken).value();
    auto signed_out = client().get("/dashboard/matches");
    EXPECT_EQ(signed_out.status, 303u);
    EXPECT_EQ(signed_out.headers.get("location"), "/login");
}

// A check of the folders whose CS2 folder is gone (uninstalled, its drive unplugged) says so, not that there was
// nothing new; a game that simply has no replays folder yet is no such case.
TEST_F(MatchesOverHttp, ACheckWhoseCs2FolderIsGoneSaysSo)
{
    const fs::path fresh_game = root / "fresh" / "game" / "csgo";
    fs::create_directories(fresh_game);
    ports->replays = {fresh_game / "replays"};
    client().post("/dashboard/matches/scan", "next=%2Fdashboard%2Fmatches");
    auto page = client().get("/dashboard/matches").body;
    EXPECT_TRUE(has(page, client().text("en", "flash-matches-scanned-none"))) << page;

    ports->replays = {replays, root / "gone" / "game" / "csgo" / "replays"};
    auto scanned = client().post("/dashboard/matches/scan", "next=%2Fdashboard%2Fmatches");
    EXPECT_EQ(scanned.status, 303u);
    EXPECT_EQ(scanned.headers.get("location"), "/dashboard/matches");
    page = client().get("/dashboard/matches").body;
    EXPECT_TRUE(has(page, client().text("en", "flash-error-matches-cs2-gone"))) << page;
    EXPECT_FALSE(has(page, client().text("en", "flash-matches-scanned-none")));
    test::expect_finished_texts(page);

    // Demos found elsewhere are said as found.
    demo("a.dem", "first");
    client().post("/dashboard/matches/scan", "next=%2Fdashboard%2Fmatches");
    wait_for_reading();
    EXPECT_TRUE(has(client().get("/dashboard/matches").body, client().text("en", "flash-matches-scanned")));
}

// A replays folder that never answers (a share whose reads never return): "Check folders" answers once the folder's
// limit has passed, names the folder, and finds the demos of the other folders; the next check answers at once.
TEST_F(MatchesOverHttp, ACheckWithAFolderThatNeverAnswersAnswersAndNamesIt)
{
    const fs::path share = root / "share" / "replays";
    fs::create_directories(share);
    ports->hanging = share;
    ports->replays = {share, replays};
    demo("a.dem", "first");
    for (int check = 0; check < 2; ++check) {
        auto started = std::chrono::steady_clock::now();
        auto scanned = client().post("/dashboard/matches/scan", "next=%2Fdashboard%2Fmatches");
        std::cerr << "POST /dashboard/matches/scan answered in "
                  << std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count()
                  << " s with a folder that never answers\n";
        EXPECT_EQ(scanned.status, 303u);
        auto page = client().get("/dashboard/matches").body;
        EXPECT_TRUE(has(page, "this folder does not answer and was left out: " + share.string() + ".")) << page;
        test::expect_finished_texts(page);
    }
    wait_for_reading();
    EXPECT_EQ(test::entry_views(*library).size(), 1u);
    EXPECT_EQ(ports->hung_looks.load(), 1);
    ports->answer();
}

TEST_F(MatchesOverHttp, ScanSettingsAndForget)
{
    demo("a.dem", "first");
    auto scanned = client().post("/dashboard/matches/scan", "next=%2Fdashboard%2Fmatches%3Fsource%3Dother");
    EXPECT_EQ(scanned.status, 303u);
    EXPECT_EQ(scanned.headers.get("location"), "/dashboard/matches?source=other");
    EXPECT_TRUE(scanned.body.empty());
    wait_for_reading();
    EXPECT_TRUE(has(client().get("/dashboard/matches").body, client().text("en", "flash-matches-scanned")));
    auto again = client().post("/dashboard/matches/scan", "next=%2Fdashboard%2Fmatches%2Foverlays");
    EXPECT_EQ(again.headers.get("location"), "/dashboard/matches");
    EXPECT_TRUE(has(client().get("/dashboard/matches").body, client().text("en", "flash-matches-scanned-none")));

    auto saved = client().post("/dashboard/matches/settings", "budget_gb=+25+&watch_downloads=0");
    EXPECT_EQ(saved.status, 303u);
    EXPECT_EQ(matches::settings(*library), (matches::Settings{26843545600ULL, true}));
    EXPECT_TRUE(has(client().get("/dashboard/matches").body, client().text("en", "flash-matches-settings-saved")));
    for (const char* refused : {"budget_gb=-1", "budget_gb=2.5", "budget_gb=100001", "", "budget_gb=1e3"}) {
        SCOPED_TRACE(refused);
        EXPECT_EQ(client().post("/dashboard/matches/settings", refused).status, 303u);
        EXPECT_EQ(matches::settings(*library), (matches::Settings{26843545600ULL, true}));
        EXPECT_TRUE(has(client().get("/dashboard/matches").body, client().text("en", "flash-error-matches-settings")));
    }
    client().post("/dashboard/matches/settings", "budget_gb=0");
    EXPECT_EQ(matches::settings(*library), (matches::Settings{0, false}));

    auto entries = test::entry_views(*library);
    ASSERT_EQ(entries.size(), 1u);
    const std::string forget = "/dashboard/matches/" + entries[0].id + "/forget";
    EXPECT_EQ(client().post(forget, "").status, 303u);
    EXPECT_TRUE(test::entry_views(*library).empty());
    EXPECT_FALSE(fs::exists(folder / entries[0].id));
    EXPECT_EQ(client().post(forget, "").status, 404u);
    // A scan does not bring the forgotten match back.
    client().post("/dashboard/matches/scan", "");
    EXPECT_TRUE(test::entry_views(*library).empty());
}

// Demos copied in a moment ago are still being written: the check says how many wait to settle.
TEST_F(MatchesOverHttp, ACheckSaysHowManyDemosAreStillBeingWritten)
{
    struct Copied {
        std::vector<const char*> old_files;
        std::vector<const char*> young_files;
        const char* said;
    };
    const Copied copies[] = {
        {{}, {"b.dem"}, "Folders checked. One demo is still being written and is read once it settles."},
        {{}, {"c.dem", "d.dem"}, "Folders checked. 2 demos are still being written and are read once they settle."},
        {{"e.dem"}, {"f.dem", "g.dem", "h.dem"},
         "Folders checked. New demos are being read; 3 more are still being written and are read once they settle."},
    };
    for (const Copied& copied : copies) {
        SCOPED_TRACE(copied.said);
        for (const char* name : copied.old_files)
            demo(name, name);
        for (const char* name : copied.young_files)
            write_file(replays / name, std::string("PBDEMS2\0", 8) + name, 30s);
        auto scanned = client().post("/dashboard/matches/scan", "");
        EXPECT_EQ(scanned.status, 303u) << scanned.body;
        EXPECT_EQ(scanned.headers.get("location"), "/dashboard/matches");
        auto page = client().get("/dashboard/matches");
        EXPECT_EQ(page.status, 200u);
        EXPECT_EQ(flash_of(page.body), copied.said) << "entries: " << test::entry_views(*library).size();
        // The young ones settled: taken now. The page is asked for so that this check's flash is not left over.
        EXPECT_EQ(client().post("/dashboard/matches/scan", "").status, 303u);
        EXPECT_EQ(flash_of(client().get("/dashboard/matches").body), "Folders checked. New demos are being read.");
        wait_for_reading();
    }
    EXPECT_EQ(test::entry_views(*library).size(), 7u);
}

// A settings save on a disk that takes no more bytes, or with a folder in the place of the index, is not shown as
// saved, and a start (which reads the index from its folder) does not find it; once the index can be written, the
// same save is saved. A forget that cannot be saved says so in the same way and keeps the match's files.
TEST_F(MatchesOverHttp, ASaveThatCannotBeWrittenIsNotShownAsSaved)
{
    const std::string saved_text = client().text("en", "flash-matches-settings-saved");
    const std::string failed_text = client().text("en", "flash-error-matches-settings-not-saved");
    struct Case {
        const char* name;
        std::function<std::unique_ptr<test::FullDisk>()> fault;
        std::function<void()> mend;
    };
    const fs::path index = folder / "index.json";
    const Case cases[] = {
        {"full disk", [&] { return std::make_unique<test::FullDisk>(folder); }, [] {}},
        {"a folder in place of the index",
         [&] {
             fs::remove(index);
             fs::create_directories(index / "in the way");
             return std::unique_ptr<test::FullDisk>();
         },
         [&] { fs::remove_all(index); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(client().post("/dashboard/matches/settings", "budget_gb=20").status, 303u);
        ASSERT_TRUE(has(client().get("/dashboard/matches").body, saved_text));
        ASSERT_EQ(matches::read_index(folder).settings.budget_bytes, 20ULL << 30);
        {
            matches_test::CapturedLog log;
            auto fault = c.fault();
            EXPECT_EQ(client().post("/dashboard/matches/settings", "budget_gb=3").status, 303u);
            auto page = client().get("/dashboard/matches").body;
            EXPECT_TRUE(has(page, failed_text));
            EXPECT_FALSE(has(page, saved_text));
            EXPECT_EQ(log.count("the match library's index could not be written error="), 1u);
        }
        c.mend();
        // What a start would read holds not the save that failed.
        EXPECT_NE(matches::read_index(folder).settings.budget_bytes, 3ULL << 30);
        EXPECT_EQ(client().post("/dashboard/matches/settings", "budget_gb=3").status, 303u);
        EXPECT_TRUE(has(client().get("/dashboard/matches").body, saved_text));
        EXPECT_EQ(matches::read_index(folder).settings.budget_bytes, 3ULL << 30);
    }

    demo("a.dem", "first");
    client().post("/dashboard/matches/scan", "");
    wait_for_reading();
    auto entries = test::entry_views(*library);
    ASSERT_EQ(entries.size(), 1u);
    const std::string forget = "/dashboard/matches/" + entries[0].id + "/forget";
    {
        test::FullDisk full(folder);
        EXPECT_EQ(client().post(forget, "").status, 303u);
        EXPECT_TRUE(has(client().get("/dashboard/matches").body,
                        client().text("en", "flash-error-matches-forget-not-saved")));
        EXPECT_TRUE(fs::exists(folder / entries[0].id));
    }
    EXPECT_EQ(matches::read_index(folder).matches.size(), 1u);
    EXPECT_EQ(client().post(forget, "").status, 303u);
    EXPECT_TRUE(has(client().get("/dashboard/matches").body, client().text("en", "flash-matches-forgotten")));
    EXPECT_FALSE(fs::exists(folder / entries[0].id));
}

TEST_F(MatchesOverHttp, PickOpensOneDialogAndFlashesRefusedFiles)
{
    dialog->files = {demo("MATCH.DEM", "picked"), write_file(outside / "notes.txt", "text")};
    dialog->hold = true;
    EXPECT_EQ(client().post("/dashboard/matches/pick", "next=%2Fdashboard%2Fmatches%3Fmap%3Dde_nuke")
                  .headers.get("location"),
              "/dashboard/matches?map=de_nuke");
    EXPECT_EQ(client().post("/dashboard/matches/pick", "").status, 303u);
    for (int i = 0; i < 200 && dialog->opened == 0; ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(has(client().get("/dashboard/matches/status").body, R"("picking":true)"));
    dialog->hold = false;
    wait_for_reading();
    EXPECT_EQ(dialog->opened, 1);
    ASSERT_EQ(test::entry_views(*library).size(), 1u);
    EXPECT_EQ(test::entry_views(*library)[0].name, "MATCH.DEM");
    EXPECT_TRUE(has(client().get("/dashboard/matches").body, client().text("en", "flash-error-matches-not-a-demo")));
}

// A pick that meets a poisoned library lock stops, and still lets go of "picking": "Open demos" opens the dialog
// again rather than only returning for the rest of the run.
TEST_F(MatchesOverHttp, APickStoppedByAPoisonedLibraryLockLetsGoOfPicking)
{
    try {
        auto held = library->data.lock();
        throw std::runtime_error("fault");
    } catch (const std::runtime_error&) {
    }
    dialog->files = {demo("picked.dem", "picked")};
    EXPECT_EQ(client().post("/dashboard/matches/pick", "").status, 303u);
    for (int i = 0; i < 500 && (dialog->opened == 0 || library->picking); ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(dialog->opened, 1);
    EXPECT_FALSE(library->picking);
    EXPECT_EQ(client().post("/dashboard/matches/pick", "").status, 303u);
    for (int i = 0; i < 500 && dialog->opened == 1; ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(dialog->opened, 2);
    for (int i = 0; i < 500 && library->picking; ++i)
        std::this_thread::sleep_for(10ms);
    // Cleared only for the test's own end, which reads the library.
    (void)library->data.lock_taking_over();
}

// Demos still being written when the player checks the folders are read once they settle without another click:
// the library looks again by itself, and still takes a young demo only once two looks saw it unchanged.
TEST_F(MatchesOverHttp, ACheckThatFindsDemosStillBeingWrittenLooksAgainByItself)
{
    write_file(replays / "young.dem", std::string("PBDEMS2\0", 8) + "young", 100s);
    write_file(replays / "fresh.dem", std::string("PBDEMS2\0", 8) + "fresh", 1s);
    EXPECT_EQ(client().post("/dashboard/matches/scan", "").status, 303u);
    EXPECT_EQ(flash_of(client().get("/dashboard/matches").body),
              "Folders checked. 2 demos are still being written and are read once they settle.");
    EXPECT_TRUE(test::entry_views(*library).empty());
    // No more posts: a look a few seconds later takes the young demo, the next one the demo that was fresh.
    for (int i = 0; i < 3000 && test::entry_views(*library).size() < 2; ++i)
        std::this_thread::sleep_for(10ms);
    wait_for_reading();
    std::set<std::string> names;
    for (const auto& entry : test::entry_views(*library))
        names.insert(entry.name);
    EXPECT_EQ(names, (std::set<std::string>{"fresh.dem", "young.dem"}));
}

// The page drawn after a check that found only demos still being written goes on asking, as while demos are read:
// the library is at work until it has looked again and read them, and once it has, the rows answer since the page's
// own rows carries theirs, so that the page shows them without being loaded again.
TEST_F(MatchesOverHttp, APageDrawnWhileDemosSettleIsToldOfTheirRowsOnceTheyAreRead)
{
    write_file(replays / "copied.dem", std::string("PBDEMS2\0", 8) + "copied", 100s);
    EXPECT_EQ(client().post("/dashboard/matches/scan", "").status, 303u);
    auto page = client().get("/dashboard/matches");
    EXPECT_EQ(flash_of(page.body), "Folders checked. One demo is still being written and is read once it settles.");
    EXPECT_EQ(attribute(page.body, "data-busy"), "true");
    EXPECT_TRUE(has(client().get("/dashboard/matches/status").body, R"("busy":true)"));
    const std::string drawn = attribute(page.body, "data-rows");
    const std::string rows_url = attribute(page.body, "data-rows-url");
    std::string status;
    for (int i = 0; i < 3000; ++i) {
        status = client().get("/dashboard/matches/status").body;
        if (has(status, R"("busy":false)"))
            break;
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(has(status, R"("busy":false)")) << status;
    auto entries = test::entry_views(*library);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "copied.dem");
    EXPECT_EQ(entries[0].state, matches::State::ready);
    auto rows = client().get(rows_url + (has(rows_url, "?") ? "&" : "?") + "since=" + drawn);
    EXPECT_EQ(rows.status, 200u);
    std::set<std::string> keys;
    for (const auto& [key, before] : changed_rows(*library, rows.body))
        keys.insert(key);
    EXPECT_TRUE(keys.contains(entries[0].id)) << rows.body;
    EXPECT_TRUE(has(rows.body, "data-state=\\\"ready\\\"")) << rows.body;
}

TEST_F(MatchesOverHttp, PickingADemoTheLibraryHoldsSaysSo)
{
    auto known = demo("known.dem", "known");
    auto other = demo("other.dem", "other");
    EXPECT_EQ(client().post("/dashboard/matches/scan", "").status, 303u);
    wait_for_reading();
    client().get("/dashboard/matches"); // the scan's own message
    struct Pick {
        std::vector<fs::path> files;
        const char* said;
    };
    const Pick picks[] = {
        {{known}, "That demo is already in the library."},
        {{known, other, demo("new.dem", "new")}, "2 of the demos are already in the library."},
    };
    for (const Pick& pick : picks) {
        SCOPED_TRACE(pick.said);
        dialog->files = pick.files;
        int opened = dialog->opened;
        EXPECT_EQ(client().post("/dashboard/matches/pick", "").status, 303u);
        for (int i = 0; i < 500 && dialog->opened == opened; ++i)
            std::this_thread::sleep_for(10ms);
        wait_for_reading();
        EXPECT_TRUE(has(client().get("/dashboard/matches").body, pick.said));
    }
    EXPECT_EQ(test::entry_views(*library).size(), 3u);
}

// Fills the library to the most matches it keeps with failed matches whose demos are gone (and known to be).
void fill_library(matches::Library& library)
{
    auto guard = matches::lock_library(library);
    for (std::size_t n = guard->index.matches.size(); n < matches::most_matches; ++n) {
        matches::Entry entry;
        char id[33];
        std::snprintf(id, sizeof id, "%032zx", n + 1);
        entry.id = id;
        entry.name = entry.id + ".dem";
        entry.state = matches::State::failed;
        entry.demo.path = "/nowhere/" + entry.name;
        entry.demo.gone = true;
        guard->index.matches.push_back(std::move(entry));
    }
}

const char* const library_full_text = "The library holds 100,000 matches, the most it can keep, and the demos were left "
                                      "out. Remove matches from the list to make room.";

// A library that holds the most matches it keeps takes no new demo: the page says why, and what it holds stays.
TEST_F(MatchesOverHttp, PickingIntoAFullLibrarySaysItIsFull)
{
    fill_library(*library);
    dialog->files = {demo("new.dem", "new")};
    EXPECT_EQ(client().post("/dashboard/matches/pick", "").status, 303u);
    for (int i = 0; i < 500 && dialog->opened == 0; ++i)
        std::this_thread::sleep_for(10ms);
    wait_for_reading();
    EXPECT_TRUE(has(client().get("/dashboard/matches").body,
                    "The library holds 100,000 matches, the most it can keep, and the demos were left out."));
    EXPECT_EQ(test::entry_views(*library).size(), matches::most_matches);
}

// "Check folders" in a full library says so as a demo handed over does: for the demos it left out, and for those still
// being written, which it would leave out once they settle. What the library holds stays.
TEST_F(MatchesOverHttp, CheckingFoldersOfAFullLibrarySaysItIsFull)
{
    fill_library(*library);
    struct Found {
        const char* name;
        std::chrono::seconds age;
    };
    const Found found[] = {{"written long ago.dem", std::chrono::hours(1)}, {"copied a moment ago.dem", 100s}};
    for (const Found& demo : found) {
        SCOPED_TRACE(demo.name);
        write_file(replays / demo.name, std::string("PBDEMS2\0", 8) + demo.name, demo.age);
        EXPECT_EQ(client().post("/dashboard/matches/scan", "").status, 303u);
        EXPECT_EQ(flash_of(client().get("/dashboard/matches").body), library_full_text);
        EXPECT_EQ(test::entry_views(*library).size(), matches::most_matches);
        fs::remove(replays / demo.name);
    }
}

TEST_F(MatchesOverHttp, DownloadPostsNeedAListedValveMatch)
{
    const std::string valve = "1b2c3d4e-5f60-4172-8384-a5b6c7d8e9f0";
    // Before the list page has been built, no match is listed.
    EXPECT_EQ(client().post("/dashboard/matches/download", "match=" + valve).status, 404u);
    ASSERT_EQ(client().get("/dashboard/matches").status, 200u);
    EXPECT_EQ(client().post("/dashboard/matches/download", "").status, 404u);
    EXPECT_EQ(client().post("/dashboard/matches/download", "match=3598471203948712093").status, 404u);
    auto queued = client().post("/dashboard/matches/download",
                                "match=+1B2C3D4E-5F60-4172-8384-A5B6C7D8E9F0+&next=%2F%2Fevil");
    EXPECT_EQ(queued.status, 303u);
    EXPECT_EQ(queued.headers.get("location"), "/dashboard/matches");
    // The worker asked the service for the demo's address.
    for (int i = 0; i < 300 && client().requests("POST", "/v1/me/matches/" + valve + "/demo").empty(); ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(client().requests("POST", "/v1/me/matches/" + valve + "/demo").size(), 1u);
    EXPECT_EQ(client().post("/dashboard/matches/download/cancel", "match=" + valve).status, 303u);
    // Any white space around the id is dropped, a no-break or ideographic space as well as an ASCII one.
    for (const std::string around : {"%C2%A0", "%E3%80%80", "%E2%80%83+%09"}) {
        SCOPED_TRACE(around);
        EXPECT_EQ(client().post("/dashboard/matches/download/cancel", "match=" + around + valve + around).status,
                  303u);
    }
    EXPECT_EQ(client().post("/dashboard/matches/download/cancel", "match=%C2%A0%C2%A0").status, 404u);
}

TEST_F(MatchesOverHttp, RefusalsOfTheRequestReaders)
{
    EXPECT_EQ(client().get("/dashboard/matches/scan").status, 405u);
    EXPECT_EQ(client().send("POST", "/dashboard/matches/scan", "--x--", {"Content-Type: multipart/form-data; boundary=x"})
                  .status,
              415u);
    EXPECT_EQ(client().post("/dashboard/matches/pick", "next=%2Fa&next=%2Fb").status, 422u);
    EXPECT_FALSE(library->picking);
    // A signed-out post goes to the sign-in page and touches nothing.
    server->state().session->sign_out();
    auto signed_out = client().post("/dashboard/matches/pick", "");
    EXPECT_EQ(signed_out.status, 303u);
    EXPECT_EQ(signed_out.headers.get("location"), "/login");
    EXPECT_FALSE(library->picking);
    EXPECT_EQ(dialog->opened, 0);
}

} // namespace
