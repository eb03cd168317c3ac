#pragma once
// The arena-wide settings: where an arena comes from, its ranking, the bots' skill, the pacing of bots and the rules
// of winning and failing.
#include "arena-format/enums.h"
#include "arena-format/values.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace arena {

struct Source {
    std::string kind;
    std::optional<std::string> id;
    std::optional<std::string> title;
    KeptMembers extra_members;
    bool operator==(const Source&) const = default;
};

// The document's member `Ranking`.
struct RankingJson {
    std::optional<RankedKind> ranked;
    std::optional<DifficultyChoice> difficulty;
    KeptMembers extra_members;
    bool operator==(const RankingJson&) const = default;
};

struct Skill {
    std::optional<bool> can_shoot;
    std::optional<double> reaction;
    std::optional<double> aim_speed;
    std::optional<double> crouch_on_spot;
    std::optional<bool> can_utility;
    std::optional<std::int32_t> health;
    std::optional<Armor> armor;
    std::optional<std::string> weapon;
    KeptMembers extra_members;
    bool operator==(const Skill&) const = default;
};

struct Pacing {
    std::optional<std::int32_t> at_once;
    std::optional<NumRange> wait;
    std::optional<double> after_kill;
    std::optional<Order> order;
    std::optional<bool> together;
    std::optional<LayoutPick> layouts;
    std::optional<std::int32_t> spawn_percent;
    std::optional<std::int32_t> max_alive;
    std::optional<Respawn> respawn;
    std::optional<bool> wake_on_damage;
    std::optional<double> hold_timeout;
    KeptMembers extra_members;
    bool operator==(const Pacing&) const = default;
};

struct Win {
    WinWhen when = WinWhen::AllBotsDead;
    std::optional<double> n;
    // The target sets whose hits count for TargetsHit.
    std::optional<std::vector<std::string>> targets;
    KeptMembers extra_members;
    bool operator==(const Win&) const = default;
};

struct Rules {
    std::optional<Win> win;
    std::optional<std::vector<FailRule>> fail;
    std::optional<AfterFail> after_fail;
    // Seconds; 0 means no limit.
    std::optional<double> time_limit;
    KeptMembers extra_members;
    bool operator==(const Rules&) const = default;
};

} // namespace arena
