#pragma once
// The in-game overlay's routes, each behind the overlay's guard.
#include "core/routes/route.h"

#include <span>

namespace routes {

// Any method of /overlay/{*rest}: not found, until the overlay's pages are built.
std::span<const Route> overlay_routes();

} // namespace routes
