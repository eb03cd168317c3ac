#pragma once
// The logic halves of small panel pieces: whether a bot comes out at a zone or point, the arena list's filter, a
// bot's release link, the training filters' labels and the weapon picker's short names.
#include "tolvo-editor/document/selection.h"

#include "contract/training_filters.h"
#include "arena-format/json/access.h"
#include "base/json/value.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace editor::bots {

// Whether the bot comes out when the player enters the zone or sees the point with this id: its release is
// "ZoneEntered" with the id as its "Zone", or "PointSeen" with the id as its "Point".
bool comes_out_at(std::string_view id, const base::json::Value& bot);

} // namespace editor::bots

namespace editor::arena_list {

// Lower case of every letter, as searches compare names.
std::string lowered(std::string_view text);

} // namespace editor::arena_list

namespace editor::ui {

// The label of the first option with that key, in the categories first, then the tags.
std::optional<std::string> filter_label(const std::optional<contract::TrainingFilters>& filters, std::string_view key);

// "weapon_usp_silencer" → "usp-s": every "weapon_" removed, every "_silencer" made "-s".
std::string weapon_label(std::string_view class_name);

} // namespace editor::ui
