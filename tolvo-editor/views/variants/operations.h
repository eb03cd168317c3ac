#pragma once
// The edits that make, replace and adjust a bot's variants in the open arena: a variant turned into a recipe of a
// kind, a new variant of a kind or of keys, the Sidestep pair (with the end behaviour it replaced put back once it is
// gone), the Wide swing · Jiggle · Jump peek mix, the end of the swing, one member of the bot's randomness, its
// randomness presets and its reaction on sight. Indices that name no bot or variant change nothing.
#include "tolvo-editor/document/document.h"
#include "tolvo-editor/document/edit.h"

#include "arena-format/values.h"
#include "base/json/value.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace editor::app {
struct App;
}

namespace editor::variants {

using base::json::Value;
// The end behaviour a Sidestep pair replaced, by bot id (none: the bot had none).
using SavedEnds = std::map<std::string, std::optional<Value>>;

// Where a bot's variants swing to and aim at.
struct Swing {
    std::optional<::arena::V3> to;
    std::optional<::arena::V3> aim;
};

// The swing of bot `bot`: the preferred variant's Recipe (else From) points win, then the first variant's that has
// them; the aim falls back to 64 units above the first player spawn. Both absent for a missing bot.
Swing bot_swing(const OpenDocument& document, std::size_t bot, std::optional<std::size_t> preferred);

// {"Kind", "To" when given, "Aim" when given}.
Value recipe_object(std::string_view kind, const std::optional<::arena::V3>& to, const std::optional<::arena::V3>& aim);
// A Sidestep recipe without To: "Side" [near, far] for the left step, [-far, -near] for the right one.
Value sidestep_recipe(const std::optional<::arena::V3>& aim, double near, double far, bool left);
// One recipe variant per (kind, weight), numbered "v<first>", "v<first + 1>", ...
std::vector<Value> recipe_variants(std::span<const std::pair<std::string_view, double>> items, std::uint64_t first,
                                   const std::optional<::arena::V3>& to, const std::optional<::arena::V3>& aim);

void set_recipe_kind(app::App& app, std::size_t bot, std::size_t variant, std::string_view kind);
// `kind` is a recipe kind or "Keys" (an empty keyframe variant).
void add_variant(app::App& app, std::size_t bot, std::string_view kind);
// Appends `variant` under a fresh Id (a given Id never survives) and shows it.
void append_variant(app::App& app, std::size_t bot, Value variant);
void make_sidestep_pair(app::App& app, std::size_t bot);
// Puts back, through `edit`, the AtEnd that a Sidestep pair replaced once no Sidestep recipe is left.
void restore_end_after_sidestep(Edit& edit, SavedEnds& saved_ends, std::size_t bot);
void mix_variants(app::App& app, std::size_t bot);
// Moves the shown variant's Recipe.To to `point`, or adds a Wide swing variant that ends there.
void set_swing_end(app::App& app, std::size_t bot, ::arena::V3 point);
// Sets (a value) or removes (none) one member of the bot's Randomness through `edit`; an emptied Randomness goes.
void set_randomness(Edit& edit, std::size_t bot, std::string_view member, std::optional<double> value);
// "Low", "Medium" or "High" written as the bot's Waits, Speed, Reach and Offset (defaults left out); any other name
// does nothing.
void apply_randomness_preset(OpenDocument& document, std::size_t bot, std::string_view preset);
// The preset whose Waits, Speed, Reach and Offset the bot's randomness matches within 1e-9 (missing values read as
// 0.25, 0, 0, 0); none for custom values. Start and OffsetMax play no part.
std::optional<std::string_view> randomness_preset(const Value& bot);
// Engage.OnSight, and the OnSight keys at the start of every variant's timeline.
void set_on_sight(OpenDocument& document, std::size_t bot, std::string_view mode);

} // namespace editor::variants
