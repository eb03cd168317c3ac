#include "tolvo-editor/app/app.h"
#include "tolvo-editor/app/wire_world.h"
#include "tolvo-editor/gui/window.h"

#include "tolvo-editor/app/bars.h"
#include "tolvo-editor/app/choosers.h"
#include "tolvo-editor/app/menus.h"
#include "tolvo-editor/app/options_bar.h"
#include "tolvo-editor/app/view_overlays.h"
#include "tolvo-editor/views/shared/overlays.h"
#include "tolvo-editor/app/demo_window.h"
#include "tolvo-editor/app/training_window.h"
#include "tolvo-editor/app/problem_rows.h"
#include "tolvo-editor/app/validation.h"
#include "tolvo-editor/app/backend_shell.h"
#include "tolvo-editor/views/web/panels.h"
#include "tolvo-editor/app/scripted_runs/runner.h"
#include "tolvo-editor/views/dock/dock.h"
#include "tolvo-editor/app/wire_ui.h"
#include "tolvo-editor/views/events/panel.h"
#include "tolvo-editor/app/wire_panels.h"
#include "tolvo-editor/app/wire_timeline.h"
#include "tolvo-editor/app/keys/shortcuts.h"
#include "tolvo-editor/document/snapshot.h"
#include "tolvo-editor/app/play_frame.h"
#include "tolvo-editor/services/play/zeduva_check.h"
#include "tolvo-editor/views/play/tabs.h"
#include "tolvo-editor/views/ui/cs2_prompt.h"
#include "tolvo-editor/views/ui/scrub_field.h"
#include "tolvo-editor/views/timeline_ui/timeline_area.h"
#include "tolvo-editor/views/world/central_view.h"
#include "tolvo-editor/app/preview_host.h"
#include "tolvo-editor/views/preview/preview.h"
#include "tolvo-editor/views/world/character_poses.h"
#include "tolvo-editor/views/world/characters.h"
#include "tolvo-editor/views/world/map_load.h"
#include "tolvo-editor/views/world/sight_lines.h"
#include "tolvo-editor/views/world/view_state.h"

#include "cs2-assets/discovery.h"
#include "tolvo-editor/gui/theme.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <iterator>
#include <cfloat>
#include <string>

namespace editor::app {

namespace {

using namespace std::chrono_literals;

// The next frame of a window with nothing to do: soon enough for what has no wake-up of its own (the session file
// shared with the launcher, the autosave's check), rare enough that an idle window costs next to nothing.
constexpr auto idle_gap = 1000ms;

ImVec4 rgba(int r, int g, int b, int a = 255) { return ImVec4(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f); }

// Before an edit becomes an undo step: a recorded flight whose throw was changed by it no longer shows that throw.
void drop_stale_flights(App& app)
{
    OpenDocument& document = app.document;
    if (document.revision == document.recorded_revision || !document.history.current)
        return;
    std::vector<base::json::Value> previous;
    for (const history::SnapshotPiece& piece : document.history.current->pieces)
        if (piece.path == "Zeduvas")
            previous = history::restore_elements(piece.items);
    if (previous.empty())
        return;
    if (play::drop_stale_flights(document.arena, previous) > 0) {
        ++document.revision;
        app.view_dirty = true;
        app.scene_dirty = true;
    }
}

// Edits of this frame become one undo step once no button is held and no text field is being typed in, so a drag
// over many frames and a name typed letter by letter are one step each.
void record_edits(App& app, bool typing)
{
    if (app.pointer.interacting || typing)
        return;
    drop_stale_flights(app);
    commit_edits(app.document);
}

constexpr ImGuiWindowFlags panel_flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                                         ImGuiWindowFlags_NoScrollWithMouse;

// One fixed bar of the window: an undecorated window at `rect` with its fill and inner margin.
bool begin_panel(const char* id, ImVec2 min, ImVec2 size, ImVec4 fill, ImVec4 margin)
{
    ImGui::SetNextWindowPos(min);
    ImGui::SetNextWindowSize(size);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(margin.x, margin.z));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, fill);
    const bool open = ImGui::Begin(id, nullptr, panel_flags);
    ImGui::PopStyleColor();
    ImGui::PopStyleVar(3);
    return open;
}

