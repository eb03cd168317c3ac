/*
 * Edits JSON objects in place while keeping new members in a fixed sequence. The tables of names
 * hold the sequences, known_members picks one by section path, and set_field_in_order uses it to
 * find where a new member goes. set_member_at_path hands its path to the recursive set_in, which
 * makes or prunes objects on the way, and set_release_member ends in the same ordered write.
 * Nothing is kept between calls, but an insertion can rebuild an object, so pointers to its
 * members must be fetched again afterwards.
 */
#include "tolvo-editor/document/members.h"

#include "tolvo-editor/document/collections.h"
#include "tolvo-editor/document/ids.h"
#include "arena-format/json/access.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>
#include <vector>

namespace editor::arena {

namespace {

using base::json::Array;
using base::json::Object;

// A name's position in a table is the rank that set_field_in_order compares, so moving a name
// changes where later insertions go; members already in a document are not rearranged. The array
// size has to match the number of names, since a spare slot would hold an empty name.
constexpr std::array<std::string_view, 26> root_order { "Id", "Map", "Name", "Format", "Template", "Tags", "Brief",
    "Source", "Player", "Bots", "Zones", "Walls", "Points", "Paths", "Zeduvas", "Routes", "World", "Props", "Targets",
    "Bomb", "Skill", "Pacing", "Rules", "Ranking", "Locks", "Events" };
constexpr std::array<std::string_view, 10> player_order { "Spawns", "SpawnPick", "Team", "Loadout", "Health", "Armor",
    "Ammo", "Damage", "AutoBhop", "Countdown" };
constexpr std::array<std::string_view, 4> loadout_order { "Primary", "Secondary", "Utility", "Locked" };
constexpr std::array<std::string_view, 11> pacing_order { "AtOnce", "Wait", "AfterKill", "Order", "Together",
    "Layouts", "SpawnPercent", "MaxAlive", "Respawn", "WakeOnDamage", "HoldTimeout" };
// Shared by the root's Skill section and a bot's own Skill, so a change here affects insertions in
// both.
constexpr std::array<std::string_view, 8> skill_order { "CanShoot", "Reaction", "AimSpeed", "CrouchOnSpot",
    "CanUtility", "Health", "Armor", "Weapon" };
constexpr std::array<std::string_view, 4> rules_order { "Win", "Fail", "AfterFail", "TimeLimit" };
constexpr std::array<std::string_view, 2> win_order { "When", "N" };
constexpr std::array<std::string_view, 2> ranking_order { "Ranked", "Difficulty" };
constexpr std::array<std::string_view, 16> bot_order { "Id", "Name", "Enabled", "Pos", "Yaw", "Layout", "Release",
    "Before", "Variants", "Randomness", "Engage", "Skill", "Weapon", "Agent", "Team", "AlwaysPlays" };
constexpr std::array<std::string_view, 8> variant_order { "Id", "Name", "Weight", "Recipe", "Timeline", "Frames",
    "From", "Motion" };
constexpr std::array<std::string_view, 5> release_order { "When", "Zone", "Point", "Bot", "Delay" };
constexpr std::array<std::string_view, 3> engage_order { "OnSight", "OnLost", "AtEnd" };
constexpr std::array<std::string_view, 6> randomness_order { "Start", "Waits", "Speed", "Reach", "Offset",
    "OffsetMax" };
constexpr std::array<std::string_view, 10> recipe_order { "Kind", "To", "Aim", "Count", "Out", "Wait", "ExtraWait",
    "Side", "TakeOff", "CrouchJump" };

// Walks one path segment per call; `prefix` is the path walked so far and selects the order of the
// current object. For "Rules.Win" and member "N" the calls see the prefixes "", "Rules" and
// "Rules.Win", and the last, with no segments left, writes N. The value travels by reference and
// is moved from only there.
void set_in(Value& object, std::span<const std::string_view> segments, const std::string& prefix,
    std::string_view member, std::optional<Value>& value)
{
    if (segments.empty()) {
        if (value)
            set_field_in_order(object, std::string(member), std::move(*value), known_members(prefix));
        else if (auto* members = object.get_if<Object>())
            members->erase(member);
        return;
    }
    auto* members = object.get_if<Object>();
    std::string_view step = segments.front();
    Value* child = members ? members->find(step) : nullptr;
    if (!child || !child->is<Object>()) {
        if (!value)
            return;
        set_field_in_order(object, std::string(step), Object {}, known_members(prefix));
        // Looked up again because the insertion may have rebuilt the member list. `child` stays
        // null when `object` is not an object, as the write above was then dropped.
        members = object.get_if<Object>();
        child = members ? members->find(step) : nullptr;
    }
    if (!child)
        return;
    std::string child_prefix = prefix.empty() ? std::string(step) : prefix + "." + std::string(step);
    set_in(*child, segments.subspan(1), child_prefix, member, value);
    // Runs as the calls return, so pruning goes from the deepest object upwards: removing N where
    // it is the only member of Win, and Win the only one of Rules, drops Win and then Rules. The
    // root itself stays, even when empty.
    if (const auto* left = child->get_if<Object>(); left && left->empty())
        members->erase(step);
}

} // namespace

// The spans view constants that live as long as the program, so a caller may keep them.
std::span<const std::string_view> known_members(std::string_view section)
{
    if (section.empty())
        return root_order;
    if (section == "Player")
        return player_order;
    if (section == "Player.Loadout")
        return loadout_order;
    if (section == "Pacing")
        return pacing_order;
    if (section == "Skill")
        return skill_order;
    if (section == "Rules")
        return rules_order;
    if (section == "Rules.Win")
        return win_order;
    if (section == "Ranking")
        return ranking_order;
    return {};
}

std::span<const std::string_view> bot_members()
{
    return bot_order;
}
std::span<const std::string_view> variant_members()
{
    return variant_order;
}
std::span<const std::string_view> release_members()
{
    return release_order;
}
std::span<const std::string_view> engage_members()
{
    return engage_order;
}
std::span<const std::string_view> bot_skill_members()
{
    return skill_order;
}
std::span<const std::string_view> randomness_members()
{
    return randomness_order;
}
std::span<const std::string_view> recipe_members()
{
    return recipe_order;
}

void set_field(Value& target, std::string name, Value value)
{
    if (auto* object = target.get_if<Object>())
        object->insert_or_assign(std::move(name), std::move(value));
}

void set_field_in_order(Value& target, std::string name, Value value, std::span<const std::string_view> order)
{
    auto* object = target.get_if<Object>();
    if (!object)
        return;
    if (Value* existing = object->find(name)) {
        *existing = std::move(value);
        return;
    }
    // Adding Name (rank 2) to a root that holds Id (0), Bots (9), Map (1) stops at Bots and gives
    // Id, Name, Bots, Map: only the first higher rank counts, and members out of order stay so.
    auto rank = std::find(order.begin(), order.end(), name);
    auto comes_later = [&](const Object::Member& member) {
        auto at = std::find(order.begin(), order.end(), member.first);
        // A name the order lacks is found at end(), which compares greater than a real rank;
        // without the first test it would count as coming later.
        return at != order.end() && at > rank;
    };
    auto before = rank == order.end() ? object->end() : std::find_if(object->begin(), object->end(), comes_later);
    if (before == object->end()) {
        object->insert_or_assign(std::move(name), std::move(value));
        return;
    }
    // The new member is spliced in by moving the members into a fresh list, which then replaces
    // the object's own.
    std::vector<Object::Member> members;
    members.reserve(object->size() + 1);
    for (auto it = object->begin(); it != object->end(); ++it) {
        if (it == before)
            members.emplace_back(std::move(name), std::move(value));
        members.push_back(std::move(*it));
    }
    *object = Object(std::move(members));
}

void set_member_at_path(Value& arena, std::string_view path, std::string_view member, std::optional<Value> value)
{
    std::vector<std::string_view> segments;
    // The root is passed as no segments at all, which makes set_in write to `arena` directly.
    if (!path.empty())
        segments = split_path(path);
    set_in(arena, segments, "", member, value);
}

Array* array_at_path_mut(Value& root, std::string_view path)
{
    Value* current = &root;
    for (std::string_view step : split_path(path)) {
        auto* object = current->get_if<Object>();
        if (!object)
            return nullptr;
        current = object->find(step);
        if (!current)
            return nullptr;
    }
    return current->get_if<Array>();
}

std::string next_variant_id(const Value& bot)
{
    // Gaps are not filled: v1 and v5 give v6. Entries that are not objects, or whose Id is missing
    // or not a text, are passed over.
    std::uint64_t highest = 0;
    for (const Value& variant : ::arena::json::variants_of(bot))
        if (const auto* object = variant.get_if<Object>())
            if (const Value* id = object->find("Id"))
                if (const auto* text = id->get_if<std::string>())
                    if (auto n = id_number(*text, "v"))
                        highest = std::max(highest, *n);
    // One more than the largest 64-bit number no longer fits one; its text is 2^64.
    if (highest == std::numeric_limits<std::uint64_t>::max())
        return "v18446744073709551616";
    // The sum can't wrap round to 0 here, because the largest value has already returned.
    return "v" + std::to_string(highest + 1);
}

void set_release_member(base::json::Value& bot, std::string_view member, std::string_view value)
{
    // Works on a copy that is stored back whole. A Release that is not an object is started afresh
    // like a missing one, and if `member` is When, its value overwrites the default in place.
    // Setting Bot to "b2" on a bot without a release stores {"When": "BotDied", "Bot": "b2"}.
    base::json::Value release = base::json::Object{};
    const base::json::Value* current = ::arena::json::field(bot, "Release");
    if (current && current->get_if<base::json::Object>())
        release = *current;
    else
        set_field(release, "When", base::json::Value(std::string("BotDied")));
    set_field_in_order(release, std::string(member), base::json::Value(std::string(value)), release_members());
    set_field_in_order(bot, "Release", std::move(release), bot_members());
}

} // namespace editor::arena
