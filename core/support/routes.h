#pragma once
// The support routes: the ticket list, a ticket and its answers, the new-ticket form with its preview, sending a
// ticket and the screenshot upload of the form.
#include "core/routes/route.h"

#include <span>

namespace routes {

std::span<const Route> support_routes();

} // namespace routes
