/*
 * Gives read-only, borrowed views of the target sets and of the grid and move objects nested in
 * them. The listing, count, index and id functions share one lookup of the list, so an index from
 * target_set_index fits target_set_at as long as the arena is unchanged. Defaults are applied on
 * reading and not stored, which is why separate getters tell a missing member from one that holds
 * its default.
 */
#include "tolvo-editor/document/objects/target_set.h"

#include "tolvo-editor/document/member_reads.h"
#include "arena-format/json/access.h"

namespace editor::arena {

namespace {

namespace json = ::arena::json;

std::span<const Value> set_list(const Value& arena) { return json::array_field(arena, "Targets"); }

// Gives null for a member of another type as well as for a missing one, so a "Grid" holding a
// number makes grid() empty instead of a view full of defaults.
const Value* object_member(const Value& object, std::string_view key)
{
    const Value* member = json::field(object, key);
    return member && member->is<base::json::Object>() ? member : nullptr;
}

} // namespace

std::optional<::arena::V3> TargetGridRef::origin() const { return json::xyz_field(*grid_, "Origin"); }

double TargetGridRef::yaw() const { return json::yaw_of(*grid_); }

// Falls back to 1 for a value that is not whole: Rows of 2.5 gives 1 here, while row_number()
// gives 2.5.
std::int64_t TargetGridRef::rows() const { return integer_field(*grid_, "Rows").value_or(1); }

std::int64_t TargetGridRef::cols() const { return integer_field(*grid_, "Cols").value_or(1); }

std::optional<double> TargetGridRef::row_number() const { return json::number_field(*grid_, "Rows"); }

std::optional<double> TargetGridRef::col_number() const { return json::number_field(*grid_, "Cols"); }

double TargetGridRef::spacing() const { return json::number_field(*grid_, "Spacing").value_or(32); }

double TargetMoveRef::speed() const { return json::number_field(*move_, "Speed").value_or(80); }

std::optional<double> TargetMoveRef::span() const { return json::number_field(*move_, "Span"); }

// Tests presence alone. A Yaw holding a text gives true here and none from axis(), so the two
// answers have to be read together.
bool TargetMoveRef::has_own_axis() const { return has_member(*move_, "Yaw"); }

std::optional<double> TargetMoveRef::axis() const { return json::number_field(*move_, "Yaw"); }

std::string_view TargetSetRef::id() const { return json::id_of(*set_); }

std::string_view TargetSetRef::name() const { return json::str_field(*set_, "Name"); }

bool TargetSetRef::has_name() const
{
    // name() is empty both for a missing name and for a stored empty one; the type check tells
    // them apart.
    const Value* name = json::field(*set_, "Name");
    return name && name->is<std::string>();
}

bool TargetSetRef::enabled() const { return json::enabled_of(*set_); }

std::optional<TargetGridRef> TargetSetRef::grid() const
{
    const Value* grid = object_member(*set_, "Grid");
    return grid ? std::optional<TargetGridRef>(TargetGridRef(*grid)) : std::nullopt;
}

std::string_view TargetSetRef::zone() const { return json::str_field(*set_, "Zone"); }

std::pair<double, double> TargetSetRef::height() const
{
    const auto bounds = json::array_field(*set_, "Height");
    // Any JSON number counts: a whole height is held as an unsigned integer.
    const auto at = [&](std::size_t i) { return i < bounds.size() ? json::number_of(bounds[i]).value_or(64.0) : 64.0; };
    return {at(0), at(1)};
}

double TargetSetRef::size() const { return json::number_field(*set_, "Size").value_or(8); }

std::int64_t TargetSetRef::at_once() const { return integer_field(*set_, "AtOnce").value_or(1); }

std::int64_t TargetSetRef::total() const { return integer_field(*set_, "Total").value_or(0); }

double TargetSetRef::respawn() const { return json::number_field(*set_, "Respawn").value_or(0); }

double TargetSetRef::lifetime() const { return json::number_field(*set_, "Lifetime").value_or(0); }

std::optional<TargetMoveRef> TargetSetRef::move() const
{
    const Value* move = object_member(*set_, "Move");
    return move ? std::optional<TargetMoveRef>(TargetMoveRef(*move)) : std::nullopt;
}

std::string_view TargetSetRef::color_text() const { return json::str_field(*set_, "Color"); }

bool TargetSetRef::has_color() const { return has_member(*set_, "Color"); }

std::vector<TargetSetRef> target_sets_of(const Value& arena)
{
    std::vector<TargetSetRef> sets;
    for (const Value& set : set_list(arena))
        sets.emplace_back(set);
    return sets;
}

std::size_t target_set_count(const Value& arena) { return set_list(arena).size(); }

std::optional<TargetSetRef> target_set_at(const Value& arena, std::size_t index)
{
    const auto sets = set_list(arena);
    return index < sets.size() ? std::optional<TargetSetRef>(TargetSetRef(sets[index])) : std::nullopt;
}

std::optional<std::size_t> target_set_index(const Value& arena, std::string_view id)
{
    const auto sets = set_list(arena);
    // With duplicate Ids the earliest set wins. A set without a text Id reads as empty here, so an
    // empty `id` finds the first such set.
    for (std::size_t i = 0; i < sets.size(); ++i)
        if (json::id_of(sets[i]) == id)
            return i;
    return std::nullopt;
}

} // namespace editor::arena
