#pragma once
// The team pages' routes: the team page and its actions in the dashboard, and the join page of an invite code.
#include "core/routes/route.h"

#include <span>

namespace routes {

std::span<const Route> team_routes();

} // namespace routes
