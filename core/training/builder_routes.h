#pragma once
// The routes of the player's own sets, all behind the set-up gate: the my sets page, creating a set, the set
// builder and its posts, and marking staff notices as read.
#include "core/routes/route.h"

#include <span>

namespace routes {

std::span<const Route> builder_routes();

} // namespace routes
