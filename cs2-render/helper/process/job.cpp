/*
 * Takes jobs from a queue and draws each one's stills and clip frames into its output folder. A
 * job is checked without the map, the map is loaded or kept from the job before, the document is
 * checked again against the map's bounds, a plan line is sent, and the stills are drawn before the
 * frames. The renderer state lives across jobs, so a second job on the same map and document saves
 * the load and the simulation. Files already on disk are not drawn again. A failed job is reported
 * and the loop goes on; a broken one ends it.
 */
#include "cs2-render/helper/process/job.h"

#include "base/overloaded.h"

#include "cs2-render/helper/process/clear_run.h"
#include "cs2-render/helper/process/frame_writer.h"
#include "cs2-render/helper/process/pictures.h"
#include "cs2-render/helper/process/zeduva_clip.h"
#include "cs2-render/helper/process/scene/effects.h"
#include "cs2-render/helper/process/scene/markers.h"

#include "cs2-render/load/install.h"

#include "arena-format/document.h"
#include "cs2-render/pose/weapons.h"

#include "cs2-assets/discovery.h"
#include "cs2-assets/vpk/package.h"

#include "base/file.h"
#include "base/json/parse.h"
#include "base/json/value.h"

#include "base/utf8.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <functional>
#include <span>
#include <sstream>

namespace {

using namespace render::helper;
namespace fs = std::filesystem;
using outcome::Broken;
using outcome::Failed;
using outcome::Finished;

constexpr std::uint32_t still_width = 1280, still_height = 720;
constexpr std::uint32_t frame_width = 960, frame_height = 540;
constexpr std::uint32_t frames_per_report = 15;

Failed failed(std::string detail)
{
    return {FailureKind::failed, std::move(detail)};
}

// A map name that is safe to place in a path: no root, drive or parent step.
bool usable_as_path(std::string_view map)
{
    if (map.empty() || map.front() == '/' || map.front() == '\\' || map.find(':') != std::string_view::npos)
        return false;
    for (const auto& part : fs::path(std::string(map)))
        if (part == "..")
            return false;
    // On POSIX fs::path does not split at backslashes, so the loop above misses a parent step
    // written with them; this search catches it. A name that merely begins with two dots is
    // refused as well.
    return map.find("\\..") == std::string_view::npos && !map.starts_with("..");
}

bool same_key(const LoadedKey& key, const fs::path& install, const std::string& map, std::uint32_t texture)
{
    // Component by component, so that "/a/b/" and "/a/b" (or the same path with other separators) are one install.
    auto components = [](const fs::path& p) {
        std::vector<std::string> parts;
        // Normalising is purely lexical: two symbolic links to one folder count as different
        // installs, and the map is then loaded again.
        for (const auto& part : p.lexically_normal())
            if (!part.empty())
                parts.push_back(part.string());
        return parts;
    };
    return key.map == map && key.texture == texture && components(key.install) == components(install);
}

// The document's bytes, when the job line names a regular file of at most the longest document an arena may have:
// the file may be anything the job line names, a pipe that never ends or a device included, and those are refused
// without waiting on them, as a longer text is refused unread.
base::Result<std::string, Failed> read_document_file(const fs::path& file)
{
    auto text = base::read_file(file, arena::longest_document);
    if (text)
        return std::move(*text);
    // A document that is too long is refused like an invalid arena, while any other read error is
    // a plain failure.
    if (text.error().code == std::errc::file_too_large)
        return base::unexpected(
            Failed{FailureKind::refused, refusal_text(refusal::NotAnArena{{std::string(arena::too_long_text)}})});
    // The document's path, then the system's reason: the launcher shows this detail as the entry's failure.
    return base::unexpected(failed(fmt::format("reading {}: {}", file.string(), text.error().code.message())));
}

// The arena's markers (fail walls, target grids), the still's own (the landing's target ring), and a red post over
// each bot's feet, all drawn over the scene by the overlay pass.
std::vector<render::gpu::OverlayVertex> marker_list(const arena::Arena& arena,
                                                    const std::vector<render::gpu::OverlayVertex>& still_markers)
{
    std::vector<render::gpu::OverlayVertex> marks = render::markers::arena_markers(arena);
    marks.insert(marks.end(), still_markers.begin(), still_markers.end());
    if (arena.bots)
        for (const auto& bot : *arena.bots) {
            const float x = float(bot.pos.x), y = float(bot.pos.y), z = float(bot.pos.z);
            constexpr float r = 8, h = 72;
            const float corners[4][2] = {{-r, -r}, {r, -r}, {r, r}, {-r, r}};
            // Each side is one upright quad of two triangles, so a bot adds 24 vertices: a box 16
            // units wide and 72 high, without top or bottom. For a bot at x 100, y 0 the first
            // side runs from (92, -8) to (108, -8). The % 4 joins the last corner to the first.
            for (int side = 0; side < 4; ++side) {
                const float* a = corners[side];
                const float* b = corners[(side + 1) % 4];
                const std::array<float, 3> quad[6] = {{x + a[0], y + a[1], z},     {x + b[0], y + b[1], z},
                                                      {x + b[0], y + b[1], z + h}, {x + a[0], y + a[1], z},
                                                      {x + b[0], y + b[1], z + h}, {x + a[0], y + a[1], z + h}};
                for (const auto& p : quad)
                    marks.push_back({{p[0], p[1], p[2]}, {1.0f, 0.15f, 0.1f, 0.9f}});
            }
        }
    return marks;
}

// Draws one picture through the job's scene.
base::Result<Picture, std::string> draw(RendererState& state, const render::scene::SceneDesc& desc,
                                        std::uint32_t width, std::uint32_t height, float time,
                                        const std::function<void(std::string_view)>& progress)
{
    return state.scene->draw(desc, width, height, time, progress);
}

// The clip's moments as the simulation plays them: one run, moving forward, started again from the clear's first
// tick when a picture lies before the last one asked for.
class ClipScene {
public:
    // Keeps references to the document and the solution and pointers to both hierarchies, so these
    // must outlive it. Without a rig there is no schedule, and then shots() is empty and
    // view_model() fills in just the side.
    ClipScene(const base::json::Value& document, const arena::Arena& arena, const arena::Solution& solution,
              const sim::bvh::Bvh* movement, const sim::bvh::Bvh* sight, render::scene::ViewModelRig* rig)
        : document_(document), solution_(solution), movement_(movement), sight_(sight)
    {
        namespace vm = render::pose::viewmodel;
        if (rig)
            schedule_ = vm::schedule_clips(arena.player ? &*arena.player : nullptr, solution.recording,
                                           [rig](const vm::ViewModelRow& row, vm::ViewModelClip action) {
                                               return rig->clip_length(row, action);
                                           });
        if (arena.player && arena.player->team)
            side_ = *arena.player->team == arena::Team::CT ? 1 : *arena.player->team == arena::Team::T ? 0 : 2;
    }

