/*
 * Wraps the row operations of events.h in closures: a factory here only stores its arguments, and
 * the arena is first touched when the returned closure runs. Indices are therefore resolved
 * against the arena as it is at that moment, and range checks are left mostly to the row
 * operations. Trigger layout, flag and variant share set_trigger_member_edit, while an action's
 * door state, amount, counter value and two times share action_member_edit. Edits run one after
 * another see each other's changes, so an index taken before a removal may then point at a
 * different row.
 */
#include "tolvo-editor/document/event_edits.h"

#include "tolvo-editor/document/events.h"

namespace editor::events_panel {

using base::json::Value;

Edit add_row_action()
{
    return [](Value& arena) { add_row(arena); };
}

Edit delete_event_edit(std::size_t event)
{
    return [event](Value& arena) { remove_row(arena, event); };
}

// The check keeps event - 1 from wrapping to the largest size_t for row 0, which has nowhere to
// go.
Edit move_event_earlier_edit(std::size_t event)
{
    return [event](Value& arena) {
        if (event > 0)
            move_row(arena, event, event - 1);
    };
}

// For the last row event + 1 equals the row count, and move_row refuses a target outside the list.
Edit move_event_later_edit(std::size_t event)
{
    return [event](Value& arena) { move_row(arena, event, event + 1); };
}

Edit set_event_enabled_edit(std::size_t event, bool enabled)
{
    return [event, enabled](Value& arena) { set_row_member(arena, event, "Enabled", Value(enabled)); };
}

Edit set_event_once_edit(std::size_t event, bool once)
{
    return [event, once](Value& arena) { set_row_member(arena, event, "Once", Value(once)); };
}

// The lambda is not mutable, so its captured value is const and each run passes on a copy; the
// same edit can run more than once.
Edit set_event_chance_edit(std::size_t event, Value chance)
{
    return [event, chance = std::move(chance)](Value& arena) { set_row_member(arena, event, "Chance", chance); };
}

Edit set_trigger_kind_edit(std::size_t event, std::size_t kind)
{
    return [event, kind](Value& arena) { set_event_kind(arena, event, kind); };
}

// An empty value travels through unchanged and makes set_when_member erase the member.
Edit set_trigger_member_edit(std::size_t event, std::string member, std::optional<Value> value)
{
    return [event, member = std::move(member), value = std::move(value)](Value& arena) {
        set_when_member(arena, event, member, value);
    };
}

Edit set_trigger_layout_edit(std::size_t event, std::int64_t layout)
{
    return set_trigger_member_edit(event, "Layout", Value(layout));
}

// Three states: true and false are both stored, since a stored false differs from an absent
// member, and nullopt removes it.
Edit set_trigger_flag_edit(std::size_t event, std::string member, std::optional<bool> flag)
{
    return set_trigger_member_edit(event, std::move(member), flag ? std::optional<Value>(Value(*flag)) : std::nullopt);
}

Edit set_trigger_variant_edit(std::size_t event, std::string variant)
{
    return set_trigger_member_edit(event, "Variant", Value(std::move(variant)));
}

Edit set_condition_value_edit(std::size_t event, std::size_t row, std::string value)
{
    return [event, row, value = std::move(value)](Value& arena) {
        set_condition_member(arena, event, row, "Value", Value(value));
    };
}

// Writes "counter.count", the counter name that when_filter_default and default_action also start
// with, so freshly made parts refer to one counter.
Edit set_condition_counter_edit(std::size_t event, std::size_t row)
{
    return set_condition_value_edit(event, row, counter_game_value("count"));
}

Edit set_condition_op_edit(std::size_t event, std::size_t row, std::string op)
{
    return [event, row, op = std::move(op)](Value& arena) { set_condition_member(arena, event, row, "Op", Value(op)); };
}

Edit set_condition_than_edit(std::size_t event, std::size_t row, Value than)
{
    return [event, row, than = std::move(than)](Value& arena) { set_condition_member(arena, event, row, "Than", than); };
}

Edit add_condition_edit(std::size_t event)
{
    return [event](Value& arena) { add_condition(arena, event); };
}

Edit remove_condition_edit(std::size_t event, std::size_t row)
{
    return [event, row](Value& arena) { remove_condition(arena, event, row); };
}

Edit set_action_kind_edit(std::size_t event, std::size_t row, std::size_t kind)
{
    return [event, row, kind](Value& arena) { set_action_kind(arena, event, row, kind); };
}

// The sound is written under whatever kind key the action has when the edit runs; nothing here
// makes the action a Sound.
Edit set_action_sound_edit(std::size_t event, std::size_t row, std::string sound)
{
    return [event, row, sound = std::move(sound)](Value& arena) { set_action_target(arena, event, row, Value(sound)); };
}

Edit set_action_variant_edit(std::size_t event, std::size_t row, std::string variant)
{
    return [event, row, variant = std::move(variant)](Value& arena) {
        set_action_member(arena, event, row, "Variant", Value(variant));
    };
}

Edit clear_action_variant_edit(std::size_t event, std::size_t row)
{
    return [event, row](Value& arena) { set_action_member(arena, event, row, "Variant", std::nullopt); };
}

namespace {

// An edit of one member of an action; a value equal to the member's default removes it.
Edit action_member_edit(std::size_t event, std::size_t row, std::string_view member, std::optional<Value> value)
{
    // The member name is captured as a view, not a copy, so callers must pass text that outlives
    // the edit; the ones below pass string literals.
    return [event, row, member, value = std::move(value)](Value& arena) {
        set_action_member(arena, event, row, member, value);
    };
}

} // namespace

Edit set_action_target_edit(std::size_t event, std::size_t row, Value value)
{
    return [event, row, value = std::move(value)](Value& arena) { set_action_target(arena, event, row, value); };
}

Edit set_action_thrower_edit(std::size_t event, std::size_t row, std::optional<Value> bot)
{
    return [event, row, bot = std::move(bot)](Value& arena) { set_action_thrower(arena, event, row, bot); };
}

Edit set_action_door_state_edit(std::size_t event, std::size_t row, std::string state)
{
    return action_member_edit(event, row, "State", Value(std::move(state)));
}

// An amount of 1 is the default, so setting it removes the member.
Edit set_action_amount_edit(std::size_t event, std::size_t row, Value amount)
{
    return action_member_edit(event, row, "Amount", std::move(amount));
}

Edit set_action_counter_value_edit(std::size_t event, std::size_t row, Value value)
{
    return action_member_edit(event, row, "To", std::move(value));
}

Edit set_action_seconds_edit(std::size_t event, std::size_t row, Value seconds)
{
    return action_member_edit(event, row, "S", std::move(seconds));
}

// A delay of 0 is the default and removes the member.
Edit set_action_after_edit(std::size_t event, std::size_t row, Value seconds)
{
    return action_member_edit(event, row, "After", std::move(seconds));
}

Edit add_action_edit(std::size_t event, std::size_t kind)
{
    return [event, kind](Value& arena) { add_action(arena, event, kind); };
}

Edit remove_action_edit(std::size_t event, std::size_t row)
{
    return [event, row](Value& arena) { remove_action(arena, event, row); };
}

} // namespace editor::events_panel
