#pragma once
// A read CS2 demo: what the demo reader hands the match conversion and the editor's imports. The record lives here,
// below the reader, because the conversion is built on it and the reader (cs2-demo) builds on the conversion's
// library, not the other way round. Teams are the game's numbers (2 = T, 3 = CT), times are server ticks and
// positions world units.
#include "base/result.h"
#include "replay/demo/player_samples.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace cs2_demo {

// An index into Demo::players; none when the demo does not say who, or that player was dropped.
using PlayerRef = std::optional<std::uint32_t>;

// Grenades carried, in the order smoke, flashbang, HE, fire, decoy.
using GrenadeCounts = std::array<std::uint8_t, 5>;

struct PlayerState {
    std::uint32_t tick = 0;
    std::uint32_t money = 0;
    std::uint32_t equipment_value = 0;
    std::uint8_t armor = 0;
    GrenadeCounts grenades {};
    bool helmet = false;
    bool defuser = false;
    bool has_bomb = false;
    bool spotted = false; // an opponent sees the player
};

struct DemoShot {
    std::uint32_t tick = 0;
    std::uint16_t weapon = 0; // index into Demo::weapons
};

// Ticks from `start` up to `end` in which the player was not connected.
struct Disconnect {
    std::uint32_t start = 0;
    std::uint32_t end = 0;
};

struct DemoPlayer {
    std::string name;
    std::uint64_t steam_id = 0; // 0 for bots
    std::uint8_t side = 2; // the team the player was seen on most
    PlayerSamples samples; // at most one per tick, rising
    std::vector<DemoShot> weapon_fires;
    std::vector<std::uint32_t> jumps;
    std::vector<PlayerState> states; // an entry whenever a value other than the tick changes
    std::vector<Disconnect> disconnects; // sorted by start
};

// How a round ended, as the game reports it.
enum class RoundEndReason : std::uint8_t {
    elimination = 0,
    bomb_exploded = 1,
    bomb_defused = 2,
    time_ran_out = 3,
    surrender = 4,
    other = 5,
    undetermined = 255,
};

struct DemoRound {
    std::uint32_t number = 0; // from 1
    std::uint32_t start_tick = 0;
    std::uint32_t freeze_end_tick = 0; // the round goes live
    std::uint32_t end_tick = 0; // the round was decided
    std::uint32_t official_end_tick = 0; // the next round began, or the demo's last tick
    std::int32_t t_score = 0;
    std::int32_t ct_score = 0;
    float round_time = 0; // the round's time limit in seconds
    RoundEndReason end_reason = RoundEndReason::undetermined;
    bool winner_decided = false;
    std::uint8_t winner = 0; // team number; meaningful only when winner_decided
};

enum class GrenadeKind : std::uint8_t { smoke = 0, flashbang = 1, he = 2, molotov = 3, incendiary = 4, decoy = 5 };

struct TrajectoryPoint {
    std::uint32_t tick = 0;
    Vec3 position;
};

struct Detonation {
    std::uint32_t tick = 0;
    Vec3 position;
};

struct DemoGrenade {
    GrenadeKind kind = GrenadeKind::smoke;
    PlayerRef thrower;
    std::uint32_t throw_tick = 0;
    std::vector<TrajectoryPoint> trajectory; // at most one point per tick
    std::vector<Vec3> fire_positions; // the flames of a molotov or incendiary
    std::optional<Detonation> detonation;
    std::optional<std::uint32_t> end_tick; // when its effect ended
};

struct DemoKill {
    PlayerRef victim;
    PlayerRef attacker;
    PlayerRef assister;
    std::string weapon; // as the game names it, "weapon_ak47"
    std::uint32_t tick = 0;
    bool headshot = false;
    bool assisted_by_flash = false;
    bool through_smoke = false;
    bool penetrated = false;
    bool no_scope = false;
    bool attacker_blind = false;
};

struct DemoHurt {
    PlayerRef victim;
    PlayerRef attacker;
    std::string weapon;
    std::uint32_t tick = 0;
    std::uint8_t damage = 0; // health, 0 to 100
    std::uint8_t armor_damage = 0;
    std::uint8_t hitgroup = 0;
};

struct DemoBlind {
    PlayerRef victim;
    PlayerRef attacker;
    std::uint32_t tick = 0;
    float duration = 0; // seconds
};