    // The player's shots up to clip time `t` (the last 40), each from the eye along the view it was fired in.
    std::vector<render::effects::FiringInstance> shots(double t, const sim::run::SampledPath& path) const
    {
        namespace vm = render::pose::viewmodel;
        std::vector<render::effects::FiringInstance> out;
        if (!schedule_)
            return out;
        const auto& events = schedule_->events;
        for (std::size_t i = 0; i < events.size(); ++i) {
            const auto& e = events[i];
            // Leaves out events without a finite start, shots still to come, and whatever is not
            // fired from a gun. view_model() filters with the same conditions, so the effects and
            // the kick come from the same shots.
            if (!std::isfinite(e.start) || e.start > t || e.action != vm::ViewModelClip::Shoot || !e.row ||
                e.row->view_class != vm::ViewModelClass::Gun)
                continue;
            // Eye and view are taken at the moment of firing, not at t, so an effect stays where
            // the shot was made while the player moves on.
            const auto eye = sim::run::player_eye(path, e.start);
            const auto look = sim::run::sample_path(path, e.start);
            const float yaw = look.yaw * float(std::numbers::pi / 180), pitch = look.pitch * float(std::numbers::pi / 180);
            // The number made from the event's index does not depend on t, so a shot keeps it from
            // picture to picture; index 1 gives 2654435762. In the direction, pitch is positive
            // downwards: a pitch of 90 degrees gives (0, 0, -1).
            out.push_back({std::string(e.row->item), float(t - e.start), std::uint32_t(i * 2654435761u + 1),
                           {eye[0], eye[1], eye[2]},
                           {std::cos(yaw) * std::cos(pitch), std::sin(yaw) * std::cos(pitch), -std::sin(pitch)}});
        }
        if (out.size() > 40)
            out.erase(out.begin(), out.end() - 40);
        return out;
    }

