#include "cs2-render/helper/process/plan.h"

#include "cs2-render/helper/process/clear_run.h"
#include "cs2-render/helper/process/solution_replay.h"

#include "cs2-render/pose/viewmodel.h"

#include "arena-format/revision/revision.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

using namespace render::helper;

constexpr float still_fov = 1.287f;
constexpr double fps = 30;
constexpr double max_clip_seconds = 45;
constexpr std::uint32_t max_cut_frames = 150;

render::Camera camera(render::Vec3 eye, float width, float height)
{
    render::Camera c;
    c.width = width;
    c.height = height;
    c.eye = eye;
    c.fov_y = still_fov;
    return c;
}

// Pitch positive up, kept off the poles where the view matrix degenerates.
float clamp_pitch(float pitch)
{
    return std::clamp(pitch, -1.55f, 1.55f);
}

float reduce_yaw(double yaw)
{
    return float(std::fmod(std::fmod(yaw + 540.0, 360.0) + 360.0, 360.0) - 180.0);
}

std::string_view difficulty_name(arena::DifficultyChoice choice)
{
    switch (choice) {
    case arena::DifficultyChoice::Easy:
        return "Easy";
    case arena::DifficultyChoice::Normal:
        return "Normal";
    case arena::DifficultyChoice::Hard:
        return "Hard";
    case arena::DifficultyChoice::Expert:
        return "Expert";
    case arena::DifficultyChoice::Nightmare:
        return "Nightmare";
    case arena::DifficultyChoice::Smart:
        return "Smart";
    }
    return "Easy";
}

// What a picture of the clip shows at one moment, leaving out the clocks of looping animations (a bot's idle sway,
// moving water), which alone do not make a picture worth a pick of its own.
struct Moment {
    render::Camera camera;
    std::vector<render::scene::Figure> figures;
};

bool same_figure(const render::scene::Figure& a, const render::scene::Figure& b)
{
    return a.agent == b.agent && a.weapon == b.weapon && a.position == b.position && a.yaw == b.yaw &&
           a.extra.m == b.extra.m && a.aim_pitch == b.aim_pitch && a.velocity == b.velocity && a.crouch == b.crouch &&
           a.distance == b.distance;
}

bool same_picture(const Moment& a, const Moment& b)
{
    return a.camera.eye == b.camera.eye && a.camera.yaw == b.camera.yaw && a.camera.pitch == b.camera.pitch &&
           std::equal(a.figures.begin(), a.figures.end(), b.figures.begin(), b.figures.end(), same_figure);
}

// The clip time of the first thing the player does with what he holds (a switch, a shot, a reload); the hands and
// the view's kick stay as they started until then. Only the events' times are read, so the clips' lengths are
// left unknown: that can only add events, never take one away.
double hands_still_until(const arena::Arena& arena, const arena::Solution& solution)
{
    namespace vm = render::pose::viewmodel;
    const auto schedule = vm::schedule_clips(arena.player ? &*arena.player : nullptr, solution.recording,
                                             [](const vm::ViewModelRow&, vm::ViewModelClip) { return std::nullopt; });
    double first = std::numeric_limits<double>::infinity();
    if (schedule)
        for (const auto& event : schedule->events)
            if (std::isfinite(event.start))
                first = std::min(first, event.start);
    return first;
}

} // namespace

std::variant<ArenaGameplay, std::string> render::helper::decide_gameplay(const arena::Arena& arena,
                                                                         const base::json::Value& document,
                                                                         const std::function<void()>& on_simulate,
                                                                         const sim::bvh::Bvh* movement,
                                                                         const sim::bvh::Bvh* sight)
{
    if (!arena.solutions || arena.solutions->empty())
        return std::string("the arena has no solution");
    // A clear recorded against other rules may not play out the same way under the arena's current ones.
    const std::string rules = arena::revision::document_revision(arena);
    const auto current = std::find_if(arena.solutions->begin(), arena.solutions->end(),
                                      [&](const arena::Solution& s) { return s.rules_revision == rules; });
    if (current == arena.solutions->end())
        return std::string("every solution is stale");
    const arena::Solution& solution = *current;
    on_simulate();
    auto run = render::gameplay::ClearRun::start(document, solution, movement, sight);
    if (!run)
        return run.error();
    if (arena.targets && !arena.targets->empty())
        return std::string("the arena has targets");

    // The kills' times are the recorded ones, known before the run is played.
    const auto& kills = run->kills();
    ArenaGameplay g;
    const double seconds = std::isfinite(solution.seconds) ? solution.seconds : 0;
    g.total = std::uint32_t(std::floor(std::min(std::max(seconds, 0.0), max_clip_seconds) * fps));
    g.cut.frames = std::min(g.total, max_cut_frames);
    if (!kills.empty()) {
        const double first = std::round((kills.front().time - 3.5) * fps);
        g.cut.first = std::uint32_t(std::clamp(first, 0.0, double(g.total - g.cut.frames)));
    }
    for (const auto& kill : kills)
        if (kill.time >= 0 && kill.time * fps < g.total)
            g.marks.push_back(kill.time);

    // A view is drawn at the tick its time reaches. One that shows what an earlier still shows is the same picture
    // twice and is not drawn: one on the clip's first tick (where the start still is drawn) or on the tick of the
    // view before it, and one at a moment where neither the player's view, nor any bot, nor the player's hands have
    // changed since the start or since the view before it (a player standing still before bots that have not
    // moved). The moments are caught on the run's way through, which plays on exactly as it would without them.
    const double hands_still = hands_still_until(arena, solution);
    auto moment = [&](std::uint64_t tick, double t) {
        return Moment{player_camera(run->path(), tick, 1, 1), run->figures_at(tick, t)};
    };
    std::vector<Moment> shown{moment(0, 0)};
    auto add_view = [&](double mark) {
        const double t = std::max(mark - 0.25, 0.0);
        const auto tick = std::floor(t * 64 + 1e-9);
        const auto previous = g.view_times.empty() ? 0.0 : std::floor(g.view_times.back() * 64 + 1e-9);
        if (tick <= 0 || tick == previous)
            return;
        const Moment seen = moment(std::uint64_t(tick), t);
        const bool again = t < hands_still && std::any_of(shown.begin(), shown.end(), [&](const Moment& earlier) {
                               return same_picture(earlier, seen);
                           });
        if (again)
            return;
        g.view_times.push_back(t);
        shown.push_back(seen);
    };
    if (!g.marks.empty()) {
        add_view(g.marks.front());
        if (g.marks.size() >= 2)
            add_view(g.marks.back());
    }

    run->play_out();
    const std::size_t n = kills.size();
    const std::size_t landed = std::size_t(std::count_if(kills.begin(), kills.end(), [](const auto& k) { return k.landed; }));
    if (5 * landed < 4 * n)
        return fmt::format("{} of {} kills land on their bot", landed, n);
    if (const auto end = run->end_time(); arena.bots && !arena.bots->empty() && end && *end < solution.seconds - 1)
        return fmt::format("the simulated run ends at {:.1f} s of the clear's {:.1f} s", *end, solution.seconds);

    g.seconds = solution.seconds;
    g.kills = std::uint32_t(n);
    g.difficulty = difficulty_name(solution.difficulty);
    g.path = run->path();
    g.solution = std::size_t(current - arena.solutions->begin());
    return g;
}

