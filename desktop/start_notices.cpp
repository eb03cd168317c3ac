#include "desktop/start_notices.h"

// Every notice that applies is said: that nothing is kept does not make a crash before it any less worth knowing.
// Where the launcher's own folder keeps nothing, the shared data folder is not looked at, and its loss is part of
// the first notice.
void desktop::tell_of_the_start(const state::AppState& state, const RunFacts& facts)
{
    if (facts.keeps_nothing)
        state::add_launcher_notice(state, {"flash-error-data-folder-not-kept", true});
    else if (facts.keeps_no_state)
        state::add_launcher_notice(state, {"flash-error-state-folder-not-kept", true});
    if (facts.restarted)
        state::add_launcher_notice(state, {"flash-error-launcher-restarted", true});
}
