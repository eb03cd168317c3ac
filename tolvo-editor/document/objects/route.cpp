/*
 * Reads the arena's routes in place: each RouteRef points at an element of the arena and looks its
 * members up anew on every call.
 */
#include "tolvo-editor/document/objects/route.h"

#include "arena-format/json/access.h"

#include <string>

namespace editor::arena {

std::string_view RouteRef::id() const { return ::arena::json::id_of(*route_); }

std::optional<std::string_view> RouteRef::name() const
{
    const Value* name = ::arena::json::field(*route_, "Name");
    const auto* text = name ? name->get_if<std::string>() : nullptr;
    return text ? std::optional<std::string_view>(*text) : std::nullopt;
}

const Value* RouteRef::recording() const { return ::arena::json::field(*route_, "Recording"); }

std::vector<RouteRef> routes_of(const Value& arena)
{
    std::vector<RouteRef> routes;
    // Elements are wrapped whatever their kind, so positions in the result match those in Routes.
    for (const Value& route : ::arena::json::array_field(arena, "Routes"))
        routes.emplace_back(route);
    return routes;
}

} // namespace editor::arena
