#pragma once
// The bot operations of the event side, answered by the run's pacing state.
#include "sim/events/tick_context.h"
#include "sim/pacing/pacing_state.h"
#include "sim/run/run_world.h"

namespace sim::pacing {

class PacingOps : public events::BotPacing {
public:
    PacingOps(PacingState& pacing, run::RunWorld& world, const arena::Arena& arena, const MotionFactory* motions)
        : pacing_(pacing), world_(world), arena_(arena), motions_(motions)
    {
    }

    std::uint32_t bots_left() const override;
    bool in_play(const std::string& id) const override;
    bool alive(const std::string& id) const override;
    std::optional<std::size_t> variant_index(const std::string& id, const std::string& variant) const override;
    bool release_now(const std::string& id, double t, std::optional<std::size_t> variant,
                     std::optional<double> delay) override;
    void switch_variant(const std::string& id, double t, std::optional<std::size_t> variant) override;
    bool remove(const std::string& id, double t) override;
    bool join(std::size_t bot_index, double t) override;
    bool switch_zone_or_wall(const std::string& id, bool on) override;
    std::vector<events::Occurrence> bot_notices() override;
    std::vector<events::Occurrence> all_dead_events() override;

private:
    PacingState& pacing_;
    run::RunWorld& world_;
    const arena::Arena& arena_;
    const MotionFactory* motions_;
};

// AllBotsDead once per drill when no bot counts, then LayoutCleared once per layout whose bots are all done, in
// ascending layout order; nothing with Respawn Endless or without bots.
std::vector<events::Occurrence> check_all_dead(run::RunWorld& world, const PacingState& pacing);

} // namespace sim::pacing
