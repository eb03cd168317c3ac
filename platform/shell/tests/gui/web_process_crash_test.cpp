#include "platform/shell/window.h"

#include "platform/process_list.h"
#include "platform/shell/tests/gui/gui_fixture.h"
#include "platform/shell/web_process.h"
#include "test-support/page_server.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using platform::shell::PageLoad;
using platform::shell::WindowFactory;
using platform::shell::WindowOptions;
using test_support::PageAnswer;
using test_support::PageServer;

class WebProcessCrash : public platform::shell::testing::GuiTest {};

std::vector<pid_t> web_processes()
{
    return platform::find_descendants_by_name(::getpid(), platform::shell::web_process_name).value();
}

// The colour of one screen pixel.
std::array<int, 3> screen_pixel(int x, int y)
{
    GdkPixbuf* pixel = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), x, y, 1, 1);
    if (pixel == nullptr)
        return {};
    const guchar* bytes = gdk_pixbuf_read_pixels(pixel);
    std::array<int, 3> colour{bytes[0], bytes[1], bytes[2]};
    g_object_unref(pixel);
    return colour;
}

// The whole screen as a PNG file, for a look at what the window drew.
void save_screen(const std::string& file)
{
    GdkWindow* root = gdk_get_default_root_window();
    GdkPixbuf* screen = gdk_pixbuf_get_from_window(root, 0, 0, gdk_window_get_width(root), gdk_window_get_height(root));
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(gdk_pixbuf_save(screen, file.c_str(), "png", nullptr, nullptr)) << file;
    g_object_unref(screen);
}

// The page's web process killed as the kernel's out-of-memory killer would: the window loads the page again in a
// new process, a few times, and draws it; a page that keeps dying is then left, and the window stays usable for
// the next page. The page is reached as the launcher's are: through an address whose answer sets a strict
// same-site cookie and sends the window on, and a page asked for without that cookie is refused with an empty
// answer, which leaves the window blank.
TEST_F(WebProcessCrash, ThePageIsLoadedAgainWithItsCookieAndDrawnAfterItsProcessDiesAFewTimes)
{
    const std::string card = R"html(<!doctype html><style>body { margin: 0; background: #0f141a; }
#card { position: absolute; left: 40px; top: 40px; width: 320px; height: 120px; background: rgb(200, 40, 40); }
</style><div id="card">page</div>)html";
    PageServer server({{"/enter", PageAnswer{"", "text/html", {"Location: /page",
                                                                "Set-Cookie: gate=open; HttpOnly; SameSite=Strict; Path=/"},
                                             303}},
                       {"/page", PageAnswer{card, "text/html; charset=utf-8", {"Cache-Control: no-store"}}},
                       {"/next", PageAnswer{"<!doctype html>next"}}});
    std::vector<std::pair<PageLoad, std::string>> loads;
    WindowOptions options{.label = "main", .url = server.url("/enter"), .visible = true};
    options.decorations = false;
    options.inner_size = {640, 400};
    options.background = platform::shell::Rgba{15, 20, 26, 255};
    options.hooks.page_load = [&](PageLoad event, const std::string& url) { loads.emplace_back(event, url); };
    auto window = app().create_window(std::move(options));
    ASSERT_TRUE(window.has_value()) << window.error().message;
    ASSERT_TRUE((*window)->set_outer_position({0, 0}).has_value());
    const auto finished = [&] {
        return std::count(loads.begin(), loads.end(), std::make_pair(PageLoad::finished, server.url("/page")));
    };
    const auto asked = [&] {
        std::vector<test_support::PageRequest> pages;
        for (auto& request : server.requests())
            if (request.path == "/page")
                pages.push_back(std::move(request));
        return pages;
    };
    const auto drawn = [] { return screen_pixel(200, 140) == std::array<int, 3>{200, 40, 40}; };
    ASSERT_TRUE(pump_until([&] { return finished() == 1; }));
    EXPECT_TRUE(pump_until(drawn, 10s)) << "the first page";

    for (int crash = 1; crash <= platform::shell::most_crash_reloads + 1; ++crash) {
        std::vector<pid_t> processes;
        ASSERT_TRUE(pump_until([&] { return (processes = web_processes()).size() == 1; })) << crash;
        ASSERT_EQ(::kill(processes[0], SIGKILL), 0);
        const bool reloaded = crash <= platform::shell::most_crash_reloads;
        if (reloaded) {
            ASSERT_TRUE(pump_until([&] { return finished() == 1 + crash; })) << crash;
            EXPECT_TRUE(pump_until(drawn, 10s)) << "the page is drawn again after crash " << crash;
            std::filesystem::create_directories(SHELL_ARTIFACTS);
            save_screen(SHELL_ARTIFACTS "/web-process-crash-" + std::to_string(crash) + ".png");
        } else {
            pump_for(1500ms);
            EXPECT_EQ(finished(), crash) << "a page that keeps dying is left";
        }
        auto pages = asked();
        ASSERT_EQ(pages.size(), std::size_t(reloaded ? 1 + crash : crash)) << crash;
        for (const auto& page : pages)
            EXPECT_NE(page.head.find("\nCookie: gate=open"), std::string::npos)
                << "the page is asked for again as the window first asked for it, crash " << crash << ":\n"
                << page.head;
    }
    ASSERT_TRUE((*window)->load_url(server.url("/next")).has_value());
    EXPECT_TRUE(pump_until([&] {
        return std::ranges::find(loads, std::make_pair(PageLoad::finished, server.url("/next"))) != loads.end();
    }));
}

