#pragma once
// A run's pacing state: the plan, the bots that play with their skill, plays, phases and log, the queue of bots
// waiting for their turn, the release keys fired so far, and the attempt with its rules and outcomes. Bots enter the
// world hidden and come out when released: in turn, together, by a trigger named in their Release, or by an event;
// each then plays its Before steps and its variant, reacts to the player it sees, fights, holds, and goes out of the
// world when killed or removed. A plain value: a checkpoint is a copy.
#include "sim/pacing/attempt.h"
#include "sim/pacing/plan.h"
#include "sim/pacing/zone_walls.h"
#include "sim/run/variant_tracks.h"
#include "arena-format/arena.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace sim::pacing {

// 0 hidden, 1 released (waits for its release time), 2 playing its Before steps, 3 playing its variant, 4 holding,
// 5 reacting, 6 fighting, 7 lost the player, 8 out of the world.
enum class Phase : std::uint8_t {
    Hidden = 0,
    Released = 1,
    Before = 2,
    Variant = 3,
    Holding = 4,
    Reacting = 5,
    Fighting = 6,
    Lost = 7,
    Out = 8
};

struct SkillProfile {
    // Seconds: [0] for a fresh sighting, [1] for a quick one.
    std::array<double, 2> reaction{0.55, 0.35};
    // Degrees a second.
    double turn_rate = 180;
    double memory = 2.0;
    double lost_delay = 0.5;
    // Percent.
    double crouch_chance = 0;
    std::uint8_t preset = 0;
    bool can_shoot = true;
    bool can_use_utility = true;
    bool operator==(const SkillProfile&) const = default;
};

struct DifficultyRow {
    float reaction_fresh = 0;
    float reaction_quick = 0;
    float turn_rate = 0;
};

inline constexpr std::array<DifficultyRow, 5> difficulty_rows{{
    {0.55f, 0.35f, 180},
    {0.40f, 0.25f, 270},
    {0.30f, 0.18f, 360},
    {0.22f, 0.14f, 480},
    {0.16f, 0.10f, 640},
}};

// The preset index 0..4, or 5 for a skill that follows the Elo.
struct SkillContext {
    std::optional<arena::Skill> skill;
    std::uint8_t choice = 0;
    double elo = 0;
};

SkillProfile resolve_skill(const DifficultyRow& row, std::uint8_t preset, const std::optional<arena::Skill>& arena_skill,
                           const std::optional<arena::Skill>& bot_skill);
SkillProfile skill_at_elo(double elo, const std::optional<arena::Skill>& arena_skill,
                          const std::optional<arena::Skill>& bot_skill);
SkillProfile bot_skill(const SkillContext& context, const arena::Bot& bot);

// 0 released, 1 came out, 2 spotted the player, 3 started a play again, 4 killed, 5 reached the end of its variant.
struct BotLogEntry {
    double time = 0;
    std::uint8_t kind = 0;
    std::optional<std::size_t> variant;
    std::string id;
    std::size_t arena_index = 0;
    bool operator==(const BotLogEntry&) const = default;
};

// What the pacing's bot log keeps of the entries that have become events: rows that play a bot's variant again
// thousands of times a tick each leave an entry, with the bot's Id, for the 300 s a run lasts.
inline constexpr std::uint64_t most_bot_log_bytes = std::uint64_t{16} << 20;

inline std::uint64_t bot_log_entry_bytes(const BotLogEntry& entry)
{
    return sizeof(BotLogEntry) + entry.id.size();
}

struct BotPlay {
    std::optional<std::size_t> variant;
    std::uint64_t number = 0;
    double start_wait = 0;
    double extra_delay = 0;
    std::array<float, 2> offset{};
    double speed = 1;
    double reach = 0;
    // The play's stream after its draws; the Before steps draw from it.
    std::uint64_t stream = 0;
    bool operator==(const BotPlay&) const = default;
};

