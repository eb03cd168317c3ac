/*
 * Works out where and how each bot's character stands at the current moment and hands the skinning
 * matrices to the renderer. The state is built from the game files and clip names, then gains
 * models one at a time; update_characters does nothing useful until those rigs exist. Poses come
 * from the run preview when there is one, otherwise from recorded tracks and keys at the playhead.
 * The shared CharacterPoses remembers both the poses last computed per bot and the list last
 * uploaded, so unchanged work is skipped at two levels. Redraws are requested through view_dirty,
 * either directly for a still change or through pace_render while something moves.
 */
#include "tolvo-editor/views/world/character_poses.h"

#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/views/world/world_inputs.h"
#include "tolvo-editor/views/shared/view_renderer.h"
#include "tolvo-editor/views/botview/bot_view.h"
#include "tolvo-editor/views/preview/preview.h"
#include "tolvo-editor/views/world/layers.h"
#include "tolvo-editor/views/world/characters.h"
#include "tolvo-editor/views/world/kept_by_item.h"
#include "tolvo-editor/views/world/playhead_overlay.h"

#include "tolvo-editor/document/objects/bot.h"
#include "cs2-render/load/character.h"
#include "sim/compile/bot_attributes.h"
#include "arena-format/json/access.h"

#include <algorithm>
#include <chrono>
#include <bit>
#include <cmath>

