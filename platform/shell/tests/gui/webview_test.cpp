/*
 * Runs shell windows against a local page server and checks what their pages can and cannot do to
 * the program around them. A test gives the server its answers, puts recording lambdas into the
 * window options' hooks, creates the window through app() and pumps the loop until the records
 * show the awaited step. The lambdas write to locals of the test by reference, and the checks then
 * read those locals next to the server's own list of requests. Where something must not happen,
 * the loop is pumped for a fixed time first, so that a late request or event would still be seen.
 */
#include "platform/shell/application.h"

#include "platform/shell/tests/gui/gui_fixture.h"
#include "test-support/page_server.h"
#include "platform/shell/tests/gui/x_input.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using platform::shell::testing::shown_url;
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::shell::NavigationDecision;
using platform::shell::PageEvent;
using platform::shell::PageLoad;
using platform::shell::WindowOptions;
using test_support::PageAnswer;
using test_support::PageServer;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class WebView : public platform::shell::testing::GuiTest {};

// Windows of the desktop that this process has made (menus and tooltips are popups, not toplevels).
unsigned toplevel_windows()
{
    // GTK's list holds popup windows as well, so each window's type is compared, and the
    // comparison adds 0 or 1 to the count.
    GList* windows = gtk_window_list_toplevels();
    unsigned count = 0;
    for (GList* item = windows; item != nullptr; item = item->next)
        count += gtk_window_get_window_type(GTK_WINDOW(item->data)) == GTK_WINDOW_TOPLEVEL;
    // The caller owns the list but not the windows in it, so only the list itself is freed.
    g_list_free(windows);
    return count;
}

TEST_F(WebView, ReportsLoadStartAndFinishWithTheAddress)
{
    PageServer server({{"/page", PageAnswer{"<!doctype html><title>t</title><p>hello</p>"}}});
    std::vector<std::pair<PageLoad, std::string>> loads;
    WindowOptions options{.label = "main", .url = server.url("/page")};
    options.hooks.page_load = [&](PageLoad event, const std::string& url) { loads.emplace_back(event, url); };
    auto window = app().create_window(std::move(options));
    ASSERT_TRUE(window.has_value()) << window.error().message;

    // Waits for the last event to be a finish, not for any event, so that the whole load is
    // recorded before it is counted.
    ASSERT_TRUE(pump_until([&] { return !loads.empty() && loads.back().first == PageLoad::finished; }));
    // Stops the test before the entries are indexed; a repeated start or a second finish fails
    // here too.
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0], std::make_pair(PageLoad::started, server.url("/page")));
    EXPECT_EQ(loads[1], std::make_pair(PageLoad::finished, server.url("/page")));
    EXPECT_TRUE(server.was_asked_for("/page"));
    EXPECT_EQ(shown_url(**window), server.url("/page"));
}

TEST_F(WebView, DeniedNavigationNeverLeavesThePage)
{
    // The page moves itself on, once by script and once by a redirect answer; the hook refuses both targets.
    PageServer server({
        {"/start", PageAnswer{"<!doctype html><script>location.href = '/denied';</script>"}},
        {"/redirect", PageAnswer{"", "text/plain", {"Location: /denied-too"}, 302}},
    });
    std::vector<std::string> asked;
    int finished = 0;
    WindowOptions options{.label = "main", .url = server.url("/start")};
    options.hooks.navigation = [&](const std::string& url) {
        asked.push_back(url);
        // The search text is part of both refused paths, "/denied" and "/denied-too", while
        // "/start" and "/redirect" lack it and are allowed.
        return url.find("/denied") == std::string::npos ? NavigationDecision::allow : NavigationDecision::deny;
    };
    options.hooks.page_load = [&](PageLoad event, const std::string&) { finished += event == PageLoad::finished; };
    auto window = app().create_window(std::move(options));
    ASSERT_TRUE(window.has_value());

    // Once the hook has been asked, the page's script is known to have run, so a quiet server
    // afterwards is due to the refusal.
    ASSERT_TRUE(pump_until([&] { return std::find(asked.begin(), asked.end(), server.url("/denied")) != asked.end(); }));
    // A request that slipped through would reach the server a little after the hook's answer, so
    // time passes before its absence is checked.
    pump_for(300ms);
    EXPECT_FALSE(server.was_asked_for("/denied"));
    EXPECT_EQ(shown_url(**window), server.url("/start"));

    // The hook allows "/redirect" itself; the server's 302 answer then leads to a second question,
    // for the redirect's target.
    ASSERT_TRUE((*window)->load_url(server.url("/redirect")).has_value());
    ASSERT_TRUE(pump_until([&] { return std::find(asked.begin(), asked.end(), server.url("/denied-too")) != asked.end(); }));
    pump_for(300ms);
    EXPECT_FALSE(server.was_asked_for("/denied-too"));
    EXPECT_EQ(asked.front(), server.url("/start")) << "the first load goes through the hook as well";

    // Text without a scheme is refused by the call itself, with no need to pump the loop.
    EXPECT_FALSE((*window)->load_url("not a url").has_value());
}

