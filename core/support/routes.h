#pragma once
// The support routes: the ticket list, a ticket and its answers, the new-ticket form with its preview, sending a
// ticket, the screenshot upload of the form, and the guide and support help pages.
#include "core/routes/route.h"

#include <span>

namespace routes {

std::span<const Route> support_routes();

} // namespace routes
