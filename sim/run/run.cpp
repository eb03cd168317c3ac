/*
 * Advances a drill tick by tick and reaches an earlier time by replaying the recorded inputs from
 * a stored copy of the state. step_run chooses where to start, the state at hand, a checkpoint or
 * a fresh state, and calls step_tick until the target is covered; step_tick feeds the inputs due
 * to the event pass, writes the log and stores checkpoints on its way. This works because
 * everything a tick changes for the next one lives in RunState, the read positions in the input
 * and outcome lists included, while the inputs stay in Run, sorted by tick. Changes to the bots'
 * map or lethality discard the state and replay to the same target time.
 */
#include "sim/run/run.h"

#include "sim/events/event_pass.h"
#include "sim/pacing/pacing_ops.h"
#include "sim/run/list_rules.h"
#include "arena-format/json/access.h"
#include "arena-format/saturate.h"
#include "arena-format/validate/reach.h"
#include "arena-format/value/read_arena.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sim::run {
namespace {

// Seconds. step_tick and countdown_tick_count must use the same slack, or the drill would start on
// another tick than the one the player's path counts from.
constexpr double tolerance = 1e-9;

// Turns the inputs due by tick `k` into occurrences, in list order, and stops at the first later
// one, so it relies on `inputs` being sorted by tick. The cursor is part of the state: going back
// to a checkpoint makes the same inputs due again.
std::vector<events::Occurrence> consume_inputs(Run& run, std::uint64_t k)
{
    RunState& state = run.state;
    std::vector<events::Occurrence> events;
    std::vector<arena::targets::Shot> shots;
    while (state.input_cursor < run.inputs.size() && run.inputs[state.input_cursor].tick <= k) {
        const RunInput& input = run.inputs[state.input_cursor++];
        events::Occurrence event;
        switch (input.kind) {
        case RunInput::Kind::Crouch:
            // Crouching only changes the state; the `continue` goes on with the loop and so skips
            // the push of an event below.
            state.crouching = input.crouch;
            continue;
        case RunInput::Kind::Shot: {
            arena::targets::Shot shot;
            shot.origin = {input.shot.origin[0], input.shot.origin[1], input.shot.origin[2]};
            shot.direction = {input.shot.direction[0], input.shot.direction[1], input.shot.direction[2]};
            // An infinite or NaN range counts as no limit.
            shot.reach = std::isfinite(input.shot.range) ? input.shot.range : std::numeric_limits<double>::infinity();
            event.kind = arena::EventKind::Fired;
            // The event names its shot by index in this tick's list, taken before the push: the
            // first shot gets 0, the second 1.
            event.shot = shots.size();
            shots.push_back(shot);
            break;
        }
        case RunInput::Kind::Event:
            event = input.event;
            break;
        case RunInput::Kind::BotDied:
            event.kind = arena::EventKind::BotDied;
            event.bot = input.name;
            break;
        case RunInput::Kind::BotHurt:
            event.kind = arena::EventKind::BotHurt;
            event.bot = input.name;
            break;
        case RunInput::Kind::ZoneEntered:
            event.kind = arena::EventKind::ZoneEntered;
            event.zone = input.name;
            break;
        case RunInput::Kind::PointSeen:
            event.kind = arena::EventKind::PointSeen;
            event.point = input.name;
            break;
        }
        events.push_back(std::move(event));
    }
    // Replaced on each tick, also by an empty list, so that the indices in this tick's events
    // never meet an earlier tick's shots.
    state.world.shots = std::move(shots);
    return events;
}

const char* kind_text(pacing::OutcomeKind kind)
{
    switch (kind) {
    case pacing::OutcomeKind::Cleared:
        return "Cleared";
    case pacing::OutcomeKind::Failed:
        return "Failed";
    case pacing::OutcomeKind::Restarted:
        return "Restarted";
    }
    return "";
}

// Smart goes in as its own number, 5, beside the Elo; it is not resolved to a preset here.
pacing::SkillContext skill_context(const arena::Arena& arena, DifficultyChoice choice, double elo)
{
    return pacing::SkillContext{arena.skill, static_cast<std::uint8_t>(choice), elo};
}

// The checkpoints after tick `m` go: an input there makes a run that no longer passes through them.
void drop_checkpoints_after(Run& run, std::uint64_t m)
{
    // A checkpoint's tick is the next one it will step, so one at exactly `m` has not read the
    // inputs of `m` yet and stays. The list is ordered by tick, so what stays is a prefix.
    std::size_t kept = 0;
    while (kept < run.checkpoints.size() && run.checkpoints[kept].tick <= m)
        ++kept;
    run.checkpoints.resize(kept);
    run.checkpoint_sizes.resize(kept);
}

// The run's state as a checkpoint, within `most_checkpoint_bytes`: while it does not fit beside the others, every
// other one is let go and the spacing doubles; the state is kept only at a tick of the spacing it ends with. A state
// that alone takes more is not kept, and the others stay.
void keep_checkpoint(Run& run)
{
    const std::uint64_t size = checkpoint_bytes(run.state);
    if (size > most_checkpoint_bytes)
        return;
    std::uint64_t held = 0;
    for (std::uint64_t kept : run.checkpoint_sizes)
        held += kept;
    // The early return above keeps the subtraction from wrapping. Copies at 320, 640, 960 and 1280
    // thin out to 640 and 1280, then to 1280. The loop ends because no copy has tick 0, so the
    // growing spacing at last passes them all.
    while (held > most_checkpoint_bytes - size && !run.checkpoints.empty()) {
        run.checkpoint_spacing *= 2;
        std::size_t out = 0;
        held = 0;
        for (std::size_t i = 0; i < run.checkpoints.size(); ++i) {
            if (run.checkpoints[i].tick % run.checkpoint_spacing != 0)
                continue;
            // Moving an element onto itself could leave its lists emptied, so entries already in
            // place are skipped.
            if (out != i) {
                run.checkpoints[out] = std::move(run.checkpoints[i]);
                run.checkpoint_sizes[out] = run.checkpoint_sizes[i];
            }
            held += run.checkpoint_sizes[out++];
        }
        run.checkpoints.resize(out);
        run.checkpoint_sizes.resize(out);
    }
    // The spacing may have doubled since the caller tested the tick: 960 fits a spacing of 320 but
    // not 640, and is then not stored.
    if (size > most_checkpoint_bytes - held || run.state.tick % run.checkpoint_spacing != 0)
        return;
    run.checkpoints.push_back(run.state);
    run.checkpoint_sizes.push_back(size);
}

// Past its room the bot log lets go of its oldest entries, down to half the room, and only of those that have become
// events already, so that the run plays as before and the preview's timeline keeps the latest.
void keep_bot_log_room(RunState& state, double t)
{
    pacing::PacingState& pacing = state.pacing;
    if (pacing.log_bytes <= pacing::most_bot_log_bytes)
        return;
    std::uint64_t& cursor = state.world.bot_log_cursor;
    std::size_t out = 0;
    // Entries at the cursor and beyond are still to become events, so they stay even if the log
    // then remains over its room.
    while (out < cursor && pacing.log_bytes > pacing::most_bot_log_bytes / 2)
        pacing.log_bytes -= pacing::bot_log_entry_bytes(pacing.log[out++]);
    pacing.log.erase(pacing.log.begin(), pacing.log.begin() + static_cast<std::ptrdiff_t>(out));
    // The cursor is an index into the log: with 5 entries read and 3 erased it becomes 2 and still
    // points at the same entry.
    cursor -= out;
    if (out > 0 && !state.bot_log_cut) {
        state.bot_log_cut = true;
        state.log.push_back({t, "the bot log takes more than " + std::to_string(pacing::most_bot_log_bytes) +
                                    " bytes in memory: its oldest entries are let go"});
    }
}

// Steps tick `k` and leaves the count at k + 1. The order matters: inputs are read and old
// positions noted before the world moves, and distances, outcomes and the checkpoint are taken
// after it.
void step_tick(Run& run)
{
    RunState& state = run.state;
    std::uint64_t k = state.tick;
    double t = static_cast<double>(k) / 64.0;
    // Tick 0 is the moment the run begins, so no time has passed in it.
    double dt = k == 0 ? 0.0 : 1.0 / 64.0;
    ++state.tick;
    auto events = consume_inputs(run, k);
    // Without a path or a spawn pose the player has no feet and crosses nothing.
    std::optional<pacing::Feet> feet = player_feet(run, k);
    std::optional<std::array<float, 3>> eye = player_eye(run, k);
    // Noted before the event pass so that the distances below measure this tick's movement alone.
    for (const auto& bot : state.pacing.bots)
        if (bot.in_world)
            state.previous_positions[bot.id] = bot.position;
    // With a countdown of 1 s this first holds at tick 64. The flag travels with the state, so a
    // replay from a later checkpoint does not start the drill again.
    if (!state.started && t >= run.countdown - tolerance) {
        state.started = true;
        events::start_drill(state.world, state.pacing, run.arena, run.seed, t);
    }
    WorldTickInputs inputs{eye, feet, run.bots_see_player, sight_hierarchy(run), t, dt, run.lethal_bots};
    // The refusal count belongs to the room, which is outside RunState and does not go back on a
    // rewind; only its growth during this tick means anything.
    const std::uint64_t refused_before = run.motion_room ? run.motion_room->refused : 0;
    events::WorldStep world_step = [&](pacing::PacingState&) { return world_tick(state, inputs, run.motions); };
    if (state.started) {
        events::event_pass(state.world, state.pacing, run.arena, run.seed, t, std::move(events), world_step,
                           &run.motions);
    } else {
        // During the countdown the events read above are dropped and the world step is not run, so
        // the tick's shots go as well. A crouch has already taken effect.
        state.world.shots.clear();
    }
    keep_bot_log_room(state, t);
    // The bots refused a play stand where they are; the log says why, once a tick.
    if (run.motion_room && run.motion_room->refused > refused_before) {
        // Three refusals in a tick give one line that names one of them and adds "(and 2 more this
        // tick)".
        const std::uint64_t others = run.motion_room->refused - refused_before - 1;
        state.log.push_back({t, run.motion_room->refusal +
                                    (others ? " (and " + std::to_string(others) + " more this tick)" : std::string())});
    }
    for (const auto& bot : state.pacing.bots) {
        if (!bot.in_world)
            continue;
        // A bot that enters for the first time in this tick has no earlier position and adds no
        // distance yet.
        auto before = state.previous_positions.find(bot.id);
        if (before == state.previous_positions.end())
            continue;
        double dx = static_cast<double>(bot.position[0]) - before->second[0];
        double dy = static_cast<double>(bot.position[1]) - before->second[1];
        state.distances[bot.id] += std::sqrt(dx * dx + dy * dy);
    }
    // Outcome times count from the start of the attempt; adding its start time puts them on the
    // run's clock like the other log lines. The cursor makes each outcome a line once.
    const auto& outcomes = state.pacing.attempt.outcomes;
    for (; state.message_cursor < outcomes.size(); ++state.message_cursor) {
        const auto& outcome = outcomes[state.message_cursor];
        state.log.push_back({outcome.time + state.pacing.attempt.start_time,
                             std::string(kind_text(outcome.kind)) + ": " + outcome.reason});
    }
    // A rewind leaves the later checkpoints in place, so a replay passes ticks that are already
    // stored. Storing only past the newest one avoids duplicates and keeps the list in order.
    if (state.tick % run.checkpoint_spacing == 0 &&
        (run.checkpoints.empty() || run.checkpoints.back().tick < state.tick))
        keep_checkpoint(run);
}

// A new room goes with the new factory, so plays made over the former hierarchy take nothing from
// it, and copies of the run that share the old room keep theirs.
void make_motions(Run& run)
{
    run.motion_room = std::make_shared<MotionRoom>();
    run.motions = run_motions(run.bots_json, run.arena, skill_context(run.arena, run.choice, run.elo), run.hierarchy,
                              run.motion_room);
    run.motions_hierarchy = run.hierarchy;
}

// Back to the start with the inputs and the target time kept; the next step replays everything up to the target.
void restart(Run& run)
{
    // The fresh state's input cursor is 0, so the kept inputs are read again from the first. The
    // old checkpoints came from a run that no longer holds and must not serve a rewind.
    run.checkpoints.clear();
    run.checkpoint_sizes.clear();
    run.checkpoint_spacing = checkpoint_ticks;
    run.state = new_run_state(run.arena, run.seed, run.choice, run.elo);
}

// Goes in after the inputs of the same tick, so those play in the order they were pushed, and the
// list stays sorted as consume_inputs needs it.
void insert_input(Run& run, RunInput input)
{
    auto at = std::upper_bound(run.inputs.begin(), run.inputs.end(), input.tick,
                               [](std::uint64_t tick, const RunInput& other) { return tick < other.tick; });
    run.inputs.insert(at, std::move(input));
}

bool is_stopped_firing(const RunInput& input)
{
    return input.kind == RunInput::Kind::Event && input.event.kind == arena::EventKind::StoppedFiring;
}

} // namespace

