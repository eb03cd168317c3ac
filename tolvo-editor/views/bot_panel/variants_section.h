#pragma once
// The bot panel's "Movement" section: one row per variant with its name, weight and share and a menu of actions,
// the buttons that add variants or make the mix, the hand-over of a take to the game server, the note of a roll
// preview and the bot's randomness. Requests are collected while drawing and applied to the live document after the
// section, at most one variant action per frame (the last control wins).
#include "tolvo-editor/views/bot_panel/panel_inputs.h"

#include "base/json/value.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace editor::bot_panel {

using base::json::Value;

struct ShowVariant { std::size_t index = 0; };
struct SetWeight { std::size_t index = 0; double weight = 0; };
struct PlayVariant { std::size_t index = 0; };
struct EditKeys { std::size_t index = 0; };
struct RecordVariant { std::size_t index = 0; };
struct CheckVariant { std::size_t index = 0; bool whole_bot = false; };
struct MirrorVariant { std::size_t index = 0; };
struct DuplicateVariant { std::size_t index = 0; };
struct RenameVariant { std::size_t index = 0; std::string text; };
struct DeleteVariant { std::size_t index = 0; };
using VariantAction = std::variant<ShowVariant, SetWeight, PlayVariant, EditKeys, RecordVariant, CheckVariant,
                                   MirrorVariant, DuplicateVariant, RenameVariant, DeleteVariant>;

// The sum of max(Weight, 0) over the variants, 1 for a variant without a numeric Weight; 0 without variants.
double total_weight(const Value& bot);
// A share in percent with no decimals, an exact half to the even neighbour: "62 %", "33 %".
std::string share_text(double share);
// "Offset: 40 u asked, 24 u fits without a wall in the way; the game uses 24 u." when the asked offset does not
// fit; empty otherwise.
std::string offset_note(const Value& bot);
// Whether the game server takes recordings: connected, with a plugin that lists "record".
bool can_record(const std::optional<std::vector<std::string>>& capabilities);

// Copies bot `bot`'s movement onto each target (itself and missing bots skipped), then tells what was copied and
// what to check.
void copy_movement_to(PanelInputs& panel, std::size_t bot, std::span<const std::size_t> targets);
// Carries out one variant action on bot `bot`, whose copy from before the frame is `snapshot`.
void apply_variant_action(PanelInputs& panel, std::size_t bot, const Value& snapshot, const VariantAction& action);

// Draws the section for bot `bot` from `snapshot` and applies what was asked for.
void show_variants(PanelInputs& panel, std::size_t bot, const Value& snapshot);

} // namespace editor::bot_panel
