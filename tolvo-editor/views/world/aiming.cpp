/*
 * Turns a ray from the 3D view into a facing for the selected object. aim_selection chooses the
 * path: a bot with the timeline open goes to aim_look_key with the point hit on a surface,
 * everything else that can aim goes to set_selection_yaw with the angle from its anchor to the
 * floor point. set_selection_yaw writes inside one named edit, while aim_look_key changes a copy
 * of the shown timeline and commits it whole. After that commit the key indices may differ, so the
 * key to select is searched for again.
 */
#include "tolvo-editor/views/world/aiming.h"

#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/views/world/world_inputs.h"
#include "tolvo-editor/views/botview/bot_view.h"
#include "tolvo-editor/views/world/picking.h"
#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/edit.h"
#include "tolvo-editor/document/members.h"
#include "tolvo-editor/document/objects/bot.h"
#include "tolvo-editor/document/objects/variant.h"
#include "tolvo-editor/document/selection.h"
#include "tolvo-editor/document/zone_form.h"

#include "arena-format/json/access.h"
#include "sim/timeline/recording.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace editor::view {

namespace {

using base::json::Value;

// Radians in one degree: multiply by it to get radians, divide by it to get degrees.
constexpr double degrees = 0.017453292519943295;

constexpr std::string_view recipe_refusal =
    "This variant is made by a recipe: Edit anyway (timeline) turns it into keys first.";
constexpr std::string_view recording_refusal =
    "This variant is a recording: Make editable (timeline) turns it into keys first.";

// Variant `variant` of bot `bot`; none when either is missing.
Value* variant_mut(Value& arena, std::size_t bot, std::optional<std::size_t> variant)
{
    Value* object = arena::bot_at_mut(arena, bot);
    return variant && object ? arena::variant_at_mut(*object, *variant) : nullptr;
}

// The selected object of the arena being edited; the bomb only while it is an object.
Value* selected_mut(Value& arena, const Selection& selection)
{
    // A bomb member of any other JSON type counts as no bomb, so a turn is not written into
    // something that has no members.
    Value* object = object_of_kind_mut(arena, selection.kind, selection.index);
    if (selection.kind == ObjectKind::Bomb && object && !object->is<base::json::Object>())
        return nullptr;
    return object;
}

// The turn's step name, as undo says it.
std::string_view turn_name(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::Spawn:
        return "Turn spawn";
    case ObjectKind::Bot:
        return "Turn bot";
    case ObjectKind::Zone:
        return "Turn zone";
    case ObjectKind::Bomb:
        return "Turn bomb";
    default:
        return "Turn";
    }
}

// Where the bot stands at `time`: the sample of its shown motion when there is one, else the
// position stored in the arena. None when the bot is missing or has neither.
std::optional<::arena::V3> position_at(const view::WorldInputs& in, std::size_t bot, double time)
{
    if (const auto track = botview::shown_track(in.motions(), bot))
        if (const auto sample = sim::timeline::sample_recording(*track, time))
            return ::arena::V3{sample->x, sample->y, sample->z};
    const auto found = arena::bot_at(in.document.arena, bot);
    return found ? found->position() : std::nullopt;
}

} // namespace

void set_selection_yaw(OpenDocument& document, double yaw, std::string_view name)
{
    // A copy, so that the check and the edit look for the same kind and index.
    const Selection selection = document.selection;
    // Checked before the edit begins, so that a selection whose object is gone opens no edit.
    if (!selected_mut(document.arena, selection))
        return;
    const ObjectKind kind = selection.kind;
    if (kind == ObjectKind::Bomb && selection.index != 0)
        return;
    auto edit = begin_edit(document, name.empty() ? turn_name(kind) : name);
    // Looked up again in the arena that the edit hands out, as the check above was made on the
    // document's own.
    Value* object = selected_mut(edit.arena(), selection);
    if (kind == ObjectKind::Zone) {
        // Zones are kept at whole degrees: 44.6 is written as 45.
        zones::write_yaw(*object, std::round(yaw));
        return;
    }
    if (kind == ObjectKind::Bot) {
        arena::turn_bot(*object, yaw);
        return;
    }
    arena::set_yaw(*object, yaw);
}

