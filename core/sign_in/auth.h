#pragma once
// Finishing a sign-in, and following a sign-in that the arena editor made.
#include "core/session/session.h"
#include "core/state/app_state.h"

#include "contract/session.h"

#include "base/locked.h"

#include <optional>
#include <string>
#include <string_view>

namespace routes::auth {

// Drops the pending launch question, clears the ticket badge, holds and saves the token, starts a refresh of the
// ticket badge for the new session (not awaited), takes the account's language, warns once per run when the token
// could not be saved, and returns the page to show next: the remembered page when it is safe, else "/dashboard".
// A token longer than the session file holds is refused before any of that: the flash "launcher-sign-in-too-long"
// (an error), nothing held or saved, and "/login".
std::string finish_sign_in(const state::AppState& state, const contract::SessionResponse& signed_in);

// When no token is held and the store now has one: the remembered page to show (or "/dashboard"); else nothing.
std::optional<std::string> adopt_outside_sign_in(session::Session& session, base::Locked<state::Pending>& pending);

} // namespace routes::auth
