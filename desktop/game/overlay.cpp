/*
 * Runs the overlay window through its cycle of opening, loading, revealing and hiding.
 * toggle_overlay chooses between open_overlay, which places the hidden window and starts a page
 * load, and close_overlay. The window appears only when reveal_on_load sees that load finish. The
 * `pending` flag in shell.overlay ties these steps together, so create_overlay has to succeed
 * before an opening can work.
 */
#include "desktop/game/overlay.h"

#include "desktop/cs2/steam_home.h"
#include "desktop/game/display.h"
#include "desktop/game/focus.h"
#include "desktop/game/follower.h"
#include "desktop/game/shortcut.h"
#include "desktop/main_window.h"

#include "core/http/local_url.h"

#include "base/url.h"
#include "cs2-assets/discovery.h"

#include <spdlog/spdlog.h>

namespace {

using desktop::Shell;
namespace display = desktop::game::display;

// A visibility that cannot be read counts as hidden.
bool is_shown(platform::shell::Window& window)
{
    auto visible = window.is_visible();
    return visible && *visible;
}

// Read afresh for every opening, since the player may have changed the setting since the last one.
display::DisplayMode current_display_mode()
{
    auto home = desktop::cs2::steam_home();
    if (!home) {
        spdlog::debug("game.display: no home folder to find the Steam folders in");
        return display::DisplayMode::Unknown;
    }
    return display::display_mode(display::steam_roots(*home));
}

// The monitor under the pointer, else the primary one; nothing leaves the window where it was last placed.
base::Result<std::optional<platform::shell::MonitorArea>, std::string> overlay_monitor(platform::shell::Application& app)
{
    // A failed query is warned about and an empty answer is not, but both fall through to the
    // primary monitor. Only a failure there stops the opening.
    auto under_pointer = app.monitor_under_pointer();
    if (!under_pointer)
        spdlog::warn("game.overlay: could not find the monitor under the cursor error={}",
                     under_pointer.error().to_string());
    else if (*under_pointer)
        return *under_pointer;
    auto primary = app.primary_monitor_area();
    if (!primary)
        return base::unexpected(primary.error().to_string());
    return *primary;
}

base::Result<void, std::string> open_overlay(Shell& shell, platform::shell::Window& window)
{
    auto registry = shell.overlay;
    if (!registry)
        return base::unexpected(std::string("no overlay page"));
    display::DisplayMode mode = current_display_mode();
    spdlog::debug("game.overlay: CS2 display mode mode={}", display::to_string(mode));
    // Set before the load below, because the page is rendered with it. Unknown counts as not
    // fullscreen.
    state::set_pending_flag(registry->app_state, mode == display::DisplayMode::Fullscreen);

    auto monitor = TRY(overlay_monitor(shell.app));
    if (monitor) {
        // The whole monitor, its task bars included: the overlay dims everything under it.
        if (auto moved = window.set_outer_position(monitor->position); !moved)
            return base::unexpected(moved.error().to_string());
        if (auto sized = window.set_inner_size(monitor->size); !sized)
            return base::unexpected(sized.error().to_string());
    }
    // Set before the load starts, so that its finish cannot arrive while the flag is still false
    // and leave the window hidden.
    registry->pending = true;
    // The same page again: the new load renders it with the new fullscreen flag, and its end reveals the window.
    if (auto loaded = window.load_url(registry->url); !loaded) {
        // No load will come to clear the flag; left true, it would make the next toggle close the
        // overlay instead of opening it.
        registry->pending = false;
        return base::unexpected(loaded.error().to_string());
    }
    return {};
}

void reveal_on_load(Shell& shell, platform::shell::PageLoad event)
{
    // The exchange stands last on purpose: a load that has merely started must not use up the
    // flag. It also clears the flag, so one opening reveals the window once, and a load that ends
    // after hide_overlay finds false and shows nothing.
    if (event != platform::shell::PageLoad::finished || !shell.overlay || !shell.overlay->pending.exchange(false))
        return;
    auto window = shell.app.window(desktop::game::overlay::overlay_label);
    if (!window)
        return;
    // Focus is asked for only once showing worked; `shown` then carries the error of whichever
    // step failed.
    auto shown = window->show();
    if (shown)
        shown = window->focus();
    if (!shown)
        spdlog::warn("game.overlay: could not show the overlay error={}", shown.error().to_string());
}

// The hooks keep a reference to the shell, which must therefore outlive the window, but their own
// copy of the base address. Page events with other names are ignored.
platform::shell::WebViewHooks overlay_hooks(Shell& shell, std::string base_url)
{
    platform::shell::WebViewHooks hooks;
    // Only the launcher's own pages load; anything else is simply not followed.
    hooks.navigation = [base_url](const std::string& url) {
        return web::is_local_url(url, base_url) ? platform::shell::NavigationDecision::allow
                                                : platform::shell::NavigationDecision::deny;
    };
    hooks.page_load = [&shell](platform::shell::PageLoad event, const std::string&) { reveal_on_load(shell, event); };
    hooks.page_event = [&shell](const platform::shell::PageEvent& event) {
        if (event.name == "overlay:hide")
            desktop::game::overlay::close_overlay(shell);
        else if (event.name == "overlay:show-main")
            desktop::game::overlay::show_main_window(shell);
    };
    return hooks;
}

} // namespace