struct HoldLook {
    std::optional<std::array<float, 3>> at;
    float yaw = 0;
    float pitch = 0;
};

struct ThrowInProgress {
    double start = 0;
    float pitch = 0;
    float yaw = 0;
};

struct BotState {
    arena::Bot bot;
    arena::Pacing pacing;
    std::string id;
    std::int32_t layout = 0;
    std::vector<std::string> variant_ids;
    std::optional<double> first_sight;
    std::optional<double> came_out;
    std::optional<std::size_t> variant;
    std::optional<ThrowInProgress> throw_now;
    std::optional<BotPlay> play;
    std::vector<arena::Step> before_steps;
    std::vector<BotLogEntry> log;
    std::vector<std::string> notes;
    HoldLook hold_look;
    std::array<float, 3> position{};
    float start_yaw = 0;
    bool crouched = false;
    bool walking = false;
    SkillProfile skill;
    std::size_t arena_index = 0;
    std::uint64_t seed = 0;
    double phase_start = 0;
    double release_time = 0;
    double last_seen = -std::numeric_limits<double>::infinity();
    // The motion player of the current play.
    std::optional<run::TrackDriver> motion;
    std::array<float, 2> spot_offset{};
    double hold_start = 0;
    double play_start = 0;
    double reaction_deadline = 0;
    double lost_time = 0;
    std::size_t before_cursor = 0;
    double before_wait_end = std::numeric_limits<double>::quiet_NaN();
    float aim_yaw = 0;
    float aim_pitch = 0;
    bool in_world = false;
    bool released = false;
    bool released_in_turn = false;
    bool crouch_roll = false;
    bool holds_after_end = false;
    bool moved = false;
    bool has_before = false;
    bool seen_last_tick = false;
    Phase phase = Phase::Out;
    bool entered = false;
    bool removed = false;
};

// What a bot knows of the player this tick.
struct View {
    std::array<float, 3> eye{};
    bool known = false;
    // A clear line from the bot's eye to the player's eye.
    bool visible = false;
    bool sees() const { return known && visible; }
};
using ViewFn = std::function<View(const BotState&)>;

// What the run's motion factory is asked for one play of a bot.
struct MotionRequest {
    std::optional<std::size_t> variant;
    const BotState* bot = nullptr;
    std::size_t arena_index = 0;
    std::array<float, 2> offset{};
    double speed = 1;
    double reach = 0;
    double waits = 0.25;
    std::uint64_t stream = 0;
    std::uint64_t play = 0;
    std::array<float, 3> position{};
    float start_yaw = 0;
    // A play after the first start: it starts where the bot stands.
    bool again = false;
};
using MotionFactory = std::function<run::TrackDriver(const MotionRequest&)>;

// How a bot stands when its play has nothing compiled to move it: its position, facing the variant's leading Look (or
// its start yaw), posed by the variant's leading Pose steps.
run::StandingPose standing_motion(const MotionRequest& request);

struct PacingState {
    AttemptState attempt;
    ZoneWallState zones;
    arena::Pacing pacing;
    RunPlan plan;
    arena::Respawn respawn = arena::Respawn::Never;
    std::optional<double> last_kill;
    // Rows (positions in `bots`), in release order, of the bots still waiting for their turn.
    std::vector<std::size_t> in_turn;
    std::vector<BotState> bots;
    std::vector<BotLogEntry> log;
    // What `log` holds, counted as its entries are appended (`bot_log_entry_bytes`).
    std::uint64_t log_bytes = 0;
    // The Ids of the bots the first start put into the world; not empty once it happened.
    std::vector<std::string> entered;
    std::vector<std::string> notes;
    std::set<std::string> fired_keys;
    // The rows of the bots each release key lets out, in row order, so that a fired key goes straight to its bots
    // instead of over every bot. Rows join the first time a key is looked up after they were added.
    struct ReleaseRows {
        std::size_t indexed = 0;
        std::unordered_map<std::string, std::vector<std::size_t>> by_key;
    } release_rows;
    SkillContext skill_context;
    std::uint64_t seed = 0;
    std::uint64_t respawn_count = 0;
    std::uint64_t kills = 0;
    bool started = false;
};

