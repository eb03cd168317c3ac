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
// The row's switches: on at the start, only the first time, and the chance in percent.
Edit set_event_enabled_edit(std::size_t event, bool enabled);
Edit set_event_once_edit(std::size_t event, bool once);
Edit set_event_chance_edit(std::size_t event, base::json::Value chance);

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
Edit set_condition_than_edit(std::size_t event, std::size_t row, base::json::Value than);
Edit add_condition_edit(std::size_t event);
Edit remove_condition_edit(std::size_t event, std::size_t row);

// The actions: `row` is the action's place in the row's "Do".
Edit set_action_kind_edit(std::size_t event, std::size_t row, std::size_t kind);
Edit set_action_sound_edit(std::size_t event, std::size_t row, std::string sound);
Edit set_action_variant_edit(std::size_t event, std::size_t row, std::string variant);
Edit clear_action_variant_edit(std::size_t event, std::size_t row);
// The value of the action's own key.
Edit set_action_target_edit(std::size_t event, std::size_t row, base::json::Value value);
// The bot that throws; none: a hidden thrower.
Edit set_action_thrower_edit(std::size_t event, std::size_t row, std::optional<base::json::Value> bot);
Edit set_action_door_state_edit(std::size_t event, std::size_t row, std::string state);
Edit set_action_amount_edit(std::size_t event, std::size_t row, base::json::Value amount);
Edit set_action_counter_value_edit(std::size_t event, std::size_t row, base::json::Value value);
Edit set_action_seconds_edit(std::size_t event, std::size_t row, base::json::Value seconds);
Edit set_action_after_edit(std::size_t event, std::size_t row, base::json::Value seconds);
Edit add_action_edit(std::size_t event, std::size_t kind);
Edit remove_action_edit(std::size_t event, std::size_t row);

} // namespace editor::events_panel
