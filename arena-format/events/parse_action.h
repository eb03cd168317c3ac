#pragma once
// Turning a read action object into the action a run plays: exactly one action key decides the kind.
#include "arena-format/event_row.h"
#include "base/result.h"

#include <string>
#include <string_view>
#include <vector>

namespace arena::events {

// The action of `json`, or the refusal:
// - "an action has one action key, got <keys>" for two or more keys (a false flag counts), keys in the order
//   Release, PlayVariant, Rush, Despawn, Throw, SpawnSmoke, SpawnFire, ClearUtility, Teleport, SetCheckpoint, Give,
//   Strip, SetHealth, Refill, Enable, Disable, Door, BreakVents, ShowPath, HidePath, Win, Fail, Restart, Increment,
//   Set, Say, Hud, Sound, Mark, Score, joined by ", ";
// - "<key> takes true (false is not a value)" for a false ClearUtility, Strip, Refill or Restart;
// - "Door needs State (Open, Closed or Locked)" and "Set needs To" for those keys without their argument.
// An object without any action key gives an action of no kind.
base::Result<EventAction, std::string> parse_action(ActionJson json);

// The object that writes `action` again: the member of its kind's key (true for a flag kind) and the argument the
// kind takes, After, and the extra members: Variant, By, State, Amount, To and S are lifted out of them into their
// own members when they hold a value of the member's type (a text, a state's name, a number) and dropped otherwise.
// The rest stay unknown members, in their order.
ActionJson action_to_json(EventAction action);

// The argument member that an action kind takes besides its key (Variant, By, State, Amount, To or S), or empty.
std::string_view modifier_of(ActionKind kind);

// The names of the action's extra members: the arguments its kind does not take (in the order Variant, By, State,
// Amount, To, S), then the object's unknown members in document order.
std::vector<std::string_view> action_extra_names(const EventAction& action);

// The names of the action's extra members that are no argument: the members the object had that no action knows.
std::vector<std::string_view> unknown_action_members(const EventAction& action);

// The six argument names, in the order the checks use them.
inline constexpr std::string_view argument_names[] = { "Variant", "By", "State", "Amount", "To", "S" };

} // namespace arena::events
