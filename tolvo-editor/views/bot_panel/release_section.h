#pragma once
// The bot panel's "Comes out" rows: the trigger of the bot's Release, the zone, point or other bot it names (with
// the pick button of the view), the wait of a bot that comes out in turn, and the delay after any other trigger.
#include "tolvo-editor/views/bot_panel/panel_inputs.h"

#include "base/json/value.h"

#include <cstddef>
#include <string_view>
#include <utility>

namespace editor::bot_panel {

// The label of a trigger; the target kind it names ("Zone", "Point", "Bot"), empty for none. An unknown trigger
// reads as "In turn" with no target.
struct WhenChoice {
    std::string_view value;
    std::string_view label;
    std::string_view target;
};
const WhenChoice& when_choice(std::string_view when);

// The wait range a bot that comes out in turn uses after an edit of one end (`min_edited`), kept ordered and at or
// above 0.
std::pair<double, double> edited_wait(std::pair<double, double> old, bool min_edited, double value);

// Writes a trigger: "InTurn" removes Release, any other value leaves Release holding only When; the undo step is
// "Set when the bot comes out".
void set_release_when(OpenDocument& document, std::size_t bot, std::string_view when);
// Writes the bot's own wait range as Randomness.Start.
void set_start_range(OpenDocument& document, std::size_t bot, std::pair<double, double> range);

void show_release(PanelInputs& panel, std::size_t bot, const base::json::Value& snapshot);

} // namespace editor::bot_panel