    // What the player holds at clip time `t`, and the kick of the shots before it in degrees.
    std::pair<render::scene::ViewModelShot, float> view_model(double t) const
    {
        namespace vm = render::pose::viewmodel;
        render::scene::ViewModelShot shot;
        shot.side = side_;
        if (!schedule_ || schedule_->events.empty())
            return {shot, 0};
        const auto& events = schedule_->events;
        std::size_t at = 0;
        // The last event in list order that has started by t wins. If none has, `at` stays 0 and
        // the first event is used.
        for (std::size_t i = 0; i < events.size(); ++i)
            if (events[i].start <= t)
                at = i;
        const vm::ViewModelEvent& event = events[at];
        if (!event.row)
            return {shot, 0};
        shot.weapon = event.row;
        shot.mode = render::scene::ViewModelMode::ArmsAndWeapon;
        // An event without a finite start has no moment to count from, so its time is the clip
        // time itself, held at 0 or more.
        shot.clip_time = std::isfinite(event.start) ? t - event.start : std::max(t, 0.0);
        shot.action = event.action;
        if (event.action != vm::ViewModelClip::Idle) {
            const double length = event.clip_length.value_or(0);
            // A finished action falls back to idle, with the time counted from the action's end: a
            // 0.5 s clip started at 10 s gives 0.2 s of idle at 10.7 s. An action with no known
            // length counts as 0 s long and turns to idle at once.
            if (shot.clip_time >= length) {
                shot.action = vm::ViewModelClip::Idle;
                shot.clip_time -= length;
            }
        }
        // The kick: each of the last 40 shots rises over 25 ms and dies away over about 90 ms.
        std::vector<const vm::ViewModelEvent*> shots;
        for (const auto& e : events)
            if (std::isfinite(e.start) && e.start <= t && e.action == vm::ViewModelClip::Shoot && e.row &&
                e.row->view_class == vm::ViewModelClass::Gun)
                shots.push_back(&e);
        if (shots.size() > 40)
            shots.erase(shots.begin(), shots.end() - 40);
        float degrees = 0, strongest = 0;
        for (const auto* e : shots) {
            const double age = t - e->start;
            // At 12.5 ms a shot weighs 0.5, at 25 ms it weighs 1, and at 115 ms exp(-1), about
            // 0.37.
            const float weight = age < 0 ? 0 : age < 0.025 ? float(age / 0.025) : float(std::exp((age - 0.025) / -0.09));
            degrees += render::effects::view_kick(e->row->item) * weight;
            strongest = std::max(strongest, weight);
        }
        shot.kick = strongest;
        // Kicks add up over quick shots, hence the cap of 4 degrees; shot.kick is not a sum but
        // the weight of the strongest shot, so it stays within 0 to 1.
        return {shot, std::min(degrees, 4.0f)};
    }
    // Asking for tick 10 and then 640 continues one run; 640 and then 10 builds a new one and
    // simulates again. The stills and the clip frames share one ClipScene, so the first frame
    // after the stills can cause such a restart. A run that cannot start is returned as text, and
    // the callers fail the job with it.
    base::Result<std::vector<render::scene::Figure>, std::string> figures(std::uint64_t tick_offset, double t)
    {
        if (!run_ || tick_offset < last_) {
            auto started = render::gameplay::ClearRun::start(document_, solution_, movement_, sight_);
            if (!started)
                return base::unexpected(started.error());
            run_.emplace(std::move(*started));
        }
        last_ = tick_offset;
        return run_->figures_at(tick_offset, t);
    }

private:
    const base::json::Value& document_;
    const arena::Solution& solution_;
    const sim::bvh::Bvh* movement_;
    const sim::bvh::Bvh* sight_;
    std::optional<render::gameplay::ClearRun> run_;
    std::uint64_t last_ = 0;
    std::optional<render::pose::viewmodel::ViewModelSchedule> schedule_;
    std::uint8_t side_ = 2;
};

// The player's camera raised by the gun's kick.
render::Camera kicked(render::Camera camera, float degrees)
{
    // Camera pitch is in radians: the largest kick of 4 degrees adds about 0.07. The clamp stops
    // just short of straight up or down, which is about 1.571.
    camera.pitch = std::clamp(camera.pitch + degrees * float(std::numbers::pi / 180), -1.55f, 1.55f);
    return camera;
}

// The arena's props stand in both world hierarchies while its clear is simulated, and leave them with the job.
class PropsAttached {
public:
    // Two of these must not be alive at once on the same hierarchies: the destructor clears the
    // extra obstacles outright, whichever object set them. Both hierarchies must outlive the
    // object.
    PropsAttached(sim::bvh::Bvh& a, sim::bvh::Bvh& b, const base::json::Value& arena) : a_(a), b_(b)
    {
        render::gameplay::attach_prop_obstacles(a_, b_, arena);
    }
    ~PropsAttached()
    {
        a_.set_extra(std::nullopt);
        b_.set_extra(std::nullopt);
    }
    PropsAttached(const PropsAttached&) = delete;
    PropsAttached& operator=(const PropsAttached&) = delete;

private:
    sim::bvh::Bvh& a_;
    sim::bvh::Bvh& b_;
};

// `clip` and `gameplay` may be null as long as the chosen stills include no PlayedStill, since
// that branch uses both untested. A still already on disk is not drawn again but is still
// reported, so a resumed job sends its line too.
JobOutcome draw_stills(const Job& job, const arena::Arena& arena, const std::vector<render::scene::Figure>& figures,
                       const std::vector<StillItem>& list,
                       const std::vector<std::size_t>& chosen, const ArenaGameplay* gameplay, ClipScene* clip,
                       RendererState& state, HelperOutput& output, CancelCell& cancel)
{
    const fs::path out(job.out);
    // The still's own "models" report stands for the model loads it needs; the keep-alive covers a long one.
    const auto progress = [](std::string_view) {};
    for (std::size_t index : chosen) {
        if (cancel.holds(job.job))
            return Finished{true};
        const StillItem& item = list[index];
        const std::string& name = still_name(item);
        if (!still_present(out, name)) {
            output.set_stage(job.job, "models", 0);
            render::scene::SceneDesc desc;
            desc.figures = figures;
            float time = 0;
            const CameraStill* fixed = std::get_if<CameraStill>(&item);
            if (const auto* played = std::get_if<PlayedStill>(&item)) {
                // There are 64 ticks per second, rounded down; the 1e-9 keeps a time that lies on
                // a tick from slipping to the tick before through floating-point error. 1.5 s
                // gives tick 96, and negative times give 0.
                const std::uint64_t tick = std::uint64_t(std::floor(std::max(played->time, 0.0) * 64 + 1e-9));
                const auto [held, kick] = clip->view_model(played->time);
                desc.view_model = held;
                desc.camera = kicked(player_camera(gameplay->path, tick, still_width, still_height), kick);
                time = float(double(tick) / 64);
                auto moment = clip->figures(tick, played->time);
                // A simulation error fails this job alone; a drawing or writing error below is
                // Broken and ends the whole loop.
                if (!moment)
                    return failed(moment.error());
                // The simulated figures replace the standing bots set above, while a camera still
                // adds its own figures to them.
                desc.figures = std::move(*moment);
                desc.effects = clip->shots(played->time, gameplay->path);
            } else {
                desc.camera = fixed->camera;
                desc.aim_ring = fixed->aim_ring;
                desc.figures.insert(desc.figures.end(), fixed->figures.begin(), fixed->figures.end());
            }
            desc.markers = marker_list(arena, fixed ? fixed->markers : std::vector<render::gpu::OverlayVertex>{});
            auto picture = draw(state, desc, still_width, still_height, time, progress);
            if (!picture)
                return Broken{picture.error()};
            // A picture that cannot be written is most often a passing fault of the disk or a permission: the
            // helper ends, and the launcher tries the job again later instead of giving its pictures up.
            if (auto written = write_still(*picture, out, name); !written)
                return Broken{written.error()};
        }
        output.send_progress(message::Still{job.job, name});
    }
    return Finished{false};
}

// The selected frames whose files exist now, which is what a `frames` line reports.
std::uint32_t frames_on_disk(const fs::path& out, const std::vector<std::uint32_t>& frames)
{
    // Looking at the disk instead of counting drawn frames includes those left by an earlier run.
    // The error_code overload of exists() reports errors without throwing, and an error counts as
    // not there.
    std::uint32_t count = 0;
    std::error_code ec;
    for (std::uint32_t n : frames)
        count += fs::exists(frame_path(out, n), ec) ? 1 : 0;
    return count;
}

// A zeduva clip's line: its whole length as the cut, the release and the chase's end as marks.
PlanGameplay zeduva_gameplay(const render::gameplay::zeduva::ZeduvaPlan& plan)
{
    const double seconds = render::gameplay::zeduva::clip_seconds(plan);
    auto thousandths = [](double v) { return std::round(v * 1000) / 1000; };
    PlanGameplay g;
    // Marks and length are rounded to thousandths: a chase of 2.3456 s puts its mark at 4.246 s.
    // With no chase there is just the first mark.
    g.marks = {1.9};
    if (plan.chase_length > 0)
        g.marks.push_back(thousandths(1.9 + plan.chase_length));
    g.seconds = thousandths(seconds);
    // Counts from the unrounded length, so 6.5 s gives 195 frames. The clamp comes before the cast
    // because a double outside the range of uint32 has no defined conversion.
    g.frames = std::uint32_t(std::clamp(std::round(seconds * 30), 0.0, 4294967295.0));
    g.cut = {0, g.frames};
    g.fps = 30;
    return g;
}

// What one clip frame draws.
using FrameSource = std::function<base::Result<render::scene::SceneDesc, std::string>(std::uint32_t)>;

// Draws the frames not yet on disk; the frame writer encodes and writes each while the next is drawn. A frame
// that cannot be written breaks the job, as a still does.
JobOutcome draw_frames(const Job& job, const FrameSource& source, const std::vector<std::uint32_t>& frames,
                       RendererState& state, HelperOutput& output, CancelCell& cancel)
{
    const fs::path out(job.out);
    // The still's own "models" report stands for the model loads it needs; the keep-alive covers a long one.
    const auto progress = [](std::string_view) {};
    if (frames.empty())
        return Finished{false};
    // A null writer is not an error: frames are then written here one by one. On the early returns
    // below the writer's destructor still closes the queue and waits, so no write outlives this
    // call.
    auto writer = FrameWriter::start(out);
    std::uint32_t drawn = 0;
    for (std::uint32_t n : frames) {
        if (cancel.holds(job.job)) {
            // Finishing first lets the queued frames reach the disk, so that the count sent after
            // it includes them.
            if (auto failure = writer ? writer->finish() : std::nullopt)
                return Broken{*failure};
            output.send_frames(job.job, frames_on_disk(out, frames));
            return Finished{true};
        }
        std::error_code ec;
        // Frames that exist are left alone and the source is not run for them, so a source must
        // cope with gaps in n.
        if (fs::exists(frame_path(out, n), ec))
            continue;
        auto inputs = source(n);
        if (!inputs)
            return failed(inputs.error());
        auto picture = draw(state, *inputs, frame_width, frame_height, float(double(n) / 30), progress);
        if (!picture)
            return Broken{picture.error()};
        if (writer) {
            // A refused frame means that the writer ended on an earlier one; finish() then returns
            // the reason.
            if (!writer->put(n, std::move(*picture)))
                return Broken{writer->finish().value_or("the frame writer ended")};
        } else if (auto w = write_gameplay_frame(*picture, out, n); !w) {
            return Broken{fmt::format("writing frame {}: {}", n, w.error())};
        }
        // `drawn` counts the frames drawn by this call, not the skipped ones. Waiting for the
        // writer before counting makes the reported number include the frames handed over so far.
        if (++drawn % frames_per_report == 0) {
            if (writer)
                writer->wait_written();
            output.send_frames(job.job, frames_on_disk(out, frames));
        }
    }
    // The last frames may still be queued or may fail, so success is decided after the join.
    if (writer)
        if (auto failure = writer->finish())
            return Broken{*failure};
    output.send_frames(job.job, frames_on_disk(out, frames));
    return Finished{false};
}

// The zeduva's grenade throw as the grenade's own first-person clips time it; the built-in timing for a grenade
// outside the view-model table, a zeduva that is not there, or a scene without game files.
render::pose::viewmodel::ThrowTiming throw_timing(const arena::Arena& arena, const std::string& id, RendererState& state)
{
    const arena::Zeduva* zeduva = render::gameplay::zeduva::find_zeduva(arena, id);
    if (!zeduva || !state.view_model)
        return {};
    // A zeduva that names no grenade is timed as a smoke grenade, and one without a click as click
    // 0.
    const auto* row = render::gameplay::zeduva::grenade_row(zeduva->grenade.value_or("weapon_smokegrenade"));
    if (!row)
        return {};
    return state.view_model->throw_timing(*row, zeduva->click ? std::uint8_t(*zeduva->click) : 0);
}

// Must run after load_the_map, as it dereferences the hierarchies in `state` untested. With
// job.zeduva set it draws that one throw, otherwise the arena's clear. A clip that cannot be
// planned is not a failure: its reason goes into the plan line and the stills are drawn alone.
JobOutcome render_parts(const Job& job, const arena::Arena& arena, const base::json::Value& document,
                        const std::string& text, RendererState& state, HelperOutput& output, CancelCell& cancel)
{
    std::vector<CameraStill> stills;
    // Points into state.gameplay, which must not be reassigned while this is in use.
    const ArenaGameplay* gameplay = nullptr;
    std::optional<render::gameplay::zeduva::ZeduvaPlan> throw_plan;
    std::string refused;
    if (job.zeduva) {
        auto found = render::stills::zeduva_stills(arena, *job.zeduva, *state.collision);
        if (!found)
            return failed(fmt::format("the arena has no zeduva {} to draw", *job.zeduva));
        stills = std::move(*found);
        auto planned = render::gameplay::zeduva::plan_zeduva(arena, *job.zeduva, *state.collision, state.bounds,
                                                             throw_timing(arena, *job.zeduva, state));
        if (planned)
            throw_plan = std::move(*planned);
        else
            refused = planned.error();
    } else {
        stills = render::stills::arena_stills(arena, *state.collision);
        // The decision is kept with the whole text it was made from, so drawing another part of
        // the same document does not simulate again. A map load clears it, as the result depends
        // on the map's hierarchies.
        if (!state.gameplay || state.gameplay->document != text) {
            // Scoped to this block, so that it is gone before the second PropsAttached further
            // down is made.
            PropsAttached props(*state.collision, *state.pick, document);
            auto decision = decide_gameplay(arena, document, [&] { output.set_stage(job.job, "simulate", 0); },
                                            &*state.collision, &*state.pick);
            state.gameplay = GameplayDecision{text, std::move(decision)};
        }
        gameplay = std::get_if<ArenaGameplay>(&state.gameplay->decision);
        if (!gameplay)
            refused = std::get<std::string>(state.gameplay->decision);
    }

    auto poster = poster_name(stills);
    if (!poster)
        return failed("no still can be placed");
    const std::vector<StillItem> list = still_list(stills, gameplay);
    Plan plan;
    for (const auto& item : list)
        plan.stills.push_back({still_name(item), std::string(still_kind_name(still_kind(item)))});
    plan.poster = *poster;
    if (gameplay)
        plan.gameplay = plan_gameplay(*gameplay);
    else if (throw_plan)
        plan.gameplay = zeduva_gameplay(*throw_plan);
    else
        plan.gameplay_refused = refused;
    output.send(message::PlanLine{job.job, std::move(plan)});

    std::error_code ec;
    fs::create_directories(job.out, ec);
    if (ec)
        return Broken{fmt::format("{}: {}", job.out, ec.message())};

    const std::vector<render::scene::Figure> figures = render::scene::bots_as_figures(document);
    // Order matters: `clip` is declared after `props`, so it is destroyed first, and the props
    // stay attached as long as the simulation can run.
    std::optional<PropsAttached> props;
    std::optional<ClipScene> clip;
    if (gameplay) {
        props.emplace(*state.collision, *state.pick, document);
        // The solution index fits this arena even when the decision comes from an earlier job,
        // because the two texts are equal.
        clip.emplace(document, arena, (*arena.solutions)[gameplay->solution], &*state.collision, &*state.pick,
                     state.view_model ? &*state.view_model : nullptr);
    }
    auto stills_done = draw_stills(job, arena, figures, list, stills_for_part(list, *poster, job.part),
                                   gameplay, clip ? &*clip : nullptr, state, output, cancel);
    if (!std::holds_alternative<Finished>(stills_done) || std::get<Finished>(stills_done).cancelled)
        return stills_done;
    if (throw_plan) {
        const auto markers = marker_list(arena, {});
        const std::uint32_t total = zeduva_gameplay(*throw_plan).frames;
        std::vector<std::uint32_t> frames;
        if (job.part != Part::poster)
            for (std::uint32_t n = 0; n < total; ++n)
                frames.push_back(n);
        const auto grenade_model =
            render::weapon_model_path(throw_plan->grenade, render::scene::side_agent(throw_plan->side));
        const FrameSource from_throw = [&](std::uint32_t n) -> base::Result<render::scene::SceneDesc, std::string> {
            namespace zeduva = render::gameplay::zeduva;
            const auto frame = zeduva::frame_state(*throw_plan, n, frame_width, frame_height);
            render::scene::SceneDesc desc;
            desc.camera = frame.camera;
            desc.aim_ring = frame.aim_marker;
            // The grenade's world model in the air, in its bind pose like any placed model; a grenade whose model
            // is unknown or does not load is simply not drawn.
            const auto place = zeduva::grenade_place(*throw_plan, frame);
            if (place && grenade_model)
                desc.placed.push_back({*place, *grenade_model});
            desc.markers = zeduva::frame_overlay(*throw_plan, frame, markers);
            if (frame.sequence && throw_plan->weapon) {
                desc.view_model.weapon = throw_plan->weapon;
                desc.view_model.action = *frame.sequence;
                desc.view_model.clip_time = frame.sequence_time;
                desc.view_model.side = throw_plan->side;
                // Once the grenade has left the hand only the arms are left to show.
                desc.view_model.mode = frame.before_release ? render::scene::ViewModelMode::ArmsAndWeapon
                                                            : render::scene::ViewModelMode::ArmsOnly;
                desc.view_model.click = throw_plan->click;
            }
            return desc;
        };
        return draw_frames(job, from_throw, frames, state, output, cancel);
    }
    if (!gameplay)
        return Finished{false};
    const auto markers = marker_list(arena, {});
    const FrameSource from_clip = [&](std::uint32_t n) -> base::Result<render::scene::SceneDesc, std::string> {
        const std::uint64_t tick = frame_tick(n);
        const double t = double(n) / 30;
        auto moment = clip->figures(tick, t);
        if (!moment)
            return base::unexpected(moment.error());
        const auto [hands, kick] = clip->view_model(t);
        render::scene::SceneDesc desc;
        desc.camera = kicked(player_camera(gameplay->path, tick, frame_width, frame_height), kick);
        desc.figures = std::move(*moment);
        desc.markers = markers;
        desc.view_model = hands;
        desc.effects = clip->shots(t, gameplay->path);
        return desc;
    };
    return draw_frames(job, from_clip, frames_for_part(gameplay, job.part), state, output, cancel);
}

// The game files of the map's set, sharing the base archives the map load opened.
base::Result<std::shared_ptr<const assets::GameFiles>, std::string> open_figure_files(const fs::path& install,
                                                                                      const std::string& map,
                                                                                      render::load::ArchiveCache& cache)
{
    auto archives = cache.game_archives(install);
    if (!archives)
        return base::unexpected(archives.error());
    const fs::path game = assets::game_folder(install);
    const auto package_path = assets::game_map_package_path(game, map);
    if (!package_path)
        return base::unexpected(map + " is not a map's name");
    auto package = assets::vpk::open_package(*package_path);
    if (!package)
        return base::unexpected(package.error().to_string());
    auto files = assets::open_game_files(game, map, *package, *archives);
    if (!files)
        return base::unexpected(files.error().to_string());
    return std::make_shared<const assets::GameFiles>(std::move(*files));
}

// After a failure past the resets the state holds no map and no key, so the next job loads from
// scratch. Uses state.device and state.renderer untested; run_one checks the device before
// calling.
base::Result<void, JobOutcome> load_the_map(const Job& job, const std::string& map, RendererState& state,
                                            HelperOutput& output)
{
    const fs::path install(job.install);
    if (state.key && same_key(*state.key, install, map, job.texture))
        return {};
    // The scene was built with pointers to the figures, the view model rig and the collision
    // hierarchy, so it goes before them. Clearing the key early keeps a failed load from passing
    // for a loaded map.
    state.scene.reset();
    state.key.reset();
    state.bounds.reset();
    state.collision.reset();
    state.pick.reset();
    state.gameplay.reset();
    state.figures.reset();
    state.view_model.reset();
    state.files.reset();
    output.set_stage(job.job, "map", 0);
    render::load::MapLoadRequest request{install, map, fs::path(job.scratch), job.texture,
                                         state.device->block_compression()};
    auto loaded = render::load::load_map(request, state.archives, [&](std::string_view, float frac) {
        output.set_stage(job.job, "map", frac);
    });
    // An empty error text is reported as no_map with the map's name; any other text is a plain
    // failure.
    if (!loaded)
        return base::unexpected(JobOutcome{loaded.error().empty() ? Failed{FailureKind::no_map, map}
                                                                  : failed(loaded.error())});
    auto files = open_figure_files(install, map, state.archives);
    if (!files)
        return base::unexpected(JobOutcome{failed(files.error())});
    // Installed after both loads have succeeded, so an error above returns before the renderer is
    // given the new map.
    render::load::install_loaded_map(*state.renderer, *loaded);
    state.files = std::move(*files);
    state.figures.emplace(state.files, job.texture, state.device->block_compression());
    state.view_model.emplace(state.files, job.texture, state.device->block_compression());
    state.key = LoadedKey{install, map, job.texture};
    state.collision.emplace(std::move(loaded->collision_bvh));
    state.pick.emplace(std::move(loaded->pick_bvh));
    // Comes last because it takes the addresses of three members filled above.
    state.scene.emplace(*state.renderer, &*state.figures, &*state.view_model, &*state.collision,
                        state.device->block_compression());
    state.bounds = MapBounds{{loaded->bounds_min.x, loaded->bounds_min.y, loaded->bounds_min.z},
                             {loaded->bounds_max.x, loaded->bounds_max.y, loaded->bounds_max.z}};
    return {};
}

// Under the validation layer (tests), each new message goes to the log once, after the job that caused it.
void report_validation(RendererState& state)
{
    if (!state.device)
        return;
    const auto messages = state.device->validation_messages();
    for (std::size_t i = state.validation_reported; i < messages.size(); ++i)
        spdlog::warn("validation: {}", messages[i]);
    state.validation_reported = messages.size();
}

} // namespace

