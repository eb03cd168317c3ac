#pragma once
// The members of an arena the editor computes rather than the author writes: each bot's "Randomness"."OffsetMax",
// and the "Motion" of every variant made from a recipe or a timeline (a recorded variant's Motion is authored).
// They stay out of the question whether the author changed an arena, and are carried into a version put back.
#include "base/json/value.h"
#include "base/json/writer.h"
#include "base/result.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace editor::arena {

base::json::Value strip_derived_members(const base::json::Value& arena);
// Writes the arena as strip_derived_members leaves it, less its own members named in `left_out`, straight from the
// arena: the question whether the author changed it is asked after every edit, and copying thousands of bots to drop
// a few members costs more than writing them.
void write_stripped(base::json::Writer& writer, const base::json::Value& arena,
                    std::span<const std::string_view> left_out = {});
// One bot as write_stripped writes it, in the list the writer is in.
void write_stripped_bot(base::json::Writer& writer, const base::json::Value& bot);
// What write_stripped writes, each bot of the arena's "Bots" list handed to `write_bot` with its index, which writes
// it (write_stripped_bot) or places the text it had before (json_text): an edit of one bot of thousands writes that
// bot alone.
void write_stripped_each_bot(base::json::Writer& writer, const base::json::Value& arena,
                             std::span<const std::string_view> left_out,
                             const std::function<void(std::size_t, const base::json::Value&)>& write_bot);
// The source's derived members written into the destination's matching bots and variants (matched by "Id").
void carry_derived_members(const base::json::Value& source, base::json::Value& destination);

// The difficulty the ranking asks for: Easy 0, Normal 1, Hard 2, Expert 3, Nightmare 4, Smart 5; Normal without one.
std::uint8_t preview_difficulty(const base::json::Value& arena);

} // namespace editor::arena
