#pragma once
// The training feature's routes, all behind the set-up gate: the sets catalogue and the set card actions.
#include "core/routes/route.h"

#include <span>

namespace routes {

// GET /dashboard/sets, GET /dashboard/community, POST /dashboard/sets/{id}/copy, /save and /unsave.
std::span<const Route> training_routes();

} // namespace routes
