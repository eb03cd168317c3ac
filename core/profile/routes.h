#pragma once
// The account's pages behind the set-up gate: the profile, the connected accounts and the creator programme.
#include "core/routes/route.h"

#include <span>

namespace routes {

std::span<const Route> profile_routes();

} // namespace routes