void menu_bar(App& app)
{
    if (ImGui::BeginMenuBar()) {
        bars::menu_bar_row(app);
        ImGui::EndMenuBar();
    }
}

// The CS2 folder prompt that stands in for the whole window while no install is known.
void cs2_prompt(App& app, ImVec2 origin, ImVec2 size)
{
    // The backdrop is painted behind every window rather than being a window of its own: the prompt sits in the
    // middle layer, which the toolkit never raises, and a backdrop window made before it would cover it and take
    // its clicks.
    ImGui::GetBackgroundDrawList()->AddRectFilled(origin, ImVec2(origin.x + size.x, origin.y + size.y),
                                                  ImGui::GetColorU32(rgba(27, 27, 27)));
    const ImVec2 centre(origin.x + size.x / 2, origin.y + size.y / 2);
    ui::Cs2Prompt prompt{app.game_files.cs2_notice ? *app.game_files.cs2_notice : std::string(), can_choose(app)};
    overlays::framed_area({"setup", centre.x - 260, centre.y - 170}, overlays::style_of("setup"),
                          [&] { ui::cs2_prompt_body(prompt); });
    if (prompt.choose_folder) {
        start_choosing(app, ChoiceFor::cs2_folder);
    } else if (prompt.continue_without) {
        app.game_files.cs2_notice.reset();
        open_map(app, app.loaded_map.map_name, false);
    } else if (prompt.search_again) {
        detect_cs2(app, [](std::string_view) { return std::optional<std::string>(); });
        if (!app.game_files.cs2_notice)
            open_map(app, app.loaded_map.map_name, true);
        else
            app.game_files.cs2_notice = "Still not found. Choose the folder by hand.";
    }
}

void toast_line(App& app, std::chrono::steady_clock::time_point now, FrameHost& host)
{
    if (!toast_visible(app.toast, now))
        return;
    overlays::toast_overlay(app);
    host.request_repaint(250ms);
}

// The editor's floating window with its common frame; false when it is collapsed or hidden. `open` is cleared when
// the user closes it.
bool begin_floating(const char* title, const char* id, bool* open)
{
    std::string label = std::string(title) + "###" + id;
    const bool shown = ImGui::Begin(label.c_str(), open, ImGuiWindowFlags_NoCollapse);
    // A window moved (or kept from a larger screen) past the edge comes back as it opens and once the author lets go
    // of it, so far that its title bar can be taken again: all of its height, and at least `hold` of its width.
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    if (ImGui::GetCurrentContext()->MovingWindow != window) {
        constexpr float hold = 120;
        const ImGuiViewport* viewport = ImGui::GetMainViewport();
        const float keep = std::min(hold, window->Size.x);
        const float bar = window->TitleBarHeight();
        const ImVec2 at(
            std::clamp(window->Pos.x, viewport->Pos.x + keep - window->Size.x, viewport->Pos.x + viewport->Size.x - keep),
            std::clamp(window->Pos.y, viewport->Pos.y, std::max(viewport->Pos.y, viewport->Pos.y + viewport->Size.y - bar)));
        if (at.x != window->Pos.x || at.y != window->Pos.y)
            ImGui::SetWindowPos(at);
    }
    return shown;
}