// The engine's network process, which holds the cookie jar, killed twice: the shown page stays, and the next pages
// are asked for with the cookie the first answer set, as before.
TEST_F(WebProcessCrash, ThePagesKeepTheirCookieWhenTheNetworkProcessDies)
{
    PageServer server({{"/enter", PageAnswer{"", "text/html", {"Location: /page",
                                                                "Set-Cookie: gate=open; HttpOnly; SameSite=Strict; Path=/"},
                                             303}},
                       {"/page", PageAnswer{"<!doctype html>page"}},
                       {"/next", PageAnswer{"<!doctype html>next"}}});
    int finished = 0;
    // The page the server was last asked for as each load finished: a load the window replaced, as it asks again for
    // a page asked while the cookies were being put back, finishes too, before the page's own request.
    std::string asked_when_finished;
    WindowOptions options{.label = "main", .url = server.url("/enter"), .visible = true};
    options.hooks.page_load = [&](PageLoad event, const std::string&) {
        if (event != PageLoad::finished)
            return;
        ++finished;
        auto asked = server.requests();
        asked_when_finished = asked.empty() ? std::string() : asked.back().path;
    };
    auto window = app().create_window(std::move(options));
    ASSERT_TRUE(window.has_value()) << window.error().message;
    ASSERT_TRUE(pump_until([&] { return finished == 1; }));

    const auto network_processes = [] {
        return platform::find_descendants_by_name(::getpid(), "WebKitNetworkPr").value();
    };
    for (const char* path : {"/next", "/page"}) {
        std::vector<pid_t> killed;
        ASSERT_TRUE(pump_until([&] { return (killed = network_processes()).size() == 1; })) << path;
        // The jar is read a moment after the page has loaded.
        pump_for(300ms);
        ASSERT_EQ(::kill(killed[0], SIGKILL), 0);
        // The window notices the end and starts the next process itself, with the cookies: the next page is asked
        // for once it runs (or after a while without one, as a player clicks on, while the cookies may still be
        // being put back: on a loaded machine that took more than 5 s).
        pump_until(
            [&] {
                auto now = network_processes();
                return now.size() == 1 && now[0] != killed[0];
            },
            5s);
        pump_for(300ms);
        const int before = finished;
        ASSERT_TRUE((*window)->load_url(server.url(path)).has_value());
        ASSERT_TRUE(pump_until([&] { return finished > before && asked_when_finished == path; })) << path;
        auto requests = server.requests();
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ(requests.back().path, path);
        EXPECT_NE(requests.back().head.find("\nCookie: gate=open"), std::string::npos)
            << path << " is asked for with the cookie:\n"
            << requests.back().head;
    }
}

// A form sent while the network process's cookies are being put back: its request may reach a jar without the
// cookie, which the page server refuses. What the window loads again is the page the form was sent from, as a player
// would ask for it; the form's own address is never asked for as a page, and the form is not sent again unasked.
TEST_F(WebProcessCrash, AFormSentWhileTheCookiesArePutBackLeadsBackToItsPage)
{
    const std::string form = R"html(<!doctype html><form method="post" action="/send"><input name="kept" value="1">
</form>)html";
    PageServer server({{"/enter", PageAnswer{"", "text/html", {"Location: /form",
                                                                "Set-Cookie: gate=open; HttpOnly; SameSite=Strict; Path=/"},
                                             303}},
                       {"/form", PageAnswer{form, "text/html; charset=utf-8", {"Cache-Control: no-store"}}},
                       {"/send", PageAnswer{"", "text/html", {"Location: /sent"}, 303}},
                       {"/sent", PageAnswer{"<!doctype html>sent"}}});
    std::vector<std::pair<PageLoad, std::string>> loads;
    WindowOptions options{.label = "main", .url = server.url("/enter"), .visible = true};
    options.hooks.page_load = [&](PageLoad event, const std::string& url) { loads.emplace_back(event, url); };
    auto window = app().create_window(std::move(options));
    ASSERT_TRUE(window.has_value()) << window.error().message;
    const auto finished_on = [&](const std::string& path) {
        return std::count(loads.begin(), loads.end(), std::make_pair(PageLoad::finished, server.url(path)));
    };
    ASSERT_TRUE(pump_until([&] { return finished_on("/form") == 1; }));

    const auto network_processes = [] {
        return platform::find_descendants_by_name(::getpid(), "WebKitNetworkPr").value();
    };
    std::vector<pid_t> killed;
    ASSERT_TRUE(pump_until([&] { return (killed = network_processes()).size() == 1; }));
    // The jar is read a moment after the page has loaded.
    pump_for(300ms);
    ASSERT_EQ(::kill(killed[0], SIGKILL), 0);
    const auto putting_back = [&] { return WindowFactory::impl(**window).app->network.putting_back; };
    // The window has seen the end and waits a moment before it puts the cookies back: the form goes meanwhile.
    ASSERT_TRUE(pump_until(putting_back));
    webkit_web_view_evaluate_javascript(WindowFactory::impl(**window).webview, "document.forms[0].submit()", -1,
                                        nullptr, nullptr, nullptr, nullptr, nullptr);
    // The form's page is shown again once the cookies are back, and nothing else is asked for after it.
    EXPECT_TRUE(pump_until([&] { return finished_on("/form") == 2 && !putting_back(); }));
    pump_for(1s);
    std::vector<std::string> asked;
    for (const auto& request : server.requests())
        asked.push_back(request.head.substr(0, request.head.find(" HTTP/")));
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "GET /send"), 0) << "the form's address is asked for as a page";
    EXPECT_LE(std::count(asked.begin(), asked.end(), "POST /send"), 1) << "the form is sent again";
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), "GET /form");
    EXPECT_EQ(platform::shell::testing::shown_url(**window), server.url("/form"));
}

} // namespace
