/*
 * Holds one arena as plain data with no checks of its own, so any combination of members can be
 * built. The id, map, name and format are plain values that cannot say they were missing. The
 * other named members are optional, which keeps a missing member apart from one that is present
 * but empty.
 */
#pragma once
// The typed arena document: its 27 known top-level members and the members of other names, kept in document order
// and written back after the known ones.
#include "arena-format/bomb.h"
#include "arena-format/bot.h"
#include "arena-format/enums.h"
#include "arena-format/event_row.h"
#include "arena-format/places.h"
#include "arena-format/player.h"
#include "arena-format/prop.h"
#include "arena-format/settings.h"
#include "arena-format/solution.h"
#include "arena-format/targets/target_set.h"
#include "arena-format/values.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace arena {

struct Arena {
    std::string id;
    std::string map;
    std::string name;
    // A default-built Arena has 0 here, so 0 alone does not tell a missing format from a written
    // 0.
    std::int32_t format = 0;
    std::optional<std::string> template_id;
    // No value and an empty list are different states and compare as unequal.
    std::optional<std::vector<std::string>> tags;
    std::optional<std::string> brief;
    std::optional<Source> source;
    std::optional<Player> player;
    std::optional<std::vector<Bot>> bots;
    std::optional<std::vector<Zone>> zones;
    std::optional<std::vector<Wall>> walls;
    std::optional<std::vector<Point>> points;
    std::optional<std::vector<GuidePath>> paths;
    std::optional<std::vector<Zeduva>> zeduvas;
    std::optional<std::vector<Route>> routes;
    std::optional<std::vector<WorldPart>> world;
    std::optional<std::vector<Prop>> props;
    std::optional<std::vector<targets::TargetSet>> targets;
    std::optional<Bomb> bomb;
    std::optional<Skill> skill;
    std::optional<Pacing> pacing;
    std::optional<Rules> rules;
    std::optional<RankingJson> ranking;
    std::optional<std::vector<PracticeLock>> locks;
    std::optional<std::vector<EventRow>> events;
    std::optional<std::vector<Solution>> solutions;
    KeptMembers extra_members;
    // The kept members take part too. A NaN, say in a bot's yaw, makes an arena unequal even to
    // itself.
    bool operator==(const Arena&) const = default;
};

} // namespace arena
