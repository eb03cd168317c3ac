#pragma once
// What a job draws: the arena's camera stills, the gameplay clip of its first solution (or why there is none), the
// still list with the clip's played stills, the poster, and the stills and frames a job's part selects.
#include "cs2-render/helper/process/documents.h"
#include "cs2-render/helper/process/stills.h"
#include "cs2-render/helper/protocol.h"

#include "cs2-render/gpu/camera.h"
#include "sim/run/player_path.h"

#include "arena-format/arena.h"

#include "base/json/value.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace render::helper {

using stills::StillKind;
using stills::still_kind_name;
// A still with a fixed camera.
using CameraStill = stills::StillView;

// The clip of an arena's solution, 30 frames a second over 1/64 s ticks.
struct ArenaGameplay {
    std::uint32_t total = 0;
    Cut cut;
    std::vector<double> marks;
    std::vector<double> view_times;
    double seconds = 0; // the solution's, as recorded
    std::uint32_t kills = 0;
    std::string difficulty;
    sim::run::SampledPath path; // the player's recorded path, which the frames' cameras follow
    std::size_t solution = 0; // the index in the arena's solutions of the one the clip plays
};

// The clip of the arena's first solution recorded against its current rules, or the text of why the arena has none:
// its clear is played through the simulation, the bots moving on `movement` and looking through `sight` (none: they
// walk through everything and never see the player), which judges each recorded kill and how long the run lasts.
// `document` is the arena as a general JSON value, which the simulated run starts from; `on_simulate` is called
// once the solution to play is chosen, before its run is started.
std::variant<ArenaGameplay, std::string> decide_gameplay(const arena::Arena& arena, const base::json::Value& document,
                                                         const std::function<void()>& on_simulate,
                                                         const sim::bvh::Bvh* movement = nullptr,
                                                         const sim::bvh::Bvh* sight = nullptr);
PlanGameplay plan_gameplay(const ArenaGameplay& gameplay);

// A still drawn from the clip at a time rather than from a camera of its own.
struct PlayedStill {
    std::string name;
    StillKind kind = StillKind::start;
    double time = 0;
};
using StillItem = std::variant<CameraStill, PlayedStill>;
const std::string& still_name(const StillItem& item);
StillKind still_kind(const StillItem& item);

std::vector<StillItem> still_list(const std::vector<CameraStill>& stills, const ArenaGameplay* gameplay);
// The first camera still of kind aim, else of kind start; none when there is neither.
std::optional<std::string> poster_name(const std::vector<CameraStill>& stills);
std::vector<std::size_t> stills_for_part(const std::vector<StillItem>& list, const std::string& poster, Part part);
std::vector<std::uint32_t> frames_for_part(const ArenaGameplay* gameplay, Part part);

// A clip frame's simulation tick, counted in integers so that no frame lands a tick early: floor(n x 64 / 30).
std::uint64_t frame_tick(std::uint32_t n);
// The first-person camera of the recorded player at a tick.
Camera player_camera(const sim::run::SampledPath& path, std::uint64_t tick, std::uint32_t width,
                     std::uint32_t height);

} // namespace render::helper
