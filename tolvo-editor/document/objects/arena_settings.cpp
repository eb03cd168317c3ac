/*
 * Reads settings through small views that hold a borrowed pointer to one section of the arena, and
 * writes them through free functions that change the arena in place. A section pointer may be
 * null, and the shared helpers turn a null section, a missing member and a wrong type alike into
 * the setting's default. Values are handed out as stored, with no check of range or known names.
 * Texts come back as views, so neither a view nor a section object should be kept across a write;
 * get it again from ArenaSettingsRef.
 */
#include "tolvo-editor/document/objects/arena_settings.h"

#include "tolvo-editor/document/members.h"
#include "tolvo-editor/document/settings_writers.h"
#include "arena-format/json/access.h"
#include "base/ascii.h"
#include "base/white_space.h"

#include <set>

namespace editor::arena {

namespace {

using base::json::Array;
using base::json::Object;

// The text member as stored, an empty one included; none when it is missing or no text.
std::optional<std::string_view> text_of(const Value* object, std::string_view member)
{
    const Value* value = object ? ::arena::json::field(*object, member) : nullptr;
    const auto* text = value ? value->get_if<std::string>() : nullptr;
    // The view points into the document's own string. An engaged optional with "" means the text
    // is stored empty, which callers can tell from no text at all.
    return text ? std::optional<std::string_view>(*text) : std::nullopt;
}

// A stored empty text wins over the fallback: "Ammo" "" reads as "", not "Normal". The fallback is
// returned as a view, so it must outlive the call, as the literals and enum names passed here do.
std::string_view text_or(const Value* object, std::string_view member, std::string_view fallback)
{
    return text_of(object, member).value_or(fallback);
}

// Passes a null player on as a null loadout, which text_of accepts, so the weapon readers need no
// check of their own.
const Value* loadout_of(const Value* player)
{
    return player ? ::arena::json::field(*player, "Loadout") : nullptr;
}

// The default stands in only where there is no number; a stored number is not clamped, so a
// "Health" of -5 reads as -5.
double number_or(const Value* object, std::string_view member, double fallback)
{
    return object ? ::arena::json::number_field(*object, member).value_or(fallback) : fallback;
}

// Only a JSON boolean counts: 1 or "true" gives the fallback.
bool flag_or(const Value* object, std::string_view member, bool fallback)
{
    const Value* value = object ? ::arena::json::field(*object, member) : nullptr;
    const bool* flag = value ? value->get_if<bool>() : nullptr;
    return flag ? *flag : fallback;
}

const Value* section(const Value& arena, std::string_view path) { return ::arena::json::lookup_path(arena, path); }

// Shared by wait and wait_numbers, so both fall back to the same pair.
constexpr double default_wait_low = 0.6;
constexpr double default_wait_high = 2;

constexpr std::string_view locks_member = "Locks";
constexpr std::string_view weapon_lock = ::arena::enum_name(::arena::PracticeLock::Weapon);

} // namespace

bool PlayerRef::random_spawn() const
{
    // The comparison is exact, so "random" in lower case reads as the first spawn, as does a
    // missing member through the "" fallback.
    return text_or(player_, "SpawnPick", "") == ::arena::enum_name(::arena::SpawnPick::Random);
}

std::string_view PlayerRef::team() const { return team_text().value_or(::arena::enum_name(::arena::Team::T)); }

std::optional<std::string_view> PlayerRef::team_text() const { return text_of(player_, "Team"); }

// Tells a wrongly typed member from a missing one: with "Team" 3 this is true, team_text gives
// none and team gives "T".
bool PlayerRef::has_team() const { return player_ && ::arena::json::field(*player_, "Team"); }

std::string_view PlayerRef::primary() const { return primary_text().value_or(""); }

std::string_view PlayerRef::secondary() const { return text_or(loadout_of(player_), "Secondary", ""); }

std::optional<std::string_view> PlayerRef::primary_text() const { return text_of(loadout_of(player_), "Primary"); }

double PlayerRef::health() const { return number_or(player_, "Health", 100); }

std::string_view PlayerRef::armor() const
{
    return text_or(player_, "Armor", ::arena::enum_name(::arena::Armor::KevlarHelmet));
}

std::string_view PlayerRef::ammo() const { return text_or(player_, "Ammo", ::arena::enum_name(::arena::Ammo::Normal)); }

std::string_view PlayerRef::damage() const
{
    return text_or(player_, "Damage", ::arena::enum_name(::arena::Damage::Normal));
}

double PlayerRef::countdown() const { return number_or(player_, "Countdown", 0); }

bool PlayerRef::auto_bhop() const { return flag_or(player_, "AutoBhop", false); }

double PacingRef::at_once() const { return number_or(pacing_, "AtOnce", 1); }

double PacingRef::after_kill() const { return number_or(pacing_, "AfterKill", 0.8); }

std::pair<double, double> PacingRef::wait() const
{
    const Value* wait = pacing_ ? ::arena::json::field(*pacing_, "Wait") : nullptr;
    const auto* list = wait ? wait->get_if<Array>() : nullptr;
    // Any other length drops the whole array, so [5] reads as 0.6 and 2 and the 5 is lost.
    if (!list || list->size() != 2)
        return {default_wait_low, default_wait_high};
    // Each end falls back alone: ["x", 5] gives 0.6 and 5. The two are neither sorted nor
    // compared.
    return {::arena::json::number_of((*list)[0]).value_or(default_wait_low),
            ::arena::json::number_of((*list)[1]).value_or(default_wait_high)};
}

// Shows what is really stored, where wait always makes a pair: [1, "x", 3, 4] gives 1, 3, 4 and an
// empty array gives no numbers, so callers must check the size before they index.
std::vector<double> PacingRef::wait_numbers() const
{
    const Value* wait = pacing_ ? ::arena::json::field(*pacing_, "Wait") : nullptr;
    const auto* list = wait ? wait->get_if<Array>() : nullptr;
    if (!list)
        return {default_wait_low, default_wait_high};
    std::vector<double> numbers;
    for (const Value& element : *list)
        if (auto n = ::arena::json::number_of(element))
            numbers.push_back(*n);
    return numbers;
}

std::string_view PacingRef::order() const
{
    return text_or(pacing_, "Order", ::arena::enum_name(::arena::Order::Random));
}

bool PacingRef::together() const { return flag_or(pacing_, "Together", false); }

std::string_view PacingRef::layouts() const
{
    return text_or(pacing_, "Layouts", ::arena::enum_name(::arena::LayoutPick::RandomOne));
}

double PacingRef::spawn_percent() const { return number_or(pacing_, "SpawnPercent", 100); }

double PacingRef::max_alive() const { return number_or(pacing_, "MaxAlive", 0); }

std::string_view PacingRef::respawn() const
{
    return text_or(pacing_, "Respawn", ::arena::enum_name(::arena::Respawn::Never));
}

bool PacingRef::wake_on_damage() const { return flag_or(pacing_, "WakeOnDamage", true); }

double PacingRef::hold_timeout() const { return number_or(pacing_, "HoldTimeout", 0); }

std::string_view RulesRef::after_fail() const
{
    return text_or(rules_, "AfterFail", ::arena::enum_name(::arena::AfterFail::Restart));
}

double RulesRef::time_limit() const { return number_or(rules_, "TimeLimit", 0); }

std::string_view RankingRef::ranked() const { return text_or(ranking_, "Ranked", ""); }

std::optional<std::string_view> RankingRef::difficulty() const { return text_of(ranking_, "Difficulty"); }

std::string_view ArenaSettingsRef::id() const { return ::arena::json::str_field(*arena_, "Id"); }

std::string_view ArenaSettingsRef::map() const { return ::arena::json::str_field(*arena_, "Map"); }

std::string_view ArenaSettingsRef::name() const { return ::arena::json::str_field(*arena_, "Name"); }

std::string_view ArenaSettingsRef::brief() const { return ::arena::json::str_field(*arena_, "Brief"); }


// Repeated tags stay in the result: " Aim" and "aim" give "aim" twice. Dropping repeats is left to
// set_tags.
std::vector<std::string> ArenaSettingsRef::tags() const
{
    std::vector<std::string> tags;
    for (const Value& element : ::arena::json::array_field(*arena_, "Tags"))
        if (const auto* text = element.get_if<std::string>())
            if (std::string tag = base::ascii_lower(base::trim_white_space(*text)); !tag.empty())
                tags.push_back(std::move(tag));
    return tags;
}

std::string_view ArenaSettingsRef::source_title() const { return text_or(section(*arena_, "Source"), "Title", ""); }

std::string_view ArenaSettingsRef::source_kind() const { return text_or(section(*arena_, "Source"), "Kind", ""); }

// This and the next four look their section up anew on each call, and a missing one still gives a
// usable object that answers with defaults.
PlayerRef ArenaSettingsRef::player() const { return PlayerRef(section(*arena_, "Player")); }

PacingRef ArenaSettingsRef::pacing() const { return PacingRef(section(*arena_, "Pacing")); }

SkillRef ArenaSettingsRef::skill() const { return SkillRef(section(*arena_, "Skill")); }

RulesRef ArenaSettingsRef::rules() const { return RulesRef(section(*arena_, "Rules")); }

RankingRef ArenaSettingsRef::ranking() const { return RankingRef(section(*arena_, "Ranking")); }

void set_arena_name(Value& arena, std::string name) { set_field(arena, "Name", Value(std::move(name))); }

void set_tags(Value& arena, const std::vector<std::string>& tags)
{
    Array list;
    std::set<std::string> taken;
    for (const std::string& tag : tags) {
        std::string kept = base::ascii_lower(base::trim_ascii(tag));
        // The empty test comes first, so an empty tag never enters the set. insert reports false
        // for a tag already taken, which keeps the first of each in order: " Aim ", "", "aim",
        // "duel" becomes "aim", "duel".
        if (kept.empty() || !taken.insert(kept).second)
            continue;
        // The move is fine here because insert was given an lvalue and made its own copy.
        list.emplace_back(std::move(kept));
    }
    set_member_at_path(arena, "", "Tags", Value(std::move(list)));
}

// The first spawn is written by removing the member, since random_spawn reads a missing one as
// false.
void set_random_spawn(Value& arena, bool random)
{
    if (random)
        set_member_at_path(arena, "Player", "SpawnPick",
                           Value(std::string(::arena::enum_name(::arena::SpawnPick::Random))));
    else
        set_member_at_path(arena, "Player", "SpawnPick", std::nullopt);
}

void set_team(Value& arena, ::arena::Team team)
{
    set_member_at_path(arena, "Player", "Team", Value(std::string(::arena::enum_name(team))));
}

void set_wait(Value& arena, double low, double high) { writers::set_number_pair(arena, "Pacing", "Wait", low, high); }

// The name is compared again after "Locks" has been rewritten, so it must not be a view into the
// arena's own texts.
void set_lock(Value& arena, std::string_view name, bool on)
{
    // The kept names are copied out because the write below replaces the array they are read from.
    std::vector<std::string> names;
    for (const Value& lock : ::arena::json::array_field(arena, locks_member))
        if (const auto* text = lock.get_if<std::string>(); text && *text != name)
            names.push_back(*text);
    // The old copies are already gone, so turning a lock on twice leaves one entry, moved to the
    // end: with Weapon on, ["Weapon", "A"] becomes ["A", "Weapon"].
    if (on)
        names.emplace_back(name);
    if (names.empty()) {
        set_member_at_path(arena, "", locks_member, std::nullopt);
    } else {
        Array list;
        for (std::string& lock : names)
            list.emplace_back(std::move(lock));
        set_member_at_path(arena, "", locks_member, Value(std::move(list)));
    }
    // Looked up only after "Locks" is written, because a pointer into the arena taken before a
    // write may not survive it.
    const Value* loadout = section(arena, "Player.Loadout");
    // Only a "Locked" that is already there changes, so turning Weapon off never creates a loadout
    // or the member. Turning it on leaves "Locked" as it was.
    if (name == weapon_lock && !on && loadout && ::arena::json::field(*loadout, "Locked"))
        set_member_at_path(arena, "Player.Loadout", "Locked", Value(false));
}

} // namespace editor::arena
