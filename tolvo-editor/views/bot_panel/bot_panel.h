#pragma once
// The bot panel: the body of the Properties tab for one selected bot, its sections top to bottom (movement with its
// variants and randomness, and what it does when it sees you), and the one write path of a member inside one of the
// bot's sub-objects. Every section reads the snapshot taken before the frame and writes the live document.
#include "tolvo-editor/views/bot_panel/panel_inputs.h"

#include "base/json/value.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace editor::bot_panel {

// Sets (a value) or removes (none) `key` in the bot's sub-object `member` ("Release", "Engage", "Skill") in `order`;
// an emptied sub-object goes, a missing one is made at its place among the bot's members. One undo step called
// `name` ("Set bot skill"); nothing for a bot that no longer exists.
void set_bot_sub_member(OpenDocument& document, std::string_view name, std::size_t bot, std::string_view member,
                        std::string_view key, std::optional<base::json::Value> value,
                        std::span<const std::string_view> order);

// The "When it sees you" rows: the reaction on sight (also in every variant's keys at the start), on losing the
// player and at the end of a variant, and the note of a looping bot.
void show_engage(PanelInputs& panel, std::size_t bot, const base::json::Value& snapshot);

// The whole panel for bot `bot`; disabled while the open arena is a built-in example.
void show(PanelInputs& panel, std::size_t bot, const base::json::Value& snapshot);

} // namespace editor::bot_panel
