/*
 * Builds the launcher's main window on its boot address and then keeps it on local pages.
 * build_main_window gathers the sizes, the hooks and the web process limit into one set of
 * options; the hooks judge the navigations, pass outside links to open_in_browser and set the
 * launcher's page-ready flag once a local page other than the boot page has loaded. Code outside a
 * page request moves the window through navigate_main_window or show_in_main_window, which look it
 * up by label on each call, so that a closed window gives an error.
 */
#include "desktop/main_window.h"

#include "desktop/matches/match_tasks.h"

#include "core/http/local_url.h"

#include "platform/shell/software_gl.h"

#include "base/url.h"

#include <charconv>
#include <chrono>
#include <memory>
#include <optional>
#include <spdlog/spdlog.h>

// GCC 12 takes Asio's recycling operator delete of coroutine frames for a mismatch with the operator new that
// allocated them (a known false positive of -Wmismatched-new-delete on awaitable frames).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

using platform::shell::LogicalSize;

// The browser and the address come by value because the coroutine outlives the call that spawned
// it. The runtime is held by reference and must outlive the task.
boost::asio::awaitable<void> open_task(base::Runtime& runtime, std::shared_ptr<ports::Browser> browser,
                                       std::string url)
{
    // Moved in from a named variable: GCC 12 may destroy a temporary of a co_await expression twice, which is
    // harmless only for a moved-from object.
    auto job = [browser = std::move(browser), url = std::move(url)] { return browser->open_url(url); };
    auto opened = co_await runtime.run_blocking(std::move(job));
    if (!opened)
        spdlog::warn("shell.browser: could not open a link in the system browser error={}",
                     ports::to_string(opened.error()));
}

// The path of a local page, for the page-ready flag and the log; nothing for other addresses.
std::optional<std::string> local_path(const std::string& url, const std::string& base_url)
{
    if (!web::is_local_url(url, base_url))
        return std::nullopt;
    auto parsed = base::Url::parse(url);
    return parsed ? std::optional(parsed->path()) : std::nullopt;
}

} // namespace

// Each side is capped by itself, and the minimum's caps are the smaller ones, so the minimum never
// exceeds the inner size. A 1366x768 monitor gives 1280x768 with a minimum of 1024x680; an 800x600
// one gives 800x600 for both.
desktop::WindowSizes desktop::main_window_sizes(std::optional<LogicalSize> monitor)
{
    LogicalSize size = monitor.value_or(LogicalSize{1280, 800});
    return {{std::min(size.width, 1280.0), std::min(size.height, 800.0)},
            {std::min(size.width, 1024.0), std::min(size.height, 680.0)}};
}

desktop::WindowSizes desktop::primary_monitor_sizes(platform::shell::Application& app)
{
    auto monitor = app.primary_monitor_size();
    if (!monitor) {
        spdlog::warn("launcher.window: could not read the screen's size error={}", monitor.error().to_string());
        return main_window_sizes(std::nullopt);
    }
    return main_window_sizes(*monitor);
}

// The hooks hold the shell by reference, so it must outlive the window that carries them.
platform::shell::WebViewHooks desktop::main_window_hooks(Shell& shell, std::string base_url)
{
    platform::shell::WebViewHooks hooks;
    hooks.navigation = [&shell, base_url](const std::string& url) {
        if (web::is_local_url(url, base_url))
            return platform::shell::NavigationDecision::allow;
        open_in_browser(shell, url);
        return platform::shell::NavigationDecision::deny;
    };
    hooks.new_window = [&shell, base_url](const std::string& url) {
        if (!web::is_local_url(url, base_url))
            open_in_browser(shell, url);
    };
    // When the page loading now began: a slow page is told by its load's length in the log.
    auto started = std::make_shared<std::optional<std::chrono::steady_clock::time_point>>();
    hooks.page_load = [&shell, base_url, started](platform::shell::PageLoad event, const std::string& url) {
        // The start is noted for any address, with no checks yet: the finish event sorts the pages
        // out. A new start overwrites the time of a load that never finished.
        if (event == platform::shell::PageLoad::started) {
            *started = std::chrono::steady_clock::now();
            return;
        }
        if (!shell.launcher)
            return;
        auto path = local_path(url, base_url);
        // The boot page's address holds the one-time token: it is never logged, and never counts as a page.
        if (!path || path->starts_with("/__boot"))
            return;
        // Taking the time out also clears it, so a finish without a start of its own is not
        // measured from an older load.
        const auto began = std::exchange(*started, std::nullopt);
        spdlog::debug("shell.page: a page finished loading path={}", *path);
        if (began)
            spdlog::debug("shell.page: a page's load took_ms={:.0f} path={}",
                          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - *began).count(),
                          *path);
        shell.launcher->page_ready->set();
    };
    // Demo files dropped on the launcher go to the match library; no other window takes drops.
    hooks.file_drop = [&shell](std::vector<std::filesystem::path> paths) {
        desktop::matches::on_drop(shell, std::move(paths));
    };
    return hooks;
}

bool desktop::page_may_hold_video(std::string_view uri)
{
    auto url = base::Url::parse(uri);
    if (!url)
        return false;
    // The closing slash in both prefixes leaves out the bare addresses: "/dashboard/guide" gives
    // false, "/dashboard/guide/maps" gives true.
    std::string path = url->path();
    return path.starts_with("/dashboard/academy/") || path.starts_with("/dashboard/guide/");
}

