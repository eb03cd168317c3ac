#pragma once
// What the event side reads and changes beyond its own world while a tick runs: the attempt (rules and outcomes),
// the arena, the seed, the time, and the bots through the pacing's operations.
#include "sim/events/occurrence.h"
#include "sim/pacing/attempt.h"
#include "arena-format/arena.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sim::events {

// The bot operations the actions and conditions use; the run's pacing answers them.
class BotPacing {
public:
    virtual ~BotPacing() = default;
    // Bots that still count (not removed for good, and not yet entered or in the world and not out of it).
    virtual std::uint32_t bots_left() const = 0;
    // The first bot of that id is in the world and released, playing, holding, reacting, fighting or lost.
    virtual bool in_play(const std::string& id) const = 0;
    // The first bot of that id is in the world and not out of it.
    virtual bool alive(const std::string& id) const = 0;
    // The index of the first of the bot's variants with that Id; none without a bot, variants or a match.
    virtual std::optional<std::size_t> variant_index(const std::string& id, const std::string& variant) const = 0;
    // False when no bot has the id, or it is removed, out of the world or no longer waiting.
    virtual bool release_now(const std::string& id, double t, std::optional<std::size_t> variant,
                             std::optional<double> delay) = 0;
    // Starts a new play of the bot (forcing the variant when given).
    virtual void switch_variant(const std::string& id, double t, std::optional<std::size_t> variant) = 0;
    // Takes the bot out of the run for good; whether it was still in it.
    virtual bool remove(const std::string& id, double t) = 0;
    // Adds an arena bot that was disabled to the running drill; whether it joined.
    virtual bool join(std::size_t bot_index, double t) = 0;
    // Switches the zone or wall of that id; whether there was one.
    virtual bool switch_zone_or_wall(const std::string& id, bool on) = 0;
    // Events for the bots' new log entries (came out, spotted the player, variant ended), and for the bots or
    // layouts that are all down after a removal.
    virtual std::vector<Occurrence> bot_notices() = 0;
    virtual std::vector<Occurrence> all_dead_events() = 0;
};

struct TickContext {
    pacing::AttemptState& attempt;
    const arena::Arena& arena;
    std::uint64_t seed = 0;
    // Seconds on the run clock.
    double t = 0;
    BotPacing& bots;
};

} // namespace sim::events
