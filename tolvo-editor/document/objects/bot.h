#pragma once
// A bot of the arena's "Bots" as the panels, the view and the timeline read it, with the document's defaults, and
// the named edits of its own members: each written at its place in the bot's member order, a member set back to its
// default left out, every member the editor does not know kept where it was.
#include "tolvo-editor/document/objects/engage.h"
#include "tolvo-editor/document/objects/randomness.h"
#include "tolvo-editor/document/objects/release.h"
#include "tolvo-editor/document/objects/skill.h"

#include "arena-format/values.h"
#include "base/json/value.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace editor::arena {

using base::json::Value;

class BotRef {
public:
    explicit BotRef(const Value& bot) : bot_(&bot) {}

    const Value& value() const { return *bot_; }
    // "Id" and "Name"; empty when missing or not text.
    std::string_view id() const;
    // "Id" when it is text at all (an empty text included).
    std::optional<std::string_view> written_id() const;
    std::string_view name() const;
    // "Pos"; none unless X, Y and Z are numbers.
    std::optional<::arena::V3> position() const;
    // "Yaw" in degrees; 0 when missing or not a number.
    double yaw() const;
    // "Layout" as a whole number that fits 64 bits signed; 0 otherwise (the first layout).
    std::int64_t layout() const;
    // The bot's own "Weapon"; empty (the arena's weapon) when missing or not text.
    std::string_view weapon() const;
    // Whether "Weapon" is text at all (an empty text included).
    bool names_weapon() const;
    // "Agent"; empty (its side's default) when missing or not text.
    std::string_view agent() const;
    // Whether the bot plays on the CT side ("Team" exactly "CT").
    bool plays_ct() const;
    // "AlwaysPlays": only the boolean true counts.
    bool always_plays() const;
    // The elements of "Variants"; empty when missing or not an array.
    std::span<const Value> variants() const;
    // "Release", "Engage", "Randomness" and "Skill", each read as missing when it is not there.
    ReleaseRef release() const;
    EngageRef engage() const;
    RandomnessRef randomness() const;
    SkillRef skill() const;
    // The grenade thrown from the hiding spot: the "Item" of the first "Before" step that throws; none when there is
    // no such step or its item is empty.
    std::optional<std::string> utility() const;

private:
    const Value* bot_;
};

// The elements of the arena's "Bots"; empty when it has none.
std::span<const Value> bots_of(const Value& arena);
std::size_t bot_count(const Value& arena);
// Bot `index`; none past the end.
std::optional<BotRef> bot_at(const Value& arena, std::size_t index);
// The arena's "Bots" to write; none when it has no such array. Nothing is made.
base::json::Array* bots_mut(Value& arena);
// The arena's "Bots" to add to, made (after the arena's other members) when missing.
base::json::Array& bots_to_add(Value& arena);
// Bot `index` to write; none past the end.
Value* bot_at_mut(Value& arena, std::size_t index);

// The variants of a bot to write; none when it has no "Variants" array.
base::json::Array* variants_mut(Value& bot);
// Variant `index` of a bot to write; none past the end.
Value* variant_at_mut(Value& bot, std::size_t index);
// Sets the bot's "Variants" to `variants` (all earlier ones replaced), at its place in the bot's order.
void set_bot_variants(Value& bot, base::json::Array variants);
// Removes "Variants": the bot holds its spot.
void remove_bot_variants(Value& bot);
// Appends a variant, making "Variants" at its place when the bot has none; the index it got.
std::size_t append_bot_variant(Value& bot, Value variant);
// Appends a variant; a bot without "Variants" takes the array as its last member, where a bot's first keys have
// always put it.
void append_variant_last(Value& bot, Value variant);
// Removes variant `index` (nothing past the end); the last one gone takes "Variants" with it.
void remove_bot_variant(Value& bot, std::size_t index);

// The members of a bot that its variants' motion is compiled from besides the variant itself: its spot and facing,
// its weapon, its engage rules and its skill.
std::span<const std::string_view> motion_members();
// The bot cut down to its motion members (those it has, in its own order): all a compile of its variants reads, and
// far less to copy for a compile on another thread than the whole bot with every variant.
Value motion_part(const Value& bot);

// The side the bot plays: CT writes "Team": "CT", T removes it (the default); either way the agent goes, as it was
// chosen for the other side.
void set_bot_team(Value& bot, bool ct);
// "Agent" set to a model path; an empty path removes it.
void set_bot_agent(Value& bot, std::string_view model);
// "Weapon" set to an item name; an empty item removes it (the arena's weapon).
void set_bot_weapon(Value& bot, std::string_view item);
// "Layout" set to a whole number; 0 removes it.
void set_bot_layout(Value& bot, std::int64_t layout);
// "AlwaysPlays": true is written, false removes it.
void set_bot_always_plays(Value& bot, bool always);
// The grenade thrown from the hiding spot: the first "Before" step that throws takes the item (its aim kept), or is
// removed (none); without one a new step throws the item at pitch 0 along the bot's yaw. An emptied "Before" goes.
void set_bot_utility(Value& bot, std::optional<std::string> item);
// The bot turned to `degrees` (by the yaw rule; a new "Yaw" goes last): the first-frame yaw keys of its variants'
// timelines that aim at no point turn with it, so that the keys do not turn it straight back at the start.
void turn_bot(Value& bot, double degrees);

// Sets (a value) or removes (none) `key` of the bot's sub-object `part` in `order`; a part left empty goes, a missing
// one is made at its place among the bot's members. A part that is there but no object is left as it is.
void set_bot_part_member(Value& bot, std::string_view part, std::string_view key, std::optional<Value> value,
                         std::span<const std::string_view> order);

} // namespace editor::arena
