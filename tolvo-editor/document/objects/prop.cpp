/*
 * Gives read access to the arena's props without changing them. PropRef keeps a pointer to one
 * prop's JSON and looks members up on each call, so it must not outlive the arena. prop_index
 * turns an id into a place in the list, which prop_at turns into a view.
 */
#include "tolvo-editor/document/objects/prop.h"

#include "arena-format/json/access.h"

namespace editor::arena {

namespace {

namespace json = ::arena::json;

std::span<const Value> prop_list(const Value& arena) { return json::array_at_path(arena, "Props"); }

double force_part(const Value& prop, std::string_view part)
{
    // A prop without a Force, or whose part is no number, has a push of 0, so callers cannot tell
    // that from a stored 0.
    const Value* force = json::field(prop, "Force");
    return force ? json::number_field(*force, part).value_or(0) : 0;
}

} // namespace

std::string_view PropRef::id() const { return json::str_field(*prop_, "Id"); }

std::string_view PropRef::name() const { return json::str_field(*prop_, "Name"); }

std::string_view PropRef::model() const { return json::str_field(*prop_, "Model"); }

bool PropRef::enabled() const { return json::enabled_of(*prop_); }

std::optional<::arena::V3> PropRef::position() const { return json::xyz_field(*prop_, "Pos"); }

double PropRef::yaw() const { return json::yaw_of(*prop_); }

double PropRef::scale() const { return json::scale_of(*prop_); }

std::optional<::arena::PropKind> PropRef::kind() const { return json::kind_of(*prop_); }

std::optional<::arena::V3> PropRef::size() const { return json::xyz_field(*prop_, "Size"); }

std::string_view PropRef::color_text() const { return json::str_field(*prop_, "Color"); }

double PropRef::push_along() const { return force_part(*prop_, "H"); }

double PropRef::push_up() const { return force_part(*prop_, "V"); }

// Stays optional, unlike the pushes, so that a time that is not set can be told from a time of 0.
std::optional<double> PropRef::touch_seconds() const { return json::number_field(*prop_, "T1"); }

std::optional<double> PropRef::return_seconds() const { return json::number_field(*prop_, "T2"); }

std::optional<::arena::json::PropCorners> PropRef::world_box() const { return json::prop_world_box(*prop_); }

std::vector<PropRef> props_of(const Value& arena)
{
    std::vector<PropRef> props;
    // Each entry gets a view, whatever it holds, so places here agree with prop_at and prop_count.
    for (const Value& prop : prop_list(arena))
        props.emplace_back(prop);
    return props;
}

std::size_t prop_count(const Value& arena) { return prop_list(arena).size(); }

std::optional<PropRef> prop_at(const Value& arena, std::size_t index)
{
    const auto props = prop_list(arena);
    return index < props.size() ? std::optional<PropRef>(PropRef(props[index])) : std::nullopt;
}

std::optional<std::size_t> prop_index(const Value& arena, std::string_view id)
{
    const auto props = prop_list(arena);
    // Searches from the front, so if two props share an id the earlier one is found.
    for (std::size_t i = 0; i < props.size(); ++i)
        if (json::str_field(props[i], "Id") == id)
            return i;
    return std::nullopt;
}

} // namespace editor::arena
