#include "platform/shell/window.h"

#include "platform/process_list.h"
#include "platform/shell/tests/gui/gui_fixture.h"
#include "test-support/page_server.h"

#include <algorithm>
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

// Holds 96 MiB of script memory, as one of the heavier pages does, then goes on to `next` by itself.
std::string weighty_page(const std::string& next)
{
    return R"html(<!doctype html><script>
const held = [];
for (let i = 0; i < 6; ++i) { const block = new Uint8Array(16 << 20); block.fill(i + 1); held.push(block); }
setTimeout(() => { location.href = ')html" + next + R"html('; }, 300);
</script>weighty)html";
}

// A fresh process passes the limit again after a page or two (here its first page holds more than the least
// growth over a start figure that a light first page made, as a new player's sign-in page does): without a least
// interval each page would start in a process of its own. Within it, the page after a move stays in its process.
class WebProcessRenewal : public platform::shell::testing::GuiTest,
                          public ::testing::WithParamInterface<std::pair<const char*, std::chrono::milliseconds>> {};

TEST_P(WebProcessRenewal, WithinTheLeastIntervalOfAMoveThePageStaysInItsProcess)
{
    const auto interval = GetParam().second;
    PageServer server({
        {"/boot", PageAnswer{boot_page}},
        {"/first", PageAnswer{weighty_page("/second")}},
        {"/second", PageAnswer{weighty_page("/light")}},
        {"/light", PageAnswer{"<!doctype html>light"}},
    });
    std::vector<std::pair<PageLoad, std::string>> loads;
    WindowOptions options{.label = "main", .url = server.url("/boot"), .visible = true};
    options.web_process_limit = WebProcessLimit{.growth = 1.0, .least_growth = 64ull << 20, .least_interval = interval};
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
        return std::count_if(requests.begin(), requests.end(), [&](const auto& r) { return r.path == path; });
    };
    EXPECT_EQ(asked("/first"), 1) << "the start figure is taken as the first page is left";
    EXPECT_EQ(asked("/second"), 2) << "past the limit, the second page starts in a fresh process";
    EXPECT_EQ(asked("/light"), interval.count() == 0 ? 2 : 1) << "a move asks for its page twice";
}

INSTANTIATE_TEST_SUITE_P(WebView, WebProcessRenewal,
                         ::testing::Values(std::make_pair("NoInterval", std::chrono::milliseconds{0}),
                                           std::make_pair("AMinute", std::chrono::milliseconds{60'000})),
                         [](const auto& info) { return std::string(info.param.first); });

const Case cases[] = {
    {"PageMovesOnPastTheLimit", {.growth = 1.0, .least_growth = 32ull << 20}, false, true},
    {"ProgramLoadsPastTheLimit", {.growth = 1.0, .least_growth = 32ull << 20}, true, true},
    {"PageMovesOnWithinTheLimit", {.growth = 1.0, .least_growth = 1ull << 30}, false, false},
};

INSTANTIATE_TEST_SUITE_P(WebView, WebProcessLimitTest, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
