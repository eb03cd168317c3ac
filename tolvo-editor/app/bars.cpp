#include "tolvo-editor/app/bars.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/app/menus.h"
#include "tolvo-editor/app/preview_host.h"
#include "tolvo-editor/app/problems_chip.h"
#include "tolvo-editor/document/tools.h"
#include "tolvo-editor/gui/icons.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/gui/palette.h"
#include "tolvo-editor/imports/map_names.h"
#include "tolvo-editor/app/backend_shell.h"
#include "tolvo-editor/app/wire_ui.h"
#include "tolvo-editor/views/shared/panel_details.h"
#include "tolvo-editor/views/web/panels.h"
#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/gui/shown_text.h"
#include "arena-format/json/access.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace editor::bars {

namespace {

// The account's popup: its name, its Steam ID and the way out, which signs the launcher out too.
void account_menu(app::App& app)
{
    if (const auto& account = app.backend.state().account) {
        if (!account->display_name.empty())
            gui::text(account->display_name);
        ImGui::PushFont(gui::fonts().small);
        ImGui::TextColored(gui::palette::muted_text.vec4(), "STEAM ID %s",
                           account->steam.steam_id64.c_str());
        ImGui::PopFont();
    }
    if (ImGui::Button("Sign out")) {
        app::sign_out(app);
        ImGui::CloseCurrentPopup();
    }
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Signs you out of the launcher too");
}

ImVec4 colour(std::uint32_t packed) { return ImGui::ColorConvertU32ToFloat4(packed); }

// A group's heading over its tools, in the small hint grey.
void group_title(std::string_view title)
{
    ImGui::Dummy(ImVec2(0, 2));
    ImGui::PushFont(gui::fonts().small);
    ImGui::TextColored(gui::palette::muted_text.vec4(), "%.*s", static_cast<int>(title.size()), title.data());
    ImGui::PopFont();
}

bool listed(const std::vector<Tool>& tools, const Tool& tool)
{
    return std::find(tools.begin(), tools.end(), tool) != tools.end();
}

// The collection each of the fixed tools 2 to 7 makes.
const char* made_list(const Tool& tool)
{
    const auto* basic = std::get_if<BasicTool>(&tool);
    if (!basic)
        return nullptr;
    switch (*basic) {
    case BasicTool::Spawn:
        return "Player.Spawns";
    case BasicTool::Bot:
        return "Bots";
    case BasicTool::Zone:
        return "Zones";
    case BasicTool::Wall:
        return "Walls";
    case BasicTool::Point:
        return "Points";
    case BasicTool::Path:
        return "Paths";
    default:
        return nullptr;
    }
}

void tool_button(app::App& app, const Tool& tool)
{
    const tools::ToolInfo* info = tools::tool_info(tool);
    if (!info)
        return;
    const bool active = app.tool == tool;
    ImGui::PushID(std::string(info->label).c_str());
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const bool clicked = ImGui::InvisibleButton("tool", ImVec2(32, 32));
    const bool hovered = ImGui::IsItemHovered();
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    const ImVec2 end(at.x + 32, at.y + 32);
    if (active) {
        painter.AddRectFilled(at, end, gui::palette::toggle_fill.u32(), 4);
        painter.AddRectFilled(at, ImVec2(at.x + 2, end.y), gui::palette::accent.u32(), 1);
    } else if (hovered) {
        painter.AddRectFilled(at, end, gui::palette::hovered_button.u32(), 4);
    }
    icons::paint_icon(painter, ImVec2(at.x + 7, at.y + 7), ImVec2(at.x + 25, at.y + 25), info->icon,
                      active ? gui::palette::selected_text.u32() : gui::palette::label_text.u32());
    if (!info->key.empty()) {
        ImGui::PushFont(gui::fonts().key_letter);
        const ImVec2 size = ImGui::CalcTextSize(info->key.data(), info->key.data() + info->key.size());
        painter.AddText(ImVec2(end.x - 2 - size.x, end.y - 1 - size.y), gui::palette::muted_text.u32(),
                        info->key.data(), info->key.data() + info->key.size());
        ImGui::PopFont();
    }
    if (hovered)
        panels::tool_tooltip(info->label, info->key, std::nullopt, info->help);
    if (clicked)
        app::set_tool(app, tool);
    ImGui::PopID();
    ImGui::Dummy(ImVec2(0, 2));
}

// The toggle under the first tools: a 32-point square whose icon steps back in the hint grey beside the tools' own
// icons, lighter with a faint backdrop while hovered.
bool more_tools_toggle(icons::Icon icon, const char* tip)
{
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const bool clicked = ImGui::InvisibleButton("more_tools", ImVec2(32, 32));
    const bool hovered = ImGui::IsItemHovered();
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    if (hovered)
        painter.AddRectFilled(at, ImVec2(at.x + 32, at.y + 32), gui::palette::hovered_button.u32(), 4);
    icons::paint_icon(painter, ImVec2(at.x + 7, at.y + 7), ImVec2(at.x + 25, at.y + 25), icon,
                      hovered ? gui::palette::icon_hot.u32() : gui::palette::icon_idle.u32());
    if (hovered)
        ImGui::SetTooltip("%s", tip);
    return clicked;
}

} // namespace

