/*
 * Reads a zeduva's members out of the arena's JSON on every call, with a fallback where a member
 * is missing or of the wrong type. A ZeduvaRef holds just a pointer to its element, so the list
 * from zeduvas_of has to be built again once the arena changes.
 */
#include "tolvo-editor/document/objects/zeduva.h"

#include "arena-format/json/access.h"

namespace editor::arena {

namespace {

namespace json = ::arena::json;

} // namespace

std::string_view ZeduvaRef::id() const { return json::id_of(*zeduva_); }

std::string_view ZeduvaRef::name() const { return json::str_field(*zeduva_, "Name"); }

std::string_view ZeduvaRef::grenade() const { return json::str_field(*zeduva_, "Grenade"); }

std::string_view ZeduvaRef::note() const { return json::str_field(*zeduva_, "Note"); }

std::string_view ZeduvaRef::click() const { return json::str_field(*zeduva_, "Click"); }

std::optional<::arena::V3> ZeduvaRef::start() const { return json::xyz_field(*zeduva_, "StartPos"); }

std::optional<::arena::V3> ZeduvaRef::stand() const { return json::xyz_field(*zeduva_, "StandPos"); }

std::optional<::arena::V3> ZeduvaRef::target() const { return json::xyz_field(*zeduva_, "Target"); }

bool ZeduvaRef::names_target() const
{
    const Value* target = json::field(*zeduva_, "Target");
    // A Target of the wrong shape, such as a text, gives true here while target() gives none, so
    // test target() itself before using its value.
    return target && !target->is_null();
}

double ZeduvaRef::throw_yaw() const { return json::number_field(*zeduva_, "ThrowYaw").value_or(0); }

double ZeduvaRef::eye_height() const { return json::number_field(*zeduva_, "EyeHeight").value_or(64); }

// Goes through radius_if_set, so a caller that must tell a written 40 from the fallback can ask
// that one.
double ZeduvaRef::radius() const { return radius_if_set().value_or(40); }

std::optional<double> ZeduvaRef::radius_if_set() const { return json::number_field(*zeduva_, "Radius"); }

std::span<const Value> ZeduvaRef::flight_path() const
{
    const Value* flight = json::field(*zeduva_, "Flight");
    return flight ? json::array_field(*flight, "Path") : std::span<const Value>{};
}

std::vector<ZeduvaRef> zeduvas_of(const Value& arena)
{
    std::vector<ZeduvaRef> zeduvas;
    // The loop variable has to stay a reference: ZeduvaRef keeps its address, and a copy would be
    // gone after each turn.
    for (const Value& zeduva : json::array_field(arena, "Zeduvas"))
        zeduvas.emplace_back(zeduva);
    return zeduvas;
}

} // namespace editor::arena
