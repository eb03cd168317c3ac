/*
 * Gives typed, read-only views over the arena's "Events" rows. An EventRowRef leads to its
 * trigger, conditions and actions, and each view stores a pointer into the JSON tree instead of a
 * copy. The views must therefore be fetched again after an edit that changes or moves those
 * values. Getters replace a missing or mistyped member with a default, so callers need no type
 * checks of their own.
 */
#include "tolvo-editor/document/objects/event.h"

#include "tolvo-editor/document/events.h"
#include "arena-format/json/access.h"

namespace editor::arena {

namespace {

namespace json = ::arena::json;

// Lives as long as the program because TriggerRef keeps the address of what it is given; a local
// fallback in trigger() would leave that pointer dangling.
const Value no_member = nullptr;

// The span's elements must outlive the result: the vector is new, but each entry still points at
// the original element.
template <typename Ref> std::vector<Ref> refs_of(std::span<const Value> elements)
{
    std::vector<Ref> refs;
    refs.reserve(elements.size());
    for (const Value& element : elements)
        refs.emplace_back(element);
    return refs;
}

} // namespace

const Value* TriggerRef::filter(std::string_view name) const { return json::field(*when_, name); }

std::string_view TriggerRef::bot() const { return json::str_field(*when_, "Bot"); }

std::string_view ConditionRef::game_value() const { return json::str_field(*condition_, "Value"); }

std::string_view ConditionRef::op() const { return json::str_field(*condition_, "Op"); }

double ConditionRef::than() const { return json::number_field(*condition_, "Than").value_or(0); }

std::optional<std::size_t> ActionRef::kind() const { return events_panel::action_kind(*action_); }

// Follows the kind found first, so for an action with two action keys this gives the value of the
// first; key_value can reach the other by naming its kind.
const Value* ActionRef::target() const
{
    const auto found = kind();
    return found ? json::field(*action_, events_panel::action_kinds()[*found].key) : nullptr;
}

const Value* ActionRef::key_value(::arena::ActionKind kind) const
{
    return json::field(*action_, ::arena::enum_name(kind));
}

const Value* ActionRef::variant() const { return json::field(*action_, "Variant"); }

std::string_view ActionRef::thrower() const { return json::str_field(*action_, "By"); }

const Value* ActionRef::door_state() const { return json::field(*action_, "State"); }

double ActionRef::amount() const { return json::number_field(*action_, "Amount").value_or(1); }

double ActionRef::counter_value() const { return json::number_field(*action_, "To").value_or(0); }

double ActionRef::shown_seconds() const { return json::number_field(*action_, "S").value_or(3); }

double ActionRef::after() const { return json::number_field(*action_, "After").value_or(0); }

std::string_view EventRowRef::id() const { return json::str_field(*row_, "Id"); }

bool EventRowRef::has_text_id() const
{
    const Value* id = json::field(*row_, "Id");
    return id && id->is<std::string>();
}

bool EventRowRef::enabled() const { return json::enabled_of(*row_); }

// Only a boolean counts, so a "Once" of 1 or of the text "true" leaves the row firing repeatedly.
bool EventRowRef::once() const
{
    const Value* once = json::field(*row_, "Once");
    const bool* flag = once ? once->get_if<bool>() : nullptr;
    return flag && *flag;
}

// A written 0 stays 0; the default of 100 applies only when there is no number to read.
double EventRowRef::chance() const { return json::number_field(*row_, "Chance").value_or(100); }

TriggerRef EventRowRef::trigger() const
{
    const Value* when = json::field(*row_, "When");
    return TriggerRef(when ? *when : no_member);
}

std::vector<ConditionRef> EventRowRef::conditions() const
{
    return refs_of<ConditionRef>(json::array_field(*row_, "If"));
}

std::vector<ActionRef> EventRowRef::actions() const { return refs_of<ActionRef>(json::array_field(*row_, "Do")); }

std::vector<EventRowRef> event_rows_of(const Value& arena)
{
    return refs_of<EventRowRef>(json::array_field(arena, "Events"));
}

std::size_t event_row_count(const Value& arena) { return json::array_field(arena, "Events").size(); }

// Looks up the one element without building views for every row as event_rows_of does. With three
// rows, index 2 gives the last and index 3 gives none.
std::optional<EventRowRef> event_row_at(const Value& arena, std::size_t row)
{
    const auto rows = json::array_field(arena, "Events");
    return row < rows.size() ? std::optional<EventRowRef>(EventRowRef(rows[row])) : std::nullopt;
}

} // namespace editor::arena
