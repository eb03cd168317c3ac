/*
 * Reads and edits bots inside the arena's JSON tree. BotRef holds just a pointer to a bot, so it
 * and the views it hands out must not outlive that value or be kept across edits of it. Most
 * setters write through set_field_in_order with bot_members() and drop a member that equals its
 * default, which the getters then supply again. Variants are reached for writing through
 * variants_mut, while members of a sub-object go through set_bot_part_member, which the engage
 * edits share.
 */
#include "tolvo-editor/document/objects/bot.h"

#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/member_reads.h"
#include "tolvo-editor/document/members.h"
#include "arena-format/json/access.h"
#include "sim/compile/bot_attributes.h"

#include <algorithm>
#include <array>
#include <utility>

namespace editor::arena {

namespace {

using base::json::Array;
using base::json::Object;

constexpr std::string_view bots_member = "Bots";
constexpr std::string_view variants_member = "Variants";

// The step of a bot's "Before" that throws a grenade.
const Value* throw_of(const Value& step) { return ::arena::json::field(step, "Throw"); }

} // namespace

std::string_view BotRef::id() const { return ::arena::json::id_of(*bot_); }

// Unlike id(), tells an Id written as empty text from one that is missing or of another type. The
// view points into the stored string.
std::optional<std::string_view> BotRef::written_id() const
{
    const Value* id = ::arena::json::field(*bot_, "Id");
    const auto* text = id ? id->get_if<std::string>() : nullptr;
    return text ? std::optional<std::string_view>(*text) : std::nullopt;
}
std::string_view BotRef::name() const { return ::arena::json::str_field(*bot_, "Name"); }
std::optional<::arena::V3> BotRef::position() const { return ::arena::json::xyz_field(*bot_, "Pos"); }
double BotRef::yaw() const { return ::arena::json::number_field(*bot_, "Yaw").value_or(0); }
std::int64_t BotRef::layout() const { return layout_of(*bot_); }
std::string_view BotRef::weapon() const { return ::arena::json::str_field(*bot_, "Weapon"); }

bool BotRef::names_weapon() const
{
    const Value* weapon = ::arena::json::field(*bot_, "Weapon");
    return weapon && weapon->is<std::string>();
}

std::string_view BotRef::agent() const { return ::arena::json::str_field(*bot_, "Agent"); }
bool BotRef::plays_ct() const { return sim::compile::bot_team(*bot_) == ::arena::enum_name(::arena::Team::CT); }

// The type is tested before the value, so a number 1 or the text "true" reads as false.
bool BotRef::always_plays() const
{
    const Value* always = ::arena::json::field(*bot_, "AlwaysPlays");
    return always && always->get_if<bool>() && *always->get_if<bool>();
}

std::span<const Value> BotRef::variants() const { return ::arena::json::variants_of(*bot_); }
ReleaseRef BotRef::release() const { return ReleaseRef(::arena::json::field(*bot_, "Release")); }
EngageRef BotRef::engage() const { return EngageRef(::arena::json::field(*bot_, "Engage")); }
RandomnessRef BotRef::randomness() const { return RandomnessRef(::arena::json::field(*bot_, "Randomness")); }
SkillRef BotRef::skill() const { return SkillRef(::arena::json::field(*bot_, "Skill")); }

std::optional<std::string> BotRef::utility() const
{
    for (const Value& step : ::arena::json::array_field(*bot_, "Before"))
        if (const Value* throw_step = throw_of(step)) {
            const std::string_view item = ::arena::json::str_field(*throw_step, "Item");
            // The first throwing step decides: when its item is empty the result is none, even if
            // a later step throws a named grenade.
            return item.empty() ? std::nullopt : std::optional<std::string>(item);
        }
    return std::nullopt;
}

std::span<const Value> bots_of(const Value& arena) { return ::arena::json::array_at_path(arena, bots_member); }
std::size_t bot_count(const Value& arena) { return bots_of(arena).size(); }

std::optional<BotRef> bot_at(const Value& arena, std::size_t index)
{
    const auto bots = bots_of(arena);
    return index < bots.size() ? std::optional<BotRef>(BotRef(bots[index])) : std::nullopt;
}

Array* bots_mut(Value& arena) { return array_at_path_mut(arena, bots_member); }
Array& bots_to_add(Value& arena) { return add_object(arena, bots_member); }

Value* bot_at_mut(Value& arena, std::size_t index)
{
    Array* bots = bots_mut(arena);
    return bots && index < bots->size() ? &(*bots)[index] : nullptr;
}

Array* variants_mut(Value& bot) { return array_at_path_mut(bot, variants_member); }

Value* variant_at_mut(Value& bot, std::size_t index)
{
    Array* variants = variants_mut(bot);
    return variants && index < variants->size() ? &(*variants)[index] : nullptr;
}

void set_bot_variants(Value& bot, Array variants)
{
    set_field_in_order(bot, std::string(variants_member), Value(std::move(variants)), bot_members());
}

void remove_bot_variants(Value& bot) { remove_member(bot, variants_member); }

// A bot without the array gets an empty one at its ordered place first, and the lookup is repeated
// because the earlier pointer was null. With two variants present the new one gets index 2. When
// there is still no array after that, nothing is appended and 0 comes back.
std::size_t append_bot_variant(Value& bot, Value variant)
{
    Array* variants = variants_mut(bot);
    if (!variants) {
        set_bot_variants(bot, Array{});
        variants = variants_mut(bot);
    }
    if (!variants)
        return 0;
    variants->push_back(std::move(variant));
    return variants->size() - 1;
}

void append_variant_last(Value& bot, Value variant)
{
    if (Array* variants = variants_mut(bot))
        variants->push_back(std::move(variant));
    else
        set_field(bot, std::string(variants_member), Value(Array{std::move(variant)}));
}

// An empty array is never left behind by this call: removing index 0 of a single variant takes the
// whole member away, so any pointer from variants_mut is then dead.
void remove_bot_variant(Value& bot, std::size_t index)
{
    Array* variants = variants_mut(bot);
    if (!variants || index >= variants->size())
        return;
    variants->erase(variants->begin() + static_cast<std::ptrdiff_t>(index));
    if (variants->empty())
        remove_bot_variants(bot);
}

// The array is static, so the returned span stays valid after the call. motion_part copies just
// these names, so a member that the compile of variants starts to read has to be added here or it
// will be absent from the cut-down bot.
std::span<const std::string_view> motion_members()
{
    static constexpr std::array<std::string_view, 5> members = {"Pos", "Yaw", "Weapon", "Engage", "Skill"};
    return members;
}

// Walks the bot's members rather than the list, which keeps the bot's own order and skips names it
// lacks. A value that is not an object gives an empty object.
Value motion_part(const Value& bot)
{
    std::vector<Object::Member> kept;
    if (const auto* members = bot.get_if<Object>())
        for (const auto& [name, value] : *members)
            if (std::find(motion_members().begin(), motion_members().end(), name) != motion_members().end())
                kept.emplace_back(name, value);
    return Value(Object(std::move(kept)));
}

void set_bot_team(Value& bot, bool ct)
{
    if (ct)
        set_field_in_order(bot, "Team", Value(::arena::enum_name(::arena::Team::CT)), bot_members());
    else
        remove_member(bot, "Team");
    remove_member(bot, "Agent");
}

void set_bot_agent(Value& bot, std::string_view model)
{
    if (!model.empty())
        set_field_in_order(bot, "Agent", Value(model), bot_members());
    else
        remove_member(bot, "Agent");
}

void set_bot_weapon(Value& bot, std::string_view item)
{
    if (!item.empty())
        set_field_in_order(bot, "Weapon", Value(item), bot_members());
    else
        remove_member(bot, "Weapon");
}

// Zero is stored as absence, matching what layout() reads for a missing member: setting 2 writes
// "Layout": 2, and setting 0 afterwards removes it.
void set_bot_layout(Value& bot, std::int64_t layout)
{
    if (layout != 0)
        set_field_in_order(bot, "Layout", Value(layout), bot_members());
    else
        remove_member(bot, "Layout");
}

void set_bot_always_plays(Value& bot, bool always)
{
    if (always)
        set_field_in_order(bot, "AlwaysPlays", Value(true), bot_members());
    else
        remove_member(bot, "AlwaysPlays");
}

// Works on a copy of the "Before" steps and writes the whole list back at the end. Steps that do
// not throw keep their relative order, and throwing steps after the first are not touched. A
// "Before" that is not an array counts as an empty list, so it is replaced by a new step or
// removed.
void set_bot_utility(Value& bot, std::optional<std::string> item)
{
    const auto yaw = ::arena::json::number_field(bot, "Yaw");
    Array steps;
    if (const Value* before = ::arena::json::field(bot, "Before"))
        if (const auto* list = before->get_if<Array>())
            steps = *list;
    const auto found = std::find_if(steps.begin(), steps.end(), [](const Value& step) { return throw_of(step); });
    if (found != steps.end() && item) {
        // The search matched on a present "Throw", so there is a member to write into; only its
        // "Item" changes and the rest of the step stays.
        set_field(*member_mut(*found, "Throw"), "Item", Value(*item));
    } else if (found != steps.end()) {
        steps.erase(found);
    } else if (item) {
        Object aim;
        aim.insert_or_assign("Pitch", Value(0));
        // The bot's facing is copied in as a number at this moment; a bot without a numeric "Yaw"
        // aims at 0, the same default yaw() gives.
        aim.insert_or_assign("Yaw", yaw ? number_value(*yaw) : Value(0));
        Object throw_step;
        throw_step.insert_or_assign("Item", Value(*item));
        throw_step.insert_or_assign("Aim", Value(std::move(aim)));
        Object step;
        step.insert_or_assign("Throw", Value(std::move(throw_step)));
        steps.push_back(Value(std::move(step)));
    }
    if (!steps.empty())
        set_field_in_order(bot, "Before", Value(std::move(steps)), bot_members());
    else
        remove_member(bot, "Before");
}

void turn_bot(Value& bot, double degrees)
{
    const Value yaw = yaw_value(degrees);
    set_field(bot, "Yaw", yaw);
    Array* variants = variants_mut(bot);
    if (!variants)
        return;
    for (Value& variant : *variants) {
        Value* timeline = member_mut(variant, "Timeline");
        if (!timeline)
            continue;
        const auto fps = ::arena::json::number_field(*timeline, "Fps");
        // The length of one frame, with 30 frames a second assumed when "Fps" is missing, zero or
        // negative. The small addition lets a key lying exactly on the first frame pass despite
        // rounding: at 30 the limit is about 0.033334, so a key at 0.0333 turns and one at 0.05
        // does not.
        const double frame = 1.0 / (fps && *fps > 0 ? *fps : 30.0) + 1e-6;
        Array* keys = array_at_path_mut(*timeline, "Yaw");
        if (!keys)
            continue;
        for (Value& key : *keys) {
            const auto t = ::arena::json::number_field(key, "T");
            const Value* at = ::arena::json::field(key, "At");
            // A key without a numeric "T" is skipped. An "At" of null counts as no aim point,
            // while any other "At" keeps the key's own value.
            if (t && *t <= frame && (!at || at->is<std::nullptr_t>()))
                set_field(key, "V", yaw);
        }
    }
}

// Edits a copy of the part and then stores or removes it as a whole, so the bot never holds an
// empty part in between. Taking "AtEnd" out of an Engage that holds nothing else removes "Engage"
// itself. Removing a key from a missing part starts from an empty object and ends in the same
// removal, so no part is created.
void set_bot_part_member(Value& bot, std::string_view part, std::string_view key, std::optional<Value> value,
                         std::span<const std::string_view> order)
{
    const Value* current = ::arena::json::field(bot, part);
    Value copy = current ? *current : Value(Object{});
    if (value)
        set_field_in_order(copy, std::string(key), std::move(*value), order);
    else
        remove_member(copy, key);
    const auto* members = copy.get_if<Object>();
    // Only an object can count as empty here; a part of another type is never removed by this
    // test.
    if (members && members->empty())
        remove_member(bot, part);
    else
        set_field_in_order(bot, std::string(part), std::move(copy), bot_members());
}

} // namespace editor::arena