void menu_bar_row(app::App& app)
{
    // The mark: the box icon in the accent, snapped to whole 1/32 points, centred on the bar's height.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float top = std::round((at.y + (ImGui::GetFrameHeight() - 20) / 2) * 32) / 32;
    icons::paint_icon(*ImGui::GetWindowDrawList(), ImVec2(at.x, top), ImVec2(at.x + 20, top + 20), 25,
                      gui::palette::accent.u32());
    ImGui::Dummy(ImVec2(20, 20));
    ImGui::SameLine();
    ImGui::TextColored(ImVec4(1, 1, 1, 1), "Marrowfin: Arena Editor");
    ImGui::SameLine(0, 8);
    menus::menu_bar(app);

    // From the right edge leftwards: the sign-in button (the account's name once signed in), the save indicator, the
    // Save button while the service lacks the changes, then the map button.
    const float right = ImGui::GetWindowContentRegionMax().x;
    const std::string sign_in = sign_in_label(app.backend.state());
    const bool signed_in = app.backend.state().handle.token.has_value();
    if (signed_in)
        ImGui::PushFont(gui::fonts().note);
    const float sign_width = ImGui::CalcTextSize(sign_in.c_str()).x + ImGui::GetStyle().FramePadding.x * 2;
    if (signed_in)
        ImGui::PopFont();
    const backend::SaveStatus save = app::save_status(app);
    ImGui::PushFont(gui::fonts().note);
    const float indicator_width = backend::save_indicator_width(save);
    ImGui::PopFont();
    const bool save_button = save_button_shown(app);
    const float button_width = save_button ? backend::save_button_width() + 8 : 0;
    const float indicator_left = right - sign_width - 4 - indicator_width;
    const float button_left = indicator_left - button_width;
    const std::string map_label = map_display_name(app.loaded_map.map_name) + "   " + app.loaded_map.map_name;
    const float map_width = std::max(170.0f, ImGui::CalcTextSize(map_label.c_str()).x + 24);
    ImGui::SameLine(button_left - 8 - map_width);
    ImGui::PushStyleColor(ImGuiCol_Button, colour(gui::palette::field_fill.u32()));
    ImGui::PushStyleColor(ImGuiCol_Border, colour(gui::palette::field_border.u32()));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1);
    ImGui::PushFont(gui::fonts().button);
    if (ImGui::Button((map_label + "###map_button").c_str(), ImVec2(map_width, 24)))
        ImGui::OpenPopup("map_button_menu");
    ImGui::PopFont();
    ImGui::PopStyleVar();
    ImGui::PopStyleColor(2);
    if (ImGui::BeginPopup("map_button_menu")) {
        menus::map_menu(app);
        ImGui::EndPopup();
    }
    if (save_button) {
        ImGui::SameLine(button_left);
        if (backend::draw_save_button(save, "Ctrl+S"))
            app::save_now(app);
    }
    if (indicator_width > 0) {
        ImGui::SameLine(indicator_left);
        ImGui::PushFont(gui::fonts().note);
        const bool clicked = backend::draw_save_indicator(save);
        ImGui::PopFont();
        if (clicked)
            app::save_indicator_clicked(app);
    }
    ImGui::SameLine(right - sign_width);
    // The button and its popup are drawn apart: a menu of the toolkit opens its popup inside its own call, so a
    // font or colour pushed for its label would be popped inside the popup, whose draw list then loses the fonts'
    // atlas (the toolkit aborts on the next text). One id whatever the label says, so that the popup stays open
    // while the label changes.
    if (signed_in) {
        ImGui::PushFont(gui::fonts().note);
        ImGui::PushStyleColor(ImGuiCol_Text, colour(gui::palette::label_text.u32()));
    }
    ImGui::PushStyleVar(ImGuiStyleVar_SelectableTextAlign, ImVec2(0.5f, 0.5f));
    const bool clicked = ImGui::Selectable((sign_in + "###sign_in").c_str(), ImGui::IsPopupOpen("sign_in_menu"),
                                           ImGuiSelectableFlags_None, ImVec2(sign_width, 0));
    ImGui::PopStyleVar();
    if (signed_in) {
        ImGui::PopStyleColor();
        ImGui::PopFont();
    }
    const ImVec2 below(ImGui::GetItemRectMax().x, ImGui::GetWindowPos().y + ImGui::GetWindowSize().y);
    if (clicked)
        ImGui::OpenPopup("sign_in_menu");
    // Under the button, its right edge on the button's, so that it stays inside the window.
    ImGui::SetNextWindowPos(below, ImGuiCond_Appearing, ImVec2(1, 0));
    if (ImGui::BeginPopup("sign_in_menu")) {
        if (signed_in) {
            account_menu(app);
        } else {
            app::sign_in_panel(app);
        }
        ImGui::EndPopup();
    }
}

