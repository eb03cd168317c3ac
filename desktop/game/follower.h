#pragma once
// The overlay's follower of the CS2 state: it holds the overlay shortcut while CS2 runs and hides the overlay when
// CS2 stops.
#include "desktop/game/watch.h"
#include "desktop/launcher.h"

#include "core/state/app_state.h"

#include <memory>

namespace desktop::game::watch {

// Starts the follower on the runtime and returns at once. At each change of the cell: CS2 started registers the
// shortcut (the first failure of the run also leaves the notice "flash-error-overlay-shortcut" for the next page);
// CS2 stopped unregisters it and hides the overlay without touching the focus. The shortcut and window work runs
// on the GUI thread. The follower runs until the runtime stops.
void spawn_follower(Shell& shell, state::AppState app_state, std::shared_ptr<Cs2StateCell> cs2_state);

} // namespace desktop::game::watch
