#pragma once
// What a problem's buttons do: each fix changes the open arena or the editor's state as the Problems window and
// the script's "fix" step ask, in the setting of the problem it belongs to.
#include "tolvo-editor/document/problem_entry.h"
#include "base/json/value.h"

#include <vector>

namespace editor::app {
struct App;
}

namespace editor::problems {

// Applies `fix` (the problem's own or one of its further fixes) for `problem`. A fix about an object that can't be
// found ends quietly, without a toast or a change of the selection.
void apply_fix(app::App& app, const validate::ProblemEntry& problem, const validate::ProblemAction& fix);

// Whether the game server reported the "throws" capability, which "Check in game" needs: the window leaves those
// buttons out of each row it shows until then.
bool throw_checks_offered(const app::App& app);

// The release a bot gets when a fix names what releases it and it has none: {"When": "BotDied"}.
base::json::Value new_release();

} // namespace editor::problems
