#pragma once
// The team scope of a page in its links: a page that works on a team's library carries "team=<id>".
#include "base/uuid.h"

#include <optional>
#include <string>
#include <string_view>

namespace web::page {

// "" without a team, else "?team=" and the id.
std::string team_query(const std::optional<base::Uuid>& team);

// The path unchanged without a team, else the path with the pair "team=<id>" added.
std::string with_team_query(const std::optional<base::Uuid>& team, std::string_view path);

} // namespace web::page