PlanGameplay render::helper::plan_gameplay(const ArenaGameplay& g)
{
    return {g.total, 30, g.seconds, g.cut, g.marks, g.difficulty, g.kills};
}

const std::string& render::helper::still_name(const StillItem& item)
{
    if (const auto* camera = std::get_if<CameraStill>(&item))
        return camera->id;
    return std::get<PlayedStill>(item).name;
}

StillKind render::helper::still_kind(const StillItem& item)
{
    return std::visit([](const auto& s) { return s.kind; }, item);
}

std::vector<StillItem> render::helper::still_list(const std::vector<CameraStill>& stills,
                                                  const ArenaGameplay* gameplay)
{
    std::vector<StillItem> list;
    for (const auto& still : stills)
        if (gameplay && still.kind == StillKind::start)
            list.emplace_back(PlayedStill{still.id, StillKind::start, 0});
        else
            list.emplace_back(still);
    if (gameplay)
        for (std::size_t i = 0; i < gameplay->view_times.size(); ++i)
            list.emplace_back(PlayedStill{fmt::format("view-{}", i + 1), StillKind::view, gameplay->view_times[i]});
    return list;
}

std::optional<std::string> render::helper::poster_name(const std::vector<CameraStill>& stills)
{
    for (StillKind kind : {StillKind::aim, StillKind::start})
        for (const auto& still : stills)
            if (still.kind == kind)
                return still.id;
    return std::nullopt;
}

std::vector<std::size_t> render::helper::stills_for_part(const std::vector<StillItem>& list,
                                                         const std::string& poster, Part part)
{
    std::vector<std::size_t> chosen;
    switch (part) {
    case Part::all:
        for (std::size_t i = 0; i < list.size(); ++i)
            chosen.push_back(i);
        break;
    case Part::lead:
        for (std::size_t i = 0; i < list.size() && chosen.empty(); ++i)
            if (still_kind(list[i]) == StillKind::start)
                chosen.push_back(i);
        for (std::size_t i = 0; i < list.size() && chosen.empty(); ++i)
            if (still_name(list[i]) == poster)
                chosen.push_back(i);
        break;
    case Part::poster:
        for (std::size_t i = 0; i < list.size(); ++i)
            if (still_name(list[i]) == poster)
                chosen.push_back(i);
        break;
    }
    return chosen;
}

std::vector<std::uint32_t> render::helper::frames_for_part(const ArenaGameplay* gameplay, Part part)
{
    std::vector<std::uint32_t> frames;
    if (!gameplay || part == Part::poster)
        return frames;
    const Cut cut = gameplay->cut;
    for (std::uint32_t n = cut.first; n < cut.first + cut.frames; ++n)
        frames.push_back(n);
    if (part == Part::all)
        for (std::uint32_t n = 0; n < gameplay->total; ++n)
            if (n < cut.first || n >= cut.first + cut.frames)
                frames.push_back(n);
    return frames;
}

std::uint64_t render::helper::frame_tick(std::uint32_t n)
{
    return std::uint64_t(n) * 64 / 30;
}

render::Camera render::helper::player_camera(const sim::run::SampledPath& path, std::uint64_t tick,
                                             std::uint32_t width, std::uint32_t height)
{
    const double t = double(tick) / 64.0;
    const auto eye = sim::run::player_eye(path, t);
    const auto sample = sim::run::sample_path(path, t);
    Camera c = camera({eye[0], eye[1], eye[2]}, float(width), float(height));
    c.yaw = reduce_yaw(sample.yaw);
    // The recording's pitch is in degrees and positive looking down.
    c.pitch = clamp_pitch(float(-sample.pitch * std::numbers::pi / 180.0));
    return c;
}
