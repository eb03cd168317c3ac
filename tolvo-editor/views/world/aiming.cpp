#include "tolvo-editor/views/world/aiming.h"

#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/views/world/world_inputs.h"
#include "tolvo-editor/views/botview/bot_view.h"
#include "tolvo-editor/views/world/picking.h"
#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/edit.h"
#include "tolvo-editor/document/members.h"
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
namespace json = ::arena::json;

constexpr double degrees = 0.017453292519943295;

constexpr std::string_view recipe_refusal =
    "This variant is made by a recipe: Edit anyway (timeline) turns it into keys first.";
constexpr std::string_view recording_refusal =
    "This variant is a recording: Make editable (timeline) turns it into keys first.";

Value* member_mut(Value& object, std::string_view name)
{
    auto* members = object.get_if<base::json::Object>();
    return members ? members->find(name) : nullptr;
}

// Variant `variant` of bot `bot`; none when either is missing.
Value* variant_mut(Value& arena, std::size_t bot, std::optional<std::size_t> variant)
{
    base::json::Array* bots = arena::array_at_path_mut(arena, "Bots");
    Value* object = bots && bot < bots->size() ? &(*bots)[bot] : nullptr;
    base::json::Array* variants = object ? arena::array_at_path_mut(*object, "Variants") : nullptr;
    return variant && variants && *variant < variants->size() ? &(*variants)[*variant] : nullptr;
}

// The selected object of the arena being edited; the bomb only while it is an object.
Value* selected_mut(Value& arena, const Selection& selection)
{
    const KindInfo* info = kind_info(selection.kind);
    if (!info)
        return nullptr;
    if (selection.kind == ObjectKind::Bomb) {
        Value* bomb = member_mut(arena, "Bomb");
        return bomb && bomb->get_if<base::json::Object>() ? bomb : nullptr;
    }
    base::json::Array* list = arena::array_at_path_mut(arena, info->collection);
    return list && selection.index < list->size() ? &(*list)[selection.index] : nullptr;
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

// The first-frame yaw keys of every variant's timeline that aim at no point take the bot's new yaw, so that the
// keys do not turn the bot straight back at the start.
void face_first_frames(Value& bot, const Value& yaw)
{
    base::json::Array* variants = arena::array_at_path_mut(bot, "Variants");
    if (!variants)
        return;
    for (Value& variant : *variants) {
        Value* timeline = member_mut(variant, "Timeline");
        if (!timeline)
            continue;
        const auto fps = json::number_field(*timeline, "Fps");
        const double frame = 1.0 / (fps && *fps > 0 ? *fps : 30.0) + 1e-6;
        base::json::Array* keys = arena::array_at_path_mut(*timeline, "Yaw");
        if (!keys)
            continue;
        for (Value& key : *keys) {
            const auto t = json::number_field(key, "T");
            const Value* at = json::field(key, "At");
            if (t && *t <= frame && (!at || at->is<std::nullptr_t>()))
                arena::set_field(key, "V", yaw);
        }
    }
}

std::optional<::arena::V3> position_at(const view::WorldInputs& in, std::size_t bot, double time)
{
    if (const auto track = botview::shown_track(in.motions(), bot))
        if (const auto sample = sim::timeline::sample_recording(*track, time))
            return ::arena::V3{sample->x, sample->y, sample->z};
    const auto bots = json::array_at_path(in.document.arena, "Bots");
    return bot < bots.size() ? json::xyz_field(bots[bot], "Pos") : std::nullopt;
}

} // namespace

void set_selection_yaw(OpenDocument& document, double yaw, std::string_view name)
{
    const Selection selection = document.selection;
    if (!selected_mut(document.arena, selection))
        return;
    const ObjectKind kind = selection.kind;
    if (kind == ObjectKind::Bomb && selection.index != 0)
        return;
    auto edit = begin_edit(document, name.empty() ? turn_name(kind) : name);
    Value* object = selected_mut(edit.arena(), selection);
    if (kind == ObjectKind::Zone) {
        zones::write_yaw(*object, std::round(yaw));
        return;
    }
    const Value value = arena::yaw_value(yaw);
    arena::set_field(*object, "Yaw", value);
    if (kind == ObjectKind::Bot)
        face_first_frames(*object, value);
}

void aim_look_key(view::WorldInputs& in, std::size_t bot, Double3 point)
{
    const auto shown = botview::shown_variant(in.motions(), bot);
    const auto bots = json::array_at_path(in.document.arena, "Bots");
    if (bot >= bots.size())
        return;
    const auto variants = json::variants_of(bots[bot]);
    const Value* variant = shown && *shown < variants.size() ? &variants[*shown] : nullptr;
    if (const Value* recipe = variant ? json::field(*variant, "Recipe") : nullptr) {
        // A recipe with a kind aims by its own member; any other recipe has no keys to add to.
        if (!json::str_field(*recipe, "Kind").empty()) {
            auto edit = begin_edit(in.document, "Aim bot");
            arena::set_field_in_order(*member_mut(*variant_mut(edit.arena(), bot, shown), "Recipe"), "Aim",
                                      arena::xyz_value({point[0], point[1], point[2]}), arena::recipe_members());
        } else {
            show_toast(in, recipe_refusal, 4, ToastKind::Info);
        }
        return;
    }
    if (variant && json::field(*variant, "Frames")) {
        show_toast(in, recording_refusal, 4, ToastKind::Info);
        return;
    }
    botview::Timeline timeline = botview::editable_timeline(in.motions(), bot).value_or(sim::timeline::new_timeline());
    const double fps = std::max<double>(timeline.fps, 1);
    const double at = std::max(std::round(fps * in.timeline.playhead) / fps, 0.0);
    const auto stands = position_at(in, bot, at);
    if (!stands)
        return;
    const double dx = point[0] - stands->x, dy = point[1] - stands->y;
    if (std::hypot(dx, dy) < 1.0) {
        show_toast(in, "That's where the bot stands then: click further away to aim it.", 4, ToastKind::Info);
        return;
    }
    const double yaw = std::round(std::atan2(dy, dx) / degrees * 10.0) / 10.0;
    const ::arena::V3 aim{point[0], point[1], point[2]};
    auto near = std::find_if(timeline.yaw.begin(), timeline.yaw.end(),
                             [&](const ::arena::YawKey& key) { return std::abs(key.t - at) <= 0.5 / fps; });
    if (near != timeline.yaw.end()) {
        near->v = yaw;
        near->at = aim;
    } else {
        timeline.yaw.push_back(::arena::YawKey{at, yaw, aim});
    }
    sim::timeline::sort_tracks(timeline);
    botview::commit_timeline(in.motion_edit(), bot, std::move(timeline), "Aim bot");
    // The stored keys may have been settled anew: the look key is found again by its yaw, nearest the playhead.
    const auto stored = botview::editable_timeline(in.motions(), bot);
    if (!stored)
        return;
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
        if (const auto surface = surface_point(in, origin, direction))
            aim_look_key(in, selection.index, *surface);
        return true;
    }
    const auto floor = floor_point(in, origin, direction);
    const auto anchor = selection_anchor(in);
    if (floor && anchor)
        set_selection_yaw(in.document, std::atan2((*floor)[1] - (*anchor)[1], (*floor)[0] - (*anchor)[0]) / degrees);
    return true;
}

} // namespace editor::view