base::Result<void, std::string> desktop::game::overlay::create_overlay(Shell& shell, const std::string& base_url,
                                                                       state::AppState app_state,
                                                                       std::shared_ptr<watch::Cs2StateCell> cs2_state)
{
    std::string url = base_url + "/overlay";
    if (auto parsed = base::Url::parse(url); !parsed)
        return base::unexpected("the overlay address is no URL: " + parsed.error().to_string());
    auto registry = std::make_shared<OverlayRegistry>();
    registry->url = url;
    registry->app_state = app_state;
    // In place before the window exists, because the hooks look it up through the shell; taken
    // back below if the window cannot be built.
    shell.overlay = registry;

    platform::shell::WindowOptions options;
    options.label = std::string(overlay_label);
    options.title = "tolvo overlay";
    options.url = url;
    options.visible = false;
    options.decorations = false;
    options.always_on_top = true;
    options.skip_taskbar = true;
    options.transparent = true;
    options.background = {0, 0, 0, 0};
    // The overlay is sized to a monitor at each opening; the player has no frame to resize it by anyway.
    options.resizable = true;
    // The window is built once and found again by its label, so a close request must not destroy
    // it; the handler below hides it instead.
    options.refuse_close = true;
    options.hooks = overlay_hooks(shell, base_url);
    options.window_event = [&shell](platform::shell::WindowEvent event) {
        if (event == platform::shell::WindowEvent::close_requested)
            close_overlay(shell);
    };
    auto window = shell.app.create_window(std::move(options));
    if (!window) {
        shell.overlay.reset();
        return base::unexpected("the overlay window could not be built: " + window.error().to_string());
    }
    // Set only now that there is a window to toggle; a failed build leaves no toggle and no
    // follower behind.
    shell.toggle_overlay = [&shell] { toggle_overlay(shell); };
    watch::spawn_follower(shell, std::move(app_state), std::move(cs2_state));
    return {};
}

void desktop::game::overlay::toggle_overlay(Shell& shell)
{
    auto window = shell.app.window(overlay_label);
    if (!window) {
        spdlog::warn("game.overlay: the overlay window is gone");
        return;
    }
    // Without a known visibility neither opening nor closing can be chosen, so the press does
    // nothing.
    auto visible = window->is_visible();
    if (!visible) {
        spdlog::warn("game.overlay: could not read the overlay's visibility error={}", visible.error().to_string());
        return;
    }
    // A second press while the page is still loading counts as closing and cancels the opening.
    if (*visible || (shell.overlay && shell.overlay->pending)) {
        close_overlay(shell);
        return;
    }
    if (auto opened = open_overlay(shell, *window); !opened)
        spdlog::warn("game.overlay: could not show the overlay error={}", opened.error());
}

void desktop::game::overlay::close_overlay(Shell& shell)
{
    auto window = shell.app.window(overlay_label);
    // Visibility and flag are both read before hide_overlay, which resets them. An overlay that
    // was neither shown nor opening leaves the focus where it is.
    bool opening = shell.overlay && shell.overlay->pending;
    if ((window && is_shown(*window)) || opening)
        focus::return_to_cs2(shell.app);
    hide_overlay(shell);
}

void desktop::game::overlay::hide_overlay(Shell& shell)
{
    // Cleared even when the window is gone, and before hiding, so that a load still under way
    // cannot bring the overlay back.
    if (shell.overlay)
        shell.overlay->pending = false;
    auto window = shell.app.window(overlay_label);
    if (!window)
        return;
    if (auto hidden = window->hide(); !hidden)
        spdlog::warn("game.overlay: could not hide the overlay error={}", hidden.error().to_string());
}

void desktop::game::overlay::show_main_window(Shell& shell)
{
    spdlog::debug("game.overlay: the overlay asks for the launcher window");
    // Hidden first, since the overlay stays on top and would cover the launcher window.
    hide_overlay(shell);
    focus_main_window(shell.app);
}