struct DemoPlant {
    std::uint32_t tick = 0;
    Vec3 position;
    PlayerRef planter;
};

enum class BombEventKind : std::uint8_t {
    picked_up = 0,
    dropped = 1,
    plant_begun = 2,
    planted = 3,
    defuse_begun = 4,
    defused = 5,
    exploded = 6,
};

struct DemoBombEvent {
    PlayerRef player;
    std::uint32_t tick = 0;
    Vec3 position;
    BombEventKind kind = BombEventKind::picked_up;
};

struct DemoTeamNames {
    std::uint32_t tick = 0;
    std::string t_name;
    std::string ct_name;
};

enum class PauseKind : std::uint8_t { team_timeout = 0, technical_timeout = 1, pause = 2 };

struct DemoPause {
    std::uint32_t start_tick = 0;
    std::uint32_t end_tick = 0;
    PauseKind kind = PauseKind::pause;
    std::uint8_t team = 0; // for a team time-out
};

struct DemoOvertime {
    std::uint32_t tick = 0;
    std::int32_t number = 0; // the game's overtime counter, from 1
};

// From `start_tick` up to `end_tick`, the player `controller` steered the bot `bot`.
struct DemoBotTakeover {
    std::uint32_t controller = 0;
    std::uint32_t bot = 0;
    std::uint32_t start_tick = 0;
    std::uint32_t end_tick = 0;
};

struct Build {
    std::uint32_t build = 0;
    std::uint32_t patch = 0; // the network protocol
};

struct Demo {
    std::string map;
    std::string server;
    std::vector<DemoPlayer> players; // seen alive on T or CT at least once, in order of first appearance
    std::vector<std::string> weapons; // entry 0 is the empty name
    std::vector<DemoRound> rounds; // numbered 1.. in order
    std::vector<DemoGrenade> grenades;
    std::vector<DemoKill> kills;
    std::vector<DemoPlant> plants;
    std::vector<DemoHurt> hurts;
    std::vector<DemoBlind> blinds;
    std::vector<DemoBombEvent> bomb_events;
    std::vector<DemoTeamNames> team_names;
    std::vector<DemoPause> pauses; // by start tick
    std::vector<DemoOvertime> overtimes;
    std::vector<DemoBotTakeover> bot_takeovers; // by start tick
    Build build;
    float tick_rate = 64;
    std::uint32_t first_tick = 0;
    std::uint32_t last_tick = 0;
    float bomb_timer = 40; // seconds from plant to explosion
    std::uint32_t match_start_tick = 0; // the last match start or restart

    // The overtime in force at `tick`: the number of the last change at or before it; 0 before any.
    std::uint32_t overtime_at(std::uint32_t tick) const;
};

// Why a read of a demo failed.
namespace error {
struct Io {
    std::string message; // the system's
};
struct NotADemo {
};
struct Csgo {
};
struct Truncated {
};
struct UnknownBuild {
    Build build;
    std::string detail;
};
struct Damaged {
    std::string detail;
};
} // namespace error
using DemoError = std::variant<error::Io, error::NotADemo, error::Csgo, error::Truncated, error::UnknownBuild,
    error::Damaged>;

// The newest game build and network protocol the reader has read; later ones are told apart in its errors.
inline constexpr Build newest_known_build { 10955, 14194 };
// The oldest the reader has read: a demo of an earlier one that fails is told apart the same way, since what fails
// may be that build's own format rather than damage.
inline constexpr Build oldest_known_build { 10072, 14011 };

// The sentence shown for a failed read, "the demo is cut off: the file ends before the recording does".
std::string describe_demo_error(const DemoError& error);

// In characters: the most of a text a demo names that a read keeps (a player's or a team's name, the map, the
// server, a weapon). The game's own are some tens (a name of 32, a map path with its Workshop folder); a demo may say
// any length, which every page, list and match file that shows the text would copy again.
inline constexpr std::size_t most_text_characters = 128;

// Cuts `text` to most_text_characters: its first most_text_characters - 1 characters and "…", when it is longer. A
// character starts at any byte that does not continue one, so a text that is no UTF-8 is cut at such a byte too.
// True when it was longer.
bool cut_text(std::string& text);

// Cuts every text `demo` keeps: its map and server, its players' names, its teams' names, its weapons and the
// weapons of its kills and hurts. Returns how many were cut.
std::size_t cut_texts(Demo& demo);

} // namespace cs2_demo
