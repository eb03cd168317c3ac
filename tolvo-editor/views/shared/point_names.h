#pragma once
// The names "p0" to "p255", made once and kept for the life of the process: the selection handles of a path are
// named by them, without making a text for each point each frame.
#include <array>
#include <string>

namespace editor::mapload {

const std::array<std::string, 256>& point_names();

} // namespace editor::mapload