TEST_F(WebView, NewWindowRequestsOpenNothingAndReachTheHook)
{
    // Two ways a page asks for a new window: a link with a target, and window.open from a click.
    PageServer server({{"/links", PageAnswer{R"html(<!doctype html>
<style>body { margin: 0 } a, button { display: block; width: 400px; height: 100px; }</style>
<a id="link" href="https://example.invalid/from-link" target="_blank">link</a>
<button onclick="window.open('https://example.invalid/from-script')">open</button>)html"}}});
    std::vector<std::string> requested;
    bool loaded = false;
    WindowOptions options{.label = "main", .url = server.url("/links"), .inner_size = {400, 300}, .visible = true};
    options.hooks.new_window = [&](const std::string& url) { requested.push_back(url); };
    // Assigned rather than counted: a start sets the flag back to false, so it is true only while
    // the latest event is a finish.
    options.hooks.page_load = [&](PageLoad event, const std::string&) { loaded = event == PageLoad::finished; };
    auto window = app().create_window(std::move(options));
    ASSERT_TRUE(window.has_value());
    ASSERT_TRUE(pump_until([&] { return loaded; }));
    // A finished load does not mean the page has been painted, so the loop runs on before the
    // first click.
    pump_for(200ms);

    // The style stacks two blocks of 400 by 100 from the top left corner: the link covers heights
    // 0 to 100 and the button 100 to 200. A click at height 50 therefore hits the link and one at
    // 150 the button.
    platform::shell::testing::click_in(**window, 200, 50);
    // The first request must have arrived before the second click, which fixes the order compared
    // below.
    ASSERT_TRUE(pump_until([&] { return requested.size() == 1; }));
    platform::shell::testing::click_in(**window, 200, 150);
    ASSERT_TRUE(pump_until([&] { return requested.size() == 2; }));
    EXPECT_EQ(requested, (std::vector<std::string>{"https://example.invalid/from-link", "https://example.invalid/from-script"}));
    pump_for(200ms);
    // The one toplevel is the test's own window; a window opened for either request would make it
    // two or more.
    EXPECT_EQ(toplevel_windows(), 1u);
    EXPECT_EQ(shown_url(**window), server.url("/links"));
}

TEST_F(WebView, OnlyTheTopLevelPageReachesTheShell)
{
    // The frame comes from another origin (localhost rather than 127.0.0.1) and tries every road to the shell.
    PageServer server({
        {"/page", PageAnswer{R"html(<!doctype html><iframe src="" id="frame"></iframe><script>
const frame = document.getElementById('frame');
frame.onload = () => setTimeout(async () => {
  await marrowfinShell.emit('overlay:show-main', { reason: 'test', n: 1 });
  const maximized = await marrowfinShell.isMaximized();
  let refused = false;
  try { await marrowfinShell.emit('', null); } catch (error) { refused = true; }
  await marrowfinShell.emit('answers', { maximized, refused });
}, 300);
frame.src = location.href.replace('127.0.0.1', 'localhost').replace('/page', '/frame');
</script>)html"}},
        {"/frame", PageAnswer{R"html(<!doctype html><script>
const call = JSON.stringify({ id: 1, command: 'emit', event: 'from-frame', payload: 'null' });
document.dispatchEvent(new CustomEvent('marrowfin-shell:call', { detail: call }));
try { parent.document.dispatchEvent(new CustomEvent('marrowfin-shell:call', { detail: call })); } catch (e) {}
try { window.webkit.messageHandlers.marrowfinShell.postMessage(call); } catch (e) {}
try { window.marrowfinShell.emit('from-frame', null); } catch (e) {}
</script>)html"}},
    });
    std::vector<PageEvent> events;
    WindowOptions options{.label = "main", .url = server.url("/page")};
    options.hooks.page_event = [&](const PageEvent& event) { events.push_back(event); };
    auto window = app().create_window(std::move(options));
    ASSERT_TRUE(window.has_value());

    // The page waits 300 ms after the frame's load before it emits, so the frame's script has made
    // its attempts by then. Had one got through, "from-frame" would be among the events and the
    // names or the count below would not match.
    ASSERT_TRUE(pump_until([&] { return events.size() == 2; }));
    // Shows that the frame's page was really fetched; without it, silence from the frame would
    // prove nothing.
    ASSERT_TRUE(server.was_asked_for("/frame"));
    EXPECT_EQ(events[0].name, "overlay:show-main");
    EXPECT_EQ(events[0].payload_json, R"({"reason":"test","n":1})");
    EXPECT_EQ(events[0].page_url, server.url("/page"));
    EXPECT_EQ(events[1].name, "answers");
    // The emit with an empty name rejects its promise in the page and adds no event here, which is
    // why three emits before this answer's check leave two events.
    EXPECT_EQ(events[1].payload_json, R"({"maximized":false,"refused":true})");
    // Leaves time for a message from the frame that is still on its way.
    pump_for(200ms);
    EXPECT_EQ(events.size(), 2u);
}

// Every regular file below `folder` whose name or contents hold `needle`.
std::vector<fs::path> files_holding(const fs::path& folder, const std::string& needle)
{
    std::vector<fs::path> found;
    // Folders that may not be read are passed over instead of ending the walk with an exception.
    for (const auto& entry : fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream contents;
        // An empty file, or one that cannot be opened, leaves the text empty, and then only the
        // file's name can match.
        contents << in.rdbuf();
        std::string name = entry.path().filename().string();
        if (contents.str().find(needle) != std::string::npos || name.find(needle) != std::string::npos)
            found.push_back(entry.path());
    }
    return found;
}

TEST_F(WebView, CookiesAreSharedByTheWindowsAndNeverWritten)
{
    // A text not expected anywhere else, so that finding it in a file means the cookie was stored.
    // The cookie's Max-Age of 86400 seconds, one day, makes it outlive a session, the kind a
    // browser normally writes to disk.
    const std::string secret = "launch-cookie-0d9f3c";
    PageServer server({
        {"/boot", PageAnswer{"<!doctype html>booted", "text/html",
                         {"Set-Cookie: launch=" + secret + "; Path=/; HttpOnly; SameSite=Strict; Max-Age=86400"}}},
        {"/overlay", PageAnswer{"<!doctype html>overlay"}},
    });
    int finished = 0;
    // Both windows share this counter: it reaches 1 with the first window's page and 2 with the
    // second's.
    auto count_finished = [&](PageLoad event, const std::string&) { finished += event == PageLoad::finished; };
    WindowOptions main{.label = "main", .url = server.url("/boot")};
    main.hooks.page_load = count_finished;
    ASSERT_TRUE(app().create_window(std::move(main)).has_value());
    ASSERT_TRUE(pump_until([&] { return finished == 1; }));
    WindowOptions overlay{.label = "overlay", .url = server.url("/overlay")};
    overlay.hooks.page_load = count_finished;
    ASSERT_TRUE(app().create_window(std::move(overlay)).has_value());
    ASSERT_TRUE(pump_until([&] { return finished == 2; }));

    auto requests = server.requests();
    // The header searched next must belong to the second window's request, not to an earlier one.
    ASSERT_EQ(requests.back().path, "/overlay");
    // The cookie was set in an answer to the first window, so its presence here shows that both
    // use one cookie store.
    EXPECT_NE(requests.back().head.find("launch=" + secret), std::string::npos);

    // Let WebKit's processes flush whatever they would ever write, then look at every file of the home folder.
    TearDown();
    pump_for(500ms);
    EXPECT_EQ(files_holding(home(), secret), std::vector<fs::path>{});
    // The first letter is left out so that names and contents with "Cookies" and "cookies" both
    // match.
    EXPECT_EQ(files_holding(home(), "ookies"), std::vector<fs::path>{});
}

// The launcher's pages share one stylesheet, their scripts and fonts: the engine keeps them between loads, so the
// next page takes them from memory instead of asking the server again and decoding them anew.
TEST_F(WebView, WhatThePagesShareIsAskedForOnceAcrossLoads)
{
    // The age is 365 days in seconds, and immutable says the answer will not change meanwhile, so
    // a kept copy may be used without asking the server.
    const std::vector<std::string> kept = {"Cache-Control: public, max-age=31536000, immutable"};
    // Both pages begin with this text and so name the same two addresses, which is what makes the
    // second load able to reuse them.
    const std::string head =
        "<!doctype html><link rel=\"stylesheet\" href=\"/app.css\"><script src=\"/app.js\"></script>";
    PageServer server({
        {"/one", PageAnswer{head + "<p>one</p>"}},
        {"/two", PageAnswer{head + "<p>two</p>"}},
        {"/app.css", PageAnswer{"p { color: rgb(1, 2, 3); }", "text/css", kept}},
        {"/app.js", PageAnswer{"document.documentElement.dataset.scripted = 'yes';", "text/javascript", kept}},
    });
    int finished = 0;
    WindowOptions options{.label = "main", .url = server.url("/one")};
    options.hooks.page_load = [&](PageLoad event, const std::string&) { finished += event == PageLoad::finished; };
    auto window = app().create_window(std::move(options));
    ASSERT_TRUE(window.has_value()) << window.error().message;
    ASSERT_TRUE(pump_until([&] { return finished == 1; }));
    ASSERT_TRUE((*window)->load_url(server.url("/two")).has_value());
    ASSERT_TRUE(pump_until([&] { return finished == 2; }));

    // Counts requests by path. A path nobody asked for reads as 0 and fails its check, and
    // requests for other paths do not disturb the four counts.
    std::map<std::string, int> asked;
    for (const auto& request : server.requests())
        ++asked[request.path];
    EXPECT_EQ(asked["/one"], 1);
    EXPECT_EQ(asked["/two"], 1);
    // One request for two pages: the second page fetching the stylesheet again would make it 2.
    EXPECT_EQ(asked["/app.css"], 1);
    EXPECT_EQ(asked["/app.js"], 1);
}

} // namespace
