#pragma once
// A bot's "Skill", what sets it apart from the arena's skill that every bot starts from, and its named edits. Only
// differences are stored: a bot's member reads through to the arena's when it has none.
#include "base/json/value.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace editor::arena {

using base::json::Value;

enum class SkillMember : std::uint8_t { CanShoot, Reaction, AimSpeed, CrouchOnSpot, CanUtility, Health, Armor, Weapon };

// The member a skill is written under, in a bot's Skill and in the arena's.
std::string_view skill_member_name(SkillMember member);

class SkillRef {
public:
    // None: no Skill (or one that is no object).
    explicit SkillRef(const Value* skill) : skill_(skill && skill->is<base::json::Object>() ? skill : nullptr) {}

    const Value* value() const { return skill_; }
    // The member as stored, of any kind; null when missing.
    const Value* member(SkillMember member) const;

    // The weapon item; empty (the bots' default weapon) when missing or not a text.
    std::string_view weapon() const;
    // The weapon as stored when it is a text, an empty one included; none otherwise.
    std::optional<std::string_view> weapon_text() const;
    bool can_shoot() const;   // true when missing or not a bool
    bool can_utility() const; // true when missing or not a bool

private:
    const Value* skill_;
};

// The arena's own "Skill", the one every bot starts from.
SkillRef arena_skill(const Value& arena);

// What a skill row shows for a bot: its own value, else the arena's (marked as the arena's), else none (the row's
// default).
struct ShownSkill {
    const Value* value = nullptr;
    bool from_arena = false;
};
ShownSkill shown_skill(const SkillRef& bot, const SkillRef& arena, SkillMember member);

// Sets (a value) or removes (none) a member of the bot's Skill in its member order; an emptied Skill goes.
void set_bot_skill(Value& bot, std::string_view member, std::optional<Value> value);

} // namespace editor::arena
