#include "arena-format/events/parse_action.h"

#include <array>
#include <string>

namespace {

using arena::ActionJson;
using arena::ActionKind;

struct Key {
    ActionKind kind;
    bool (*present)(const ActionJson&);
};

template <auto Member> bool has(const ActionJson& json)
{
    return (json.*Member).has_value();
}

// In the order the parser lists them: SetHealth before Refill, unlike the kinds' order.
constexpr std::array<Key, 30> keys { {
    { ActionKind::Release, &has<&ActionJson::release> },
    { ActionKind::PlayVariant, &has<&ActionJson::play_variant> },
    { ActionKind::Rush, &has<&ActionJson::rush> },
    { ActionKind::Despawn, &has<&ActionJson::despawn> },
    { ActionKind::Throw, &has<&ActionJson::throw_zeduva> },
    { ActionKind::SpawnSmoke, &has<&ActionJson::spawn_smoke> },
    { ActionKind::SpawnFire, &has<&ActionJson::spawn_fire> },
    { ActionKind::ClearUtility, &has<&ActionJson::clear_utility> },
    { ActionKind::Teleport, &has<&ActionJson::teleport> },
    { ActionKind::SetCheckpoint, &has<&ActionJson::set_checkpoint> },
    { ActionKind::Give, &has<&ActionJson::give> },
    { ActionKind::Strip, &has<&ActionJson::strip> },
    { ActionKind::SetHealth, &has<&ActionJson::set_health> },
    { ActionKind::Refill, &has<&ActionJson::refill> },
    { ActionKind::Enable, &has<&ActionJson::enable> },
    { ActionKind::Disable, &has<&ActionJson::disable> },
    { ActionKind::Door, &has<&ActionJson::door> },
    { ActionKind::BreakVents, &has<&ActionJson::break_vents> },
    { ActionKind::ShowPath, &has<&ActionJson::show_path> },
    { ActionKind::HidePath, &has<&ActionJson::hide_path> },
    { ActionKind::Win, &has<&ActionJson::win> },
    { ActionKind::Fail, &has<&ActionJson::fail> },
    { ActionKind::Restart, &has<&ActionJson::restart> },
    { ActionKind::Increment, &has<&ActionJson::increment> },
    { ActionKind::Set, &has<&ActionJson::set> },
    { ActionKind::Say, &has<&ActionJson::say> },
    { ActionKind::Hud, &has<&ActionJson::hud> },
    { ActionKind::Sound, &has<&ActionJson::sound> },
    { ActionKind::Mark, &has<&ActionJson::mark> },
    { ActionKind::Score, &has<&ActionJson::score> },
} };

struct TrueOnly {
    ActionKind kind;
    std::optional<bool> ActionJson::*member;
};

constexpr std::array<TrueOnly, 4> true_only { {
    { ActionKind::ClearUtility, &ActionJson::clear_utility },
    { ActionKind::Strip, &ActionJson::strip },
    { ActionKind::Refill, &ActionJson::refill },
    { ActionKind::Restart, &ActionJson::restart },
} };

bool argument_present(const ActionJson& json, std::string_view name)
{
    if (name == "Variant")
        return json.variant.has_value();
    if (name == "By")
        return json.by.has_value();
    if (name == "State")
        return json.state.has_value();
    if (name == "Amount")
        return json.amount.has_value();
    if (name == "To")
        return json.to.has_value();
    return json.s.has_value();
}

} // namespace

std::string_view arena::events::modifier_of(ActionKind kind)
{
    switch (kind) {
    case ActionKind::PlayVariant:
        return "Variant";
    case ActionKind::Throw:
        return "By";
    case ActionKind::Door:
        return "State";
    case ActionKind::Increment:
        return "Amount";
    case ActionKind::Set:
        return "To";
    case ActionKind::Hud:
    case ActionKind::Mark:
        return "S";
    default:
        return {};
    }
}

base::Result<arena::EventAction, std::string> arena::events::parse_action(ActionJson json)
{
    std::optional<ActionKind> kind;
    std::string present;
    int count = 0;
    for (const Key& key : keys) {
        if (!key.present(json))
            continue;
        if (count++ > 0)
            present += ", ";
        present += enum_name(key.kind);
        kind = key.kind;
    }
    if (count > 1)
        return base::unexpected("an action has one action key, got " + present);
    for (const TrueOnly& flag : true_only) {
        if (json.*flag.member == false)
            return base::unexpected(std::string(enum_name(flag.kind)) + " takes true (false is not a value)");
    }
    if (kind == ActionKind::Door && !json.state)
        return base::unexpected(std::string("Door needs State (Open, Closed or Locked)"));
    if (kind == ActionKind::Set && !json.to)
        return base::unexpected(std::string("Set needs To"));
    return EventAction { .kind = kind, .json = std::move(json) };
}

std::vector<std::string_view> arena::events::action_extra_names(const EventAction& action)
{
    std::string_view taken = action.kind ? modifier_of(*action.kind) : std::string_view();
    std::vector<std::string_view> names;
    for (std::string_view argument : argument_names) {
        if (argument != taken && argument_present(action.json, argument))
            names.push_back(argument);
    }
    for (const auto& member : action.json.extra_members)
        names.push_back(member.first);
    return names;
}
