#pragma once
// The bot panel's Skill rows and its Loadout and Advanced sections: what sets one bot apart from the arena's skill
// (only differences are stored), its weapon and the grenade it throws before it comes out, its id, layout, whether
// it always plays, and a read-only view of its shown variant.
#include "tolvo-editor/views/bot_panel/panel_inputs.h"

#include "base/json/value.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace editor::bot_panel {

// A member and its new value, or none to remove it.
struct BotMemberEdit {
    std::string member;
    std::optional<base::json::Value> value;
};

// The edit that stores `value` for `member`: none when it equals the arena's value (when the arena's Skill has the
// member) or else the built-in default. Numbers are equal only in the same form, so 100 and 100.0 differ.
BotMemberEdit skill_edit(const base::json::Value& arena_skill, std::string_view member, base::json::Value value,
                         base::json::Value fallback);
// The text the Reaction box shows: a preset's name, else the signed milliseconds ("+30 ms").
std::string reaction_text(double seconds);
// The pretty JSON of a variant, cut to 20,000 bytes (at a character boundary) with a line break and an ellipsis.
std::string variant_text(const base::json::Value& variant);

// Sets a grenade to throw from the hiding spot (the first Before step with a Throw), or removes it (none).
void set_utility(OpenDocument& document, std::size_t bot, std::optional<std::string> item);

void show_skill(PanelInputs& panel, std::size_t bot, const base::json::Value& snapshot);
void loadout_section(PanelInputs& panel, std::size_t bot, const base::json::Value& snapshot);
void advanced_section(PanelInputs& panel, std::size_t bot, const base::json::Value& snapshot);

} // namespace editor::bot_panel
