#include "platform/shell/window.h"

#include "platform/process_list.h"
#include "platform/shell/tests/gui/gui_fixture.h"
#include "platform/shell/web_process.h"
#include "test-support/page_server.h"

#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using platform::shell::PageLoad;
using platform::shell::WindowOptions;
using test_support::PageAnswer;
using test_support::PageServer;

class WebProcessCrash : public platform::shell::testing::GuiTest {};

std::vector<pid_t> web_processes()
{
    return platform::find_descendants_by_name(::getpid(), platform::shell::web_process_name).value();
}

// The page's web process killed as the kernel's out-of-memory killer would: the window loads the page again in a
// new process, a few times; a page that keeps dying is then left, and the window stays usable for the next page.
TEST_F(WebProcessCrash, ThePageIsLoadedAgainAfterItsProcessDiesAFewTimes)
{
    PageServer server({{"/page", PageAnswer{"<!doctype html>page"}}, {"/next", PageAnswer{"<!doctype html>next"}}});
    std::vector<std::pair<PageLoad, std::string>> loads;
    WindowOptions options{.label = "main", .url = server.url("/page"), .visible = true};
    options.hooks.page_load = [&](PageLoad event, const std::string& url) { loads.emplace_back(event, url); };
    auto window = app().create_window(std::move(options));
    ASSERT_TRUE(window.has_value()) << window.error().message;
    const auto finished = [&] {
        return std::count(loads.begin(), loads.end(), std::make_pair(PageLoad::finished, server.url("/page")));
    };
    const auto asked = [&] {
        const auto requests = server.requests();
        return std::count_if(requests.begin(), requests.end(), [](const auto& r) { return r.path == "/page"; });
    };
    ASSERT_TRUE(pump_until([&] { return finished() == 1; }));

    for (int crash = 1; crash <= platform::shell::most_crash_reloads + 1; ++crash) {
        std::vector<pid_t> processes;
        ASSERT_TRUE(pump_until([&] { return (processes = web_processes()).size() == 1; })) << crash;
        ASSERT_EQ(::kill(processes[0], SIGKILL), 0);
        const bool reloaded = crash <= platform::shell::most_crash_reloads;
        if (reloaded) {
            ASSERT_TRUE(pump_until([&] { return finished() == 1 + crash; })) << crash;
        } else {
            pump_for(1500ms);
            EXPECT_EQ(finished(), crash) << "a page that keeps dying is left";
        }
        EXPECT_EQ(asked(), reloaded ? 1 + crash : crash) << crash;
    }
    ASSERT_TRUE((*window)->load_url(server.url("/next")).has_value());
    EXPECT_TRUE(pump_until([&] {
        return std::ranges::find(loads, std::make_pair(PageLoad::finished, server.url("/next"))) != loads.end();
    }));
}

} // namespace
