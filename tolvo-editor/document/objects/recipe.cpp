/*
 * Reads a variant's recipe through RecipeRef, which gives empty results when there is no recipe,
 * and builds or edits recipe values. The builders return new values that the caller has to store,
 * while the setters change the recipe passed in.
 */
#include "tolvo-editor/document/objects/recipe.h"

#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/members.h"
#include "arena-format/enums.h"
#include "arena-format/json/access.h"

namespace editor::arena {

namespace {

Value point_value(const ::arena::V3& p) { return xyz_value({p.x, p.y, p.z}); }

} // namespace

// Unlike kind_text, this tells a Kind stored as an empty text (a pointer to it) from one that is
// missing or not text (null).
const std::string* RecipeRef::kind() const
{
    const Value* kind = recipe_ ? ::arena::json::field(*recipe_, "Kind") : nullptr;
    return kind ? kind->get_if<std::string>() : nullptr;
}

std::string_view RecipeRef::kind_text() const { return recipe_ ? ::arena::json::str_field(*recipe_, "Kind") : ""; }
std::optional<::arena::V3> RecipeRef::to() const
{
    return recipe_ ? ::arena::json::xyz_field(*recipe_, "To") : std::nullopt;
}
std::optional<::arena::V3> RecipeRef::aim() const
{
    return recipe_ ? ::arena::json::xyz_field(*recipe_, "Aim") : std::nullopt;
}
bool RecipeRef::has_to() const { return recipe_ && ::arena::json::field(*recipe_, "To"); }

std::optional<::arena::V3> default_swing_aim(const Value& arena)
{
    const auto spawns = ::arena::json::array_at_path(arena, "Player.Spawns");
    // Only the first spawn counts: if it has no usable Pos the result is none, even when a later
    // spawn has one.
    if (spawns.empty())
        return std::nullopt;
    auto pos = ::arena::json::xyz_field(spawns[0], "Pos");
    if (pos)
        pos->z += 64;
    return pos;
}

Value recipe_object(std::string_view kind, const std::optional<::arena::V3>& to, const std::optional<::arena::V3>& aim)
{
    base::json::Object recipe;
    recipe.insert_or_assign("Kind", Value(kind));
    if (to)
        recipe.insert_or_assign("To", point_value(*to));
    if (aim)
        recipe.insert_or_assign("Aim", point_value(*aim));
    return Value(std::move(recipe));
}

Value sidestep_recipe(const std::optional<::arena::V3>& aim, double near, double far, bool left)
{
    Value recipe = recipe_object(::arena::enum_name(::arena::RecipeKind::Sidestep), std::nullopt, aim);
    // The right step mirrors the left one, with the ends swapped so that the lower number stays
    // first: near 40 and far 90 give [40, 90] or [-90, -40].
    base::json::Array side = left ? base::json::Array{Value(near), Value(far)} : base::json::Array{Value(-far), Value(-near)};
    set_field(recipe, "Side", Value(std::move(side)));
    return recipe;
}

void set_recipe_to(Value& recipe, ::arena::V3 point) { set_field(recipe, "To", point_value(point)); }

void set_recipe_aim(Value& recipe, ::arena::V3 aim)
{
    set_field_in_order(recipe, "Aim", point_value(aim), recipe_members());
}

} // namespace editor::arena
