#pragma once
// A run's pacing state: the plan, the bots that play with their phases and log, and the attempt with its rules and
// outcomes. Bots enter the world hidden when the run starts and come out when an event releases them; they leave it
// when killed or removed.
#include "arena-format/arena.h"
#include "cs2-render/sim/pacing/attempt.h"
#include "cs2-render/sim/pacing/plan.h"
#include "cs2-render/sim/pacing/zone_walls.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sim::pacing {

// 0 waiting hidden, 1 released, 3 playing a variant, 4 holding, 5 reacting, 6 fighting, 7 lost sight, 8 out of the
// world.
enum class Phase : std::uint8_t { Hidden = 0, Released = 1, Variant = 3, Holding = 4, Reacting = 5, Fighting = 6, Lost = 7, Out = 8 };

struct BotState {
    std::string id;
    // Its position in the arena's Bots.
    std::size_t index = 0;
    std::int32_t layout = 0;
    std::vector<std::string> variant_ids;
    bool in_world = false;
    bool entered = false;
    // Taken out of the run for good.
    bool removed = false;
    Phase phase = Phase::Hidden;
    std::optional<std::size_t> variant;
    std::uint64_t play = 0;
    bool operator==(const BotState&) const = default;
};

// 0 released, 2 spotted the player, 5 reached the end of its variant.
struct BotLogEntry {
    std::uint8_t kind = 0;
    std::optional<std::size_t> variant;
    std::string id;
    bool operator==(const BotLogEntry&) const = default;
};

struct PacingState {
    AttemptState attempt;
    ZoneWallState zones;
    RunPlan plan;
    arena::Respawn respawn = arena::Respawn::Never;
    std::vector<BotState> bots;
    std::vector<BotLogEntry> log;
    std::uint64_t kills = 0;
    std::optional<double> last_kill;
};

PacingState new_pacing_state(const arena::Arena& arena, std::uint64_t seed);
// Puts every planned bot into the world, hidden.
void enter_first_bots(PacingState& pacing, double t);

BotState* find_bot(PacingState& pacing, const std::string& id);
const BotState* find_bot(const PacingState& pacing, const std::string& id);
// Not removed, and either not yet entered or in the world and not out of it.
bool still_counts(const BotState& bot);
// Respawn Endless never runs out of bots; no bots at all are all down.
bool all_down(const PacingState& pacing);
// In the world and not out of it.
bool in_world_alive(const BotState& bot);

// A hidden bot comes out; false when there is none or it is removed, out or no longer hidden.
bool release_now(PacingState& pacing, const std::string& id, std::optional<std::size_t> variant);
// The bot is out of the world (killed).
void kill(PacingState& pacing, const std::string& id, double t);
// Taken out of the run for good; whether it was still in it.
bool remove(PacingState& pacing, const std::string& id);
// An arena bot joins the running drill, hidden in the world; false when it is already in the run.
bool join_bot(PacingState& pacing, const arena::Bot& bot, std::size_t index);

} // namespace sim::pacing
