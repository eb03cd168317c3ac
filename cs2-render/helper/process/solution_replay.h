#pragma once
// Setting up the replay of an arena's recorded clear: its times checked, its kills ordered by time, a simulated run
// started that follows the recorded player, and the number of ticks the clip of the clear lasts.
#include "sim/bvh/bvh.h"
#include "sim/run/player_path.h"
#include "sim/run/run.h"

#include "arena-format/solution.h"

#include "base/json/value.h"
#include "base/result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace render::gameplay {

struct KillEntry {
    std::string bot;
    double t = 0;
    bool headshot = false;
    // The run's own bookkeeping while it plays the kill.
    std::optional<std::uint64_t> done_tick;
    bool missed = false;
};

struct SolutionReplay {
    sim::run::Run run;
    std::vector<KillEntry> kills; // by time, equal times in stored order
    sim::run::SampledPath path;
    std::vector<std::size_t> pending; // 0 ... kills - 1
    std::vector<std::size_t> working;
    std::uint64_t end_tick = 0;
};

// Puts the arena's enabled props into both world hierarchies as the extra hierarchy every query also meets, so
// that the simulation's bots stand on and are hidden by them. Without any prop triangles both are left as they
// were. The caller empties both extra slots when its simulation is done.
void attach_prop_obstacles(sim::bvh::Bvh& first, sim::bvh::Bvh& second, const base::json::Value& arena);

// Fails with the recording's error, "the clear's Seconds {} is not a time", "the kill of {} has no time", or the
// run start's error.
base::Result<SolutionReplay, std::string> prepare_solution_run(const base::json::Value& arena,
                                                               const arena::Solution& solution);

// A number as plain decimal text, the shortest that reads back, never with an exponent; NaN, inf and -inf.
std::string plain_number(double value);

} // namespace render::gameplay
