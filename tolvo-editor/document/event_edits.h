#pragma once
// The one-shot edits the Events window's controls leave for the end of the frame: each owns the indices and values
// it needs and, run on the arena document, makes one change through the event row operations. An edit whose row,
// condition or action no longer exists changes nothing.
#include "base/json/value.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace editor::events_panel {

using Edit = std::function<void(base::json::Value& arena)>;

// "+ Event": a new Start row.
Edit add_row_action();
// The row buttons.
Edit delete_event_edit(std::size_t event);
Edit move_event_earlier_edit(std::size_t event);
Edit move_event_later_edit(std::size_t event);

// The trigger.
Edit set_trigger_kind_edit(std::size_t event, std::size_t kind);
Edit set_trigger_member_edit(std::size_t event, std::string member, std::optional<base::json::Value> value);
Edit set_trigger_layout_edit(std::size_t event, std::int64_t layout);
// true, false, or none (the member removed: either).
Edit set_trigger_flag_edit(std::size_t event, std::string member, std::optional<bool> flag);
Edit set_trigger_variant_edit(std::size_t event, std::string variant);

// The conditions: `row` is the condition's place in the row's "If".
Edit set_condition_value_edit(std::size_t event, std::size_t row, std::string value);
Edit set_condition_counter_edit(std::size_t event, std::size_t row);
Edit set_condition_op_edit(std::size_t event, std::size_t row, std::string op);

// The actions: `row` is the action's place in the row's "Do".
Edit set_action_kind_edit(std::size_t event, std::size_t row, std::size_t kind);
Edit set_action_sound_edit(std::size_t event, std::size_t row, std::string sound);
Edit set_action_variant_edit(std::size_t event, std::size_t row, std::string variant);
Edit clear_action_variant_edit(std::size_t event, std::size_t row);

} // namespace editor::events_panel
