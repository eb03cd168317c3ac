#pragma once
// The arena's own settings as the editor's windows read and change them: the root's id, map, name, brief, tags and
// source, the player and their loadout, the pacing of the bots, the bots' shared skill, the rules, the ranking and
// the practice locks. A read falls back to the setting's default when its member is missing or of another type; a
// write keeps the canonical member order of its section (members.h) and every member the editor doesn't know.
#include "tolvo-editor/document/document.h"
#include "tolvo-editor/document/objects/skill.h"
#include "arena-format/enums.h"
#include "base/json/value.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace editor::arena {

using base::json::Value;

// One member of a settings section: the dotted path of the object that holds it ("" for the root) and its name.
struct SettingMember {
    std::string_view path;
    std::string_view member;

    // The queued write of this member: a value sets it, none removes it.
    SettingEdit edit(std::optional<Value> value) const { return {path, member, std::move(value)}; }
};

// The settings that the rows of the settings window queue writes of.
namespace setting {
inline constexpr SettingMember team{"Player", "Team"};
inline constexpr SettingMember primary{"Player.Loadout", "Primary"};
inline constexpr SettingMember secondary{"Player.Loadout", "Secondary"};
inline constexpr SettingMember health{"Player", "Health"};
inline constexpr SettingMember armor{"Player", "Armor"};
inline constexpr SettingMember ammo{"Player", "Ammo"};
inline constexpr SettingMember damage{"Player", "Damage"};
inline constexpr SettingMember countdown{"Player", "Countdown"};
inline constexpr SettingMember auto_bhop{"Player", "AutoBhop"};
inline constexpr SettingMember after_fail{"Rules", "AfterFail"};
inline constexpr SettingMember time_limit{"Rules", "TimeLimit"};
inline constexpr SettingMember at_once{"Pacing", "AtOnce"};
inline constexpr SettingMember after_kill{"Pacing", "AfterKill"};
inline constexpr SettingMember order{"Pacing", "Order"};
inline constexpr SettingMember together{"Pacing", "Together"};
inline constexpr SettingMember layouts{"Pacing", "Layouts"};
inline constexpr SettingMember spawn_percent{"Pacing", "SpawnPercent"};
inline constexpr SettingMember max_alive{"Pacing", "MaxAlive"};
inline constexpr SettingMember respawn{"Pacing", "Respawn"};
inline constexpr SettingMember wake_on_damage{"Pacing", "WakeOnDamage"};
inline constexpr SettingMember hold_timeout{"Pacing", "HoldTimeout"};
inline constexpr SettingMember ranked{"Ranking", "Ranked"};
inline constexpr SettingMember bot_weapon{"Skill", "Weapon"};
inline constexpr SettingMember can_shoot{"Skill", "CanShoot"};
inline constexpr SettingMember can_utility{"Skill", "CanUtility"};
} // namespace setting

// The player: where they start, their side, health, armour, ammunition, damage and countdown, and their loadout.
class PlayerRef {
public:
    explicit PlayerRef(const Value* player) : player_(player) {}

    // Whether each run picks one of the spawns at random (`SpawnPick` exactly "Random"); else the first one.
    bool random_spawn() const;
    // "T" when missing or not a text; a text is given as stored, even when empty or unknown.
    std::string_view team() const;
    // `Team` as stored when it is a text; none otherwise. Whether it is written at all, whatever its type.
    std::optional<std::string_view> team_text() const;
    bool has_team() const;
    // The loadout's primary and secondary weapon items; empty when missing or not a text.
    std::string_view primary() const;
    std::string_view secondary() const;
    // The primary as stored when it is a text, an empty one included; none otherwise.
    std::optional<std::string_view> primary_text() const;
    double health() const;           // 100
    std::string_view armor() const;  // "KevlarHelmet"
    std::string_view ammo() const;   // "Normal"
    std::string_view damage() const; // "Normal"
    double countdown() const;        // 0
    bool auto_bhop() const;          // false

private:
    const Value* player_;
};

