#pragma once
// The in-game overlay's routes, each behind the overlay's guard.
#include "core/routes/route.h"

#include <span>

namespace routes {

// GET /overlay, GET /overlay/play/{kind}/{id}, and any method of /overlay/{*rest} (not found).
std::span<const Route> overlay_routes();

} // namespace routes