// For Smart, 600 to 2400 is cut into four steps and rounded to the nearest, halves upward: 1500
// gives 900 / 1800 * 4 = 2, and 825 gives 0.5, so 1. Elos outside the range count as its ends.
std::uint8_t effective_preset(DifficultyChoice choice, double elo)
{
    if (choice != DifficultyChoice::Smart)
        return static_cast<std::uint8_t>(choice);
    double e = static_cast<double>(static_cast<float>(elo));
    // A NaN would pass through the clamp, and casting it to an integer is undefined; as 0 it ends
    // at preset 0.
    if (std::isnan(e))
        e = 0;
    e = std::clamp(e, 600.0, 2400.0) - 600.0;
    double step = std::round(e / 1800.0 * 4.0);
    return static_cast<std::uint8_t>(std::min(step < 0 ? 0.0 : step, 4.0));
}

// The product with 64 is only a first guess, which the loops correct with the comparison step_tick
// makes. For 1.01 s the guess is 64, but 64 / 64 is less than 1.01, so the result is 65.
std::uint64_t countdown_tick_count(double countdown)
{
    double threshold = countdown - tolerance;
    // A countdown past every tick count ends on the last one: the drill then never starts, and counting up to it
    // would never end.
    std::uint64_t n = arena::saturate_to_u64(std::floor(countdown * 64));
    // At 0 the loop must stop, since n - 1 would wrap around.
    while (n > 0 && static_cast<double>(n - 1) / 64 >= threshold)
        --n;
    while (n < std::numeric_limits<std::uint64_t>::max() && static_cast<double>(n) / 64 < threshold)
        ++n;
    return n;
}

