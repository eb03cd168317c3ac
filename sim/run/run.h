#pragma once
// A drill run: an arena compiled once, then advanced in ticks of 1/64 s up to the time the preview wants to see,
// with a checkpoint every 320 ticks (further apart once they fill their room) so that scrubbing back replays only a
// short stretch. The same arena, seed, difficulty, Elo and inputs always give the same run. Owned by one thread;
// nothing in it is locked.
#include "sim/events/occurrence.h"
#include "sim/pacing/pacing_state.h"
#include "sim/run/lookups.h"
#include "sim/run/player_path.h"
#include "sim/run/run_world.h"
#include "arena-format/arena.h"
#include "base/json/value.h"
#include "base/result.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace sim::bvh {
class Bvh;
}

namespace sim::run {

inline constexpr std::uint64_t checkpoint_ticks = 320;
// The most a run's checkpoints hold together, as `checkpoint_bytes` counts them. Past it every other checkpoint is let
// go and the spacing doubles, so a long run of a large arena keeps fewer of them, further apart, and a scrub back
// replays a longer stretch from the newest one kept before it (the longest showcase clip of a large arena kept some
// 530 MB of copies). A state that alone takes more keeps none: a scrub replays from the start.
inline constexpr std::uint64_t most_checkpoint_bytes = std::uint64_t{64} << 20;
// A shot is followed by StoppedFiring this many ticks later, unless another shot comes first.
inline constexpr std::uint64_t stopped_firing_ticks = 13;

enum class DifficultyChoice : std::uint8_t { Easy, Normal, Hard, Expert, Nightmare, Smart };

struct SpawnPose {
    float x = 0;
    float y = 0;
    float z = 0;
    float yaw = 0;
    bool operator==(const SpawnPose&) const = default;
};

struct ShotInput {
    std::array<float, 3> origin{};
    std::array<float, 3> direction{};
    float range = 0;
};

struct RunInput {
    enum class Kind : std::uint8_t { BotDied, BotHurt, ZoneEntered, PointSeen, Crouch, Event, Shot };
    // The tick count at which it was pushed.
    std::uint64_t tick = 0;
    Kind kind = Kind::Event;
    // The bot, zone or point name.
    std::string name;
    bool crouch = false;
    events::Occurrence event;
    ShotInput shot;
};

struct LogLine {
    double time = 0;
    std::string text;
    bool operator==(const LogLine&) const = default;
};

// A bot as the preview draws it after a step.
struct BotView {
    std::optional<std::size_t> variant;
    std::string name;
    std::size_t arena_index = 0;
    double seconds_in_phase = 0;
    std::array<float, 3> position{};
    float aim_yaw = 0;
    float aim_pitch = 0;
    // Units a second over the last tick; z is always 0.
    std::array<float, 3> velocity{};
    float distance = 0;
    bool crouched = false;
    bool sees_player = false;
    std::uint8_t phase = 0;
    bool operator==(const BotView&) const = default;
};

// Everything that a rewind replaces: checkpoints are whole copies.
struct RunState {
    pacing::PacingState pacing;
    RunWorld world;
    std::vector<LogLine> log;
    // Per bot name: where it stood before the tick being stepped, and how far it has gone on the ground.
    std::map<std::string, std::array<float, 3>> previous_positions;
    std::map<std::string, double> distances;
    // The fights already reported as "would have shot you".
    NoticedFights reported_fights;
    std::uint64_t tick = 0;
    std::uint64_t input_cursor = 0;
    std::uint64_t message_cursor = 0;
    bool started = false;
    bool crouching = false;
    // Whether the bot log has let go of entries past its room (the log says so once).
    bool bot_log_cut = false;
};

struct Run {
    RunState state;
    arena::Arena arena;
    std::vector<base::json::Value> bots_json;
    // One every `checkpoint_spacing` ticks (a multiple of checkpoint_ticks), oldest first; `checkpoint_sizes` holds
    // what each takes, as checkpoint_bytes counts it.
    std::vector<RunState> checkpoints;
    std::vector<std::uint64_t> checkpoint_sizes;
    std::uint64_t checkpoint_spacing = checkpoint_ticks;
    std::vector<RunInput> inputs;
    std::optional<std::string> spawn_name;
    std::optional<SpawnPose> spawn_pose;
    // With a path the player follows it from the drill start instead of standing on the spawn pose.
    std::optional<SampledPath> player_path;
    std::vector<BotView> views;
    // The map's triangle hierarchy (set with set_hierarchies): the bots stand and move on it and look for the player
    // through it. None: the bots walk on the level they start at, through everything, and never see the player.
    const sim::bvh::Bvh* hierarchy = nullptr;
    // The hierarchy the bots look for the player through when it is not `hierarchy` (the map's drawn surfaces, where
    // `hierarchy` is what blocks players): set with set_hierarchies. None: they look through `hierarchy`.
    const sim::bvh::Bvh* sight = nullptr;
    // Plays the bots' variants over `motions_hierarchy`; made with the bots' JSON, shared by copies of the run.
    pacing::MotionFactory motions;
    // What the plays of `motions` hold, and the last one refused for want of room (also a line of the run's log).
    std::shared_ptr<MotionRoom> motion_room;
    // The hierarchy the motions were made over. A step that finds `hierarchy` changed behind its back makes them again
    // and replays the run, so that no bot keeps a move made without the map.
    const sim::bvh::Bvh* motions_hierarchy = nullptr;
    std::uint64_t seed = 0;
    double elo = 0;
    double target_time = 0;
    double countdown = 1;
    std::uint64_t countdown_ticks = 64;
    bool lethal_bots = false;
    bool bots_see_player = false;
    std::uint8_t preset = 0;
    DifficultyChoice choice = DifficultyChoice::Easy;
};

// The preset the bots play at: the choice itself, or for Smart the Elo mapped from 600..2400 onto 0..4.
std::uint8_t effective_preset(DifficultyChoice choice, double elo);
// The first tick at which the countdown is over: the smallest n with n / 64 >= countdown - 1e-9.
std::uint64_t countdown_tick_count(double countdown);

// The motion factory of a run: each play of a variant compiled and played into a track (cached per request) over the
// collision of `hierarchy`; a bot with nothing to play stands as its variant's leading steps say. Without a
// hierarchy, or with one that holds no triangles, the bots move on the level they start at and nothing stops them.
// The plays are charged to `room` (none: a room of their own), under `compile_heap_ceiling`.
pacing::MotionFactory run_motions(std::vector<base::json::Value> bots, const arena::Arena& arena,
                                  const pacing::SkillContext& skill, const sim::bvh::Bvh* hierarchy = nullptr,
                                  std::shared_ptr<MotionRoom> room = nullptr);

// The tick's world step: the player's crossings, the pacing and bot step with the bots' view of the player, and one
// "would have shot you" line per fight that lasted a second (a death when the lethal-bots option is on).
struct WorldTickInputs {
    std::optional<std::array<float, 3>> eye;
    std::optional<std::array<float, 3>> feet;
    bool bots_see_player = false;
    const sim::bvh::Bvh* hierarchy = nullptr;
    double t = 0;
    double dt = 0;
    bool lethal = false;
};
std::vector<events::Occurrence> world_tick(RunState& state, const WorldTickInputs& inputs,
                                           const pacing::MotionFactory& motions);

// The heap of an arena document's road into a drill, for a text of that size: its JSON tree and value, the run
// compiled from it (each bot variant's motion, the pacing, the events) and its first seconds of ticks with their
// checkpoints.
inline constexpr std::uint64_t compile_run_heap_ratio = 1024;
inline constexpr std::uint64_t compile_run_heap_floor = std::uint64_t{64} << 20;

// What a checkpoint of `state` holds in memory: the state itself and the lists, texts and tables in it that grow with
// the arena and the run (the bots with their logs and notes, the run's log, the world's rows and tables).
std::uint64_t checkpoint_bytes(const RunState& state);

// Fails with "The arena doesn't read as Format 2: " and the reader's message.
base::Result<Run, std::string> compile_run(const base::json::Value& document, std::uint64_t seed,
                                           DifficultyChoice choice, double elo, bool bots_see_player,
                                           std::optional<SampledPath> player_path = std::nullopt);
// The player's feet at tick k: on the path at (k - countdown ticks) / 64 s, else on the spawn pose, else none.
std::optional<std::array<float, 3>> player_feet(const Run& run, std::uint64_t k);
RunState new_run_state(const arena::Arena& arena, std::uint64_t seed, DifficultyChoice choice = DifficultyChoice::Easy,
                       double elo = 0);
// The player's eye after the tick stepped last: on the path (crouched or not), else above the spawn pose.
std::optional<std::array<float, 3>> player_eye(const Run& run, std::uint64_t k);
// Replaces the run's views: one per bot in the world, in pacing order.
void refresh_views(Run& run);
BotView bot_view(const Run& run, const pacing::BotState& bot, const std::optional<std::array<float, 3>>& eye,
                 double time);

// Advances to the target time, rewinding to the newest checkpoint at or before it (or to a fresh state) first when
// the target lies in the past.
void step_run(Run& run);
// Schedules the input at the current tick, dropping later inputs and checkpoints, and steps over it.
void push_input(Run& run, RunInput input);
// Schedules a BotDied for the next tick without stepping; false when the drill is not running, the bot is not in the
// world or a death of it is already scheduled for this tick.
bool kill_bot(Run& run, const std::string& id, bool headshot);
// Replays the whole run from the start with the option changed (only stored before the first step).
void set_lethal_bots(Run& run, bool on);
// Puts the run on the map's hierarchies (borrowed: they must outlive the run, or be replaced first), or on none: the
// bots stand and move on `movement` and look for the player through `sight` (none: through `movement`). The bots'
// motions are compiled again over it, so call it again after the hierarchy's props changed. A run that has stepped
// is replayed from the start to the same target time, since its bots moved without this map.
void set_hierarchies(Run& run, const sim::bvh::Bvh* movement, const sim::bvh::Bvh* sight);
// The hierarchy the bots' sight lines go through: `sight` when set, else `hierarchy`.
const sim::bvh::Bvh* sight_hierarchy(const Run& run);

} // namespace sim::run
