/*
 * Reads a bot's or the arena's Skill through the same SkillRef, and layers the first over the
 * second for display. Edits touch the bot's own Skill only, so removing a member there makes the
 * arena's value show again.
 */
#include "tolvo-editor/document/objects/skill.h"

#include "tolvo-editor/document/members.h"
#include "tolvo-editor/document/objects/bot.h"
#include "arena-format/json/access.h"

#include <array>

namespace editor::arena {

namespace {

constexpr std::string_view skill_part = "Skill";
// Indexed by SkillMember, so a new skill needs its name at the same place as in the enum.
constexpr std::array<std::string_view, 8> skill_names = {"CanShoot", "Reaction", "AimSpeed", "CrouchOnSpot",
                                                         "CanUtility", "Health",   "Armor",    "Weapon"};

} // namespace

std::string_view skill_member_name(SkillMember member) { return skill_names[static_cast<std::size_t>(member)]; }

const Value* SkillRef::member(SkillMember member) const
{
    return skill_ ? ::arena::json::field(*skill_, skill_member_name(member)) : nullptr;
}

std::string_view SkillRef::weapon() const { return weapon_text().value_or(""); }

std::optional<std::string_view> SkillRef::weapon_text() const
{
    const Value* weapon = member(SkillMember::Weapon);
    const auto* text = weapon ? weapon->get_if<std::string>() : nullptr;
    return text ? std::optional<std::string_view>(*text) : std::nullopt;
}

namespace {

bool flag_or_true(const Value* flag)
{
    // A stored false is the only value that turns a flag off.
    const auto* value = flag ? flag->get_if<bool>() : nullptr;
    return value ? *value : true;
}

} // namespace

bool SkillRef::can_shoot() const { return flag_or_true(member(SkillMember::CanShoot)); }

bool SkillRef::can_utility() const { return flag_or_true(member(SkillMember::CanUtility)); }

SkillRef arena_skill(const Value& arena) { return SkillRef(::arena::json::field(arena, skill_part)); }

ShownSkill shown_skill(const SkillRef& bot, const SkillRef& arena, SkillMember member)
{
    // Presence decides, not type: a bot's Health stored as text still hides the arena's number.
    // When neither has the member, the value is null and from_arena is false.
    if (const Value* own = bot.member(member))
        return {own, false};
    const Value* from_arena = arena.member(member);
    return {from_arena, from_arena != nullptr};
}

void set_bot_skill(Value& bot, std::string_view member, std::optional<Value> value)
{
    set_bot_part_member(bot, skill_part, member, std::move(value), bot_skill_members());
}

} // namespace editor::arena