// step_run falls back on this when no checkpoint is early enough, and restart uses it too, so the
// same arguments must give the same state; otherwise a replay would differ from the first pass.
RunState new_run_state(const arena::Arena& arena, std::uint64_t seed, DifficultyChoice choice, double elo)
{
    RunState state;
    state.pacing = pacing::new_pacing_state(arena, seed, skill_context(arena, choice, elo));
    pacing::enter_first_bots(state.pacing, 0.0);
    static const std::vector<arena::EventRow> no_rows;
    state.world = new_world(arena.events ? *arena.events : no_rows);
    events::reset_world(state.world, arena);
    return state;
}

std::optional<std::array<float, 3>> player_feet(const Run& run, std::uint64_t k)
{
    if (run.player_path) {
        // Both counts become doubles before the subtraction, because the unsigned difference would
        // wrap during the countdown. Tick 0 with 64 countdown ticks is path time -1, where the
        // player stands on the first sample.
        double t = (static_cast<double>(k) - static_cast<double>(run.countdown_ticks)) / 64;
        PathSample s = sample_path(*run.player_path, t);
        return std::array<float, 3>{s.x, s.y, s.z};
    }
    if (run.spawn_pose)
        return std::array<float, 3>{run.spawn_pose->x, run.spawn_pose->y, run.spawn_pose->z};
    return std::nullopt;
}