void aim_look_key(view::WorldInputs& in, std::size_t bot, Double3 point)
{
    const auto shown = botview::shown_variant(in.motions(), bot);
    const auto picked = arena::bot_at(in.document.arena, bot);
    if (!picked)
        return;
    const auto variants = picked->variants();
    // A shown index past the end counts as no variant. The recipe and recording checks are then
    // passed over and the aim goes on to the timeline part below.
    const std::optional<arena::VariantRef> variant =
        shown && *shown < variants.size() ? std::optional<arena::VariantRef>(variants[*shown]) : std::nullopt;
    if (variant && variant->recipe_value()) {
        // A recipe with a kind aims by its own member; any other recipe has no keys to add to.
        if (!variant->recipe().kind_text().empty()) {
            auto edit = begin_edit(in.document, "Aim bot");
            arena::set_recipe_aim(*arena::recipe_mut(*variant_mut(edit.arena(), bot, shown)), {point[0], point[1], point[2]});
        } else {
            show_toast(in, recipe_refusal, 4, ToastKind::Info);
        }
        // Both recipe paths end here, so a look key is not added to a variant that a recipe makes.
        return;
    }
    if (variant && variant->recording()) {
        show_toast(in, recording_refusal, 4, ToastKind::Info);
        return;
    }
    // A copy to work on; a bot with no editable timeline starts from a new one. Nothing reaches
    // the document until the commit below.
    botview::Timeline timeline = botview::editable_timeline(in.motions(), bot).value_or(sim::timeline::new_timeline());
    // At least 1, because the frame rate is divided by below.
    const double fps = std::max<double>(timeline.fps, 1);
    // The playhead goes to the nearest whole frame and not below 0: at 64 frames per second 0.51 s
    // is frame 32.64, so frame 33, which is 0.515625 s.
    const double at = std::max(std::round(fps * in.timeline.playhead) / fps, 0.0);
    // The place at the key's own time rather than the start, since a bot that moves sees the point
    // from another angle by then.
    const auto stands = position_at(in, bot, at);
    if (!stands)
        return;
    // Only the horizontal distance counts. Within 1 unit the angle would swing wildly for the
    // slightest movement of the pointer, so the aim is refused.
    const double dx = point[0] - stands->x, dy = point[1] - stands->y;
    if (std::hypot(dx, dy) < 1.0) {
        show_toast(in, "That's where the bot stands then: click further away to aim it.", 4, ToastKind::Info);
        return;
    }
    // Kept to a tenth of a degree: a point 100 along x and 50 along y gives 26.565, stored as
    // 26.6. The search after the commit relies on this step.
    const double yaw = std::round(std::atan2(dy, dx) / degrees * 10.0) / 10.0;
    const ::arena::V3 aim{point[0], point[1], point[2]};
    auto near = std::find_if(timeline.yaw.begin(), timeline.yaw.end(),
                             [&](const ::arena::YawKey& key) { return std::abs(key.t - at) <= 0.5 / fps; });
    if (near != timeline.yaw.end()) {
        // The key found keeps its own time; only its angle and its aim point are replaced.
        near->v = yaw;
        near->at = aim;
    } else {
        timeline.yaw.push_back(::arena::YawKey{at, yaw, aim});
    }
    // A new key was appended at the end, whatever its time, so the tracks are put in order before
    // they are committed.
    sim::timeline::sort_tracks(timeline);
    botview::commit_timeline(in.motion_edit(), bot, std::move(timeline), "Aim bot");
    // The stored keys may have been settled anew: the look key is found again by its yaw, nearest the playhead.
    const auto stored = botview::editable_timeline(in.motions(), bot);
    if (!stored)
        return;
    // Half of the 0.1 step is allowed for the yaw, so 26.6 is found but its neighbour 26.5 is not.
    // Of several keys with that yaw the nearest in time wins, and the first one on a tie. With no
    // match the selected key is left as it was.
    std::optional<std::size_t> found;
    double nearest = std::numeric_limits<double>::infinity();
    for (std::size_t k = 0; k < stored->yaw.size(); ++k) {
        const auto& key = stored->yaw[k];
        if (std::abs(key.v - yaw) <= 0.05 && std::abs(key.t - at) < nearest) {
            nearest = std::abs(key.t - at);
            found = k;
        }
    }
    if (found)
        in.timeline.selected_key = {bot, *found, 1};
}

bool aim_selection(view::WorldInputs& in, Float3 origin, Float3 direction)
{
    const Selection& selection = in.document.selection;
    const ObjectKind kind = selection.kind;
    if ((kind != ObjectKind::Spawn && kind != ObjectKind::Bot && kind != ObjectKind::Zone) ||
        !selected_object(in.document.arena, selection))
        return false;
    if (kind == ObjectKind::Bot && in.settings.timeline_open) {
        // Without a surface under the ray nothing is aimed, yet the click still counts as taken
        // and does not go on to pick something else.
        if (const auto surface = surface_point(in, origin, direction))
            aim_look_key(in, selection.index, *surface);
        return true;
    }
    const auto floor = floor_point(in, origin, direction);
    const auto anchor = selection_anchor(in);
    // The angle is counted from the x axis towards the y axis: a floor point straight along +y
    // from the anchor gives 90. A missing floor point or anchor leaves the selection as it is.
    if (floor && anchor)
        set_selection_yaw(in.document, std::atan2((*floor)[1] - (*anchor)[1], (*floor)[0] - (*anchor)[0]) / degrees);
    return true;
}

} // namespace editor::view