namespace editor::characters {

namespace {

using render::pose::BotPose;

constexpr auto forced_render_gap = std::chrono::milliseconds(16);
constexpr auto world_render_gap = std::chrono::milliseconds(33);

// Scans the whole list, so the last entry in list order with a time at or before t wins: keys at
// 0, 1 and 2 with t = 1.5 give the key at 1. Null means no key has been reached yet. The result
// points into the vector and lives only as long as it.
template <typename Key> const Key* last_at(const std::vector<Key>& keys, double t)
{
    const Key* found = nullptr;
    for (const Key& key : keys)
        if (key.t <= t)
            found = &key;
    return found;
}

render::Vec3 track_position(const sim::timeline::Recording& track, double t)
{
    const auto sample = sim::timeline::sample_recording(track, t);
    return sample ? render::Vec3{sample->x, sample->y, sample->z} : render::Vec3{};
}

// Exact comparison, time included, so a moved clock alone counts as a change. A field added to
// BotPose must be added here too, or a change in it alone would never reach the renderer.
bool same_pose(const BotPose& a, const BotPose& b)
{
    return a.model == b.model && a.weapon == b.weapon && a.time == b.time && a.position.x == b.position.x &&
           a.position.y == b.position.y && a.position.z == b.position.z && a.yaw == b.yaw && a.pitch == b.pitch &&
           a.crouch == b.crouch && a.velocity.x == b.velocity.x && a.velocity.y == b.velocity.y &&
           a.velocity.z == b.velocity.z && a.distance == b.distance;
}

std::vector<BotPose> frame_characters(CharacterPoses& state, const view::WorldInputs& in)
{
    if (in.run_preview.preview) {
        const sim::run::Run& run = in.run_preview.preview->run;
        return preview_characters(editor::view::drawn_bots(in), run.views, preview::last_stepped_time(run));
    }
    return timeline_characters(state, in);
}

} // namespace

std::vector<BotPose> timeline_characters(CharacterPoses& state, const view::WorldInputs& in)
{
    using Kept = CharacterPoses::KeptCharacter;
    const std::span<const base::json::Value> bots = editor::view::drawn_bots(in);
    const botview::Motions motions = in.motions();
    // The nudge makes a key or frame exactly at the playhead count as reached despite rounding:
    // 0.29 * 100 comes out just under 29 and would floor to frame 28.
    const double t = in.timeline.playhead + 0.000000001;
    // Kept poses hold for one time and one motions setting only; if either differs, before stays
    // empty and every bot is read again.
    const std::pair<double, std::uint64_t> from{t, botview::shown_motions_setting(motions)};
    const std::uint64_t generation = botview::compiled_motions(motions.bot_view).generation;
    const auto* items = overlay::bot_items(in, bots.size());
    std::vector<Kept> before;
    if (items && state.kept_from == from)
        before = std::move(state.kept);
    // Taken before the loop because kept_generation is overwritten at the end. Unchanged compiled
    // motions let a bot's track and keys be reused without a lookup.
    const bool same_entries = state.kept_generation == generation;
    view::KeptByItem<Kept> kept_before(before, bots.size());
    std::vector<Kept> now(bots.size());
    std::vector<BotPose> out;
    out.reserve(bots.size());
    state.bots_read = 0;
    for (std::size_t b = 0; b < bots.size(); ++b) {
        Kept& bot = now[b];
        if (items)
            bot.item = (*items)[b];
        Kept* was = kept_before.find(b, bot.item.get());
        // Entries are slotted by the bot's place: one that moved along the list looks its entries up again.
        if (was && same_entries && b < before.size() && was == &before[b]) {
            bot = std::move(*was);
        } else {
            // The same bot under the same choice of variants shows the same variant: only its entry is looked up.
            botview::ShownMotion shown;
            if (was)
                shown = botview::shown_motion_of(motions, b, was->variant);
            else
                shown = botview::shown_motion(motions, b);
            bot.variant = shown.variant;
            bot.track = std::move(shown.track);
            bot.timeline = std::move(shown.keys);
            // Compares pointers, not contents. The kept entry still holds the old track and keys,
            // so a new object cannot turn up at the same address. With item and time also
            // unchanged, the old pose is still right even though the generation moved on.
            if (was && was->track == bot.track && was->timeline == bot.timeline) {
                bot.pose = std::move(was->pose);
            } else {
                bot.pose = timeline_character(bots[b], bot.track.get(), bot.timeline.get(), t);
                ++state.bots_read;
            }
        }
        // Bots without a pose are left out, so an index into the result is not a bot index.
        if (bot.pose)
            out.push_back(*bot.pose);
    }
    state.kept = std::move(now);
    state.kept_from = from;
    state.kept_generation = generation;
    return out;
}

CharacterPoses build_pose_timelines(std::shared_ptr<const assets::GameFiles> files, std::vector<std::string> clips)
{
    CharacterPoses poses;
    poses.rigs.emplace();
    std::sort(clips.begin(), clips.end());
    poses.rigs->known_clips = std::move(clips);
    poses.rigs->files = std::move(files);
    return poses;
}

// Does nothing until build_pose_timelines has created the rigs. Registration comes before the
// library test because registering an agent is what can make the library available.
void attach_model(CharacterPoses& poses, const std::string& path, const render::load::LoadedCharacter& model)
{
    if (!poses.rigs)
        return;
    const bool agent = is_character_model(path);
    poses.rigs->register_model(path, !agent, model.rig, model.skeleton);
    // The first agent builds the clip library; until then nothing can be posed.
    if (agent && poses.rigs->has_library()) {
        if (!poses.agents)
            poses.agents.emplace();
        poses.agents->insert(path);
    }
}

CharacterPoses& poses(view::WorldInputs& in)
{
    if (!in.game_files.character_poses)
        in.game_files.character_poses = std::make_shared<CharacterPoses>();
    return *in.game_files.character_poses;
}

// Finds the start of the current crouched or standing stretch and blends over 0.2 s from there. At
// 10 frames a second with crouching from frame 10, t = 1.1 is 0.1 s in and gives 0.5; standing up
// runs the same way down from 1.
float crouch_fraction(const sim::timeline::Recording& track, double t)
{
    if (track.frames.empty())
        return 0;
    const auto n = static_cast<long long>(track.frames.size());
    // A time past the end uses the last frame, and a negative one the first.
    const long long i = std::clamp<long long>(static_cast<long long>(std::floor(t * track.rate)), 0, n - 1);
    const bool crouched = track.frames[static_cast<std::size_t>(i)].d;
    long long first = i;
    while (first > 0 && track.frames[static_cast<std::size_t>(first - 1)].d == crouched)
        --first;
    // A stretch reaching back to the first frame has no change to blend from, so it gets its full
    // value at once.
    if (first == 0)
        return crouched ? 1.0f : 0.0f;
    const double since = std::clamp((t - static_cast<double>(first) / track.rate) / 0.2, 0.0, 1.0);
    return static_cast<float>(crouched ? since : 1 - since);
}

// Yields nothing for a bot without a placed position, even if it has a track, and for one whose
// latest alive key is false. Before the first alive key a bot counts as alive.
std::optional<BotPose> timeline_character(const base::json::Value& bot, const sim::timeline::Recording* track,
                                          const sim::timeline::BotTimeline* timeline, double t)
{
    const auto pos = arena::BotRef(bot).position();
    if (!pos)
        return std::nullopt;
    if (timeline)
        if (const auto* alive = last_at(timeline->alive, t); alive && !alive->v)
            return std::nullopt;
    BotPose pose;
    pose.model = sim::compile::bot_agent_model(bot);
    const auto* held = timeline ? last_at(timeline->weapon, t) : nullptr;
    // A weapon key with an empty name falls back to the bot's own weapon, as does having no key
    // yet.
    const std::string weapon = held && !held->v.empty() ? held->v : std::string(sim::compile::bot_weapon(bot));
    if (!weapon.empty())
        pose.weapon = weapon;
    pose.time = t;
    const auto sample = track ? sim::timeline::sample_recording(*track, t) : std::nullopt;
    // Without a sample the bot stands at its placed position and yaw, with the pose's default
    // velocity and crouch.
    if (!sample) {
        pose.position = {static_cast<float>(pos->x), static_cast<float>(pos->y), static_cast<float>(pos->z)};
        pose.yaw = static_cast<float>(::arena::json::yaw_of(bot));
        return pose;
    }
    pose.position = {sample->x, sample->y, sample->z};
    pose.yaw = sample->yaw;
    pose.distance = sample->distance;
    const double end = botview::track_seconds(track);
    // Velocity is the movement across a window of 1.5 frames either side of t. At 30 frames a
    // second that is 0.1 s, so 25 units moved means 250 units a second. The window is cut at both
    // ends of the track, and the 0.001 floor keeps the divisor positive when t lies beyond the
    // end.
    const double h = 1.5 / track->rate;
    const double from = std::max(0.0, t - h), to = std::min(t + h, end);
    const float span = static_cast<float>(std::max(to - from, 0.001));
    const render::Vec3 moved = track_position(*track, to) - track_position(*track, from);
    pose.velocity = {moved.x / span, moved.y / span, moved.z / span};
    pose.crouch = crouch_fraction(*track, t);
    return pose;
}

std::vector<BotPose> preview_characters(std::span<const base::json::Value> arena_bots,
                                        std::span<const sim::run::BotView> views, double time)
{
    std::vector<BotPose> out;
    for (const sim::run::BotView& view : views) {
        // arena_index is checked against the list before use, so a view with no matching bot is
        // skipped rather than read out of bounds.
        if (view.phase == static_cast<std::uint8_t>(sim::pacing::Phase::Out) || view.arena_index >= arena_bots.size())
            continue;
        const base::json::Value& bot = arena_bots[view.arena_index];
        BotPose pose;
        pose.model = sim::compile::bot_agent_model(bot);
        if (const std::string_view weapon = sim::compile::bot_weapon(bot); !weapon.empty())
            pose.weapon = std::string(weapon);
        pose.position = {view.position[0], view.position[1], view.position[2]};
        pose.yaw = view.aim_yaw;
        pose.crouch = view.crouched ? 1.0f : 0.0f;
        pose.velocity = {view.velocity[0], view.velocity[1], view.velocity[2]};
        pose.distance = view.distance;
        pose.time = time;
        out.push_back(std::move(pose));
    }
    return out;
}

bool characters_on(const view::WorldInputs& in)
{
    return in.settings.bot_models && in.game_files.character_poses && in.game_files.character_poses->complete();
}

bool characters_drawn(const view::WorldInputs& in) { return characters_on(in) && outline::layer_visible(in, ObjectKind::Bot); }

bool characters_animated(const view::WorldInputs& in)
{
    const bool playing = (in.run_preview.preview && in.run_preview.preview->playing) || in.timeline.playing;
    return playing && characters_drawn(in) && arena::bot_count(in.document.arena) > 0;
}

void update_characters(view::WorldInputs& in)
{
    if (!in.game_files.character_poses)
        return;
    CharacterPoses& state = *in.game_files.character_poses;
    // The bot boxes stand in for the characters exactly while these are off.
    if (characters_on(in) != state.boxes_replaced) {
        state.boxes_replaced = !state.boxes_replaced;
        in.scene_dirty = true;
    }
    if (!in.renderer || !state.rigs)
        return;
    render::gpu::Renderer& renderer = in.renderer->renderer();
    // Off, hidden, or waiting with the bots' layer for an opened arena's compiles (a run preview's characters come
    // from the run): none is posed.
    if (!characters_drawn(in) || (in.view.crowd_wait.until && !in.run_preview.preview)) {
        // Empties the pass once, on the way out. Clearing pass_filled also defeats the early
        // return below, so the characters are posed again when they come back, even at the same
        // playhead.
        if (state.pass_filled) {
            renderer.update_skinning(renderer.characters(), {}, {});
            state.pass_filled = false;
            state.given.clear();
            in.view_dirty = true;
        }
        return;
    }
    // Stays empty during a preview, which therefore poses every frame and relies on the comparison
    // with the given poses. On the timeline, a change to either the motions stamp or the playhead
    // alone changes the value.
    std::optional<std::uint64_t> from;
    if (!in.run_preview.preview)
        from = botview::shown_motions_stamp(in.motions(), state.motions_hold) ^
               std::bit_cast<std::uint64_t>(in.timeline.playhead);
    if (from && state.pass_filled && state.given_from == from)
        return;
    std::vector<BotPose> wanted = frame_characters(state, in);
    // Stored before the comparison, so a new stamp that leads to identical poses still takes the
    // early return next time.
    state.given_from = from;
    const bool same = state.pass_filled && wanted.size() == state.given.size() &&
                      std::equal(wanted.begin(), wanted.end(), state.given.begin(), same_pose);
    if (same)
        return;
    auto [matrices, batches] = state.rigs->pose_frame(wanted);
    std::vector<render::gpu::SkinGroup> groups;
    groups.reserve(batches.size());
    for (const render::pose::PoseBatch& batch : batches)
        groups.push_back({batch.model, batch.instances});
    renderer.update_skinning(renderer.characters(), matrices, groups);
    state.given = std::move(wanted);
    state.pass_filled = true;
    // While they play, the pacing renders them at most every 16 ms; a still change (a scrub, an edit) shows at once.
    if (!characters_animated(in))
        in.view_dirty = true;
}

bool world_animated(const view::WorldInputs& in)
{
    if (!in.renderer)
        return false;
    const auto& map = in.renderer->renderer().installed();
    return map && map->animated;
}

// Flags a redraw once the gap has passed since the last one flagged here; the first call flags at
// once. With only the map moving and calls 16 ms apart, the redraws fall at 0 and 48 ms, since 32
// is still under 33.
void pace_render(view::WorldInputs& in, std::chrono::steady_clock::time_point now)
{
    const bool characters = characters_animated(in);
    if (!characters && !world_animated(in))
        return;
    CharacterPoses& state = poses(in);
    const auto gap = characters ? forced_render_gap : world_render_gap;
    if (state.last_render_at && now - *state.last_render_at < gap)
        return;
    state.last_render_at = now;
    in.view_dirty = true;
}

} // namespace editor::characters