base::Result<Run, std::string> compile_run(const base::json::Value& document, std::uint64_t seed,
                                           DifficultyChoice choice, double elo, bool bots_see_player,
                                           std::optional<SampledPath> player_path)
{
    // Past what an arena holds nothing of it is walked: neither read into records nor compiled.
    if (std::optional<std::string> over = arena::validate::over_count_limit(document))
        return base::unexpected("The arena can't run: " + *over);
    auto arena = arena::value::read_arena(document);
    if (!arena)
        return base::unexpected("The arena doesn't read as Format 2: " + arena.error().to_string());
    Run run;
    run.arena = std::move(*arena);
    run.preset = effective_preset(choice, elo);
    // The bots' JSON is kept beside the typed arena because make_motions needs it again whenever
    // the hierarchy changes.
    for (const auto& bot : arena::json::array_at_path(document, "Bots"))
        run.bots_json.push_back(bot);
    double countdown = run.arena.player && run.arena.player->countdown ? *run.arena.player->countdown : 1.0;
    // At least one second: 0.25 becomes 1, as do a missing value and a NaN, while 5 stays 5.
    run.countdown = std::isnan(countdown) ? 1.0 : std::max(1.0, countdown);
    // Has to come before the spawn choice, which reads the index the pacing plan drew.
    run.state = new_run_state(run.arena, seed, choice, elo);
    if (run.arena.player && run.arena.player->spawns && !run.arena.player->spawns->empty()) {
        const auto& spawns = *run.arena.player->spawns;
        std::size_t index = 0;
        // Without a random pick the first spawn is taken. The drawn index is held to the list: 4
        // among three spawns gives 2.
        if (run.arena.player->spawn_pick == arena::SpawnPick::Random && spawns.size() >= 2)
            index = std::min(run.state.pacing.plan.spawn_index, spawns.size() - 1);
        const auto& spawn = spawns[index];
        run.spawn_name = spawn.id;
        run.spawn_pose = SpawnPose{static_cast<float>(spawn.pos.x), static_cast<float>(spawn.pos.y),
                                   static_cast<float>(spawn.pos.z), static_cast<float>(spawn.yaw.value_or(0.0))};
    }
    run.countdown_ticks = countdown_tick_count(run.countdown);
    run.seed = seed;
    run.elo = elo;
    run.bots_see_player = bots_see_player;
    run.choice = choice;
    run.player_path = std::move(player_path);
    // Comes last since it reads the arena, bots, choice and Elo set above. No hierarchy is set
    // yet, so these motions know no map until set_hierarchies is called.
    make_motions(run);
    return run;
}

