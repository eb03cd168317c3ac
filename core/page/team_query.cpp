/*
 * Turns an optional team id into link text, as a whole query or joined to a path.
 */
#include "core/page/team_query.h"

#include "core/http/links.h"

std::string web::page::team_query(const std::optional<base::Uuid>& team)
{
    return team ? "?team=" + team->to_string() : std::string();
}

std::string web::page::with_team_query(const std::optional<base::Uuid>& team, std::string_view path)
{
    if (!team)
        return std::string(path);
    // Appending team_query() instead would put a second "?" into a path that already has a query.
    return with_query(path, "team", team->to_string());
}
