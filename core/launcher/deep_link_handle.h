#pragma once
// The work behind a recognised deep link: redeeming a Steam sign-in, completing a creator connection, routing a
// team invitation. Each ends in the local path that the main window shows next; nothing here touches a window.
#include "core/deeplink/deep_link.h"
#include "core/state/app_state.h"

#include <chrono>
#include <string>

namespace deeplink {

// How long a Steam sign-in started on the sign-in page may be finished by its link.
inline constexpr std::chrono::seconds sign_in_lifetime{600};

// Does the link's work and returns the local path to show: for a sign-in the page after sign-in, "/login" or the
// offline page; for a creator callback "/dashboard/creator"; for an invitation its page or "/login". Never
// fails: every failure becomes a flash message and a path. Makes at most one web API request and blocks until it
// is answered, so run it on the blocking pool. A poisoned "pending" cell throws base::PoisonedLock.
std::string handle(const state::AppState& state, const DeepLink& link);

// A link of the program's schemes that is no link it understands: logged without its text (it may carry a one-time
// code), and said to the player on the next page, the front door, whose path is returned.
std::string not_understood(const state::AppState& state);

} // namespace deeplink
