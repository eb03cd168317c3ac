#pragma once
// The names a run gives its event rows and the actions it fires: a row's key and label (the label also names the
// row's chance draw, so the draw depends on the row's Id or place, not on its contents), and an action's key with
// its value for the record of fired actions.
#include "arena-format/event_row.h"
#include "base/json/value.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace arena::events {

// The row's Id, or "#" followed by `index`, the row's place in Events counted from 0.
std::string key(const EventRow& row, std::size_t index);

// "event:" followed by the row's key.
std::string label(const EventRow& row, std::size_t index);

// The member name of the action's key ("Release", "PlayVariant", ... "Score"); none for an action of no kind.
std::optional<std::string_view> key(const EventAction& action);

// The value of the action's key as JSON: the text of a text key, true for ClearUtility, Strip, Refill and Restart,
// true or the text for SetCheckpoint, BreakVents, Win and Fail, an integer for SetHealth, the sound's name for
// Sound, and for Score an integer when the number is whole and below 2^53 in magnitude, else the number (null when
// not finite). None for an action of no kind.
std::optional<base::json::Value> key_value(const EventAction& action);

} // namespace arena::events
