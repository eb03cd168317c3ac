#pragma once
// What a running drill asks of its bots each tick and on its events: whether a bot sees the player, the one notice
// per fight in which a bot would have shot the player, and where bots wait to be let out.
#include "sim/events/occurrence.h"
#include "arena-format/bot.h"
#include "arena-format/enums.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace sim::run {

inline constexpr double standing_eye = 64;
inline constexpr double crouched_eye = 46;
inline constexpr std::uint8_t fighting_state = 6;
inline constexpr double fight_threshold = 0.999999999;

struct SightAnswer {
    arena::V3 target;
    // The line from the bot's eye to the target is clear of the map.
    bool clear = false;
    bool operator==(const SightAnswer&) const = default;
};

// True when the segment between the two points is clear.
using RayClear = std::function<bool(const arena::V3& from, const arena::V3& to)>;

// None without a player eye; the answer is never clear unless collision is on and a ray test is given.
std::optional<SightAnswer> sight_check(const std::array<float, 3>& bot_position, bool crouched,
    const std::optional<arena::V3>& player_eye, bool collision_on, const RayClear& ray_clear);

// A bot as the fight notices see it.
struct FightingBot {
    std::string id;
    std::uint8_t state = 0;
    // Run time at which it entered its state.
    double state_since = 0;
    // The number of its current play; 0 without one.
    std::uint64_t play = 0;
};

// The fights already noticed: the bot's Id, its play and the exact start of the fight.
using NoticedFights = std::set<std::tuple<std::string, std::uint64_t, std::uint64_t>>;

// Adds one notice per fight that has lasted the threshold, in bot order; gives a "Died" occurrence when a notice was
// added and kills count.
std::optional<events::Occurrence> notice_fights(std::span<const FightingBot> bots, double now, NoticedFights& noticed,
    std::vector<std::pair<double, std::string>>& notices, bool kills);

std::optional<std::string> release_place(arena::ReleaseWhen wanted, const arena::Bot& bot);
// The places of every bot, sorted byte by byte, without repeats.
std::vector<std::string> release_places(std::span<const arena::Bot> bots, arena::ReleaseWhen wanted);

} // namespace sim::run
