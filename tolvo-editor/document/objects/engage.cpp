/*
 * Reads a bot's engage rules and writes them back through set_bot_part_member, which makes or
 * drops the "Engage" object as needed. EngageRef accepts a null pointer, and every getter then
 * answers as if the rule were missing. Rule names come from one table shared by readers and
 * writers.
 */
#include "tolvo-editor/document/objects/engage.h"

#include "tolvo-editor/document/members.h"
#include "tolvo-editor/document/objects/bot.h"
#include "arena-format/enums.h"
#include "arena-format/json/access.h"

#include <array>

namespace editor::arena {

namespace {

constexpr std::string_view engage_member = "Engage";
// Indexed by the value of EngageRule, so the order must match the enum: AtEnd is 2 and picks
// "AtEnd".
constexpr std::array<std::string_view, 3> rule_members = {"OnSight", "OnLost", "AtEnd"};

} // namespace

std::string_view engage_rule_member(EngageRule rule) { return rule_members[static_cast<std::size_t>(rule)]; }

const std::string* EngageRef::rule(EngageRule rule) const
{
    const Value* member = engage_ ? ::arena::json::field(*engage_, engage_rule_member(rule)) : nullptr;
    return member ? member->get_if<std::string>() : nullptr;
}

// The fallback covers a missing or non-text rule only; a rule written as empty text is returned
// empty.
std::string_view EngageRef::rule_or(EngageRule which, std::string_view fallback) const
{
    const std::string* written = rule(which);
    return written ? std::string_view(*written) : fallback;
}

const Value* EngageRef::at_end_value() const
{
    return engage_ ? ::arena::json::field(*engage_, engage_rule_member(EngageRule::AtEnd)) : nullptr;
}

bool EngageRef::loops() const
{
    const std::string* at_end = rule(EngageRule::AtEnd);
    return at_end && *at_end == ::arena::enum_name(::arena::AtEnd::Loop);
}

void set_engage_rule(Value& bot, EngageRule rule, std::string_view value)
{
    set_bot_part_member(bot, engage_member, engage_rule_member(rule), Value(value), engage_members());
}

void set_engage_at_end(Value& bot, const Value* at_end)
{
    // The value is copied before the edit starts, so at_end may point into this same bot's Engage.
    set_bot_part_member(bot, engage_member, engage_rule_member(EngageRule::AtEnd),
                        at_end ? std::optional<Value>(*at_end) : std::nullopt, engage_members());
}

void set_on_sight(Value& bot, std::string_view mode)
{
    set_engage_rule(bot, EngageRule::OnSight, mode);
    if (base::json::Array* variants = variants_mut(bot))
        for (Value& variant : *variants)
            if (base::json::Array* keys = array_at_path_mut(variant, "Timeline.OnSight"))
                for (Value& key : *keys) {
                    const auto t = ::arena::json::number_field(key, "T");
                    // Matches keys at time 0 with a little room for rounding; a key at 0.01 keeps
                    // its mode, and one without a numeric "T" is skipped.
                    if (t && *t <= 0.000001)
                        set_field(key, "V", Value(mode));
                }
}

} // namespace editor::arena
