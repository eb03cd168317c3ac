#pragma once
// Counts on the small badges of the page header (the bell, the tickets row).
#include <cstdint>
#include <string>

namespace web {

// The count below 10, "9+" from 10 on.
std::string format_badge_count(std::uint32_t count);

} // namespace web
