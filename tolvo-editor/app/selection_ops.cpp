/*
 * Turns, deletes and looks at the object picked in the open arena document. Turning passes
 * turnable first, then hands a yaw and a label to view::set_selection_yaw. Deleting runs in
 * stages: delete_object may stop at a confirmation, delete_now clears what the view still holds
 * for the object, and delete_confirmed changes the arena inside an edit. Between the stages the
 * object travels as a kind word and an index. Focusing turns the object into a Pose and places the
 * camera's eye behind it.
 */
#include "tolvo-editor/app/selection_ops.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/views/world/aiming.h"
#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/views/world/target_sets.h"
#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/edit.h"
#include "tolvo-editor/document/labels.h"
#include "tolvo-editor/document/members.h"
#include "tolvo-editor/document/selection.h"
#include "tolvo-editor/document/shapes.h"
#include "arena-format/json/access.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include <fmt/format.h>

namespace editor::selection {

namespace {

// Radians in one degree: a Pose holds its yaw in degrees, while std::cos and std::sin take
// radians.
constexpr double degrees = 0.017453292519943295;

} // namespace
} // namespace editor::selection

namespace editor::selection {

namespace {

// The object's position and yaw as the camera reads them: "Pos" and "Yaw", a zeduva's "StandPos" and "ThrowYaw",
// a route's first recorded frame.
struct Pose {
    double x = 0, y = 0, z = 0, yaw = 0;
};

// False leaves out as it was and means the object has no place: an empty recording, a path whose
// first point can't be read, a missing position. A zone or a wall always gives a pose, since a
// missing wall end counts as the origin.
bool pose_of(const base::json::Value& object, ObjectKind kind, Pose& out)
{
    if (kind == ObjectKind::Route) {
        const auto frames = ::arena::json::read_frames(::arena::json::field(object, "Recording"));
        if (frames.empty())
            return false;
        out = {frames.front().x, frames.front().y, frames.front().z, frames.front().w};
        return true;
    }
    if (kind == ObjectKind::Zone) {
        const arena::Box box = arena::zone_shape(object);
        // The middle of the zone's ground plan, 16 units up but never above its top: a zone from z
        // 0 to 128 gives 16, one from 0 to 10 gives 10.
        out = {(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2, std::min(box.min.z + 16, box.max.z), 0};
        return true;
    }
    if (kind == ObjectKind::Wall) {
        const auto from = ::arena::json::xyz_field(object, "From").value_or(::arena::V3 {});
        const auto to = ::arena::json::xyz_field(object, "To").value_or(::arena::V3 {});
        // Midway between the ends, at the lower end's height: from (0, 0, 64) to (100, 0, 0) gives
        // (50, 0, 0).
        out = {(from.x + to.x) / 2, (from.y + to.y) / 2, std::min(from.z, to.z), 0};
        return true;
    }
    if (kind == ObjectKind::Path) {
        const auto points = ::arena::json::array_field(object, "Points");
        const auto first = points.empty() ? std::nullopt : ::arena::json::read_xyz(points.front());
        if (!first)
            return false;
        out = {first->x, first->y, first->z, 0};
        return true;
    }
    if (kind == ObjectKind::Bomb) {
        const auto at = ::arena::json::xyz_field(object, "At");
        if (!at)
            return false;
        out = {at->x, at->y, at->z, 0};
        return true;
    }
    const bool zeduva = kind == ObjectKind::Zeduva;
    const auto pos = ::arena::json::xyz_field(object, zeduva ? "StandPos" : "Pos");
    if (!pos)
        return false;
    out = {pos->x, pos->y, pos->z, ::arena::json::number_field(object, zeduva ? "ThrowYaw" : "Yaw").value_or(0)};
    return true;
}

// Indexed by the numeric value of ObjectKind, and searched by delete_confirmed to get the kind
// back from its word. A kind added or moved in the enum needs the same change here, or a word
// would name another kind's list.
constexpr std::array<std::string_view, 12> kind_words = {"spawn", "bot",  "zeduva", "route",  "zone",   "wall",
                                                         "point", "path", "world",  "prop", "target", "bomb"};

} // namespace

bool turnable(const OpenDocument& document)
{
    const ObjectKind kind = document.selection.kind;
    return (kind == ObjectKind::Spawn || kind == ObjectKind::Bot || kind == ObjectKind::Zone) &&
           selected_object(document.arena, document.selection);
}

void face_camera(OpenDocument& document, float camera_yaw)
{
    if (!turnable(document))
        return;
    view::set_selection_yaw(document, camera_yaw, "Face camera");
}

void rotate_selected(OpenDocument& document, double by)
{
    if (!turnable(document))
        return;
    if (const base::json::Value* object = selected_object(document.arena, document.selection)) {
        // A missing yaw counts as 0. The sum is passed on without wrapping: 350 turned by 15 hands
        // over 365.
        view::set_selection_yaw(document, ::arena::json::number_field(*object, "Yaw").value_or(0) + by, "Rotate");
    }
}

void delete_selection(app::App& app)
{
    delete_object(app, app.document.selection.kind, app.document.selection.index);
}

void delete_object(app::App& app, ObjectKind kind, std::size_t index)
{
    const KindInfo* info = kind_info(kind);
    const base::json::Value* object = selected_object(app.document.arena, Selection{kind, index, {}});
    if (!info || !object)
        return;
    // Looked up after the check above, so that a kind without a KindInfo never indexes the table.
    const std::string word(kind_words[static_cast<std::size_t>(kind)]);
    // What was recorded in game takes a recording to get back: that alone is asked about first.
    if (kind == ObjectKind::Zeduva || kind == ObjectKind::Route) {
        const std::string name = labels::describe_object(kind, *object, index);
        app.modal = app::ConfirmModal{"Delete " + name,
                                      "Delete \u201c" + name +
                                          "\u201d? It was recorded in game: getting it back means recording it again.",
                                      "Delete", app::DeleteObject{word, index}};
        return;
    }
    delete_now(app, word, index);
}

void delete_now(app::App& app, std::string_view kind_word, std::size_t index)
{
    // A refused delete leaves the drawing, the placement and the view as they were.
    if (!delete_confirmed(app.document, kind_word, index))
        return;
    if (kind_word == "path")
        views::end_path_drawing(app.pointer);
    if (app.view_state)
        app.view_state->placement.reset();
    app.view_dirty = true;
}

bool delete_confirmed(OpenDocument& document, std::string_view kind_word, std::size_t index)
{
    const auto found = std::find(kind_words.begin(), kind_words.end(), kind_word);
    if (found == kind_words.end())
        return false;
    const auto kind = static_cast<ObjectKind>(found - kind_words.begin());
    auto edit = begin_edit(document, fmt::format("Delete {}", kind == ObjectKind::World ? "world part" : kind_word));
    // The arena holds the bomb as a plain member, so index isn't looked at here; the other kinds
    // are entries of a list.
    if (kind == ObjectKind::Bomb) {
        auto* root = document.arena.get_if<base::json::Object>();
        if (!root || !root->find("Bomb"))
            return false;
        edit.arena().get_if<base::json::Object>()->erase("Bomb");
    } else {
        base::json::Array* list = arena::array_at_path_mut(document.arena, kind_info(kind)->collection);
        if (!list || index >= list->size())
            return false;
        edit.written();
        list->erase(list->begin() + static_cast<std::ptrdiff_t>(index));
        // No target set left: the arena goes without the member.
        if (kind == ObjectKind::Target && list->empty())
            document.arena.get_if<base::json::Object>()->erase("Targets");
    }
    // Erasing moves the later entries down: with entry 1 gone, entry 2 becomes 1. A selection of
    // the same kind could then name another object, so it is dropped whatever its index.
    if (document.selection.kind == kind)
        select(document, 0, ObjectKind::None);
    return true;
}

bool focus_camera(const OpenDocument& document, render::Camera& camera)
{
    const Selection& selection = document.selection;
    const base::json::Value* object = selected_object(document.arena, selection);
    Pose pose;
    if (!object)
        return false;
    if (selection.kind == ObjectKind::Target) {
        // A set stands where its targets appear: its grid's origin or the top of its zone.
        const auto at = targets_panel::anchor_point(document.arena, *object);
        if (!at)
            return false;
        pose = {(*at)[0], (*at)[1], (*at)[2], 0};
    } else if (!pose_of(*object, selection.kind, pose)) {
        return false;
    }
    const double yaw = pose.yaw * degrees;
    // The eye goes back along the yaw: for an object at (100, 200, 0) with yaw 90 it lands at
    // (100, -20, 124).
    camera.eye = {static_cast<float>(pose.x - 220 * std::cos(yaw)), static_cast<float>(pose.y - 220 * std::sin(yaw)),
                  static_cast<float>(pose.z + 124)};
    camera.yaw = static_cast<float>(pose.yaw);
    // Down from 124 to 32 over a distance of 220: atan2(-92, 220) is about -0.40 radians. The
    // pitch is in radians, while the yaw above stays in degrees.
    camera.pitch = std::clamp(static_cast<float>(std::atan2(32.0 - 124.0, 220.0)), -1.55f, 1.55f);
    return true;
}

void focus_selection(app::App& app)
{
    if (focus_camera(app.document, app.camera))
        app.view_dirty = true;
}

} // namespace editor::selection