void step_run(Run& run)
{
    // Compares addresses only: a hierarchy altered in place, or a changed `sight`, is not noticed
    // here and needs set_hierarchies.
    if (run.motions_hierarchy != run.hierarchy) {
        make_motions(run);
        if (run.state.tick > 0)
            restart(run);
    }
    // The number of ticks to have stepped, so that the tick at the target time is included: 0 s
    // gives 1, 0.5 s gives 33. Saturating to the signed range leaves room for the + 1.
    double product = std::floor(run.target_time * 64);
    std::uint64_t z = (std::isnan(product) || product < 0)
                          ? 1
                          : static_cast<std::uint64_t>(arena::saturate_to_i64(product)) + 1;
    bool rewound = false;
    if (z < run.state.tick) {
        // Searched from the newest back. The checkpoint is copied, not moved, so that it can serve
        // the next rewind.
        auto found = std::find_if(run.checkpoints.rbegin(), run.checkpoints.rend(),
                                  [&](const RunState& c) { return c.tick <= z; });
        run.state = found != run.checkpoints.rend() ? *found : new_run_state(run.arena, run.seed, run.choice, run.elo);
        rewound = true;
    }
    bool stepped = run.state.tick < z;
    while (run.state.tick < z)
        step_tick(run);
    // A rewind can land exactly on a checkpoint and step nothing, yet the views still show the
    // later time and must be made again.
    if (rewound || stepped || run.views.empty())
        refresh_views(run);
}