// False once the worker has stopped taking jobs, so an item is not queued with nobody to run it.
// close() alone does not make it refuse.
bool render::helper::JobQueue::push(QueueItem item)
{
    std::lock_guard lock(mutex_);
    if (receiver_gone_)
        return false;
    items_.push_back(std::move(item));
    changed_.notify_all();
    return true;
}

// Items already queued are still handed out; pop() returns nothing once they are gone.
void render::helper::JobQueue::close()
{
    std::lock_guard lock(mutex_);
    closed_ = true;
    changed_.notify_all();
}

// Needs no notify, because push() tests the flag without waiting.
void render::helper::JobQueue::close_receiving()
{
    std::lock_guard lock(mutex_);
    receiver_gone_ = true;
}

std::optional<QueueItem> render::helper::JobQueue::pop()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !items_.empty() || closed_; });
    if (items_.empty())
        return std::nullopt;
    QueueItem item = std::move(items_.front());
    items_.pop_front();
    return item;
}

// Each step returns at the first problem, and the steps go from cheap to costly: the text is
// checked before the install is looked at, and both before the map is loaded.
JobOutcome render::helper::run_one(const Job& job, RendererState& state, HelperOutput& output, CancelCell& cancel)
{
    if (cancel.take(job.job))
        return Finished{true};
    auto bytes = read_document_file(fs::path(job.document));
    if (!bytes)
        return bytes.error();
    const std::string& text = *bytes;
    if (!base::is_valid_utf8(text))
        return Failed{FailureKind::refused, refusal_text(refusal::NotUtf8{})};
    // The map's box is not known yet, but the checks that do not need it can already refuse the
    // document.
    auto first = read_job_document(text, std::nullopt);
    if (!first)
        return Failed{FailureKind::refused, refusal_text(first.error())};
    const arena::Arena& arena = *first;
    if (job.zeduva) {
        const arena::Zeduva* found = render::gameplay::zeduva::find_zeduva(arena, *job.zeduva);
        if (!found)
            return failed(fmt::format("the arena has no zeduva {} to draw", *job.zeduva));
        if (!found->stand_pos)
            return failed(fmt::format("the zeduva {} has no StandPos", *job.zeduva));
    }
    const fs::path install(job.install);
    std::error_code ec;
    if (!fs::is_directory(install / "game", ec))
        return failed(fmt::format("no CS2 install at {}", job.install));
    // The name becomes part of a path here, so it is tested first; the || keeps an unusable one
    // from reaching exists().
    if (!usable_as_path(arena.map) || !fs::exists(install / "game" / "csgo" / "maps" / (arena.map + ".vpk"), ec))
        return Failed{FailureKind::no_map, arena.map};
    // Tested this late so that a bad document or a missing map is reported even without a device.
    if (!state.device)
        return failed("no_device");
    if (auto ready = load_the_map(job, arena.map, state, output); !ready)
        return ready.error();
    // The same text again, now with the map's box, so positions too far outside the map are
    // refused here. This second arena is the one drawn.
    auto second = read_job_document(text, state.bounds);
    if (!second)
        return Failed{FailureKind::refused, refusal_text(second.error())};
    // Yet another form of the document, as plain JSON values, for the simulation and the figures.
    // The options match those in read_job_document, so the text is parsed by the same rules as
    // before.
    auto document = base::json::parse(text, {.max_depth = 64, .duplicates = base::json::DuplicateNames::allow});
    if (!document)
        return failed(fmt::format("reading {}: {}", job.document, document.error().to_string()));
    auto value = base::json::read_json_value(document->root());
    if (!value)
        return failed(fmt::format("reading {}: {}", job.document, value.error().to_string()));
    return render_parts(job, *second, *value, text, state, output, cancel);
}

