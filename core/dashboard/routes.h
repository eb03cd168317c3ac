#pragma once
// The dashboard's own routes, all behind the set-up gate: the overview, the pages of the sections not open yet,
// and the editor button.
#include "core/routes/route.h"

#include <span>

namespace routes {

// GET /dashboard, GET /dashboard/{section}, POST /editor/open.
std::span<const Route> dashboard_routes();

} // namespace routes
