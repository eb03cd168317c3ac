#pragma once
// What the shell's handlers and the start-up reach: the application, the async runtime, the desktop services, and
// once the setup hook has run, the launcher's own state (the shared application state, the local server's
// address and the page-ready flag).
#include "desktop/browser.h"
#include "desktop/data_move/carry_over.h"
#include "desktop/page_ready.h"

#include "core/config/core_config.h"
#include "core/state/app_state.h"

#include "platform/shell/application.h"
#include "platform/shell/dialogs.h"
#include "platform/shell/global_shortcut.h"

#include "base/locked.h"
#include "base/runtime.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace desktop::game::overlay {
struct OverlayRegistry;
}

namespace desktop {

struct LauncherState {
    state::AppState app_state;
    std::string base_url; // "http://127.0.0.1:<port>", no trailing slash
    std::shared_ptr<PageReady> page_ready;
};

// The shell's application context: fixed before any window exists.
struct ShellContext {
    std::string product_name;
    std::string app_id;
    std::vector<std::string> url_schemes;
};

// Lives in desktop::main from the start to the end of the event loop. Only the GUI thread touches it; tasks on
// the runtime take copies of what they need (poster, state, address, flag), never a reference to this.
struct Shell {
    Shell(platform::shell::Application& app, base::Runtime& runtime, ShellContext context)
        : app(app), runtime(runtime), context(std::move(context)), dialogs(app)
    {
    }

    platform::shell::Application& app;
    base::Runtime& runtime;
    ShellContext context;
    platform::shell::Dialogs dialogs;
    std::optional<platform::shell::GlobalShortcuts> shortcuts;
    std::optional<platform::shell::Opener> opener;
    std::shared_ptr<BrowserService> browser;
    // The base folders of the match library, the game cache and the editor; none when the per-application
    // folder could not be found.
    std::optional<data_move::BaseFolders> base_folders;
    // Set once by the setup hook; handlers do nothing before.
    std::optional<LauncherState> launcher;
    // Runs on a press of the in-game overlay's shortcut; empty while there is no overlay.
    std::function<void()> toggle_overlay;
    // Set once the overlay window has been built.
    std::shared_ptr<game::overlay::OverlayRegistry> overlay;
    // The application state as registered for the self-update, which stops its local work before handing over;
    // emptied when the event loop has ended.
    std::shared_ptr<base::Locked<std::optional<state::AppState>>> registered_state =
        std::make_shared<base::Locked<std::optional<state::AppState>>>("registered state");
};

} // namespace desktop
