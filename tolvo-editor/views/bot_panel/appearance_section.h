#pragma once
// The bot panel's Appearance section: the team whose agent the bot wears and the agent model, picked from a
// filterable list whose first choice is the team's default model.
#include "tolvo-editor/views/bot_panel/panel_inputs.h"

#include "base/json/value.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace editor::bot_panel {

// A model path's label: the part after its last "/", without a trailing ".vmdl".
std::string model_label(std::string_view path);
// Whether every word of `filter` (parted by any Unicode white space) occurs in `label`, both lower-cased.
bool filter_matches(std::string_view filter, std::string_view label);
// The agent models offered for a side: the paths of `models` that begin with "agents/models/ctm_" for CT, else
// "agents/models/tm_", in order.
std::vector<std::string> agent_choices(std::span<const std::string> models, bool ct);
// Writes the team (CT sets it, T removes it) and drops the bot's Agent so it wears the new side's default.
void set_team(OpenDocument& document, std::size_t bot, bool ct);
// Writes the agent; an empty path removes it (the side's default).
void set_agent(OpenDocument& document, std::size_t bot, std::string_view path);

void appearance_section(PanelInputs& panel, std::size_t bot, const base::json::Value& snapshot,
                        std::span<const std::string> models);

} // namespace editor::bot_panel