// Returns 0 when the queue is closed and drained, 2 after a broken job. Either way receiving is
// closed first, so later pushes return false.
int render::helper::run_job(JobQueue& queue, RendererState& state, HelperOutput& output, CancelCell& cancel)
{
    while (auto item = queue.pop()) {
        // An unreadable job line still gets its final message, and the loop goes on.
        if (const auto* note = std::get_if<UnreadableJob>(&*item)) {
            output.send_final(message::Failed{note->job, FailureKind::failed, note->message});
            continue;
        }
        const Job& job = *std::get<std::unique_ptr<Job>>(*item);
        JobOutcome result = run_one(job, state, output, cancel);
        cancel.take(job.job);
        // There are no figures until a map has been loaded. Trimming happens here, between jobs,
        // when no picture is being drawn.
        if (state.figures && state.renderer)
            state.figures->trim(*state.renderer, kept_figure_models);
        // Runs before the Broken return, so that the messages of a breaking job are logged too.
        report_validation(state);
        // No final message goes out for a broken job; the reason goes to standard error instead.
        if (const auto* broken = std::get_if<Broken>(&result)) {
            const std::string line = fmt::format("render helper: job {}: {}\n", job.job, broken->message);
            std::fwrite(line.data(), 1, line.size(), stderr);
            queue.close_receiving();
            return 2;
        }
        std::visit(base::Overloaded{
                       [&](const Finished& f) {
                           if (f.cancelled)
                               output.send_final(message::Cancelled{job.job});
                           else
                               output.send_final(message::Done{job.job});
                       },
                       [&](const Failed& f) { output.send_final(message::Failed{job.job, f.kind, f.detail}); },
                       [](const Broken&) {},
                   },
                   result);
    }
    queue.close_receiving();
    return 0;
}
