/*
 * Derives the text names of event rows and turns an action into its key name and JSON value. A
 * row's label is built on its key, so a change to the key changes both. The two action functions
 * give none under the same condition, an action without a kind, so name and value can be used as a
 * pair. The value comes from the member the kind selects, or is fixed for the flag kinds;
 * arguments and After are not part of it.
 */
#include "arena-format/events/keys.h"

#include <cmath>
#include <cstdint>

namespace {

using base::json::Value;

Value text(const std::optional<std::string>& member)
{
    // An absent member becomes null, while a present but empty text stays an empty string.
    return member ? Value(*member) : Value();
}

Value true_or_text(const std::optional<arena::TrueOrText>& member)
{
    if (!member)
        return Value();
    return member->is_true ? Value(true) : Value(member->text);
}

// Whole numbers travel as JSON integers, as long as a double holds them exactly.
Value score(const std::optional<double>& member)
{
    if (!member || !std::isfinite(*member))
        return Value();
    double s = *member;
    // The magnitude test comes first so that the cast cannot overflow: 3.0 becomes the integer 3,
    // while 2.5 and 2^53 itself stay doubles.
    if (std::abs(s) < 0x1.0p53 && s == std::trunc(s))
        return Value(static_cast<std::int64_t>(s));
    return Value(s);
}

} // namespace

std::string arena::events::key(const EventRow& row, std::size_t index)
{
    if (row.id)
        return *row.id;
    return "#" + std::to_string(index);
}

std::string arena::events::label(const EventRow& row, std::size_t index)
{
    return "event:" + key(row, index);
}

std::optional<std::string_view> arena::events::key(const EventAction& action)
{
    if (!action.kind)
        return std::nullopt;
    return enum_name(*action.kind);
}

std::optional<base::json::Value> arena::events::key_value(const EventAction& action)
{
    if (!action.kind)
        return std::nullopt;
    const ActionJson& json = action.json;
    // A parsed action holds the member of its kind; an action put together by hand without it gives null.
    switch (*action.kind) {
    case ActionKind::Release:
        return text(json.release);
    case ActionKind::PlayVariant:
        return text(json.play_variant);
    case ActionKind::Rush:
        return text(json.rush);
    case ActionKind::Despawn:
        return text(json.despawn);
    case ActionKind::Throw:
        return text(json.throw_zeduva);
    case ActionKind::SpawnSmoke:
        return text(json.spawn_smoke);
    case ActionKind::SpawnFire:
        return text(json.spawn_fire);
    case ActionKind::Teleport:
        return text(json.teleport);
    case ActionKind::Give:
        return text(json.give);
    case ActionKind::Enable:
        return text(json.enable);
    case ActionKind::Disable:
        return text(json.disable);
    case ActionKind::Door:
        return text(json.door);
    case ActionKind::ShowPath:
        return text(json.show_path);
    case ActionKind::HidePath:
        return text(json.hide_path);
    case ActionKind::Increment:
        return text(json.increment);
    case ActionKind::Set:
        return text(json.set);
    case ActionKind::Say:
        return text(json.say);
    case ActionKind::Hud:
        return text(json.hud);
    case ActionKind::Mark:
        return text(json.mark);
    case ActionKind::ClearUtility:
    case ActionKind::Strip:
    case ActionKind::Refill:
    case ActionKind::Restart:
        // No member is read here: parse_action refuses a false flag, so true is the one value
        // these kinds can have.
        return Value(true);
    case ActionKind::SetCheckpoint:
        return true_or_text(json.set_checkpoint);
    case ActionKind::BreakVents:
        return true_or_text(json.break_vents);
    case ActionKind::Win:
        return true_or_text(json.win);
    case ActionKind::Fail:
        return true_or_text(json.fail);
    case ActionKind::SetHealth:
        return json.set_health ? Value(*json.set_health) : Value();
    case ActionKind::Sound:
        return json.sound ? Value(enum_name(*json.sound)) : Value();
    case ActionKind::Score:
        return score(json.score);
    }
    // Reached only when the kind holds a number outside the enumerators, since each listed case
    // returns.
    return Value();
}
