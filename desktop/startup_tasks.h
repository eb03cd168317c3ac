#pragma once
// The long-lived tasks the setup hook starts on the async runtime: following a sign-in made in the arena editor,
// and keeping the service's language list current.
#include "desktop/launcher.h"

#include <chrono>

namespace desktop {

// After the first page has loaded, every 2 seconds (the first look at once): when the arena editor has written a
// sign-in to the shared session file, load the page to show after it into "main", without bringing the window
// forward. Runs until the process ends.
void spawn_editor_sign_in_task(Shell& shell);

// Reads the service's language list into the texts registry at once and then after every `pause`. Runs until the
// process ends.
void spawn_language_refresh(Shell& shell, std::chrono::seconds pause = std::chrono::seconds(60));

} // namespace desktop
