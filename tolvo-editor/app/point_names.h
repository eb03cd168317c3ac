#pragma once
// The names "p0" to "p255", made once and kept for the life of the process: map loading names a map's points by
// their index without making a text each time.
#include <array>
#include <string>

namespace editor::mapload {

const std::array<std::string, 256>& point_names();

} // namespace editor::mapload
