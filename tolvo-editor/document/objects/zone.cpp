/*
 * Reads zones out of the arena's JSON, and adds zones and writes roles to it. A ZoneRef is a
 * pointer into the document, so refs taken before an edit should be fetched again after it. Roles
 * are compared as the exact texts enum_name gives, and a zone without a role counts as Fail
 * through run_role.
 */
#include "tolvo-editor/document/objects/zone.h"

#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/members.h"
#include "arena-format/enums.h"
#include "arena-format/json/access.h"

namespace editor::arena {

namespace {

namespace json = ::arena::json;

std::span<const Value> zone_list(const Value& arena) { return json::array_field(arena, "Zones"); }

} // namespace

std::string_view ZoneRef::id() const { return json::id_of(*zone_); }

std::string_view ZoneRef::name() const { return json::str_field(*zone_, "Name"); }

bool ZoneRef::is_cylinder() const { return json::str_field(*zone_, "Shape") == "Cylinder"; }

std::string_view ZoneRef::role() const { return json::str_field(*zone_, "Role"); }

std::string_view ZoneRef::run_role() const
{
    // Only an empty role falls back to Fail. An unknown text such as "fail" is returned as
    // written, and fails() is then false for it.
    const std::string_view role = this->role();
    return role.empty() ? ::arena::enum_name(::arena::ZoneRole::Fail) : role;
}

bool ZoneRef::fails() const { return run_role() == ::arena::enum_name(::arena::ZoneRole::Fail); }

std::optional<::arena::V3> ZoneRef::min() const { return json::xyz_field(*zone_, "Min"); }

std::optional<::arena::V3> ZoneRef::max() const { return json::xyz_field(*zone_, "Max"); }

std::optional<::arena::V3> ZoneRef::center() const { return json::xyz_field(*zone_, "Center"); }

std::optional<double> ZoneRef::radius() const { return json::number_field(*zone_, "Radius"); }

double ZoneRef::yaw() const { return json::yaw_of(*zone_); }

std::vector<ZoneRef> zones_of(const Value& arena)
{
    std::vector<ZoneRef> zones;
    for (const Value& zone : zone_list(arena))
        zones.emplace_back(zone);
    return zones;
}

std::optional<ZoneRef> zone_with_id(const Value& arena, std::string_view id)
{
    // A zone without a text Id reads as an empty id, so without this test an empty `id` would find
    // the first such zone.
    if (id.empty())
        return std::nullopt;
    for (const Value& zone : zone_list(arena))
        if (json::id_of(zone) == id)
            return ZoneRef(zone);
    return std::nullopt;
}

void write_role(Value& object, std::string_view role) { set_field(object, "Role", Value(std::string(role))); }

// Takes the role as written: an empty one wakes no bots.
bool wakes_bots(std::string_view role) { return role == ::arena::enum_name(::arena::ZoneRole::Wake); }

std::size_t add_zone(Value& arena, Value zone)
{
    // Must be bound as a reference, or the zone would be appended to a copy and not to the
    // document.
    auto& zones = add_object(arena, "Zones");
    zones.push_back(std::move(zone));
    // The place is the last index: with three zones already there, the new one is at 3.
    return zones.size() - 1;
}

std::string_view drawn_zone_role() { return ::arena::enum_name(::arena::ZoneRole::Fail); }
} // namespace editor::arena
