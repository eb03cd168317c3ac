#include "platform/shell/window.h"

#include "platform/process_list.h"
#include "platform/shell/tests/gui/gui_fixture.h"
#include "test-support/page_server.h"

#include <algorithm>
#include <map>
#include <optional>
#include <ostream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using platform::shell::PageCall;
using platform::shell::PageEvent;
using platform::shell::PageLoad;
using platform::shell::WindowFactory;
using platform::shell::WebProcessLimit;
using platform::shell::WindowOptions;
using test_support::PageAnswer;
using test_support::PageServer;

std::vector<pid_t> web_processes()
{
    return platform::find_descendants_by_name(::getpid(), "WebKitWebProces").value();
}

// The shown view's history before its page, the nearest first.
std::vector<std::string> back_list(const platform::shell::Window& window)
{
    WebKitBackForwardList* history = webkit_web_view_get_back_forward_list(WindowFactory::impl(window).webview);
    GList* back = webkit_back_forward_list_get_back_list(history);
    std::vector<std::string> uris;
    for (GList* item = back; item != nullptr; item = item->next)
        uris.emplace_back(webkit_back_forward_list_item_get_uri(WEBKIT_BACK_FORWARD_LIST_ITEM(item->data)));
    g_list_free(back);
    return uris;
}

bool view_has_focus(const platform::shell::Window& window)
{
    const auto& impl = WindowFactory::impl(window);
    return gtk_window_get_focus(impl.window) == GTK_WIDGET(impl.webview);
}

// The first page leaves what a player's session leaves: the launch cookie, stored data in both stores.
const std::string boot_page = R"html(<!doctype html><script>
localStorage.setItem('kept', 'local');
sessionStorage.setItem('kept', 'session');
</script>booted)html";

// Takes 128 MiB of script memory, as a replay's data or a showcase's frames do, and holds it; then, once the program
// answers, either moves on by itself, as a link does, or stays for the program to load the next page.
std::string heavy_page(bool moves_on)
{
    return std::string(R"html(<!doctype html><script>
window.held = [];
for (let i = 0; i < 8; ++i) { const block = new Uint8Array(16 << 20); block.fill(i + 1); held.push(block); }
marrowfinShell.invoke('heavy', null).then(() => {)html") +
           (moves_on ? "location.href = '/next';" : "") + "});</script>heavy";
}

// Talks to the program through every road of the call object and reports what it finds kept.
const std::string next_page = R"html(<!doctype html><script>
(async () => {
  const answer = await marrowfinShell.invoke('echo', { n: 7 });
  const maximized = await marrowfinShell.isMaximized();
  await marrowfinShell.emit('next', {
    local: localStorage.getItem('kept'), session: sessionStorage.getItem('kept'), answer, maximized });
})();
</script>next)html";

struct Case {
    const char* name;
    WebProcessLimit limit;
    bool program_loads_next; // false: the heavy page moves on by itself
    bool fresh;              // the next page runs in another web process

    friend std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }
};

class WebProcessLimitTest : public platform::shell::testing::GuiTest, public ::testing::WithParamInterface<Case> {};

