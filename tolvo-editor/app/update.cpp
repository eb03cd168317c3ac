#include "tolvo-editor/app/app.h"

#include "tolvo-editor/app/problem_rows.h"
#include "tolvo-editor/app/validation.h"
#include "tolvo-editor/debug/runner.h"
#include "tolvo-editor/play/game.h"
#include "tolvo-editor/play/tabs.h"
#include "tolvo-editor/gui/theme.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <string>

namespace editor::app {

namespace {

using namespace std::chrono_literals;

ImVec4 rgba(int r, int g, int b, int a = 255) { return ImVec4(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f); }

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

std::string_view status_text(const MapStatus& status)
{
    struct Text {
        std::string_view operator()(const MapIdle&) const { return "idle"; }
        std::string_view operator()(const MapLoading& l) const { return l.stage; }
        std::string_view operator()(const MapLoaded&) const { return "loaded"; }
        std::string_view operator()(const MapNoModel&) const { return "no map model"; }
        std::string_view operator()(const MapFailed& f) const { return f.text; }
    };
    return std::visit(Text{}, status);
}

void menu_bar(App& app)
{
    // The menus are laid out in one row; the Help menu opens its two dialogs.
    if (ImGui::BeginMenuBar()) {
        if (ImGui::BeginMenu("Help")) {
            if (ImGui::MenuItem("Keyboard shortcuts", "?"))
                app.modal = ShortcutsModal{};
            if (ImGui::MenuItem("About the editor"))
                app.modal = AboutModal{};
            ImGui::EndMenu();
        }
        ImGui::EndMenuBar();
    }
}

// The CS2 folder prompt that stands in for the whole window while no install is known.
void cs2_prompt(App& app, ImVec2 origin, ImVec2 size)
{
    begin_panel("central", origin, size, rgba(27, 27, 27), ImVec4(0, 0, 0, 0));
    ImGui::End();
    const ImVec2 centre(origin.x + size.x / 2, origin.y + size.y / 2);
    ImGui::SetNextWindowPos(ImVec2(centre.x - 260, centre.y - 170));
    ImGui::SetNextWindowSize(ImVec2(520, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(20, 16));
    bool continue_without = false;
    bool search_again = false;
    if (ImGui::Begin("setup", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                           ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize)) {
        ImGui::PushFont(gui::fonts().title);
        ImGui::TextUnformatted("Welcome to the Marrowfin Arena Editor");
        ImGui::PopFont();
        ImGui::PushTextWrapPos(0);
        ImGui::TextUnformatted("The editor builds the 3D map from your own Counter-Strike 2 install.");
        if (app.cs2_notice && !app.cs2_notice->empty())
            ImGui::TextColored(rgba(236, 91, 98), "%s", app.cs2_notice->c_str());
        ImGui::PopTextWrapPos();
        search_again = ImGui::Button("Search again");
        ImGui::SameLine();
        continue_without = ImGui::Button("Continue without CS2");
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("Arenas still open and edit, drawn over a grid instead of the map. Pick the folder later "
                              "in File > Settings.");
    }
    ImGui::End();
    ImGui::PopStyleVar();
    if (continue_without) {
        app.cs2_notice.reset();
        open_map(app, app.map_name, false);
    } else if (search_again) {
        detect_cs2(app, [](std::string_view) { return std::optional<std::string>(); });
        if (!app.cs2_notice)
            open_map(app, app.map_name, true);
        else
            app.cs2_notice = "Still not found. Choose the folder by hand.";
    }
}

void toast_line(App& app, std::chrono::steady_clock::time_point now, FrameHost& host)
{
    if (!toast_visible(app.toast, now))
        return;
    const Rgb accent = toast_colour(app.toast->kind);
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(ImVec2(viewport->Pos.x + viewport->Size.x / 2, viewport->Pos.y + 76), ImGuiCond_Always,
                            ImVec2(0.5f, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(12, 8));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 6);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, rgba(0x2c, 0x2c, 0x2c, 0xf0));
    ImGui::PushStyleColor(ImGuiCol_Border, rgba(accent.r, accent.g, accent.b));
    // The tooltip layer keeps the toast above windows and pop-ups; it takes no input.
    if (ImGui::Begin("toast", nullptr, ImGuiWindowFlags_Tooltip | ImGuiWindowFlags_NoDecoration |
                                           ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_AlwaysAutoResize |
                                           ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav)) {
        ImGui::PushStyleColor(ImGuiCol_Text, rgba(accent.r, accent.g, accent.b));
        ImGui::TextUnformatted(app.toast->text.c_str());
        ImGui::PopStyleColor();
    }
    ImGui::End();
    ImGui::PopStyleColor(2);
    ImGui::PopStyleVar(3);
    host.request_repaint(250ms);
}

// The editor's floating window with its common frame; false when it is collapsed or hidden. `open` is cleared when
// the user closes it.
bool begin_floating(const char* title, const char* id, bool* open)
{
    std::string label = std::string(title) + "###" + id;
    return ImGui::Begin(label.c_str(), open, ImGuiWindowFlags_NoCollapse);
}

// The Problems, Arena settings and Events windows. Their rows are drawn by the panels that own them.
void floating_windows(App& app)
{
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const ImVec2 centre = viewport->GetCenter();
    if (app.problems_open) {
        const ImVec2 corner(viewport->Pos.x + viewport->Size.x - 12, viewport->Pos.y + viewport->Size.y - 34);
        ImGui::SetNextWindowPos(corner, ImGuiCond_FirstUseEver, ImVec2(1, 1));
        ImGui::SetNextWindowSize(ImVec2(400, 0), ImGuiCond_FirstUseEver);
        bool open = true;
        if (begin_floating("Problems", "problems_window", &open))
            problems_window(app);
        ImGui::End();
        app.problems_open = open;
    }
    if (app.arena_settings_section != 255) {
        ImGui::SetNextWindowPos(ImVec2(centre.x - 350, centre.y - 280), ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowSize(ImVec2(700, 520), ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowSizeConstraints(ImVec2(560, 320), ImVec2(FLT_MAX, FLT_MAX));
        bool open = true;
        begin_floating("Arena settings", "arena_settings_window", &open);
        ImGui::End();
        if (!open)
            app.arena_settings_section = 255;
    }
    if (app.events_open) {
        ImGui::SetNextWindowPos(ImVec2(centre.x - 410, centre.y - 240), ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowSize(ImVec2(820, 480), ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowSizeConstraints(ImVec2(600, 280), ImVec2(FLT_MAX, FLT_MAX));
        bool open = true;
        begin_floating("Events", "events_window", &open);
        ImGui::End();
        app.events_open = open;
    }
}

void layout(App& app, FrameHost& host, std::chrono::steady_clock::time_point now)
{
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const ImVec2 origin = viewport->Pos;
    const ImVec2 size = viewport->Size;
    if (app.cs2_notice) {
        cs2_prompt(app, origin, size);
    } else {
        const ImVec4 bar = rgba(38, 38, 38);
        if (begin_panel("menubar", origin, ImVec2(size.x, 34), bar, ImVec4(8, 8, 0, 0))) {
            ImGui::SetCursorPosY(6);
            ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(8, 5));
            if (ImGui::BeginChild("menus", ImVec2(0, 0), false, ImGuiWindowFlags_MenuBar | ImGuiWindowFlags_NoBackground))
                menu_bar(app);
            ImGui::EndChild();
            ImGui::PopStyleVar();
        }
        ImGui::End();
        if (begin_panel("options", ImVec2(origin.x, origin.y + 34), ImVec2(size.x, 32), bar, ImVec4(0, 0, 0, 0)))
            ImGui::Dummy(ImVec2(0, 0));
        ImGui::End();
        if (begin_panel("status", ImVec2(origin.x, origin.y + size.y - 24), ImVec2(size.x, 24), bar,
                        ImVec4(4, 4, 0, 0))) {
            ImGui::SetCursorPosY(5);
            ImGui::PushStyleColor(ImGuiCol_Text, rgba(0xb4, 0xb4, 0xb4));
            ImGui::Text("%s · %.*s", app.map_name.c_str(), static_cast<int>(status_text(app.map_status).size()),
                        status_text(app.map_status).data());
            ImGui::PopStyleColor();
        }
        ImGui::End();
        const float body_top = origin.y + 34 + 32;
        const float body_height = std::max(0.0f, size.y - 34 - 32 - 24);
        if (begin_panel("tools", ImVec2(origin.x, body_top), ImVec2(44, body_height), bar, ImVec4(6, 6, 6, 6)))
            ImGui::Dummy(ImVec2(0, 0));
        ImGui::End();
        // The central view: the 3D view's image goes here; its size is the camera's viewport.
        app.camera.width = std::max(1.0f, size.x - 44);
        app.camera.height = std::max(1.0f, body_height);
        floating_windows(app);
        play::draw_game_panel(app, ImVec2(origin.x + 44, body_top), ImVec2(std::max(0.0f, size.x - 44), body_height));
    }
    host_modal(app);
    toast_line(app, now, host);
}

// A text field has the keyboard: while it is edited it stays the active item and owns the text-editing state.
bool text_field_focused()
{
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    return g.ActiveId != 0 && g.InputTextState.ID == g.ActiveId;
}

bool map_settled(const App& app)
{
    return std::holds_alternative<MapLoaded>(app.map_status) || std::holds_alternative<MapNoModel>(app.map_status) ||
           std::holds_alternative<MapFailed>(app.map_status) || app.cs2_notice.has_value();
}

} // namespace

void update(App& app, FrameHost& host)
{
    const auto now = std::chrono::steady_clock::now();

    // The unattended screenshot: 20 frames after the map has settled, then the window closes.
    if (app.shot_request) {
        if (map_settled(app)) {
            ++app.shot_frames;
            host.request_repaint(0ms);
            if (app.shot_frames == 20)
                host.request_screenshot(*app.shot_request, true);
        } else {
            host.request_repaint(50ms);
        }
    }

    // Scripted steps run even while the CS2 folder prompt stands in for the window, so a machine without CS2 can
    // run them.
    debug::run_script(app, host);

    // What the game server's worker answered since the last frame.
    play::poll_results(app);

    const ImGuiIO& io = ImGui::GetIO();
    app.modifiers = {io.KeyAlt, io.KeyShift, io.KeyCtrl};
    app.interacting = ImGui::IsAnyMouseDown();
    app.busy = app.interacting;

    validate::run_if_stale(app, now);

    layout(app, host, now);

    // Edits of this frame become one undo step once no button is held and no text field is being typed in, so a
    // drag over many frames and a name typed letter by letter are one step each.
    if (!app.interacting && !text_field_focused())
        commit_edits(app.document);

    // The next frame: soon enough for an idle window to notice what workers send.
    host.request_repaint(300ms);
    app.last_frame_at = now;
}

} // namespace editor::app