platform::shell::WebProcessLimit desktop::main_web_process_limit(bool allow_env, const config::EnvLookup& env,
                                                                  bool drawn_in_memory)
{
    // The two growths work together: a first page of 250 MB would pass the factor 1.2 at 300 MB,
    // but the least growth of 160 MB holds the limit up to 410 MB.
    platform::shell::WebProcessLimit limit{.growth = main_web_process_growth,
                                           .least_growth = drawn_in_memory ? main_web_process_least_growth_in_memory
                                                                           : main_web_process_least_growth,
                                           .least_interval = main_web_process_least_interval,
                                           .page_growth = main_web_process_page_growth,
                                           .slow_when_fresh = page_may_hold_video};
    auto text = config::read_value(allow_env, env, web_process_growth_variable, std::nullopt);
    if (!text)
        return limit;
    double growth = -1;
    const char* last = text->data() + text->size();
    auto [end, error] = std::from_chars(text->data(), last, growth);
    // The whole text must be one number: "1.5x" leaves end short of last, and an empty text gives
    // an error. The range test is a negated "inside" because from_chars also reads "nan", which
    // fails every comparison and would slip through a test for "outside".
    if (error != std::errc() || end != last || !(growth >= 0 && growth <= most_web_process_growth)) {
        spdlog::warn("launcher.window: the web process growth is no number from 0 to {} and is ignored variable={}",
                     most_web_process_growth, web_process_growth_variable);
        return limit;
    }
    spdlog::info("launcher.window: the web process growth comes from the environment growth={}", growth);
    // Only these two are set: the intervals, the page growth and the video test fall back to the
    // struct's own defaults, not to the launcher's constants.
    return {.growth = growth, .least_growth = 0};
}

base::Result<std::shared_ptr<platform::shell::Window>, std::string>
desktop::build_main_window(Shell& shell, const std::string& boot_url, const std::string& base_url)
{
    // Parsed only to refuse a bad address before any window is made; the window gets the original
    // text.
    if (auto parsed = base::Url::parse(boot_url); !parsed)
        return base::unexpected("the boot address is no URL: " + parsed.error().to_string());
    WindowSizes sizes = primary_monitor_sizes(shell.app);
    platform::shell::WindowOptions options;
    options.label = std::string(main_label);
    options.title = shell.context.product_name;
    options.title_follows_page = true;
    options.url = boot_url;
    options.inner_size = sizes.inner;
    options.min_inner_size = sizes.minimum;
    // A bare X session has no window manager to place it: asked for, the window opens in the screen's middle there too.
    options.centred = true;
    // Not shown here, so the caller can run correct_placement before the window is first seen.
    options.visible = false;
    options.decorations = false;
    options.background = main_background;
    options.hooks = main_window_hooks(shell, base_url);
    options.web_process_limit = main_web_process_limit(config::compiled_settings().allow_env, config::process_env,
                                                       platform::shell::pages_drawn_in_memory());
    // Every other window (the overlay) closes with the program.
    options.window_event = [&app = shell.app](platform::shell::WindowEvent event) {
        if (event == platform::shell::WindowEvent::destroyed)
            app.quit(0);
    };
    auto window = shell.app.create_window(std::move(options));
    if (!window)
        return base::unexpected("the main window could not be built: " + window.error().to_string());
    return std::move(*window);
}

void desktop::correct_placement(platform::shell::Window& window)
{
    auto outer = window.outer_position();
    auto inner = window.inner_position();
    if (!outer || !inner) {
        spdlog::warn("launcher.window: could not centre the window error={}",
                     (!outer ? outer.error() : inner.error()).to_string());
        return;
    }
    if (inner->x < outer->x + 1)
        return;
    // The gap between inner and outer is the frame's width, and it comes off the outer position:
    // outer 100 and inner 108 give 2 * 100 - 108 = 92, which puts the inner edge at 100. A second
    // call would shift the window by the same width again, so call this once per placement.
    auto moved = window.set_outer_position({2 * outer->x - inner->x, outer->y});
    if (!moved)
        spdlog::warn("launcher.window: could not centre the window error={}", moved.error().to_string());
}

base::Result<void, std::string> desktop::navigate_main_window(platform::shell::Application& app,
                                                              std::string_view address)
{
    auto window = app.window(main_label);
    if (!window)
        return base::unexpected(std::string("the launcher window is closed"));
    auto loaded = window->load_url(address);
    if (!loaded)
        return base::unexpected(loaded.error().to_string());
    return {};
}

base::Result<void, std::string> desktop::show_in_main_window(platform::shell::Application& app,
                                                             std::string_view address)
{
    // A failed load returns here, so the old page is not pulled to the front. A failed focus is
    // only logged, and the call still succeeds.
    TRY(navigate_main_window(app, address));
    focus_main_window(app);
    return {};
}

void desktop::focus_main_window(platform::shell::Application& app)
{
    auto window = app.window(main_label);
    if (!window)
        return;
    // A minimised window is restored before it is asked to take the focus; a failed restore skips
    // the focus, so the first error is the one logged.
    auto shown = window->unminimize();
    if (shown)
        shown = window->focus();
    if (!shown)
        spdlog::debug("launcher.window: could not focus the launcher window error={}", shown.error().to_string());
}

void desktop::open_in_browser(Shell& shell, std::string url)
{
    // Returns without waiting for the browser, which the hooks need: they call this on the GUI
    // thread.
    shell.runtime.spawn("shell.browser", open_task(shell.runtime, shell.browser, std::move(url)));
}