// Past the window's limit the next page starts in a fresh web process and keeps all the old one had: the cookie the
// first page set (sent with the page's request), both stores, the call object's answers and commands, the history
// and the keyboard focus. The hooks see one navigation. Within the limit the process stays.
TEST_P(WebProcessLimitTest, TheNextPageRunsInAFreshProcessOnlyPastTheLimitAndKeepsWhatThePageHad)
{
    const Case& c = GetParam();
    const std::string secret = "launch-cookie-5e81a2";
    PageServer server({
        {"/boot", PageAnswer{boot_page, "text/html", {"Set-Cookie: launch=" + secret + "; Path=/; HttpOnly"}}},
        {"/heavy", PageAnswer{heavy_page(!c.program_loads_next)}},
        {"/next", PageAnswer{next_page}},
    });
    std::vector<std::pair<PageLoad, std::string>> loads;
    std::vector<PageEvent> events;
    std::optional<platform::shell::CallReply> heavy_held;
    WindowOptions options{.label = "main", .url = server.url("/boot"), .visible = true};
    options.web_process_limit = c.limit;
    options.hooks.page_load = [&](PageLoad event, const std::string& url) { loads.emplace_back(event, url); };
    options.hooks.page_event = [&](const PageEvent& event) { events.push_back(event); };
    options.hooks.call = [&](PageCall call) {
        if (call.name == "heavy")
            heavy_held = call.reply;
        else
            call.reply.resolve(call.args_json);
    };
    auto window = app().create_window(std::move(options));
    ASSERT_TRUE(window.has_value()) << window.error().message;
    ASSERT_TRUE(pump_until([&] { return loads.size() == 2; }));

    ASSERT_TRUE((*window)->load_url(server.url("/heavy")).has_value());
    const std::pair<PageLoad, std::string> heavy_loaded{PageLoad::finished, server.url("/heavy")};
    ASSERT_TRUE(pump_until([&] { return heavy_held && std::ranges::find(loads, heavy_loaded) != loads.end(); }));
    std::vector<pid_t> heavy = web_processes();
    ASSERT_EQ(heavy.size(), 1u);
    gtk_widget_grab_focus(GTK_WIDGET(WindowFactory::impl(**window).webview));
    ASSERT_TRUE(view_has_focus(**window));
    loads.clear();
    if (c.program_loads_next)
        ASSERT_TRUE((*window)->load_url(server.url("/next")).has_value());
    else
        heavy_held->resolve("null");
    ASSERT_TRUE(pump_until([&] { return events.size() == 1; }, 30s));

    EXPECT_EQ(events[0].name, "next");
    EXPECT_EQ(events[0].payload_json, R"({"local":"local","session":"session","answer":{"n":7},"maximized":false})");
    EXPECT_EQ(events[0].page_url, server.url("/next"));
    ASSERT_TRUE(pump_until([&] { return loads.size() == 2; }));
    pump_for(200ms);
    // As for any navigation (where it starts, the address is the one the engine shows then).
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0].first, PageLoad::started);
    EXPECT_EQ(loads[1], std::make_pair(PageLoad::finished, server.url("/next")));
    auto requests = server.requests();
    auto asked = std::count_if(requests.begin(), requests.end(), [](const auto& r) { return r.path == "/next"; });
    // The answer to the navigation is what tells the top-level page from a frame; a move drops it and asks again.
    EXPECT_EQ(asked, c.fresh ? 2 : 1);
    for (const auto& request : requests) {
        if (request.path == "/next") {
            EXPECT_NE(request.head.find("launch=" + secret), std::string::npos) << request.head;
        }
    }

    // The window as the player left it: its history, the keyboard in the page.
    EXPECT_EQ(back_list(**window), (std::vector<std::string>{server.url("/heavy"), server.url("/boot")}));
    EXPECT_TRUE(view_has_focus(**window));

    ASSERT_TRUE(pump_until([&] { return web_processes().size() == 1; }));
    EXPECT_EQ(web_processes() != heavy, c.fresh);
}

// Holds 96 MiB of script memory, as one of the heavier pages does, then goes on to `next` by itself. The memory is
// taken as the page loads, or half a second after its load event, as a replay that is played or a video watched
// takes it.
std::string weighty_page(const std::string& next, bool after_load = false)
{
    std::string take = R"js(
const held = [];
const take = () => { for (let i = 0; i < 6; ++i) { const b = new Uint8Array(16 << 20); b.fill(i + 1); held.push(b); } };
const go = () => setTimeout(() => { location.href = ')js" + next + "'; }, 300);\n";
    std::string when = after_load ? "addEventListener('load', () => setTimeout(() => { take(); go(); }, 500));"
                                  : "take(); go();";
    return "<!doctype html><script>" + take + when + "</script>weighty";
}

struct Renewal {
    const char* name;
    std::chrono::milliseconds interval;
    // The pages after the first (which holds 96 MiB as it loads and so moves on to a fresh process), before a light
    // one, a letter each: 'L' holds 96 MiB as it loads, 'A' takes it half a second after its load event, 'S' is a
    // light page the limit names slow in a fresh process.
    std::string pages;
    // How often the pages after the second and the light page are asked for: twice when it moved to a fresh process.
    std::vector<int> asked;

    friend std::ostream& operator<<(std::ostream& out, const Renewal& r) { return out << r.name; }
};

std::string renewal_path(const Renewal& r, std::size_t i)
{
    if (i == r.pages.size())
        return "/light";
    return (r.pages[i] == 'S' ? "/slow" : "/p") + std::to_string(i);
}

// A fresh process passes the limit again after a page or two (here its first page holds more than the least
// growth over a start figure that a light first page made, as a new player's sign-in page does): without a least
// interval each page would start in a process of its own. Within it, the page after a move stays in its process,
// unless a page that grew the process by the page growth itself since its load started has been left, and the next
// page is not one the limit names slow in a fresh process.
class WebProcessRenewal : public platform::shell::testing::GuiTest, public ::testing::WithParamInterface<Renewal> {};

