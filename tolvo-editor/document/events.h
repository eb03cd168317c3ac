#pragma once
// The arena's event rows as the editor edits them: the trigger and action kinds with their texts and members, the
// kinds of object a row may name, and the operations that change a row member by member in each object's fixed
// member order. The operations never fail: a row, condition or action that is missing or of the wrong type leaves
// the document as it was. Recording the change for undo is the caller's step.
#include "arena-format/event_row.h"
#include "arena-format/json/access.h"
#include "base/json/value.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace editor::events_panel {

using base::json::Value;

// The kinds of arena object an event field can name by "Id", in their fixed order.
enum class EventRefKind : std::uint8_t {
    Bot,
    Zone,
    Wall,
    Point,
    Path,
    Zeduva,
    Route,
    Spawn,
    WorldPart,
    Door,
    VentOrGlass,
    EventRow,
    Prop,
    TargetSet,
};
// "bot", "zone", ..., "world part", "vent or glass", "event row", "target set".
std::string_view ref_kind_name(EventRefKind kind);
// Only bot to spawn can be clicked in the 3D view.
bool view_pickable(EventRefKind kind);
// The names joined by `separator` ("point or world part").
std::string ref_kind_names(std::span<const EventRefKind> kinds, std::string_view separator);

// (id, shown text), the text "label · id".
struct Choice {
    std::string id;
    std::string text;
    bool operator==(const Choice&) const = default;
};
// The objects of the kinds, kind by kind, each id once; elements without a text "Id" are passed over.
std::vector<Choice> object_choices(const Value& arena, std::span<const EventRefKind> kinds);
// Whether an object of one of the kinds has this "Id"; never for empty text.
bool id_exists(const Value& arena, std::string_view id, std::span<const EventRefKind> kinds);
// The kind a trigger member names: Bot, Zone, Wall, Point, Zeduva and Target; none for any other name.
std::optional<EventRefKind> ref_kind_of_member(std::string_view member);

// One trigger kind: the "Event" name, its text, and its filters in their order (all required, or all optional).
struct EventKindInfo {
    std::string_view name;
    std::string_view text;
    std::array<std::string_view, 4> filters;
    std::uint8_t filter_count = 0;
    bool required = false;
    std::span<const std::string_view> filter_list() const { return {filters.data(), filter_count}; }
};
inline constexpr std::size_t EVENT_KIND_COUNT = 30;
const std::array<EventKindInfo, EVENT_KIND_COUNT>& event_kinds();
// The position of an "Event" name; none for any other text.
std::optional<std::size_t> event_kind_index(std::string_view name);
// The kind of a row's "When"."Event"; none when the trigger is missing, not an object or names no kind.
std::optional<std::size_t> trigger_kind(const Value& row);
bool kind_takes(std::size_t kind, std::string_view filter);
// The fourteen filter names in the trigger's member order.
std::span<const std::string_view> filter_names();
// The filters, in the order of filter_names().
enum class TriggerFilter : std::uint8_t {
    Zone,
    Wall,
    Point,
    Bot,
    Zeduva,
    Layout,
    Seconds,
    Counter,
    Value,
    Headshot,
    Weapon,
    Variant,
    ByPlayer,
    Target,
};
// The filter a name of filter_names() stands for; none for any other text.
std::optional<TriggerFilter> trigger_filter(std::string_view name);

// One action kind: its key, its text, the kinds a text value names, and the one further member it takes.
struct ActionKindInfo {
    std::string_view key;
    std::string_view text;
    std::string_view parameter; // empty: none
};
inline constexpr std::size_t ACTION_KIND_COUNT = 30;
const std::array<ActionKindInfo, ACTION_KIND_COUNT>& action_kinds();
std::span<const EventRefKind> action_names(std::size_t kind);
std::optional<std::size_t> action_kind_index(std::string_view key);
// The kinds of an action's members that are action keys, in stored order; empty for a value that is no object.
std::vector<std::size_t> action_kinds_of(const Value& action);
// The first of them; none when there is none.
std::optional<std::size_t> action_kind(const Value& action);
// The arena format's kind of an action kind of action_kinds(); none past the end.
std::optional<::arena::ActionKind> format_action_kind(std::size_t kind);

// The Ids of the variants of the first bot with the Id `bot_id`, in order, passing over variants without one;
// empty when no bot has it.
std::vector<std::string> variant_ids_of(const Value& arena, std::string_view bot_id);

