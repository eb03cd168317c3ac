#pragma once
// Read views of the arena's event rows ("Events"): a row's switches, its trigger, its conditions and its actions,
// each getter giving the value the Events window shows for a member that is missing or of another type. The
// row operations that change them are in events.h and their one-shot forms in event_edits.h.
#include "arena-format/event_row.h"
#include "base/json/value.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace editor::arena {

using base::json::Value;

// A row's trigger ("When"); a row without one reads as a trigger without any member.
class TriggerRef {
public:
    explicit TriggerRef(const Value& when) : when_(&when) {}
    // The member of the filter `name` (a name of events_panel::filter_names()), of any type; null when missing.
    const Value* filter(std::string_view name) const;
    // The Id of the bot the trigger filters on ("Bot"); empty when missing or not a text.
    std::string_view bot() const;
    const Value& value() const { return *when_; }

private:
    const Value* when_;
};

// One condition of a row's "If".
class ConditionRef {
public:
    explicit ConditionRef(const Value& condition) : condition_(&condition) {}
    // The game value compared ("kills", "counter.<name>", ...); empty when missing or not a text.
    std::string_view game_value() const;
    // The comparison as written ("==", ">=", ...); empty when missing or not a text.
    std::string_view op() const;
    // The number compared with; 0 when missing or not a number.
    double than() const;
    const Value& value() const { return *condition_; }

private:
    const Value* condition_;
};

// One action of a row's "Do".
class ActionRef {
public:
    explicit ActionRef(const Value& action) : action_(&action) {}
    // The action's kind (events_panel::action_kinds()): its first member that is an action key; none without one.
    std::optional<std::size_t> kind() const;
    // The value of the action's own key; null for an action without a kind.
    const Value* target() const;
    // The value of the key of a kind the action carries, first or not; null when it has no such key.
    const Value* key_value(::arena::ActionKind kind) const;
    // The movement a "play a movement" action plays; null when missing (the bot picks one by weight).
    const Value* variant() const;
    // The Id of the bot that throws; empty when missing or not a text (a hidden thrower).
    std::string_view thrower() const;
    // The state a door action sets; null when missing.
    const Value* door_state() const;
    // The step of a counter increment; 1 when missing or not a number.
    double amount() const;
    // The value a counter is set to; 0 when missing or not a number.
    double counter_value() const;
    // How long a text on screen or a highlight stays, in seconds; 3 when missing or not a number.
    double shown_seconds() const;
    // The seconds after the event before the action runs; 0 when missing or not a number.
    double after() const;
    const Value& value() const { return *action_; }

private:
    const Value* action_;
};

// One row of "Events".
class EventRowRef {
public:
    explicit EventRowRef(const Value& row) : row_(&row) {}
    // The row's Id; empty when missing or not a text.
    std::string_view id() const;
    // Whether the Id is a text at all (an empty one included).
    bool has_text_id() const;
    // Whether the row is on at the start: false only for an "Enabled" of false.
    bool enabled() const;
    // Whether it fires only the first time: true only for a "Once" of true.
    bool once() const;
    // The percent chance it fires on a match; 100 when missing or not a number.
    double chance() const;
    // The trigger; one without members when the row has none.
    TriggerRef trigger() const;
    // The conditions and the actions, in order; empty when missing or not a list.
    std::vector<ConditionRef> conditions() const;
    std::vector<ActionRef> actions() const;
    const Value& value() const { return *row_; }

private:
    const Value* row_;
};

// The rows of the arena, in order; none when "Events" is missing or not a list.
std::vector<EventRowRef> event_rows_of(const Value& arena);
std::size_t event_row_count(const Value& arena);
// Row `row`; none past the end.
std::optional<EventRowRef> event_row_at(const Value& arena, std::size_t row);

} // namespace editor::arena
