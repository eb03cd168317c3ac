/*
 * Reads a bot's Release and edits it, mapping triggers to the kind of object they wait for.
 * ReleaseRef answers for a missing Release as well, and its trigger then reads as InTurn. The
 * setters for target and delay change one member of the Release, while set_release_when starts it
 * afresh, so the trigger has to be set first.
 */
#include "tolvo-editor/document/objects/release.h"

#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/members.h"
#include "tolvo-editor/document/objects/bot.h"
#include "arena-format/enums.h"
#include "arena-format/json/access.h"

#include <algorithm>
#include <array>
#include <utility>

namespace editor::arena {

namespace {

using ::arena::ReleaseWhen;

constexpr std::string_view release_member = "Release";
// Indexed by ReleaseTarget and searched by name to get back to it, so the order must match the
// enum.
constexpr std::array<std::string_view, 3> target_members = {"Zone", "Point", "Bot"};

} // namespace

std::string_view release_target_member(ReleaseTarget target)
{
    return target_members[static_cast<std::size_t>(target)];
}

std::optional<ReleaseTarget> release_target_named(std::string_view member)
{
    const auto found = std::find(target_members.begin(), target_members.end(), member);
    if (found == target_members.end())
        return std::nullopt;
    return static_cast<ReleaseTarget>(found - target_members.begin());
}

std::optional<ReleaseTarget> release_target_of(std::string_view when)
{
    using ::arena::enum_name;
    if (when == enum_name(ReleaseWhen::ZoneEntered))
        return ReleaseTarget::Zone;
    if (when == enum_name(ReleaseWhen::PointSeen))
        return ReleaseTarget::Point;
    // The three bot triggers share one target member, so the id is found under "Bot" whichever of
    // them is set.
    if (when == enum_name(ReleaseWhen::BotDied) || when == enum_name(ReleaseWhen::BotHurt) ||
        when == enum_name(ReleaseWhen::BotOut))
        return ReleaseTarget::Bot;
    return std::nullopt;
}

std::string_view ReleaseRef::when() const { return release_ ? ::arena::json::str_field(*release_, "When") : ""; }

std::string_view ReleaseRef::trigger() const
{
    // Only an empty result becomes InTurn; a text that names no known trigger is returned as
    // written.
    const std::string_view written = when();
    return written.empty() ? ::arena::enum_name(ReleaseWhen::InTurn) : written;
}

std::string_view ReleaseRef::target(ReleaseTarget target) const
{
    return release_ ? ::arena::json::str_field(*release_, release_target_member(target)) : "";
}

std::optional<std::string_view> ReleaseRef::written_target(ReleaseTarget target) const
{
    const Value* member = release_ ? ::arena::json::field(*release_, release_target_member(target)) : nullptr;
    const auto* text = member ? member->get_if<std::string>() : nullptr;
    return text ? std::optional<std::string_view>(*text) : std::nullopt;
}

double ReleaseRef::delay() const { return release_ ? ::arena::json::number_field(*release_, "Delay").value_or(0) : 0; }
const Value* ReleaseRef::delay_value() const { return release_ ? ::arena::json::field(*release_, "Delay") : nullptr; }

Value wake_release(const Value* old, std::string_view trigger, ReleaseTarget target, std::string id)
{
    Value rule = base::json::Object{};
    set_field(rule, "When", Value(std::string(trigger)));
    set_field(rule, std::string(release_target_member(target)), Value(std::move(id)));
    // The delay is copied as stored, so one that is not a number is carried over unchanged instead
    // of turning into 0.
    if (const Value* delay = ReleaseRef(old).delay_value())
        set_field(rule, "Delay", *delay);
    return rule;
}

void set_release_when(Value& bot, std::string_view when)
{
    // A bot without a Release already reads as InTurn, so nothing needs to be stored for it.
    if (when == ::arena::enum_name(ReleaseWhen::InTurn)) {
        set_bot_release(bot, std::nullopt);
        return;
    }
    // Building from an empty object drops the old target and delay, which may not suit the new
    // trigger.
    base::json::Object release;
    release.insert_or_assign("When", Value(when));
    set_bot_release(bot, Value(std::move(release)));
}

void set_release_target(Value& bot, ReleaseTarget target, std::string id)
{
    set_bot_part_member(bot, release_member, release_target_member(target), Value(std::move(id)), release_members());
}

void set_release_delay(Value& bot, double seconds)
{
    // A negative delay is stored as 0: -2 becomes 0, 1.5 stays 1.5.
    set_bot_part_member(bot, release_member, "Delay", number_value(std::max(seconds, 0.0)), release_members());
}

void set_bot_release(Value& bot, std::optional<Value> release)
{
    // A bot value that is not an object has nothing to remove and is left alone.
    if (release)
        set_field_in_order(bot, std::string(release_member), std::move(*release), bot_members());
    else if (auto* members = bot.get_if<base::json::Object>())
        members->erase(release_member);
}

} // namespace editor::arena
