#pragma once
// The academy's routes: the course list, a course, a lesson with its video sources and progress, and the content
// images the pages show.
#include "core/routes/route.h"

#include <span>

namespace routes {

std::span<const Route> academy_routes();

} // namespace routes