std::string sign_in_label(const backend::State& web)
{
    if (!web.handle.token)
        return web.sign_in ? "Signing in…" : "Sign in";
    if (web.account)
        return web.account->display_name.empty() ? web.account->steam.steam_id64 : web.account->display_name;
    return web.handle.steam_id.value_or("Signed in");
}

std::pair<std::string, std::uint32_t> map_status_line(const app::App& app)
{
    static constexpr std::uint32_t grey = gui::palette::label_text.u32();
    const std::string& map = app.loaded_map.map_name;
    struct Line {
        const std::string& map;
        std::pair<std::string, std::uint32_t> operator()(const app::MapIdle&) const { return {"", grey}; }
        std::pair<std::string, std::uint32_t> operator()(const app::MapLoading&) const
        {
            return {map + " · loading", grey};
        }
        std::pair<std::string, std::uint32_t> operator()(const app::MapLoaded& loaded) const
        {
            std::string text = fmt::format("{} · ready in {:.1f} s", map, loaded.load_seconds);
            if (loaded.failed_textures == 0)
                return {text, grey};
            return {fmt::format("{} · {} textures failed to load", text, loaded.failed_textures),
                    gui::palette::warning.u32()};
        }
        std::pair<std::string, std::uint32_t> operator()(const app::MapNoModel&) const
        {
            return {map + " · no model", grey};
        }
        std::pair<std::string, std::uint32_t> operator()(const app::MapFailed& failed) const
        {
            return {map + " · " + failed.text, gui::palette::error.u32()};
        }
    };
    return std::visit(Line{map}, app.loaded_map.map_status);
}

namespace {

// `value` rounded to `decimals` places as the bar prints it, a zero it rounds to without its sign: a ray meeting
// the floor a hair below zero reads "0.0", not "-0.0".
double shown(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale + 0.0;
}

} // namespace

