#pragma once
// A variant's "Recipe" (and the "From" that keys made from a recipe keep), the motion the run rolls anew each time
// from a kind, the end of the swing and the aim, and the recipes the editor makes.
#include "arena-format/enums.h"
#include "arena-format/values.h"
#include "base/json/value.h"

#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace editor::arena {

using base::json::Value;

// The recipe kinds by the names they are stored under, in the format's order.
inline constexpr auto recipe_kind_names = [] {
    constexpr auto& variants = ::arena::EnumNames<::arena::RecipeKind>::variants;
    std::array<std::string_view, variants.size()> names {};
    for (std::size_t i = 0; i < variants.size(); ++i)
        names[i] = variants[i].name;
    return names;
}();

// The stored name of a recipe kind.
constexpr std::string_view recipe_kind_name(::arena::RecipeKind kind)
{
    return recipe_kind_names[static_cast<std::size_t>(kind)];
}

class RecipeRef {
public:
    // None: no recipe (or one that is no object).
    explicit RecipeRef(const Value* recipe) : recipe_(recipe && recipe->is<base::json::Object>() ? recipe : nullptr) {}

    bool present() const { return recipe_ != nullptr; }
    const Value* value() const { return recipe_; }
    // "Kind" as written; none when missing or not text.
    const std::string* kind() const;
    // "Kind", empty when missing or not text.
    std::string_view kind_text() const;
    // "To", where the swing ends, and "Aim", where it looks; none unless X, Y and Z are numbers.
    std::optional<::arena::V3> to() const;
    std::optional<::arena::V3> aim() const;
    // Whether "To" is written at all.
    bool has_to() const;

private:
    const Value* recipe_;
};

// Where a swing that names no aim looks: 64 units above the first player spawn (the player's head); none without a
// spawn that has a position.
std::optional<::arena::V3> default_swing_aim(const Value& arena);

// {"Kind", "To" when given, "Aim" when given}, the points by the arena number rule.
Value recipe_object(std::string_view kind, const std::optional<::arena::V3>& to, const std::optional<::arena::V3>& aim);
// A Sidestep recipe without To: "Side" [near, far] for the left step, [-far, -near] for the right one.
Value sidestep_recipe(const std::optional<::arena::V3>& aim, double near, double far, bool left);
// The recipe's "To" moved to `point` (in its place).
void set_recipe_to(Value& recipe, ::arena::V3 point);
// The recipe's "Aim" set to a point, at its place in the recipe's member order.
void set_recipe_aim(Value& recipe, ::arena::V3 aim);

} // namespace editor::arena
