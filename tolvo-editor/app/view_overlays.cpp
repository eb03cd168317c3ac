/*
 * Draws the boxes over the central view and the toast afresh each frame, straight from the App's
 * state. Each body is drawn by a callback given to framed_area, and a click on the hint, the
 * steps, the preview chip, the wake prompt or the capture box comes back in a local that is acted
 * on once the box is done. The toast has to be laid out after the central view's boxes, since it
 * looks up which of their windows are active in this frame and moves below them.
 */
#include "tolvo-editor/app/view_overlays.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/app/wire_panels.h"
#include "tolvo-editor/app/wire_ui.h"
#include "tolvo-editor/app/wire_world.h"
#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/guide_steps.h"
#include "tolvo-editor/document/labels.h"
#include "tolvo-editor/document/objects/bot.h"
#include "tolvo-editor/document/objects/release.h"
#include "tolvo-editor/document/selection.h"
#include "tolvo-editor/document/templates.h"
#include "tolvo-editor/imports/map_names.h"
#include "tolvo-editor/app/play_frame.h"
#include "tolvo-editor/services/play/take_choice.h"
#include "tolvo-editor/views/dock/dock.h"
#include "tolvo-editor/views/shared/overlay_boxes.h"
#include "tolvo-editor/views/shared/overlays.h"
#include "tolvo-editor/views/world/layout_tabs.h"
#include "tolvo-editor/views/world/map_load.h"
#include "tolvo-editor/views/world/part_popover.h"
#include "tolvo-editor/gui/shown_text.h"
#include "arena-format/json/access.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace editor::overlays {

namespace {

constexpr std::uint32_t rgba(int r, int g, int b, int a = 255) { return IM_COL32(r, g, b, a); }

} // namespace

// Looks the id up in the arena on each call, so the banner follows edits and undo without any
// state of its own. An id that isn't found gets kind None and is turned away by the same test as
// an object of another kind, which is also why `found` may be dereferenced after it.
std::optional<WakePick> wake_pick_banner(const base::json::Value& arena, std::string_view id)
{
    const auto found = arena::find_by_id(arena, id);
    const ObjectKind kind = found ? kind_of_collection(found->collection) : ObjectKind::None;
    if (kind != ObjectKind::Zone && kind != ObjectKind::Point)
        return std::nullopt;
    WakePick pick{labels::describe_object(kind, *found->object, found->index), 0};
    // The kind decides which of a bot's release targets is compared, so a bot whose point target
    // has the same text isn't counted for a zone. A bot adds at most one to the count.
    const arena::ReleaseTarget target = kind == ObjectKind::Zone ? arena::ReleaseTarget::Zone : arena::ReleaseTarget::Point;
    for (const base::json::Value& bot : ::arena::json::array_field(arena, "Bots"))
        if (arena::BotRef(bot).release().target(target) == id)
            ++pick.count;
    return pick;
}