bool save_button_shown(const app::App& app)
{
    const backend::State& web = app.backend.state();
    return web.origin && !web.not_owner && backend::differs_from_saved(web, app.document.arena, app::open_revision(app));
}

void status_bar(app::App& app)
{
    ImGui::PushFont(gui::fonts().note);
    const auto [text, tint] = map_status_line(app);
    ImGui::TextColored(colour(tint), "%s", gui::shown_text(text).c_str());
    const ImVec4 dim = colour(gui::palette::muted_text.u32());
    if (const std::size_t left = app::compiles_left(app); left > 0) {
        ImGui::SameLine(0, 14);
        ImGui::TextColored(dim, "Compiling bot motions · %zu left", left);
    }
    ImGui::SameLine(0, 14);
    ImGui::TextColored(dim, "Camera  %.0f  %.0f  %.0f  ·  %.1f°", shown(app.camera.eye.x, 0),
                       shown(app.camera.eye.y, 0), shown(app.camera.eye.z, 0), shown(app.camera.yaw, 1));
    ImGui::SameLine(0, 14);
    // The world point under the pointer, while it is over a surface of the view.
    const std::optional<Double3> cursor = app.view_state ? app.view_state->pointer_floor : std::nullopt;
    if (cursor)
        ImGui::TextColored(dim, "Cursor  %.1f  %.1f  %.1f", shown((*cursor)[0], 1), shown((*cursor)[1], 1),
                           shown((*cursor)[2], 1));
    else
        ImGui::TextColored(dim, "Cursor  -");
    ImGui::SameLine(0, 14);
    ImGui::TextColored(dim, "Press ? for shortcuts");
    ImGui::PopFont();
    // The problems chip keeps to the right edge, the selection named left of it.
    view::problems_chip(app, ImGui::GetWindowContentRegionMax().x);
}

ToolsBarEntries tools_bar_entries(const app::App& app)
{
    ToolsBarEntries out;
    out.first = tools::template_tools(*app.templates, app.document.arena);
    for (const tools::ToolGroup& group : tools::tool_groups())
        for (const Tool& tool : group.tools)
            if (!listed(out.first, tool) && !listed(out.further, tool))
                out.further.push_back(tool);
    for (const Tool& tool : out.further) {
        const char* list = made_list(tool);
        if (list && !::arena::json::array_at_path(app.document.arena, list).empty())
            out.arena_uses_further = true;
    }
    out.further_shown = out.arena_uses_further || app.windows.more_tools_open;
    out.waypoint = app.settings.timeline_open && app.document.selection.kind == ObjectKind::Bot;
    return out;
}

void tools_bar(app::App& app)
{
    const ToolsBarEntries entries = tools_bar_entries(app);
    for (const Tool& tool : entries.first)
        tool_button(app, tool);
    if (!entries.further.empty()) {
        const ImVec2 at = ImGui::GetCursorScreenPos();
        ImGui::GetWindowDrawList()->AddLine(ImVec2(at.x, at.y), ImVec2(at.x + 32, at.y), gui::palette::control_edge.u32());
        ImGui::Dummy(ImVec2(0, 3));
        const char* tip = entries.arena_uses_further && !app.windows.more_tools_open ? "More tools (open: this arena uses them)"
                          : entries.further_shown                          ? "Fewer tools"
                                                                           : "More tools";
        if (more_tools_toggle(entries.further_shown ? 27 : 14, tip))
            app.windows.more_tools_open = !entries.further_shown;
    }
    // The further tools stand under the titles of their groups, as the tool list gives them.
    if (entries.further_shown)
        for (const tools::ToolGroup& group : tools::tool_groups()) {
            bool titled = false;
            for (const Tool& tool : group.tools) {
                if (!listed(entries.further, tool))
                    continue;
                if (!titled) {
                    group_title(group.title);
                    titled = true;
                }
                tool_button(app, tool);
            }
        }
    if (entries.waypoint)
        tool_button(app, BasicTool::Waypoint);
}

} // namespace editor::bars