// The Problems, Arena settings and Events windows. Their rows are drawn by the panels that own them. `central` is
// the central view's area, the docked panels around it.
void floating_windows(App& app, const dock::Rect& central)
{
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const ImVec2 centre = viewport->GetCenter();
    if (app.checks.problems_open) {
        const ImVec2 corner(viewport->Pos.x + viewport->Size.x - 12, viewport->Pos.y + viewport->Size.y - 34);
        // Anchored at the corner and as tall as its rows every frame: a size kept from a shorter list (none, say)
        // would cut the rows and the draft note off below the window's edge.
        ImGui::SetNextWindowPos(corner, ImGuiCond_Always, ImVec2(1, 1));
        ImGui::SetNextWindowSize(ImVec2(400, 0), ImGuiCond_Always);
        bool open = true;
        if (begin_floating("Problems", "problems_window", &open))
            problems_window(app);
        ImGui::End();
        app.checks.problems_open = open;
    }
    if (app.windows.arena_settings_section != 255) {
        ImGui::SetNextWindowPos(ImVec2(centre.x - 350, centre.y - 280), ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowSize(ImVec2(700, 520), ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowSizeConstraints(ImVec2(560, 320), ImVec2(FLT_MAX, FLT_MAX));
        bool open = true;
        if (begin_floating("Arena settings", "arena_settings_window", &open))
            draw_arena_settings_body(app);
        ImGui::End();
        if (!open)
            app.windows.arena_settings_section = 255;
    }
    if (app.windows.events_open) {
        // First placed over the central view, beside the docked panels, so that the Properties it is edited next to
        // stay in sight; it is as large as the view leaves room for.
        const float width = std::clamp(central.max_x - central.min_x - 24, 600.0f, 820.0f);
        const float height = std::clamp(central.max_y - central.min_y - 24, 280.0f, 480.0f);
        const float left = std::max(central.min_x + 12, (central.min_x + central.max_x - width) / 2);
        const float top = std::max(central.min_y + 12, (central.min_y + central.max_y - height) / 2);
        ImGui::SetNextWindowPos(ImVec2(left, top), ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowSize(ImVec2(width, height), ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowSizeConstraints(ImVec2(600, 280), ImVec2(FLT_MAX, FLT_MAX));
        bool open = true;
        if (begin_floating("Events", "events_window", &open)) {
            EventsWiring events(app);
            events_panel::show_window(events.inputs());
        }
        ImGui::End();
        app.windows.events_open = open;
    }
}

void layout(App& app, FrameHost& host, std::chrono::steady_clock::time_point now)
{
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const ImVec2 origin = viewport->Pos;
    // A window manager may still make the window smaller than its minimum size: the frame is then laid out at that
    // minimum and the window shows its top-left part, so that no bar, panel or view is ever laid out in no space.
    static const gui::WindowOptions window;
    const ImVec2 size(std::max(viewport->Size.x, static_cast<float>(window.min_width)),
                      std::max(viewport->Size.y, static_cast<float>(window.min_height)));
    if (app.game_files.cs2_notice) {
        cs2_prompt(app, origin, size);
    } else {
        const ImVec4 bar = rgba(38, 38, 38);
        if (begin_panel("menubar", origin, ImVec2(size.x, 34), bar, ImVec4(8, 8, 0, 0))) {
            // The row is as high as its tallest item, the 24-point map button, and centred in the bar: a lower
            // row clips the button's foot.
            constexpr float row_height = 24;
            ImGui::SetCursorPosY((34 - row_height) / 2);
            ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                                ImVec2(8, std::max(5.0f, (row_height - ImGui::GetFontSize()) / 2)));
            if (ImGui::BeginChild("menus", ImVec2(0, 0), false, ImGuiWindowFlags_MenuBar | ImGuiWindowFlags_NoBackground))
                menu_bar(app);
            ImGui::EndChild();
            ImGui::PopStyleVar();
        }
        ImGui::End();
        if (begin_panel("options", ImVec2(origin.x, origin.y + 34), ImVec2(size.x, 32), bar, ImVec4(8, 8, 8, 0)))
            view::options_bar(app);
        ImGui::End();
        if (begin_panel("status", ImVec2(origin.x, origin.y + size.y - 24), ImVec2(size.x, 24), bar,
                        ImVec4(4, 4, 0, 0))) {
            ImGui::SetCursorPosY(5);
            bars::status_bar(app);
        }
        ImGui::End();
        const float body_top = origin.y + 34 + 32;
        const float body_height = std::max(0.0f, size.y - 34 - 32 - 24);
        if (begin_panel("tools", ImVec2(origin.x, body_top), ImVec2(44, body_height), bar, ImVec4(6, 6, 6, 6)))
            bars::tools_bar(app);
        ImGui::End();
        // The dock takes its panels out of what the bars left; the central view (the 3D view's image, the camera's
        // viewport) is the rest.
        const dock::Rect free{origin.x + 44, body_top, origin.x + size.x, body_top + body_height};
        dock::Dock docked = dock_of(app);
        const dock::Rect central = timeline_panel(app, dock::layout_panels(docked, free));
        view::central_view(WorldWire(app).in(), host,
                           view::ViewArea{central.min_x, central.min_y, central.max_x, central.max_y});
        overlays::central_view_overlays(app, central);
        preview_panel(app, central);
        floating_windows(app, central);
        dock::run_drag(docked);
        if (app.dock_state.dock_frame.dragged)
            host.request_repaint(0ms);
    }
    host_modal(app);
    // What a number field refused this frame without a row of its own to say it: the error toast says why.
    for (std::string& refusal : ui::take_field_refusals(*ImGui::GetCurrentContext()))
        show_toast_owned(app, std::move(refusal), 4, ToastKind::Error);
    toast_line(app, now, host);
}

// A text field has the keyboard: while it is edited it stays the active item and owns the text-editing state.
bool text_field_focused()
{
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    return g.ActiveId != 0 && g.InputTextState.ID == g.ActiveId;
}

// The frame's keys: the run preview's, then the shortcuts'; both stand back while a text field has the keyboard.
void frame_keys(App& app)
{
    // While the CS2 folder prompt stands in for the window the arena is out of sight: its keys would act unseen.
    if (app.game_files.cs2_notice)
        return;
    preview_keys(app, text_field_focused());
    keys::handle_shortcuts(app, text_field_focused());
    // Escape also closes an open menu of the bar or a tab's context menu (a dialog closes through its host).
    if (keys::pressed(app.dock_state.frame_keys, keys::escape) && !app.modal &&
        ImGui::GetCurrentContext()->OpenPopupStack.Size > 0)
        ImGui::ClosePopupToLevel(0, true);
}

bool map_settled(const App& app)
{
    return std::holds_alternative<MapLoaded>(app.loaded_map.map_status) || std::holds_alternative<MapNoModel>(app.loaded_map.map_status) ||
           std::holds_alternative<MapFailed>(app.loaded_map.map_status) || app.game_files.cs2_notice.has_value();
}

} // namespace

void apply_script_pointer(App& app)
{
    auto& queue = app.scripted.script_pointer;
    if (queue.empty())
        return;
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = ImVec2(queue.front().x, queue.front().y);
    io.MouseDown[ImGuiMouseButton_Left] = queue.front().down;
    queue.pop_front();
}

void update(App& app, FrameHost& host)
{
    const auto now = std::chrono::steady_clock::now();

    // The unattended screenshot: 20 frames after the map has settled, then the window closes.
    if (app.scripted.shot_request) {
        if (map_settled(app)) {
            ++app.scripted.shot_frames;
            host.request_repaint(0ms);
            if (app.scripted.shot_frames == 20)
                host.request_screenshot(*app.scripted.shot_request, true);
        } else {
            host.request_repaint(50ms);
        }
    }

    // This frame's keys: the window's, then those a scripted step pressed.
    app.dock_state.frame_keys = host.take_key_events();
    app.dock_state.frame_keys.insert(app.dock_state.frame_keys.end(), app.scripted.script_keys.begin(), app.scripted.script_keys.end());
    app.scripted.script_keys.clear();

    {
        WorldWire world(app);
        view::poll_map_load(world.inputs);
        characters::poll_characters(world.inputs);
        characters::request_models(world.inputs);
    }
    poll_chooser(app);
    // Before the script's step: a step that waits for a handed-over import sees it begun.
    take_handed_starts(app);
    poll_demo_import(app);
    poll_training_scan(app);
    take_opened_links(app);
    // The zeduvas of a training map being read stand in the view only while its dialog is open.
    if (!app.import_reads.training_preview.empty() &&
        !(app.modal && std::holds_alternative<TrainingImportModal>(*app.modal))) {
        app.import_reads.training_preview.clear();
        app.view_dirty = app.scene_dirty = true;
    }
    validate::take_checks_done(app, now);
    // Scripted steps run even while the CS2 folder prompt stands in for the window, so a machine without CS2 can
    // run them. A step that closes the window ends the frame here, as the close button ends the loop before a
    // frame: the rest would step a playing preview and draw its 3D view on the GPU for a picture nobody sees, and
    // the exit would wait for that drawing.
    debug::run_script(app, host);
    if (host.close_requested())
        return;
    preview_frame(app);
    if (app.run_preview.preview && app.run_preview.preview->playing)
        host.request_repaint(0ms);

    // What the game server's worker answered since the last frame.
    play::poll_results(app);

    const ImGuiIO& io = ImGui::GetIO();
    app.pointer.modifiers = {io.KeyAlt, io.KeyShift, io.KeyCtrl};
    app.pointer.interacting = ImGui::IsAnyMouseDown();
    app.pointer.busy = app.pointer.interacting;

    attach_arena_props(app);
    // What was edited so far in the frame (a scripted step, a game's answer) is recorded before the motions are
    // rebuilt and the document checked: the rebuild then tells the bots the edit touched by the snapshot's shared
    // elements, and the checks go behind the frames, instead of every bot being hashed and checked in this frame.
    record_edits(app, text_field_focused());
    rebuild_derived(app);
    // The motions of the last compiles taken are recorded in the next frame.
    if (app.document.writes_to_come && compiles_left(app) == 0)
        host.request_repaint(0ms);
    if (app.checks.opened_in_frame == ImGui::GetFrameCount())
        host.request_repaint(0ms);
    else
        validate::check_in_frame(app, now);
    view::update_sight_cache(WorldWire(app).in(), now);

    // The web service's answers, the sign-in's result and the autosave, before the frame is laid out.
    app::frame(app, now, text_field_focused());
    // Notices that arrived with one unread among them come up when no other dialog is open.
    if (app.backend.state().show_notices && !app.modal) {
        backend::notices_shown(app.backend);
        app.modal = StaffNoticesModal{};
    }
    // A press of the pointer gives a text field the keyboard only as the layout below meets the field. A slow frame
    // gathers a quick click and the keys typed right after it: the frame's keys then wait for the layout, so that
    // they go to the field the click entered rather than to the shortcuts (Ctrl+A selecting every bot, Delete
    // deleting the selection), and a click that leaves a field gives the keys back to the shortcuts.
    const bool pressed_now = std::any_of(std::begin(io.MouseClicked), std::end(io.MouseClicked), [](bool b) { return b; });
    if (!pressed_now)
        frame_keys(app);

    frame_playback(app, now);
    // A playing timeline moves, and the save indicator's dot pulses while a save is under way.
    if (app.timeline.playing || app.backend.state().saving)
        host.request_repaint(0ms);
    layout(app, host, now);
    if (pressed_now && !app.dock_state.frame_keys.empty()) {
        frame_keys(app);
        // What the keys changed is drawn by the next frame.
        host.request_repaint(0ms);
    }

    // The edits the frame's panels and view made.
    record_edits(app, text_field_focused());

    // A map whose materials move keeps the view drawing; a load or a read under way shows its progress; a text field
    // being typed in shows its caret. Otherwise the window waits for input, a worker's wake-up or the idle gap.
    if (characters::world_animated(WorldWire(app).in()))
        host.request_repaint(33ms);
    if (view::state(app.view_state).bot_parts.left_in_frame == ImGui::GetFrameCount())
        host.request_repaint(0ms);
    // A link being handed to the desktop is looked after until what came of it is shown.
    if (std::holds_alternative<MapLoading>(app.loaded_map.map_status) || app.import_reads.readers.size() > 0 ||
        text_field_focused() || compiles_left(app) > 0 || view::state(app.view_state).crowd_wait.until ||
        app.links->pending() > 0)
        host.request_repaint(100ms);
    host.request_repaint(idle_gap);
    app.start.last_frame_at = now;
}

} // namespace editor::app