TEST_P(WebProcessRenewal, WithinTheLeastIntervalOfAMoveOnlyLeavingAPageThatGrewTheProcessMovesOn)
{
    const Renewal& r = GetParam();
    std::map<std::string, PageAnswer> pages{{"/boot", PageAnswer{boot_page}},
                                            {"/first", PageAnswer{weighty_page(renewal_path(r, 0))}}};
    for (std::size_t i = 0; i < r.pages.size(); ++i) {
        std::string next = renewal_path(r, i + 1);
        std::string page = r.pages[i] == 'S' ? "<!doctype html><script>setTimeout(() => { location.href = '" + next +
                                                   "'; }, 300);</script>slow"
                                             : weighty_page(next, r.pages[i] == 'A');
        pages.emplace(renewal_path(r, i), PageAnswer{page});
    }
    pages.emplace("/light", PageAnswer{"<!doctype html>light"});
    PageServer server(std::move(pages));
    std::vector<std::pair<PageLoad, std::string>> loads;
    WindowOptions options{.label = "main", .url = server.url("/boot"), .visible = true};
    options.web_process_limit =
        WebProcessLimit{.growth = 1.0,
                        .least_growth = 64ull << 20,
                        .least_interval = r.interval,
                        .page_growth = 64ull << 20,
                        .slow_when_fresh = [](std::string_view uri) { return uri.find("/slow") != uri.npos; }};
    options.hooks.page_load = [&](PageLoad event, const std::string& url) { loads.emplace_back(event, url); };
    auto window = app().create_window(std::move(options));
    ASSERT_TRUE(window.has_value()) << window.error().message;
    ASSERT_TRUE(pump_until([&] { return loads.size() == 2; }));
    ASSERT_TRUE((*window)->load_url(server.url("/first")).has_value());
    const std::pair<PageLoad, std::string> light_loaded{PageLoad::finished, server.url("/light")};
    ASSERT_TRUE(pump_until([&] { return std::ranges::find(loads, light_loaded) != loads.end(); }, 30s));
    pump_for(200ms);

    auto requests = server.requests();
    auto asked = [&](const std::string& path) {
        return int(std::count_if(requests.begin(), requests.end(), [&](const auto& r) { return r.path == path; }));
    };
    EXPECT_EQ(asked("/first"), 1) << "the start figure is taken as the first page is left";
    EXPECT_EQ(asked(renewal_path(r, 0)), 2) << "past the limit, the page after the first starts in a fresh process";
    std::vector<int> seen;
    for (std::size_t i = 1; i <= r.pages.size(); ++i)
        seen.push_back(asked(renewal_path(r, i)));
    EXPECT_EQ(seen, r.asked) << "a move asks for its page twice";
}

const Renewal renewals[] = {
    // Without an interval the page after the moved one moves again; within one it stays.
    {"NoInterval", std::chrono::milliseconds{0}, "L", {2}},
    {"AMinute", std::chrono::milliseconds{60'000}, "L", {1}},
    {"AMinuteAfterAPageThatGrewItAsItLoaded", std::chrono::milliseconds{60'000}, "LL", {1, 2}},
    {"AMinuteAfterAPageThatGrewItAfterItsLoad", std::chrono::milliseconds{60'000}, "LA", {1, 2}},
    // What the first page of a fresh process adds is not counted: a fresh process grows after its first load.
    {"AMinuteAfterTheMovedPageGrewIt", std::chrono::milliseconds{60'000}, "A", {1}},
    // The move is put off past the slow page to the next.
    {"AMinuteAfterAPageThatGrewItThenASlowPage", std::chrono::milliseconds{60'000}, "LAS", {1, 1, 2}},
};

INSTANTIATE_TEST_SUITE_P(WebView, WebProcessRenewal, ::testing::ValuesIn(renewals),
                         [](const auto& info) { return std::string(info.param.name); });

const Case cases[] = {
    {"PageMovesOnPastTheLimit", {.growth = 1.0, .least_growth = 32ull << 20}, false, true},
    {"ProgramLoadsPastTheLimit", {.growth = 1.0, .least_growth = 32ull << 20}, true, true},
    {"PageMovesOnWithinTheLimit", {.growth = 1.0, .least_growth = 1ull << 30}, false, false},
    {"PageMovesOnPastTheLimitToAPageSlowInAFreshProcess",
     {.growth = 1.0, .least_growth = 32ull << 20, .slow_when_fresh = [](std::string_view uri) {
          return uri.ends_with("/next");
      }},
     false,
     false},
};

INSTANTIATE_TEST_SUITE_P(WebView, WebProcessLimitTest, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
