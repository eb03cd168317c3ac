/*
 * Tests visibility between the selected bot's motion and the player's places in both directions
 * and keeps the result in the view's state. update_sight_cache drives the work: it decides whether
 * the kept lines still hold, samples the bot's shown motion, and hands the samples to
 * place_targets and sight_lines, while player_eyes supplies the other end. The sampled lists run
 * in parallel, so position k, its time, its crouch flag and its seen flags share the index k. The
 * finished lines stay in in.view.sight, from which draw_sight_trace reads them.
 */
#include "tolvo-editor/views/world/sight_lines.h"

#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/views/world/world_inputs.h"
#include "tolvo-editor/views/botview/bot_view.h"
#include "tolvo-editor/views/world/map_world.h"

#include "tolvo-editor/document/objects/path.h"
#include "tolvo-editor/document/objects/spawn.h"

#include <algorithm>

namespace editor::view {

namespace {

constexpr float eye_height = 64;

std::array<float, 3> raised(std::array<float, 3> at) { return {at[0], at[1], at[2] + eye_height}; }

void add_target(std::vector<SightTarget>& targets, const std::optional<::arena::V3>& p, bool spawn)
{
    // A spawn or point without a position adds nothing, so an index into the targets need not be
    // the index of a spawn.
    if (p)
        targets.push_back({{static_cast<float>(p->x), static_cast<float>(p->y), static_cast<float>(p->z)}, spawn, {}});
}

// The loaded map's identity: a map loaded again with other geometry makes the lines stale.
std::uint64_t map_stamp(const MapHierarchies& map)
{
    const std::uint64_t movement = map.movement ? map.movement->triangles().size() : 0;
    const std::uint64_t sight = map.sight ? map.sight->triangles().size() : 0;
    // The added 1 keeps a loaded map's stamp apart from the 0 of an empty cache: 1000 movement and
    // 200 sight triangles give 1201.
    return movement + sight + 1;
}

bool layer_hidden(const view::WorldInputs& in, std::string_view layer)
{
    const auto& layers = in.settings.hidden_layers;
    return std::find(layers.begin(), layers.end(), layer) != layers.end();
}

} // namespace

// Leaves times, seen_by_player and never_seen at their defaults, which update_sight_cache fills in
// afterwards. It makes one query per pair of target and position: 20 targets and 100 positions
// take 2000.
SightLines sight_lines(const WorldQueries& world, std::size_t bot, std::vector<std::array<float, 3>> positions,
                       const base::json::Value& arena)
{
    SightLines lines;
    lines.bot = bot;
    lines.positions = std::move(positions);
    for (const arena::SpawnRef& spawn : arena::spawns_of(arena))
        add_target(lines.targets, spawn.position(), true);
    for (const arena::PathRef& path : arena::paths_of(arena))
        for (const ::arena::V3& point : path.points())
            add_target(lines.targets, point, false);
    for (SightTarget& target : lines.targets) {
        target.seen.reserve(lines.positions.size());
        for (const std::array<float, 3>& from : lines.positions)
            target.seen.push_back(world.line_of_sight(raised(from), raised(target.at)));
    }
    return lines;
}

std::vector<sim::visibility::Target> place_targets(const std::vector<std::array<float, 3>>& positions,
                                                   const std::vector<bool>& crouched)
{
    std::vector<sim::visibility::Target> targets;
    targets.reserve(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        sim::visibility::Target target;
        const std::uint64_t index = i;
        // The index goes into the key lowest byte first: place 258 gives 2, 1, then zeros.
        for (std::size_t b = 0; b < target.key.size(); ++b)
            target.key[b] = static_cast<std::uint8_t>(index >> (8 * b));
        target.x = positions[i][0];
        target.y = positions[i][1];
        target.z = positions[i][2];
        // A place beyond the end of the flags counts as standing.
        target.crouching = i < crouched.size() && crouched[i];
        targets.push_back(target);
    }
    return targets;
}

// Walks the spawns and then the path points in the same order as sight_lines, so eye i stands over
// target i.
std::vector<sim::bvh::Vec3> player_eyes(const base::json::Value& arena)
{
    std::vector<SightTarget> places;
    for (const arena::SpawnRef& spawn : arena::spawns_of(arena))
        add_target(places, spawn.position(), true);
    for (const arena::PathRef& path : arena::paths_of(arena))
        for (const ::arena::V3& point : path.points())
            add_target(places, point, false);
    std::vector<sim::bvh::Vec3> eyes;
    eyes.reserve(places.size());
    for (const SightTarget& place : places)
        eyes.push_back(raised(place.at));
    return eyes;
}

void update_sight_cache(view::WorldInputs& in, std::chrono::steady_clock::time_point now)
{
    ViewState& view = in.view;
    SightCache& cache = view.sight;
    const Selection& selection = in.document.selection;
    const bool bot_selected = selection.kind == ObjectKind::Bot;
    if (!bot_selected || layer_hidden(in, "bot") || !view.map.loaded() || !view.map.movement) {
        cache = {};
        return;
    }
    const std::uint64_t stamp = map_stamp(view.map);
    const bool stale = !cache.valid || cache.revision != in.document.revision || cache.stamp != stamp ||
                       !cache.lines || cache.lines->bot != selection.index;
    // Stale lines are kept for a moment while the pointer is held, so that a drag that changes the
    // arena every frame does not repeat all the queries each time. Lines made at 10.00 s and
    // outdated at 10.10 s stay until just after 10.25 s, or until the first call after the
    // release. They may still belong to the bot selected before, which is why the lines carry
    // their bot's index.
    if (!stale || (in.pointer.interacting && now - cache.at <= std::chrono::milliseconds(250)))
        return;
    const MapWorld world(*view.map.movement, *view.map.sight);
    std::vector<std::array<float, 3>> positions;
    std::vector<double> times;
    std::vector<bool> crouched;
    const botview::Motions motions = in.motions();
    for (const botview::PathPoint& point :
         botview::path_points(motions, selection.index, botview::shown_variant(motions, selection.index))) {
        positions.push_back({point.x, point.y, point.z});
        times.push_back(point.time);
        crouched.push_back((point.flags & 1) != 0);
    }
    // This has to come before the call to sight_lines, which takes the contents of positions by
    // move.
    const std::vector<sim::visibility::Target> places = place_targets(positions, crouched);
    const std::vector<sim::bvh::Vec3> eyes = player_eyes(in.document.arena);
    cache.lines = sight_lines(world, selection.index, std::move(positions), in.document.arena);
    cache.lines->times = std::move(times);
    cache.lines->seen_by_player = sim::visibility::seen_targets(*view.map.sight, places, eyes);
    // Without a place for the player nobody looks: that is no "never seen".
    cache.lines->never_seen =
        !eyes.empty() && !cache.lines->positions.empty() && !cache.lines->seen_by_player.first;
    cache.valid = true;
    cache.revision = in.document.revision;
    cache.stamp = stamp;
    cache.at = now;
}

} // namespace editor::view
