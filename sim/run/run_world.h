#pragma once
// The event side of a drill run: the arena's event rows with their switches and counts, the queue of raised events
// with their chain depth, delayed actions, counters, score, the player's health and weapons, statistics, the clock
// and flags, and the trace, row-evaluation, fired-action and target-step lists it shares with its checkpoint copies.
// A plain value: a checkpoint is a copy, a rewind a replacement.
#include "sim/bomb_clock.h"
#include "sim/events/occurrence.h"
#include "sim/pacing/rules.h"
#include "sim/run/shared_log.h"
#include "sim/run_progress.h"
#include "arena-format/event_row.h"
#include "arena-format/targets/target_run.h"
#include "base/json/value.h"

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace sim::run {

// The actions one tick may run or schedule: rows that raise each other's When multiply their events with every
// round, and the chain limit alone would still let a few rows of a document take hours of one tick.
inline constexpr std::uint32_t most_actions_per_tick = 10000;
// The delayed actions that wait at once: within the action limit rows can put off 10,000 actions a tick for longer
// than a run lasts, and each tick looks through all that wait.
inline constexpr std::size_t most_pending_actions = 65536;

// 0 a row fired, 1 an action changed the run, 2 what the player hears or reads, 3 a note of the preview, 4 an
// outcome, 5 something skipped or dropped.
enum class TraceLevel : std::uint8_t { Fired, Changed, Heard, Note, Outcome, Skipped };

struct TraceLine {
    std::string text;
    double time = 0;
    TraceLevel level = TraceLevel::Fired;
    bool operator==(const TraceLine&) const = default;
};

// One result of the target step, with the drill tick it came in.
struct TargetLogEntry {
    std::int64_t tick = 0;
    arena::targets::TargetEvent result;
    bool operator==(const TargetLogEntry&) const = default;
};

struct RowEvaluation {
    std::string label;
    double time = 0;
    bool fired = false;
    arena::EventKind trigger = arena::EventKind::Start;
    bool operator==(const RowEvaluation&) const = default;
};

struct FiredAction {
    std::string label;
    base::json::Value value;
    std::string kind;
    double time = 0;
    bool operator==(const FiredAction&) const = default;
};

struct PendingAction {
    std::int64_t due_tick = 0;
    std::uint64_t sequence = 0;
    std::size_t row = 0;
    std::size_t action = 0;
    std::uint64_t generation = 0;
    bool operator==(const PendingAction&) const = default;
};

struct QueuedEvent {
    events::Occurrence event;
    std::uint32_t depth = 0;
};

struct RunEnd {
    // The reason of an event's outcome, else the name of what produced it.
    std::string cause;
    std::string reason;
    // Seconds since the drill started.
    double time = 0;
    pacing::OutcomeKind kind = pacing::OutcomeKind::Cleared;
    bool operator==(const RunEnd&) const = default;
};

struct ScreenMessage {
    std::string text;
    // Seconds on the run clock.
    double until = 0;
};

struct RunWorld {
    std::vector<arena::EventRow> rows;
    std::vector<std::string> labels;
    std::vector<bool> enabled;
    std::vector<bool> spent;
    std::vector<std::uint64_t> fire_counts;
    std::vector<std::uint64_t> generations;

    std::vector<PendingAction> pending;
    std::uint64_t pending_sequence = 0;
    std::deque<QueuedEvent> queue;
    std::vector<pacing::RunOutcome> pending_outcomes;
    std::vector<std::string> bots_out;
    std::set<std::string> switched_off;

    std::map<std::string, double> counters;
    double event_score = 0;
    double player_health = 100;
    double initial_health = 100;
    std::vector<std::string> player_weapons;
    std::map<std::string, bool> path_visibility;
    std::optional<ScreenMessage> message;
    std::optional<RunEnd> end;

    std::uint32_t kills = 0;
    std::uint32_t deaths = 0;
    std::uint32_t hits = 0;
    std::uint32_t headshots = 0;
    std::uint32_t targets_hit = 0;
    std::uint32_t targets_missed = 0;
    std::map<std::string, std::uint32_t> hits_per_target;
    std::map<std::string, std::uint32_t> misses_per_target;

    // Seconds on the run clock.
    double drill_start = 0;
    double now = 0;
    // Ticks since the drill started.
    std::int64_t tick = 0;

    bool running = false;
    bool first_pass_done = false;
    bool failed_this_moment = false;
    bool failed_carrying_on = false;
    bool all_dead_raised = false;
    bool start_pending = false;
    bool died_this_tick = false;
    // The actions this tick ran or scheduled, and whether it said that it reached the limit.
    std::uint32_t actions_this_tick = 0;
    bool actions_limited = false;
    // Whether this tick has said that a delayed action found no room.
    bool pending_limited = false;

    std::uint64_t bot_log_cursor = 0;
    std::vector<std::int32_t> cleared_layouts;
    // Built at drill start when the arena has targets.
    std::optional<arena::targets::TargetRun> targets;
    // The arena's routes and zeduvas with their switches and counts; built at drill start when it has any.
    std::optional<sim::RunProgress> progress;
    // Built at drill start when the arena has a bomb.
    std::optional<sim::BombRun> bomb;
    // The player's shots of the tick being stepped.
    std::vector<arena::targets::Shot> shots;

    SharedLog<TraceLine> trace;
    SharedLog<RowEvaluation> evaluations;
    SharedLog<FiredAction> fired;
    SharedLog<TargetLogEntry> target_log;

    // The drill tick in seconds.
    double drill_time() const { return static_cast<double>(tick) * 0.015625; }
};

// What an entry of the world's shared lists takes, counted against their room (`most_log_bytes`): the entry and its
// texts and values.
std::uint64_t log_entry_bytes(const TraceLine& line);
std::uint64_t log_entry_bytes(const RowEvaluation& evaluation);
std::uint64_t log_entry_bytes(const FiredAction& fired);
std::uint64_t log_entry_bytes(const TargetLogEntry& entry);

// A world over the arena's rows, each labelled by its Id or "#" and its place.
RunWorld new_world(const std::vector<arena::EventRow>& rows);

// Stores the counter, writes "label: name = value" and raises CounterReached when the value changed (a NaN always
// changes).
void set_counter(RunWorld& world, const std::string& label, const std::string& name, double value, std::uint32_t depth);

} // namespace sim::run