void push_input(Run& run, RunInput input)
{
    std::uint64_t m = run.state.tick;
    bool shot = input.kind == RunInput::Kind::Shot ||
                (input.kind == RunInput::Kind::Event && input.event.kind == arena::EventKind::Fired);
    // What the state has already read lies before tick `m`, so the cursor stays right. A pending
    // StoppedFiring outlives any input but a shot: a crouch 5 ticks after a shot does not prolong
    // the firing, whereas a new shot replaces it with its own, 13 ticks on.
    std::erase_if(run.inputs, [&](const RunInput& other) {
        return other.tick >= m && (shot || !is_stopped_firing(other));
    });
    drop_checkpoints_after(run, m);
    input.tick = m;
    insert_input(run, std::move(input));
    if (shot) {
        RunInput stopped;
        stopped.tick = m + stopped_firing_ticks;
        stopped.kind = RunInput::Kind::Event;
        stopped.event.kind = arena::EventKind::StoppedFiring;
        insert_input(run, std::move(stopped));
    }
    // Aims at the middle of tick `m` so that rounding cannot fall to the tick before: for m = 100
    // the floor gives 100 and step_run steps up to 101. A target already further on is kept.
    run.target_time = std::max(run.target_time, (static_cast<double>(m) + 0.5) / 64);
    step_run(run);
}

bool kill_bot(Run& run, const std::string& id, bool headshot)
{
    const RunState& state = run.state;
    std::uint64_t m = state.tick;
    if (!state.pacing.attempt.running || state.world.end)
        return false;
    const pacing::BotState* bot = pacing::find_bot(state.pacing, id);
    if (!bot || !bot->in_world || bot->phase == pacing::Phase::Out)
        return false;
    bool scheduled = std::any_of(run.inputs.begin(), run.inputs.end(), [&](const RunInput& input) {
        return input.tick == m && input.kind == RunInput::Kind::Event &&
               input.event.kind == arena::EventKind::BotDied && input.event.bot == id;
    });
    if (scheduled)
        return false;
    // Other inputs at `m` itself stay, so several bots can be killed before the next step.
    std::erase_if(run.inputs, [&](const RunInput& input) { return input.tick > m; });
    drop_checkpoints_after(run, m);
    RunInput died;
    died.tick = m;
    // An Event input passes its occurrence on whole, headshot included; the BotDied kind would
    // pass on only the name.
    died.kind = RunInput::Kind::Event;
    died.event.kind = arena::EventKind::BotDied;
    died.event.bot = id;
    died.event.headshot = headshot;
    // Nothing later than `m` is left, so appending keeps the list sorted.
    run.inputs.push_back(std::move(died));
    return true;
}

void set_lethal_bots(Run& run, bool on)
{
    if (run.lethal_bots == on)
        return;
    // Before the first step nothing has been played with the old value, so storing it is enough.
    run.lethal_bots = on;
    if (run.state.tick == 0)
        return;
    restart(run);
    step_run(run);
}

const sim::bvh::Bvh* sight_hierarchy(const Run& run)
{
    return run.sight ? run.sight : run.hierarchy;
}

void set_hierarchies(Run& run, const sim::bvh::Bvh* movement, const sim::bvh::Bvh* sight)
{
    run.hierarchy = movement;
    run.sight = sight;
    // Done even when the pointers are the same, as the contents may have changed. It also records
    // the hierarchy, so step_run below does not make the motions and restart a second time.
    make_motions(run);
    if (run.state.tick == 0)
        return;
    restart(run);
    step_run(run);
}

} // namespace sim::run
