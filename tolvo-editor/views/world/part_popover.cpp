/*
 * Asks for the role of a newly placed object and writes the answer into the arena. The pending
 * request sits in ViewState::placement: while it is set, part_popover draws the popover each time
 * it is called, and choose_placed_role clears it and applies the choice. The object is looked up
 * by id each time instead of being held by pointer.
 */
#include "tolvo-editor/views/world/part_popover.h"

#include "tolvo-editor/document/objects/zone.h"
#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/views/world/world_inputs.h"
#include "tolvo-editor/views/shared/overlay_boxes.h"
#include "tolvo-editor/views/shared/overlays.h"
#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/members.h"
#include "tolvo-editor/document/edit.h"

#include "arena-format/json/access.h"

#include <optional>
#include <string>
#include <utility>

namespace editor::view {

namespace {

// The placed object, found again by its Id: it may have been removed or renumbered meanwhile.
base::json::Value* placed_object(base::json::Value& arena, const PlacementRequest& placement)
{
    const auto found = arena::find_by_id(arena, placement.id);
    if (!found)
        return nullptr;
    base::json::Array* list = arena::array_at_path_mut(arena, found->collection);
    return list && found->index < list->size() ? &(*list)[found->index] : nullptr;
}

const base::json::Value* placed_object(const base::json::Value& arena, const PlacementRequest& placement)
{
    const auto found = arena::find_by_id(arena, placement.id);
    if (!found)
        return nullptr;
    const auto list = ::arena::json::array_at_path(arena, found->collection);
    return found->index < list.size() ? &list[found->index] : nullptr;
}

} // namespace

void choose_placed_role(view::WorldInputs& in, std::string_view role)
{
    ViewState& view = in.view;
    if (!view.placement)
        return;
    // Copied before the reset, which destroys the request that the lookups below still need.
    const PlacementRequest placement = *view.placement;
    view.placement.reset();
    if (role.empty())
        return;
    // Checked before the edit begins, so a vanished object starts no edit; the dereference inside
    // the edit relies on this check.
    if (!placed_object(std::as_const(in.document.arena), placement))
        return;
    {
        auto edit = begin_edit(in.document, "Set role");
        arena::write_role(*placed_object(edit.arena(), placement), role);
    }
    if (arena::wakes_bots(role)) {
        // A pick still pending is ended first. answer_pick serves bot picking before it, so it
        // would otherwise stay and take a click once the bot picking is over.
        end_pick(in.view, in.scene_dirty);
        in.pointer.picking_wake_bots = placement.id;
        in.actions.set_tool(BasicTool::Select);
        show_toast(in, "Now click the bots that come out then (click again to undo). Esc ends.", 4,
                        ToastKind::Info);
    }
}

void part_popover(view::WorldInputs& in, const ViewArea& area)
{
    ViewState& view = in.view;
    if (!view.placement)
        return;
    const base::json::Value* object = placed_object(std::as_const(in.document.arena), *view.placement);
    if (!object) {
        view.placement.reset();
        return;
    }
    const auto [x, y] = overlays::popover_position(area.min_x + view.placement->x, area.min_y + view.placement->y,
                                                   area.max_x, area.max_y);
    // No value means that nothing was chosen yet and the popover stays; an empty string is a
    // choice that closes it without writing a role.
    std::optional<std::string> chosen;
    const base::json::Value shown = *object; // the popover reads a copy: the choice edits the arena after it
    const ObjectKind kind = view.placement->kind;
    overlays::framed_area({"part_popover", x, y, 0, 0, overlays::Layer::Foreground}, overlays::style_of("part_popover"),
                          [&] { overlays::role_popover(kind, shown, chosen); });
    if (chosen)
        choose_placed_role(in, *chosen);
}

} // namespace editor::view