PacingState new_pacing_state(const arena::Arena& arena, std::uint64_t seed, const SkillContext& skill = {});
// Puts the first bots of the release order into the world, hidden (at most MaxAlive of them); once per run.
void enter_first_bots(PacingState& pacing, double t);
// The run's start: the first bots, the "start" key, and the bots released together or at the start.
void on_run_start(PacingState& pacing, double t);
// A bot joins the running drill; false when one with its Id is already in the run.
bool add_bot(PacingState& pacing, const arena::Bot& bot, std::size_t index, const SkillProfile& skill, double t);

arena::Release release_of(const BotState& bot);
// "start", "zone:" Zone, "point:" Point, "died:", "hurt:" or "out:" Bot; none for InTurn and Event.
std::optional<std::string> release_key(const arena::Release& release);

BotState* find_bot(PacingState& pacing, const std::string& id);
const BotState* find_bot(const PacingState& pacing, const std::string& id);
// Not removed, and either not yet entered or in the world and not out of it.
bool still_counts(const BotState& bot);
// Respawn Endless never runs out of bots; no bots at all are all down.
bool all_down(const PacingState& pacing);
// In the world and not out of it.
bool in_world_alive(const BotState& bot);
// In the world in phase 1, 3, 4, 5, 6 or 7.
bool out_of_hiding(const BotState& bot);

void release(PacingState& pacing, std::size_t row, double t, double delay, bool in_turn);
void drain_log(PacingState& pacing, std::size_t row);
void fire_key(PacingState& pacing, const std::string& key, double t);
std::vector<std::size_t> release_in_turn(PacingState& pacing, double t);
// One tick of pacing and of every bot in the world; nothing before the run started.
void step(PacingState& pacing, double t, double dt, const ViewFn& view, const MotionFactory& motions);
void kill(PacingState& pacing, const std::string& id, double t);
void hurt(PacingState& pacing, const std::string& id, double t);
void enter(PacingState& pacing, std::size_t row, double t, std::uint64_t play);
bool remove(PacingState& pacing, const std::string& id, double t);
// An event lets a hidden bot out (entering it first when it never entered); false when it cannot.
bool release_now(PacingState& pacing, const std::string& id, double t, std::optional<std::size_t> variant,
                 std::optional<double> delay);
void choose_variant(PacingState& pacing, std::size_t row, double t, std::size_t variant);
bool switch_variant(PacingState& pacing, std::size_t row, double t, std::optional<std::size_t> variant,
                    const MotionFactory& motions);

// Plays.
BotPlay draw_play(std::uint64_t seed, const BotState& bot, std::uint64_t n, bool force, std::size_t variant);
void new_play(BotState& bot, std::uint64_t n, bool force, std::size_t variant);
void enter_world(BotState& bot, double t, std::uint64_t n);
void start_variant(BotState& bot, double t, bool again, const MotionFactory& motions);
// Crouched and walking by the current variant's leading Pose steps.
std::pair<bool, bool> leading_pose(const BotState& bot);

// Behaviour.
void bot_tick(BotState& bot, double t, double dt, const View& view, const MotionFactory& motions);
void hold(BotState& bot, double t, bool ended, const MotionFactory& motions);
void die(BotState& bot, double t);
void aim_at_player(BotState& bot, double dt, const View& view);
void aim_at_hold_look(BotState& bot, double dt);
void add_note(BotState& bot, const std::string& text);
void play_again(BotState& bot, double t, const MotionFactory& motions);
// The aim moves toward `target` by at most `step` degrees the short way round.
float turn_toward(float from, float target, double step);

} // namespace sim::pacing