// The game values a condition compares, each with the text the window shows for it, in the menu's order.
struct GameValue {
    std::string_view name;
    std::string_view text;
};
std::span<const GameValue> game_values();
// The counter a condition's game value names ("count" for "counter.count"); none for a value of another kind.
std::optional<std::string_view> condition_counter(std::string_view game_value);
// The game value of a counter: "counter." and its name.
std::string counter_game_value(std::string_view counter);

// The member order of a row.
std::span<const std::string_view> row_members();

// "A" for 0 (and below) to "Z" for 25, "L26" from 26 on.
std::string layout_letter(std::int64_t layout);
// The layout a trigger's "Layout" names: a whole number from 1 up to the largest a double holds exactly, else 0.
std::int64_t trigger_layout(const base::json::Value* value);
// The row's "Id" text, or "#" and its position.
std::string row_label(const Value& row, std::size_t position);
// "<trigger phrase> → <first action>[ +<more>]", or " → nothing yet"; "pick an event" without a known trigger.
std::string row_summary(const Value& row);

// Row operations on the arena document.
std::string new_row_id(const Value& arena);
// A Start row that says "Here they come", appended (Events made as the arena's last member when missing).
std::size_t add_row(Value& arena);
// Removes the row; an "Events" left empty is removed.
void remove_row(Value& arena, std::size_t row);
// Takes the row out at `from` and puts it in at `to`; nothing when either is past the end.
void move_row(Value& arena, std::size_t from, std::size_t to);
// Writes a row member; none or the member's default (Enabled true, Once false, Chance 100) removes it.
void set_row_member(Value& arena, std::size_t row, std::string_view key, std::optional<Value> value);
// Writes a member of the row's existing "When"; none removes it.
void set_when_member(Value& arena, std::size_t row, std::string_view key, std::optional<Value> value);
// A new trigger of the kind, keeping the filters it takes and members of names no trigger defines.
void set_event_kind(Value& arena, std::size_t row, std::size_t kind);
// The value a filter starts with when it is switched on.
Value when_filter_default(const Value& arena, const Value& when, std::string_view filter);

void set_condition_member(Value& arena, std::size_t row, std::size_t condition, std::string_view key, Value value);
// Appends {"Value": "kills", "Op": ">=", "Than": 1}; an "If" of another type is replaced.
void add_condition(Value& arena, std::size_t row);
// Removes the condition; an "If" left empty is removed.
void remove_condition(Value& arena, std::size_t row, std::size_t condition);

Value default_action(const Value& arena, std::size_t kind);
void add_action(Value& arena, std::size_t row, std::size_t kind);
void set_action_kind(Value& arena, std::size_t row, std::size_t action, std::size_t kind);
// Writes an action member; none, or S 3, After 0, Amount 1, removes it.
void set_action_member(Value& arena, std::size_t row, std::size_t action, std::string_view key,
                       std::optional<Value> value);
// Writes the value of the action's own key; nothing for an action without one.
void set_action_target(Value& arena, std::size_t row, std::size_t action, Value value);
// Writes the bot that throws ("By"); none removes it (a hidden thrower).
void set_action_thrower(Value& arena, std::size_t row, std::size_t action, std::optional<Value> bot);
// Removes the action, but never a row's last one.
void remove_action(Value& arena, std::size_t row, std::size_t action);

// What names trigger filters in the "+ only …" menu: "a certain bot", "from a bot" for Damaged, ...; other names
// give themselves.
std::string filter_phrase(std::string_view filter, std::optional<std::size_t> kind);
// The lines "event <label>: <parts>" of the rows that name `id` in their trigger or actions.
std::vector<std::string> rows_using(const Value& arena, std::string_view id);

// The field that waits for a click in the 3D view: a trigger filter (no action, `member` the filter's name) or an
// action field (`member` "By", or empty for the action's own key).
struct EventPick {
    std::size_t row = 0;
    std::optional<std::size_t> action;
    std::string member;
    bool operator==(const EventPick&) const = default;

    // The field of the bot that throws for action `action` of row `row`.
    static EventPick thrower(std::size_t row, std::size_t action);
    // Whether the field is that of the bot that throws.
    bool picks_thrower() const;
};

// The numbers of a JSON value: a number as a double, none for anything else.
using ::arena::json::number_of;

} // namespace editor::events_panel