// When the bots come out, in which order and how many at a time.
class PacingRef {
public:
    explicit PacingRef(const Value* pacing) : pacing_(pacing) {}

    double at_once() const;    // 1
    double after_kill() const; // 0.8
    // [low, high]: [0.6, 2] unless `Wait` is an array of two elements; an element that is no number takes its default.
    std::pair<double, double> wait() const;
    // The number elements of `Wait` in order, the others passed over; [0.6, 2] when it is no array.
    std::vector<double> wait_numbers() const;
    std::string_view order() const;   // "Random"
    bool together() const;            // false
    std::string_view layouts() const; // "RandomOne"
    double spawn_percent() const;     // 100
    double max_alive() const;         // 0
    std::string_view respawn() const; // "Never"
    bool wake_on_damage() const;      // true
    double hold_timeout() const;      // 0

private:
    const Value* pacing_;
};

// What happens after a fail and the time limit. (What wins and fails a run is read by settings_writers.h.)
class RulesRef {
public:
    explicit RulesRef(const Value* rules) : rules_(rules) {}

    std::string_view after_fail() const; // "Restart"
    double time_limit() const;           // 0

private:
    const Value* rules_;
};

// What the arena is ranked as and the difficulty of ranked runs.
class RankingRef {
public:
    explicit RankingRef(const Value* ranking) : ranking_(ranking) {}

    // The ranked kind ("aim", ...); empty when not ranked, missing or not a text.
    std::string_view ranked() const;
    // The ranked difficulty as stored; none when missing or not a text (any difficulty).
    std::optional<std::string_view> difficulty() const;

private:
    const Value* ranking_;
};

// The arena's own members and its settings sections. Borrowed: valid while the arena is unchanged.
class ArenaSettingsRef {
public:
    explicit ArenaSettingsRef(const Value& arena) : arena_(&arena) {}

    const Value& value() const { return *arena_; }
    // `Id`, `Map`, `Name`, `Brief` and `Template` (the key of the template the arena was made from); empty when
    // missing or not a text.
    std::string_view id() const;
    std::string_view map() const;
    std::string_view name() const;
    std::string_view brief() const;
    // The string elements of `Tags`, trimmed of white space, ASCII letters lowered, empty ones left out.
    std::vector<std::string> tags() const;
    // `Title` and `Kind` of `Source` (where the arena was made from); empty when missing or not a text.
    std::string_view source_title() const;
    std::string_view source_kind() const;

    PlayerRef player() const;
    PacingRef pacing() const;
    SkillRef skill() const;
    RulesRef rules() const;
    RankingRef ranking() const;

private:
    const Value* arena_;
};

// `Source`'s kind of an arena made from a Workshop map.
inline constexpr std::string_view workshop_map_source = "WorkshopMap";

// Sets `Name` to the text, an empty one included: replaced in its place, or added as the root's last member.
void set_arena_name(Value& arena, std::string name);
// Writes `Tags` (also when empty): each tag trimmed, ASCII letters lowered, empty and repeated ones left out.
void set_tags(Value& arena, const std::vector<std::string>& tags);
// Writes `Player.SpawnPick` = "Random" for a random spawn, or removes it for the first spawn.
void set_random_spawn(Value& arena, bool random);
// Writes the player's side `Player.Team`.
void set_team(Value& arena, ::arena::Team team);
// Writes `Pacing.Wait` as the pair [low, high] of settings_writers.h's set_number_pair.
void set_wait(Value& arena, double low, double high);
// Turns the practice lock `name` on or off: `Locks` keeps its other string elements, loses every copy of the name,
// and has it appended when on; it goes when left empty. Turning Weapon off also sets an existing
// `Player.Loadout.Locked` to false.
void set_lock(Value& arena, std::string_view name, bool on);

} // namespace editor::arena
