#pragma once
// The support routes: the screenshot upload of the new-ticket form.
#include "core/routes/route.h"

#include <span>

namespace routes {

std::span<const Route> support_routes();

} // namespace routes
