#pragma once
// The edits that make, replace and adjust a bot's variants in the open arena: a variant turned into a recipe of a
// kind, a new variant of a kind or of keys, the Sidestep pair (with the end behaviour it replaced put back once it is
// gone), the Wide swing · Jiggle · Jump peek mix, the end of the swing, one member of the bot's randomness, its
// randomness presets and its reaction on sight. Indices that name no bot or variant change nothing.
#include "tolvo-editor/document/document.h"
#include "tolvo-editor/document/edit.h"
#include "tolvo-editor/views/shared/bot_view_state.h"
#include "tolvo-editor/views/shared/timeline_view.h"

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

namespace editor::variants {

using base::json::Value;
// The end behaviour a Sidestep pair replaced, by bot id (none: the bot had none).
using SavedEnds = std::map<std::string, std::optional<Value>>;

// What the operations on a bot's variants work on: the open arena, the bot view (the variant shown per bot, the roll
// it follows, the end behaviours Sidestep pairs replaced) and the timeline, whose selected key belongs to the variant
// shown.
struct VariantEditing {
    OpenDocument& document;
    views::BotView& bot_view;
    timeline_ui::TimelineView& timeline;
};

// The message of an operation that changed nothing because the bot has no swing to start from.
inline constexpr std::string_view swing_message = "Drag from the bot with the Bot tool to give it a swing first.";

// The index of the variant shown for bot `bot`: the chosen one, 0 when none is chosen or it has gone; none for a
// missing bot or one without variants.
std::optional<std::size_t> shown_variant(const OpenDocument& document, const views::BotView& bot_view, std::size_t bot);
// Shows variant `variant` of bot `bot` as the bot view does (botview::show_variant): the timeline lets go of its key
// and the view is redrawn and rebuilt.
void show_variant(VariantEditing& editing, std::size_t bot, std::size_t variant);

// Where a bot's variants swing to and aim at.
struct SwingPoints {
    std::optional<::arena::V3> to;
    std::optional<::arena::V3> aim;
};

// The swing of bot `bot`: the preferred variant's Recipe (else From) points win, then the first variant's that has
// them; the aim falls back to 64 units above the first player spawn. Both absent for a missing bot.
SwingPoints swing_points(const OpenDocument& document, std::size_t bot, std::optional<std::size_t> preferred);

// The operations that need a swing give swing_message, and change nothing, when the bot has none.
[[nodiscard]] std::optional<std::string_view> set_recipe_kind(VariantEditing& editing, std::size_t bot, std::size_t variant, std::string_view kind);
// `kind` is a recipe kind or "Keys" (an empty keyframe variant).
[[nodiscard]] std::optional<std::string_view> add_variant(VariantEditing& editing, std::size_t bot, std::string_view kind);
// Appends `variant` under a fresh Id (a given Id never survives) and shows it.
void append_variant(VariantEditing& editing, std::size_t bot, Value variant);
void make_sidestep_pair(VariantEditing& editing, std::size_t bot);
// Puts back, through `edit`, the AtEnd that a Sidestep pair replaced once no Sidestep recipe is left.
void restore_end_after_sidestep(Edit& edit, SavedEnds& saved_ends, std::size_t bot);
[[nodiscard]] std::optional<std::string_view> mix_variants(VariantEditing& editing, std::size_t bot);
// Moves the shown variant's Recipe.To to `point`, or adds a Wide swing variant that ends there.
void set_swing_end(VariantEditing& editing, std::size_t bot, ::arena::V3 point);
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
