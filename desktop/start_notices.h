#pragma once
// What the player is told of the run itself when its first page is drawn: what this run cannot keep, and that the
// launcher came back after a crash.
#include "core/state/app_state.h"

namespace desktop {

struct RunFacts {
    // The launcher's own folder takes no writes (a read-only or full disk): no log, and nothing changed is kept.
    bool keeps_nothing = false;
    // The shared data folder takes no files: the sign-in, set-up and language of this run are lost at its end.
    bool keeps_no_state = false;
    // The crash watcher started this run after the last one stopped unexpectedly.
    bool restarted = false;
};

// Leaves the notices that `facts` call for to the next page drawn.
void tell_of_the_start(const state::AppState& state, const RunFacts& facts);

} // namespace desktop
