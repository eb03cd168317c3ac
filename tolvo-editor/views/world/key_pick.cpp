/*
 * The selected bot's position keys are projected to the screen to find the one under the pointer,
 * and a press stores that key's bot and key indices in the view state. A later drag looks the
 * timeline up again by those indices, changes a copy and commits the copy, so no pointer into a
 * timeline is kept between calls.
 */
#include "tolvo-editor/views/world/key_pick.h"

#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/views/world/world_inputs.h"
#include "tolvo-editor/views/botview/bot_view.h"
#include "tolvo-editor/views/world/picking.h"

#include <cmath>

namespace editor::view {

namespace {

// Goes through float first, then rounds to two decimals: 12.346 becomes 1234.6, then 1235, then
// 12.35.
double hundredth(double v) { return std::round(static_cast<double>(static_cast<float>(v)) * 100.0) / 100.0; }

} // namespace

std::optional<ViewKey> timeline_key_under_pointer(const view::WorldInputs& in, float x, float y)
{
    if (in.document.selection.kind != ObjectKind::Bot)
        return std::nullopt;
    const std::size_t bot = in.document.selection.index;
    const auto timeline = botview::variant_timeline(in.motions(), bot);
    if (!timeline)
        return std::nullopt;
    std::optional<ViewKey> best;
    double nearest = 0;
    for (std::size_t k = 0; k < timeline->pos.size(); ++k) {
        const auto& v = timeline->pos[k].v;
        // The marker stands a little above the key, as the view draws the bot's ring there.
        const auto at = in.camera.world_to_screen(
            {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z) + 2});
        if (!at)
            continue;
        const double distance = std::hypot(at->first - x, at->second - y);
        // A marker at exactly 10 px still counts. `nearest` starts at 0, so it means something
        // only once `best` is set; without that test no key could ever be taken.
        if (distance > 10 || (best && distance >= nearest))
            continue;
        best = ViewKey{bot, k};
        nearest = distance;
    }
    return best;
}

bool pick_timeline_key(view::WorldInputs& in, float x, float y)
{
    if (!in.settings.timeline_open)
        return false;
    const auto hit = timeline_key_under_pointer(in, x, y);
    if (!hit)
        return false;
    in.timeline.selected_key = {hit->bot, hit->key, 0};
    in.view.key_drag = *hit;
    if (const auto timeline = botview::variant_timeline(in.motions(), hit->bot); timeline && hit->key < timeline->pos.size())
        in.timeline.playhead = timeline->pos[hit->key].t;
    in.view_dirty = true;
    return true;
}

bool drag_timeline_key(view::WorldInputs& in, Float3 origin, Float3 direction)
{
    ViewState& view = in.view;
    if (!view.key_drag)
        return false;
    const auto floor = floor_point(in, origin, direction);
    auto copy = botview::editable_timeline(in.motions(), view.key_drag->bot);
    // Still true with nothing moved: the key remains held, so the press must not pass to another
    // drag. The index is checked again because the timeline is read afresh and may have become
    // shorter.
    if (!floor || !copy || view.key_drag->key >= copy->pos.size())
        return true;
    auto& at = copy->pos[view.key_drag->key].v;
    const ::arena::V3 moved{hundredth((*floor)[0]), hundredth((*floor)[1]), hundredth((*floor)[2])};
    // Compared after rounding, so a pointer that stays within the same hundredth commits no edit.
    if (at.x == moved.x && at.y == moved.y && at.z == moved.z)
        return true;
    at = moved;
    // `at` refers into `copy`, which is moved from here, so it must not be used after this call.
    botview::commit_timeline(in.motion_edit(), view.key_drag->bot, std::move(*copy), "Move waypoint");
    view.dragged = true;
    return true;
}

} // namespace editor::view