void central_view_overlays(app::App& app, const dock::Rect& view)
{
    // The map chip: the map and its state, with the figures once it is built.
    if (const auto status = editor::view::map_status_text(app::WorldWire(app).in())) {
        // The status colour is read as 0xRRGGBB: 0xFF8000 comes out as red 255, green 128, blue 0,
        // with alpha left at 255.
        const std::uint32_t c = status->colour;
        framed_area({"chip##map", view.min_x + 10, view.min_y + 10}, style_of("chip"), [&] {
            chip_row([&] {
                map_chip(map_display_name(app.loaded_map.map_name), status->text, rgba((c >> 16) & 0xff, (c >> 8) & 0xff, c & 0xff));
            });
        });
    }

    editor::view::layout_tabs(app::WorldWire(app).in(), {view.min_x, view.min_y, view.max_x, view.max_y});

    if (app.settings.nav_hint) {
        bool hide = false;
        framed_area({"chip##nav", view.min_x + 10, view.max_y - 34}, style_of("chip"),
                    [&] { chip_row([&] { navigation_hint(hide); }); });
        // The settings are written only in the frame of the click; after that the setting itself
        // keeps this block from running.
        if (hide) {
            app.settings.nav_hint = false;
            app::save_settings(app);
        }
    }

    // The guide's steps while the arena's template has some left to do; a click shows the checklist.
    if (const templates::TemplateRef from = app.templates ? app.templates->template_of(app.document.arena) : nullptr;
        from && !from->steps.empty()) {
        const auto items = guide::evaluate_steps(
            from->steps, guide::GuideContext{app.document.arena, static_cast<std::uint32_t>(from->min_bots),
                                             app.checks.problems, app.checks.guide_ticks});
        // The first open step names the chip; once every step is done there is none and the chip
        // goes away.
        const auto next = std::find_if(items.begin(), items.end(), [](const guide::GuideItem& i) { return !i.done; });
        if (next != items.end()) {
            // Counts the done steps wherever they stand, not the position of the next one: with
            // done, open, done the chip gets 2 of 3 and the title of the second step.
            const std::size_t done = static_cast<std::size_t>(
                std::count_if(items.begin(), items.end(), [](const guide::GuideItem& i) { return i.done; }));
            const std::string next_title = next->title;
            Area area{"steps_chip", view.min_x + 10, view.min_y + 66};
            area.hover = "Show the checklist (arena Properties)";
            const bool clicked = framed_area(area, style_of("steps_chip"),
                                             [&] { steps_chip_content(items.size(), done, next_title); });
            if (clicked) {
                // Drops the selection first, because the checklist sits in the arena's own
                // Properties and not in an object's.
                select(app.document, 0, ObjectKind::None);
                // Unfolded, whatever the author chose before, so that the checklist is there to be seen.
                app.windows.checklist_fold = 1;
                app::show_dock_tab(app, DockTab::Properties);
            }
        }
    }

    app::show_bot_chips(app, view);

    // While a preview runs its own bar stands in for the chip.
    bool start_preview = false;
    if (!app.run_preview.preview && !app.run_preview.preview_open)
        framed_area({"preview_chip", view.max_x - 128, view.min_y + 10}, style_of("preview_chip"),
                    [&] { preview_chip(start_preview); });
    // Setting preview_open is enough to keep the chip away from the next frame on, even while
    // run_preview.preview is still empty.
    if (start_preview) {
        app.run_preview.preview_open = true;
        app.run_preview.preview_playing = true;
    }

    if (app.pointer.picking_wake_bots) {
        // The zone or point may have gone meanwhile (deleted, or an undo): the pick goes with it.
        const std::optional<WakePick> banner = wake_pick_banner(app.document.arena, *app.pointer.picking_wake_bots);
        // Starts out true when the banner is gone, and the prompt row can set it too, so one reset
        // below ends the pick in both cases.
        bool done = !banner;
        if (banner)
            framed_area({"wake_pick", (view.min_x + view.max_x) / 2 - 170, view.min_y + 46, 0, 0, Layer::Foreground},
                        style_of("wake_pick"), [&] { wake_prompt_row(banner->name, banner->count, done); });
        if (done)
            app.pointer.picking_wake_bots.reset();
    }

    editor::view::part_popover(app::WorldWire(app).in(), {view.min_x, view.min_y, view.max_x, view.max_y});

    if (app.game_link.capture) {
        // The box the game server's capture answer fills while a take is recorded in the game.
        const float width = std::min(view.max_x - view.min_x - 28, 520.0f);
        // A reference into the game link, so the take picked in the box is still chosen in later
        // frames; `action` starts empty in each frame.
        std::optional<std::int64_t>& chosen = app.game_link.chosen_take;
        std::optional<std::string_view> action;
        // Null when the answer has no "takes" field; the empty array below then stands in, and as
        // a local it lives until the box is drawn.
        const base::json::Value* takes = ::arena::json::field(*app.game_link.capture, "takes");
        const base::json::Value no_takes = base::json::Array{};
        const std::string caption(::arena::json::str_field(*app.game_link.capture, "message"));
        framed_area({"capture", (view.min_x + view.max_x) / 2 - width / 2, view.max_y - 164, 0, 0, Layer::Foreground},
                    style_of("capture"), [&] {
                        capture_box(width, caption, ::arena::json::str_field(*app.game_link.capture, "status") == "failed",
                                    *app.game_link.capture, takes ? *takes : no_takes, chosen, action);
                    });
        // Acted on only after the box is drawn, since the box reads the capture in place and these
        // calls work on the App that holds it. An empty action equals none of the words, so a
        // frame without a click does nothing.
        if (action == "pick")
            play::show_take(app);
        else if (action == "close")
            play::clear_report(app);
        else if (action == "cancel")
            play::cancel_capture(app);
        else if (action == "retry")
            play::record_again(app);
        else if (action == "apply")
            play::use_chosen_take(app);
    }

    if (const auto* loading = std::get_if<app::MapLoading>(&app.loaded_map.map_status)) {
        const float progress = loading->progress;
        framed_area({"loading", (view.min_x + view.max_x) / 2 - 160, (view.min_y + view.max_y) / 2 - 45,
                     0, 0, Layer::Foreground},
                    style_of("loading"), [&] { loading_box(app.loaded_map.map_name, progress); });
    }
}

