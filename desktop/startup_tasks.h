#pragma once
// The long-lived tasks the setup hook starts on the async runtime: following a sign-in made in the arena editor,
// keeping the service's language list current, starting the local server for a new sign-in, and checking the
// remembered CS2 folder once the player is in.
#include "desktop/launcher.h"

#include <boost/asio/awaitable.hpp>

#include <chrono>
#include <memory>

namespace desktop {

// After the first page has loaded, every 2 seconds (the first look at once): when the arena editor has written a
// sign-in to the shared session file, load the page to show after it into "main", without bringing the window
// forward. Runs until the process ends.
void spawn_editor_sign_in_task(Shell& shell);

// Reads the service's language list into the texts registry at once and then after every `pause`. Runs until the
// process ends.
void spawn_language_refresh(Shell& shell, std::chrono::seconds pause = std::chrono::seconds(60));

// After the first page has loaded, every `every` (the first look at once): while signed in, starts the local server
// on the blocking pool when the set-up asks for a start with the launcher and this sign-in (its token's fingerprint)
// has not started it yet. A start that fails is logged and tried again at the next look. Runs until the process ends.
boost::asio::awaitable<void> server_start_task(base::Runtime& runtime, state::AppState state,
                                               std::shared_ptr<PageReady> page_ready,
                                               std::chrono::milliseconds every = std::chrono::seconds(3));
void spawn_server_start_task(Shell& shell);

// How long the CS2 folder check waits between its looks.
struct Cs2FolderPauses {
    std::chrono::milliseconds signed_out = std::chrono::seconds(3); // between looks for a sign-in
    std::chrono::milliseconds updating = std::chrono::seconds(10);  // between checks while Steam updates the game
};

// After the first page has loaded and once the player is signed in (looked at every `signed_out`), checks the
// remembered CS2 folder on the blocking pool, forgetting it when it no longer holds the game. While Steam is
// updating the game there, checks again after every `updating`; ends after any other answer or when the check
// fails.
boost::asio::awaitable<void> cs2_folder_task(base::Runtime& runtime, state::AppState state,
                                             std::shared_ptr<PageReady> page_ready, Cs2FolderPauses pauses = {});
void spawn_cs2_folder_task(Shell& shell);

// After the first page has loaded, keeps the unread-ticket badge current: a count at once, then every 600 seconds
// (sooner after failures and while nobody is signed in). Runs until the process ends.
void spawn_ticket_badge_task(Shell& shell);

} // namespace desktop
