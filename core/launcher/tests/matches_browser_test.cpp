// The Matches page in headless Chromium (checks in browser/matches.mjs) against the launcher's real router, the web
// API stand-in's reported matches and a match library of its own: folders checked, a demo dropped on the window (a
// stand-in of the desktop's drop hook), one picked in the file dialog, a Valve demo downloaded from the stand-in
// replay host, the settings changed and a match forgotten. Screenshots go to <build>/artifacts/matches.
#include "core/launcher/tests/browser_script.h"
#include "core/matches/reading_crew.h"
#include "core/matches/tests/library_views.h"
#include "core/launcher/tests/page_server.h"
#include "core/matches/bench/made_library.h"
#include "core/matches/download/downloader.h"
#include "core/matches/library.h"
#include "core/matches/tasks.h"
#include "core/matches/tests/library_fixture.h"

#include "tools/replay_host/server.h"

#include <gtest/gtest.h>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_future.hpp>

#include <bzlib.h>

#include <atomic>
#include <future>
#include <thread>

namespace {

namespace fs = std::filesystem;
namespace download = matches::download;
using namespace std::chrono_literals;

const std::string demo_path = "/730/003598471203948712093_0817262518.dem.bz2";

std::string packed(const std::string& plain)
{
    unsigned int size = static_cast<unsigned int>(plain.size() + plain.size() / 100 + 700);
    std::string out(size, '\0');
    BZ2_bzBuffToBuffCompress(out.data(), &size, const_cast<char*>(plain.data()),
                             static_cast<unsigned int>(plain.size()), 9, 0, 0);
    out.resize(size);
    return out;
}

class ReplayHostAt : public download::Resolver {
public:
    explicit ReplayHostAt(std::uint16_t port) : port_(port) {}
    base::Result<download::SocketAddress, download::address::ResolveError> resolve(std::string_view) override
    {
        return download::SocketAddress{boost::asio::ip::make_address("127.0.0.1"), port_};
    }

private:
    std::uint16_t port_;
};

class OneDemo : public ports::DemoDialog {
public:
    explicit OneDemo(fs::path file) : file_(std::move(file)) {}
    std::vector<fs::path> pick_demo() override { return {file_}; }

private:
    fs::path file_;
};

// The phases of the current download as they change, from a watch every millisecond.
class PhaseWatch {
public:
    explicit PhaseWatch(download::Downloader& downloads)
        : thread_([this, &downloads] {
              std::optional<download::Phase> last;
              while (!stop_) {
                  auto now = downloads.snapshot();
                  std::optional<download::Phase> phase;
                  if (now)
                      phase = now->phase;
                  if (phase && phase != last) {
                      std::lock_guard lock(mutex_);
                      seen_.emplace_back(download::to_text(*phase));
                  }
                  last = phase;
                  std::this_thread::sleep_for(1ms);
              }
          })
    {
    }
    ~PhaseWatch() { stop(); }
    void stop()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }
    std::vector<std::string> seen()
    {
        std::lock_guard lock(mutex_);
        return seen_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> seen_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The desktop's drop hook: the files of a drop go to the library as a dropped file does.
void add_drop_route(test::PageServerOptions& options)
{
    options.extra_routes = [](web::RouteSet& routes, const state::AppState& state) {
        routes.post("/test/drop", [state](web::Request& request) {
            std::vector<fs::path> paths{std::string(request.body().value())};
            bool taken = boost::asio::co_spawn(state.runtime->executor(),
                                               routes::matches::take_dropped_files(state, std::move(paths)),
                                               boost::asio::use_future)
                             .get();
            return web::Response::text(taken ? 200 : 409, "");
        });
    };
}

class MatchesBrowser : public matches_test::LibraryTest {};

TEST_F(MatchesBrowser, AddDemosDownloadSettingsAndForget)
{
    write_file(replays / "scanned.dem", std::string("PBDEMS2\0", 8) + "scanned");
    fs::path dropped = write_file(outside / "dropped.dem", std::string("PBDEMS2\0", 8) + "dropped");
    fs::path picked = write_file(outside / "picked.dem", std::string("PBDEMS2\0", 8) + "picked");

    // The Valve demo: large enough that its check takes a moment; its body stalls half-way once, and the address
    // request is held back, so that each phase lasts long enough for the page to show it.
    replay_host::Server host;
    auto host_port = host.start(0).value();
    std::string demo = packed(std::string("PBDEMS2\0", 8) + std::string(48 * 1024 * 1024, 'd'));
    host.add_demo(demo_path, demo);
    replay_host::Fault stall;
    stall.kind = replay_host::FaultKind::stall_body;
    stall.bytes = demo.size() / 2;
    stall.stall = 2500ms;
    host.inject(stall);

    download::Limits limits;
    limits.retry_delays = {200ms, 200ms, 200ms};
    auto downloads = download::new_downloader(root / "downloads",
                                              download::http_client(download::user_agent("1.4.0")).value(),
                                              std::make_shared<ReplayHostAt>(host_port), limits);
    // The first demo read takes a while, so that the page shows it being read before its row turns ready.
    auto first_read = std::make_shared<std::atomic<bool>>(true);
    reader->during = [first_read] {
        if (first_read->exchange(false))
            std::this_thread::sleep_for(3s);
    };
    auto library = open();

    test::PageServerOptions options;
    options.setup = test::put_off_setup();
    options.matches = library;
    options.downloads = downloads;
    options.demo_dialog = std::make_shared<OneDemo>(picked);
    add_drop_route(options);
    test::PageServer server(std::move(options));
    state::set_locale(server.state(), "en");
    devapi::FailureRule slow;
    slow.kind = devapi::FailureKind::delay;
    slow.method = "POST";
    slow.path = "v1/me/matches/{match}/demo";
    slow.delay = 2500ms;
    server.api().inject_failure(slow).value();

    PhaseWatch watch(*downloads);
    ::setenv("MATCHES_DROPPED", dropped.c_str(), 1);
    test::run_browser_script("matches.mjs", server.bridge().boot_url, "en", "matches");
    watch.stop();

    EXPECT_EQ(watch.seen(), (std::vector<std::string>{"resolving", "downloading", "checking"}));
    EXPECT_FALSE(downloads->snapshot());
    EXPECT_FALSE(downloads->failure(base::Uuid::parse("1b2c3d4e-5f60-4172-8384-a5b6c7d8e9f0").value()));
    // Four matches came in (scanned, dropped, picked, downloaded) and one was forgotten.
    auto entries = test::entry_views(*library);
    EXPECT_EQ(entries.size(), 3u);
    EXPECT_EQ(matches::settings(*library), (matches::Settings{5368709120ULL, false}));
    EXPECT_EQ(library->data.lock()->index.forgotten.size(), 1u);
    std::vector<std::string> names;
    for (const auto& entry : entries)
        names.push_back(entry.name);
    EXPECT_NE(std::find(names.begin(), names.end(), "match730_3598471203948712093_0817262518.dem.bz2"), names.end());
    host.stop();
}

// Demos copied into the replays folder a moment ago, checked at once (browser/matches_settling.mjs): the page says
// they are still being written, and their rows come on it once the library has looked again and read them.
TEST_F(MatchesBrowser, DemosStillBeingWrittenAtACheckComeOnThePageOnceRead)
{
    for (const char* name : {"copied one.dem", "copied two.dem"})
        write_file(replays / name, std::string("PBDEMS2\0", 8) + name, 100s);
    auto library = open();
    test::PageServerOptions options;
    options.setup = test::put_off_setup();
    options.matches = library;
    test::PageServer server(std::move(options));
    state::set_locale(server.state(), "en");
    ::setenv("MATCHES_SETTLING", "2", 1);
    test::run_browser_script("matches_settling.mjs", server.bridge().boot_url, "en", "matches-settling");
    EXPECT_EQ(test::entry_views(*library).size(), 2u);
}

// A library whose index is still being read (browser/matches_opening.mjs): the page says so, its open-demos and
// check-folders buttons are reached, say why they are not available yet and send nothing, a settings form sent from
// a page kept in the window is refused and what was typed in it waits (or is back at once when the read ended between
// the refusal and the page it returned to), and the page loads again by itself with the library's matches, its
// buttons and the typed settings back, once the index is read; the overlays and a replay opened meanwhile say the
// same and become themselves; each says the read as it arrives and its end.
TEST_F(MatchesBrowser, APageDrawnWhileTheLibraryIsReadShowsItsListOnceItIsRead)
{
    for (const char* name : {"first.dem", "second.dem"})
        write_file(replays / name, std::string("PBDEMS2\0", 8) + name);
    {
        auto library = open();
        ASSERT_EQ(matches::scan_folders(*library, std::nullopt), 2u);
        while (matches::read_next_demo(*library)) {
        }
        ::setenv("MATCHES_OPENING_ID", test::entry_views(*library).front().id.c_str(), 1);
    }
    // Let go by the page's route, or at the latest once the script has ended.
    struct Release {
        std::promise<void> promise;
        std::atomic<bool> done{false};
        void now()
        {
            if (!done.exchange(true))
                promise.set_value();
        }
    };
    auto release = std::make_shared<Release>();
    std::shared_future<void> released = release->promise.get_future().share();
    auto library = matches::open_library_behind(folder, reader, ports, [released] { released.wait(); });
    test::PageServerOptions options;
    options.setup = test::put_off_setup();
    options.matches = library;
    options.extra_routes = [release, library](web::RouteSet& routes, const state::AppState&) {
        routes.post("/test/open", [release, library](web::Request&) {
            release->now();
            library->wait_opened();
            return web::Response::text(200, "");
        });
    };
    test::PageServer server(std::move(options));
    state::set_locale(server.state(), "en");
    ::setenv("MATCHES_OPENING", "2", 1);
    test::run_browser_script("matches_opening.mjs", server.bridge().boot_url, "en", "matches-opening");
    release->now();
    library->wait_opened();
    EXPECT_EQ(test::entry_views(*library).size(), 2u);
}

// A list of many chunks and a stretch of them, read while the page is shown (browser/matches_long.mjs): the rows read
// turn ready in place, in chunks whose rows were not asked for as well, the rows of demos dropped meanwhile go among those chunks' keys,
// every row is reached by scrolling, the chunks scrolled past let go of their rows, the keyboard walks on across a
// chunk's edge, and the page shows its rows again when the player comes back to it.
TEST_F(MatchesBrowser, ALongListReadWhileShownIsReachedByScrollAndKeyboard)
{
    for (int n = 0; n < 70; ++n)
        write_file(replays / ("long" + std::to_string(n) + ".dem"), std::string("PBDEMS2\0", 8) + std::to_string(n));
    // Older than the others, so that their rows stand after them, past the chunks the page shows at first.
    const fs::path dropped[] = {
        write_file(outside / "older.dem", std::string("PBDEMS2\0", 8) + "older", std::chrono::hours(48)),
        write_file(outside / "oldest.dem", std::string("PBDEMS2\0", 8) + "oldest", std::chrono::hours(72))};
    // Each read takes a moment, so that the page follows the read for a while, however many reads run at once.
    reader->during = [] { std::this_thread::sleep_for(40ms * matches::most_readers); };
    // Eleven hundred matches read before, newer than the demos: the list runs to many chunks, most far from the
    // view, and past the chunks that stand alone into a stretch of them.
    ASSERT_TRUE(matches::save_index(folder, matches::bench::library_of(1100, folder)));
    auto library = open();
    test::PageServerOptions options;
    options.setup = test::put_off_setup();
    options.matches = library;
    add_drop_route(options);
    test::PageServer server(std::move(options));
    state::set_locale(server.state(), "en");
    ::setenv("MATCHES_LONG_DROPPED", (dropped[0].string() + "," + dropped[1].string()).c_str(), 1);
    test::run_browser_script("matches_long.mjs", server.bridge().boot_url, "en", "matches-long");
    EXPECT_EQ(test::entry_views(*library).size(), 1172u);
}

// A long list as a screen reader takes it from the page (browser/matches_heard.mjs): one list of its matches, each row
// with its place among all of them and their count however many chunks have come, no chunk an item of it and none
// whose rows are still to come heard at all; the reader's caret keeps its chunk drawn only while it is in it, and
// rows that come once the view has left are let go, as is the chunk of a row the forget dialog was closed beside; a
// walk down the list keeps its scroll height within a row; the row at the view's top stays where it stood as the text
// or the list's width changes; a map filter's page says its new count.
TEST_F(MatchesBrowser, ALongListIsHeardAsOneListOfItsMatches)
{
    ASSERT_TRUE(matches::save_index(folder, matches::bench::library_of(1100, folder)));
    auto library = open();
    test::PageServerOptions options;
    options.setup = test::put_off_setup();
    options.matches = library;
    test::PageServer server(std::move(options));
    state::set_locale(server.state(), "en");
    test::run_browser_script("matches_heard.mjs", server.bridge().boot_url, "en", "matches-heard");
}

} // namespace
