#pragma once
// The eight named peek patterns a bot variant can carry instead of keys or a recording, expanded into the arena
// format's motion: steps over a straight path from the bot to the recipe's end point. Ranges stay ranges here; the
// bot randomness resolves them before the motion is simulated.
#include "sim/compile/bot_attributes.h"
#include "sim/compile/results.h"
#include "arena-format/bot.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim::recipes {

using RecipeKind = arena::RecipeKind;
using compile::HullWorld;

std::optional<RecipeKind> recipe_kind_from_name(std::string_view name);

// n + 1 points from `from` to `to` (n segments); inner points are dropped to ground found less than 48 units away.
std::vector<arena::V3> straight_path(const arena::V3& from, const arena::V3& to, std::size_t segments,
    const HullWorld* world);

// The end of a Sidestep's step sideways, without the ground snap.
arena::V3 side_point(const arena::V3& position, double yaw, const arena::Recipe& recipe);

base::Result<compile::CompiledMotion, std::string> expand_recipe(
    const compile::BotStart& start, const arena::Recipe& recipe, const HullWorld* world);

// The movement values of a weapon (an item name), from this thread's movement model.
arena::movement::MovementParameters weapon_profile(std::string_view weapon);

} // namespace sim::recipes