void toast_overlay(app::App& app)
{
    const auto now = std::chrono::steady_clock::now();
    // Has to come first: the lines below dereference app.toast.
    if (!toast_visible(app.toast, now))
        return;
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const Rgb accent = toast_colour(app.toast->kind);
    // The box as the toast line draws it: the text wrapped within 520, inside the toast's margins.
    const FrameStyle style = style_of("toast");
    const std::string& text = app.toast->text;
    // Measured from the same wrapped text and width that the box shows; a size taken from the raw
    // text could differ and spoil the overlap test below.
    const std::string shown = gui::wrapped_shown_text(text, 520);
    const ImVec2 text_size = ImGui::CalcTextSize(shown.data(), shown.data() + shown.size(), false, 520);
    // The chips over the view were drawn earlier in this frame: a toast that would cover them goes below them.
    std::vector<dock::Rect> keep_clear;
    // ImGui still finds a window that was drawn in an earlier frame, so Active is what tells that
    // the chip is there now; without it a vanished chip would go on pushing the toast down. The
    // ids must match the windows' names exactly.
    for (const char* id : toast_keeps_clear)
        if (const ImGuiWindow* chip = ImGui::FindWindowByName(id); chip && chip->Active)
            keep_clear.push_back({chip->Pos.x, chip->Pos.y, chip->Pos.x + chip->Size.x, chip->Pos.y + chip->Size.y});
    const dock::Rect place =
        toast_place(viewport->Pos.x + viewport->Size.x / 2, viewport->Pos.y + 76,
                    text_size.x + style.margin_left + style.margin_right,
                    text_size.y + style.margin_top + style.margin_bottom, keep_clear);
    framed_area({"toast", (place.min_x + place.max_x) / 2, place.min_y, 0.5f, 0, Layer::Tooltip, false}, style,
                [&] { toast_box(text, accent); });
}

// Only the height changes, never the horizontal place. With centre 500, top 76 and size 200 by 40
// the box spans 400 to 600 and 76 to 116; a chip at 450 to 550, 66 to 96 moves its top to 102, and
// a second one at 420 to 480, 130 to 150 then moves it to 156.
dock::Rect toast_place(float centre_x, float top, float width, float height, std::span<const dock::Rect> keep_clear)
{
    dock::Rect place{centre_x - width / 2, top, centre_x + width / 2, top + height};
    // Strict comparisons, so boxes that merely share an edge don't count as covered. `place` is
    // captured by reference, so each test sees the box where the last move put it.
    const auto covers = [&place](const dock::Rect& box) {
        return place.min_x < box.max_x && box.min_x < place.max_x && place.min_y < box.max_y && box.min_y < place.max_y;
    };
    // Each move is below a box it covered, so no box is passed twice: as many moves as boxes at most.
    for (std::size_t move = 0; move < keep_clear.size(); ++move) {
        // Searches from the start after each move, because moving down can bring the toast onto a
        // box that stands earlier in the list.
        const auto covered = std::find_if(keep_clear.begin(), keep_clear.end(), covers);
        if (covered == keep_clear.end())
            break;
        place.min_y = covered->max_y + 6;
        place.max_y = place.min_y + height;
    }
    return place;
}

} // namespace editor::overlays
