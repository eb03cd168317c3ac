#pragma once
// An arena's recorded clear played through the bot simulation: each recorded kill handed to the run at its time and
// judged against where the bot stood in the player's view, the run stepped tick by tick, and the bots of each
// moment (the living ones and those falling after a kill) as figures for the picture. A run only moves forward.
#include "cs2-render/helper/process/scene/figures.h"
#include "cs2-render/helper/process/solution_replay.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace render::gameplay {

struct KillCheck {
    std::string bot;
    double time = 0; // clip seconds, as recorded
    bool headshot = false;
    bool resolved = false;
    double resolved_at = 0;
    bool found = false;
    float aim_error = 0; // degrees
    bool landed = false;
};

struct FallenBot {
    scene::Figure figure;
    double killed_at = 0;
    Vec3 away; // horizontal, from the player's eye to the bot
};

// Where the living bots stood at one tick: each by its id and the identity token of the bot behind that id (a
// variant the bot plays; none for a bot without one), so that an id taken over by another identity is not mistaken
// for the same bot.
struct BotSample {
    std::string id;
    std::optional<std::size_t> token;
    std::array<float, 3> position{};
};
struct PositionSample {
    std::vector<BotSample> bots;
    double time = 0; // clip seconds
};

// How far, in degrees, the player's view passed from the bot's aim point (its position at the newest sample, raised
// 62 units for a headshot, 40 otherwise) over the samples that hold the same id with the same token as the newest
// one; none when the newest sample does not hold the bot. NaN when every angle is NaN.
std::optional<float> kill_aim_error(std::span<const PositionSample> samples, const std::string& bot, bool headshot,
                                    const sim::run::SampledPath& path);

// The simulation of one clear. Clip time 0 is the drill's start, where the recorded path begins.
class ClearRun {
public:
    // Fails as the replay's set-up does. The worlds are borrowed and outlive the run: the bots stand and move on
    // `movement` (what blocks players) and look for the player through `sight` (the map's drawn surfaces).
    static base::Result<ClearRun, std::string> start(const base::json::Value& arena, const arena::Solution& solution,
                                                     const sim::bvh::Bvh* movement, const sim::bvh::Bvh* sight);

    // Plays on to `tick_offset` ticks after the start (never back) and gives the bots of that moment, the fallen
    // ones in their fall at clip time `t`.
    std::vector<scene::Figure> figures_at(std::uint64_t tick_offset, double t);
    // Plays to the end limit or the run's end.
    void play_out();

    const std::vector<KillCheck>& kills() const { return kills_; }
    // The clip time of the run's end; none while it has not ended.
    std::optional<double> end_time() const;
    const sim::run::SampledPath& path() const { return replay_.path; }
    // The bots as the simulation has them after the last tick played.
    const std::vector<sim::run::BotView>& views() const { return replay_.run.views; }

private:
    explicit ClearRun(SolutionReplay replay);
    bool ended() const;
    double now() const;
    std::vector<std::size_t> resolve_kills();
    void step();
    std::optional<scene::Figure> figure_of(const sim::run::BotView& view) const;
    // Plays ticks up to `target` (an absolute tick), keeping the fallen bots.
    void advance(std::uint64_t target);

    SolutionReplay replay_;
    std::optional<base::json::Value> arena_skill_; // the weapon of bots without their own
    std::vector<KillCheck> kills_;
    std::vector<std::size_t> pending_;
    std::vector<PositionSample> samples_; // the last 16, oldest first
    std::vector<FallenBot> fallen_;
    std::uint64_t start_tick_ = 0;
    std::uint64_t end_tick_ = 0;
};

// The figure tipped over away from the shooter: flat after 0.35 s, gone at 1.85 s.
std::optional<scene::Figure> fallen_pose(const FallenBot& bot, double age);

} // namespace render::gameplay
