#pragma once
// The members of an arena the editor computes rather than the author writes: each bot's "Randomness"."OffsetMax",
// and the "Motion" of every variant made from a recipe or a timeline (a recorded variant's Motion is authored).
// They stay out of the question whether the author changed an arena, and are carried into a version put back.
#include "base/json/value.h"

#include <cstdint>

namespace editor::arena {

base::json::Value strip_derived_members(const base::json::Value& arena);
// The source's derived members written into the destination's matching bots and variants (matched by "Id").
void carry_derived_members(const base::json::Value& source, base::json::Value& destination);

// The difficulty the ranking asks for: Easy 0, Normal 1, Hard 2, Expert 3, Nightmare 4, Smart 5; Normal without one.
std::uint8_t preview_difficulty(const base::json::Value& arena);

} // namespace editor::arena
