/*
 * Draws the panels around the central view with ImGui and turns clicks, drags and menu picks into
 * changes of the layout kept in the settings. Within a frame layout_panels goes first: it clears
 * the frame state, then goes through split_area or straight to show_area, which records each strip
 * and tab it draws and notes a tab that starts to be dragged. run_drag reads those records, so it
 * belongs after layout_panels in the same frame. Finished moves, closes, clicks and splitter drags
 * call the save callback here, while panels_menu and show_tab only report a change and leave
 * saving to their caller.
 */
#include "tolvo-editor/views/dock/dock.h"

#include "tolvo-editor/gui/icons.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/gui/palette.h"
#include "tolvo-editor/gui/shown_text.h"
#include "tolvo-editor/imports/map_names.h"
#include "tolvo-editor/views/shared/panel_details.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace editor::dock {

namespace {

constexpr float strip_height = 28;
constexpr float splitter_height = 5;
constexpr float edge_grab = 5;
constexpr ImU32 line_colour = gui::palette::separator.u32();
constexpr ImU32 accent = gui::palette::accent.u32();

// The panels get their place and size from the layout on each frame, so ImGui neither moves them
// nor stores their positions. NoBringToFrontOnFocus keeps a click in a panel from raising it over
// other windows.
constexpr ImGuiWindowFlags panel_flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                                         ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoScrollbar;

ImVec2 top_left(const Rect& r) { return ImVec2(r.min_x, r.min_y); }
ImVec2 bottom_right(const Rect& r) { return ImVec2(r.max_x, r.max_y); }

// The bounds check comes first, so an area without a group counts as empty. Code that passes this
// test may compute tabs.size() - 1 without wrapping below zero.
bool has_tabs(const Layout& layout, std::size_t area)
{
    return area < layout.groups.size() && !layout.groups[area].tabs.empty();
}

void save(Dock& dock)
{
    // The callback is optional, and calling an empty std::function would throw.
    if (dock.save_settings)
        dock.save_settings();
}

// As with ImGui::BeginMenu, a true result obliges the caller to call ImGui::EndMenu.
bool begin_menu(Dock& dock, const char* label)
{
    return dock.begin_menu ? dock.begin_menu(label) : ImGui::BeginMenu(label);
}

// One dock panel: an undecorated window filled with the panels' grey and no inner margin.
void begin_panel(const char* id, const Rect& r)
{
    ImGui::SetNextWindowPos(top_left(r));
    ImGui::SetNextWindowSize(ImVec2(r.width(), r.height()));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, gui::palette::window_fill.vec4());
    ImGui::Begin(id, nullptr, panel_flags);
    // ImGui reads the padding, rounding, border and background when the window begins, so they are
    // popped here and don't leak into what the panel holds. The window itself stays open: the
    // caller must call ImGui::End.
    ImGui::PopStyleColor();
    ImGui::PopStyleVar(3);
}

// The grip along a panel's inner edge: dragging it resizes the panel; the size is saved with the next save.
void edge_grip(const char* id, Rect grip, bool horizontal, float& size, float low, float high, float sign)
{
    // The sign says which pointer direction grows the panel: 1 when the grip is on its right edge,
    // -1 on its left or top edge. With a right panel 400 wide and a pointer that moves 10 to the
    // left, the size becomes 400 + (-1 * -10) = 410, then is held between low and high.
    ImGui::SetNextWindowPos(top_left(grip));
    ImGui::SetNextWindowSize(ImVec2(grip.width(), grip.height()));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
    ImGui::Begin(id, nullptr, panel_flags | ImGuiWindowFlags_NoBackground);
    ImGui::InvisibleButton("grip", ImVec2(grip.width(), grip.height()));
    if (ImGui::IsItemHovered() || ImGui::IsItemActive())
        ImGui::SetMouseCursor(horizontal ? ImGuiMouseCursor_ResizeEW : ImGuiMouseCursor_ResizeNS);
    // The button stays active while the mouse button is held, so the drag goes on even when the
    // pointer leaves the narrow grip.
    if (ImGui::IsItemActive()) {
        const ImVec2 delta = ImGui::GetIO().MouseDelta;
        size = std::clamp(size + sign * (horizontal ? delta.x : delta.y), low, high);
    }
    ImGui::End();
    ImGui::PopStyleVar(2);
}

} // namespace

Rect layout_panels(Dock& dock, Rect free)
{
    // The records describe one frame only and are dropped before anything is drawn, so whatever
    // sets them for this frame must run after this point. The dragged tab is left alone because a
    // drag spans many frames.
    FrameState& frame = dock.frame;
    frame.free_area = free;
    frame.left.reset();
    frame.right.reset();
    frame.bottom.reset();
    frame.tabs.clear();
    frame.strips.clear();
    frame.new_arena_button.reset();
    frame.copy_address_button.reset();

    Settings& settings = dock.settings;
    Layout& layout = settings.dock;
    // Each panel takes its share from this rectangle, so the order decides the corners: the sides
    // get the full height and the bottom panel only the width between them. With a free width of
    // 1600, a left panel of 300 and a right one of 400, the bottom panel runs from 300 to 1200.
    Rect rest = free;
    if (has_tabs(layout, 0) || has_tabs(layout, 1)) {
        const float width = std::clamp(settings.left_width, 200.0f, 560.0f);
        const Rect panel{rest.min_x, rest.min_y, rest.min_x + width, rest.max_y};
        frame.left = panel;
        begin_panel("dockLeft", panel);
        split_area(dock, true, panel);
        ImGui::End();
        // The clamped width is written back before the grip changes it, so a stored 100 becomes
        // 200 as soon as the panel is drawn. The panel already has its rectangle by now, so a drag
        // on the grip shows in the next frame.
        settings.left_width = width;
        edge_grip("dockLeft_edge", {panel.max_x - edge_grab, panel.min_y, panel.max_x, panel.max_y}, true,
                  settings.left_width, 200, 560, 1);
        rest.min_x = panel.max_x;
    }
    if (has_tabs(layout, 2) || has_tabs(layout, 3)) {
        const float width = std::clamp(settings.right_width, 260.0f, 640.0f);
        const Rect panel{rest.max_x - width, rest.min_y, rest.max_x, rest.max_y};
        frame.right = panel;
        begin_panel("dockRight", panel);
        split_area(dock, false, panel);
        ImGui::End();
        settings.right_width = width;
        edge_grip("dockRight_edge", {panel.min_x, panel.min_y, panel.min_x + edge_grab, panel.max_y}, true,
                  settings.right_width, 260, 640, -1);
        rest.max_x = panel.min_x;
    }
    if (has_tabs(layout, 4)) {
        const float height = std::clamp(layout.bottom_height, 120.0f, 600.0f);
        const Rect panel{rest.min_x, rest.max_y - height, rest.max_x, rest.max_y};
        frame.bottom = panel;
        begin_panel("dockBottom", panel);
        show_area(dock, 4, panel);
        ImGui::End();
        layout.bottom_height = height;
        edge_grip("dockBottom_edge", {panel.min_x, panel.min_y, panel.max_x, panel.min_y + edge_grab}, false,
                  layout.bottom_height, 120, 600, -1);
        rest.max_y = panel.min_y;
    }
    return rest;
}

void split_area(Dock& dock, bool left, Rect panel)
{
    Layout& layout = dock.settings.dock;
    const std::size_t upper = left ? 0 : 2;
    const std::size_t lower = upper + 1;
    const bool upper_tabs = has_tabs(layout, upper);
    const bool lower_tabs = has_tabs(layout, lower);
    if (!upper_tabs && !lower_tabs)
        return;
    // An area without tabs takes no room: the other one gets the whole panel and no splitter is
    // drawn. The stored split is kept for when both have tabs again.
    if (!upper_tabs || !lower_tabs) {
        show_area(dock, upper_tabs ? upper : lower, panel);
        return;
    }
    float& split = left ? layout.left_split : layout.right_split;
    // The split is a share of the height without the bar, so it survives a resize of the panel. At
    // a height of 805 and a split of 0.5, 800 is usable: the top area gets 400, the bar 5 and the
    // bottom area 400. Rounding keeps the bar on whole points.
    const float usable = panel.height() - splitter_height;
    const float top_height = std::round(split * usable);
    const Rect top{panel.min_x, panel.min_y, panel.max_x, panel.min_y + top_height};
    const Rect bar{panel.min_x, top.max_y, panel.max_x, top.max_y + splitter_height};
    const Rect bottom{panel.min_x, bar.max_y, panel.max_x, panel.max_y};
    show_area(dock, upper, top);
    show_area(dock, lower, bottom);

    // Drawing the two areas has moved the ImGui cursor, so it is set explicitly for the bar.
    ImGui::SetCursorScreenPos(top_left(bar));
    ImGui::PushID(left ? "dock_split_left" : "dock_split_right");
    ImGui::InvisibleButton("dock_split", ImVec2(std::max(bar.width(), 1.0f), splitter_height));
    const bool hot = ImGui::IsItemHovered() || ImGui::IsItemActive();
    if (hot)
        ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeNS);
    // The pointer's movement is turned into a share of the usable height: 40 points of 800 add
    // 0.05. The lower limit on the divisor guards against a panel no taller than the bar, and the
    // clamp leaves each area at least 15 % of the height.
    if (ImGui::IsItemActive())
        split = std::clamp(split + ImGui::GetIO().MouseDelta.y / std::max(usable, 1.0f), 0.15f, 0.85f);
    // Saving waits for the end of the drag, so the settings aren't saved on each frame of it.
    if (ImGui::IsItemDeactivated())
        save(dock);
    ImGui::PopID();
    // The accent at 60 % while the bar is hovered or dragged.
    ImGui::GetWindowDrawList()->AddRectFilled(top_left(bar), bottom_right(bar),
                                              hot ? gui::palette::splitter_hot.u32() : line_colour);
}

void show_area(Dock& dock, std::size_t area, Rect rect)
{
    Layout& layout = dock.settings.dock;
    if (!has_tabs(layout, area))
        return;
    FrameState& frame = dock.frame;
    const Group& group = layout.groups[area];
    // The stored active index may lie past the end, so it is limited to the last tab: 3 in a group
    // of two shows tab 1.
    const std::size_t shown = std::min<std::size_t>(group.active, group.tabs.size() - 1);
    const DockTab shown_tab = group.tabs[shown];

    ImDrawList& painter = *ImGui::GetWindowDrawList();
    const Rect strip{rect.min_x, rect.min_y, rect.max_x, rect.min_y + strip_height};
    painter.AddRectFilled(top_left(strip), bottom_right(strip), gui::palette::strip_fill.u32());
    painter.AddLine(ImVec2(strip.min_x, strip.max_y - 0.5f), ImVec2(strip.max_x, strip.max_y - 0.5f), line_colour);
    frame.strips.push_back({area, strip});

    // Clicks and menu requests are only noted inside the loop and carried out after it. Changing
    // the layout earlier would alter group.tabs while the loop still walks through it.
    std::optional<TabRequest> action;
    std::optional<std::size_t> clicked;
    ImGui::PushFont(gui::fonts().button);
    float x = strip.min_x;
    for (std::size_t i = 0; i < group.tabs.size(); ++i) {
        const DockTab tab = group.tabs[i];
        const std::string_view title = short_title(tab);
        const ImVec2 text = ImGui::CalcTextSize(title.data(), title.data() + title.size());
        // The box is the title's width plus 11 points of margin on each side, so a title 40 wide
        // gives a box of 62. The boxes follow each other without gaps, and drop_target relies on
        // their being recorded from left to right.
        const Rect box{x, strip.min_y, x + text.x + 22, strip.max_y};
        frame.tabs.push_back({i, area, tab, box});
        x = box.max_x;

        ImGui::PushID(static_cast<int>(tab));
        ImGui::SetCursorScreenPos(top_left(box));
        // The button reacts to both mouse buttons because the right one opens the menu. Its result
        // is therefore true for either release, and the check below lets only the left one choose
        // the tab.
        const bool released_here =
            ImGui::InvisibleButton("dock_tab", ImVec2(box.width(), box.height()),
                                   ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight);
        const bool hovered = ImGui::IsItemHovered();
        // IsMouseDragging waits until the pointer has passed ImGui's drag threshold, so a click
        // with a slight tremble remains a click.
        if (ImGui::IsItemActive() && ImGui::IsMouseDragging(ImGuiMouseButton_Left) && !frame.dragged)
            frame.dragged = tab;
        // On the release that ends a drag, frame.dragged is still set, which keeps that release
        // from counting as a click. run_drag clears it, which is one more reason to run it after
        // the strips.
        if (released_here && !frame.dragged && ImGui::IsMouseReleased(ImGuiMouseButton_Left))
            clicked = i;
        if (hovered && !frame.dragged) {
            const std::string tip = std::string(long_title(tab)) + ": drag the tab to dock it elsewhere, right-click for more";
            ImGui::SetTooltip("%s", gui::shown_text(tip).c_str());
        }
        // The script's request is cleared once it has opened the popup, otherwise it would reopen
        // the menu on each frame. OpenPopup and BeginPopup must stay under the same PushID,
        // because the popup's id is derived from it.
        if (ImGui::IsItemClicked(ImGuiMouseButton_Right) || dock.script_tab_menu == tab) {
            ImGui::OpenPopup("dock_tab_menu");
            dock.script_tab_menu.reset();
        }
        // The strip's font is taken off around the menu so that the popup uses the surrounding
        // font, and is put back for the next tab's measurements.
        ImGui::PopFont();
        if (ImGui::BeginPopup("dock_tab_menu")) {
            tab_menu(dock, tab, area, action);
            ImGui::EndPopup();
        }
        ImGui::PushFont(gui::fonts().button);
        ImGui::PopID();

        const bool is_shown = i == shown;
        if (is_shown) {
            // The fill stops one point short of the bottom so that the strip's lower line stays
            // visible under the shown tab.
            painter.AddRectFilled(top_left(box), ImVec2(box.max_x, box.max_y - 1), gui::palette::window_fill.u32());
            painter.AddRectFilled(top_left(box), ImVec2(box.max_x, box.min_y + 2), accent);
        } else if (hovered) {
            painter.AddRectFilled(top_left(box), bottom_right(box), gui::palette::hovered_tab.u32());
        }
        const ImU32 colour = frame.dragged == tab ? gui::palette::muted_text.u32()
                             : is_shown           ? gui::palette::bright_text.u32()
                                                  : gui::palette::label_text.u32();
        const std::string shown = gui::shown_text(title);
        painter.AddText(ImVec2(box.min_x + 11, box.min_y + (box.height() - text.y) / 2), colour, shown.data(),
                        shown.data() + shown.size());
        painter.AddLine(ImVec2(box.max_x - 0.5f, box.min_y), ImVec2(box.max_x - 0.5f, box.max_y), line_colour);
    }
    ImGui::PopFont();

    // The new-arena button, in the free space right of the tabs while the Arenas tab is shown and a user is signed
    // in.
    if (shown_tab == DockTab::Arenas && dock.signed_in && strip.max_x - 4 - x > 24) {
        const Rect button{strip.max_x - 4 - 24, strip.min_y + 3, strip.max_x - 4, strip.min_y + 3 + 24};
        ImGui::SetCursorScreenPos(top_left(button));
        const std::string tip = "New arena on " + map_display_name(dock.map_name);
        frame.new_arena_button = button;
        if (icons::icon_button(15, tip, 24).clicked && dock.new_arena)
            dock.new_arena();
    }

    // A click on the tab that is already active changes nothing and so causes no save.
    if (clicked && *clicked != group.active) {
        layout.groups[area].active = *clicked;
        save(dock);
    }
    if (action) {
        // A request with an area moves the tab to the end of that area's group; one without an
        // area closes it.
        if (action->second)
            drag_tab(layout, action->first, *action->second, std::nullopt);
        else
            close_tab(layout, action->first);
        save(dock);
    }
    // The request may have taken the last tab out of this area, so the group is tested again and
    // the body's tab is read anew. A click thus changes the body in this frame, while the strip
    // above it was still drawn for the previous tab.
    if (!has_tabs(layout, area))
        return;

    const Group& now = layout.groups[area];
    const DockTab body_tab = now.tabs[std::min<std::size_t>(now.active, now.tabs.size() - 1)];
    ImGui::SetCursorScreenPos(ImVec2(rect.min_x, strip.max_y));
    // The area and the tab both go into the id, so the bodies of different tabs don't share ImGui
    // state such as scrolling.
    ImGui::PushID(static_cast<int>(area));
    ImGui::PushID(static_cast<int>(body_tab));
    panels::dock_tab_frame("dock_body", ImVec2(rect.width(), std::max(rect.max_y - strip.max_y, 1.0f)), [&] {
        if (dock.tab_body)
            dock.tab_body(body_tab);
    });
    ImGui::PopID();
    ImGui::PopID();
}

void run_drag(Dock& dock)
{
    FrameState& frame = dock.frame;
    if (!frame.dragged)
        return;
    const DockTab tab = *frame.dragged;
    const ImGuiIO& io = ImGui::GetIO();
    // Without a valid mouse position there is no target, and releasing the button then ends the
    // drag with the layout unchanged.
    const bool pointer_known = ImGui::IsMousePosValid(&io.MousePos);
    const std::optional<DropTarget> target =
        pointer_known ? drop_target(frame, io.MousePos.x, io.MousePos.y) : std::nullopt;

    ImDrawList& painter = *ImGui::GetForegroundDrawList();
    for (const auto& [area, rect] : drop_zones(frame)) {
        // A target with an index lies on a strip and is shown by the insertion bar below, so no
        // zone is highlighted for it.
        const bool is_target = target && !target->index && target->area == area;
        const ImVec2 a(rect.min_x + 3, rect.min_y + 3);
        const ImVec2 b(rect.max_x - 3, rect.max_y - 3);
        painter.AddRectFilled(a, b, IM_COL32(55, 142, 240, is_target ? 89 : 20), 4);
        painter.AddRect(a, b, IM_COL32(55, 142, 240, is_target ? 255 : 128), 4);
        const std::string_view name = area_name(area);
        ImGui::PushFont(gui::fonts().body);
        const ImVec2 size = ImGui::CalcTextSize(name.data(), name.data() + name.size());
        painter.AddText(ImVec2((a.x + b.x - size.x) / 2, (a.y + b.y - size.y) / 2),
                        is_target ? gui::palette::selected_text.u32() : gui::palette::label_text.u32(), name.data(),
                        name.data() + name.size());
        ImGui::PopFont();
    }
    if (target && target->index) {
        for (const DrawnStrip& strip : frame.strips) {
            if (strip.area != target->area)
                continue;
            painter.AddRectFilled(ImVec2(target->bar_x - 1.5f, strip.rect.min_y),
                                  ImVec2(target->bar_x + 1.5f, strip.rect.max_y), gui::palette::accent_hover.u32(), 1);
            break;
        }
    }
    if (pointer_known) {
        const std::string_view label = long_title(tab);
        ImGui::PushFont(gui::fonts().body);
        const ImVec2 size = ImGui::CalcTextSize(label.data(), label.data() + label.size());
        const ImVec2 at(io.MousePos.x + 12, io.MousePos.y + 12);
        painter.AddRectFilled(at, ImVec2(at.x + size.x + 16, at.y + size.y + 8), accent, 4);
        painter.AddText(ImVec2(at.x + 8, at.y + 4), gui::palette::selected_text.u32(), label.data(),
                        label.data() + label.size());
        ImGui::PopFont();
    }
    ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);

    if (keys::pressed(dock.frame_keys, keys::escape)) {
        frame.dragged.reset();
        return;
    }
    // The drop waits until no mouse button at all is down. The tab and the target were copied
    // above, so clearing the drag first doesn't affect the move. The index refers to the strip as
    // drawn, with the dragged tab still in it, and drag_tab corrects for that.
    if (!ImGui::IsAnyMouseDown()) {
        frame.dragged.reset();
        if (target) {
            drag_tab(dock.settings.dock, tab, target->area, target->index);
            save(dock);
        }
    }
}

void tab_menu(Dock& dock, DockTab tab, std::size_t area, std::optional<TabRequest>& request)
{
    const std::string_view title = long_title(tab);
    ImGui::PushFont(gui::fonts().small);
    ImGui::TextColored(gui::palette::muted_text.vec4(), "%s", gui::shown_text(title).c_str());
    ImGui::PopFont();
    // The menu fills in a tab and an area; only the area is used, since the tab is already known
    // here. The request goes back to show_area, which carries it out once its tab loop is done.
    std::optional<std::pair<DockTab, std::size_t>> move;
    if (begin_menu(dock, "Move to")) {
        move_to_menu(area, tab, move);
        ImGui::EndMenu();
    }
    if (move)
        request = TabRequest{tab, move->second};
    if (ImGui::MenuItem("Close"))
        request = TabRequest{tab, std::nullopt};
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("View → Panels brings it back");
}

void move_to_menu(std::optional<std::size_t> current, DockTab tab,
                  std::optional<std::pair<DockTab, std::size_t>>& pending)
{
    for (std::size_t area = 0; area < area_count; ++area) {
        const std::string name(area_name(area));
        // An empty `current` differs from each area, so all the entries are then enabled.
        if (ImGui::MenuItem(name.c_str(), nullptr, false, current != area))
            pending = std::pair{tab, area};
    }
}

bool panels_menu(Layout& layout)
{
    bool changed = false;
    for (DockTab tab : all_tabs) {
        bool docked = area_of(layout, tab).has_value();
        const std::string label(long_title(tab));
        // Checkbox has already flipped the local value when it returns true, so `docked` holds the
        // wanted state rather than the old one.
        if (ImGui::Checkbox(label.c_str(), &docked)) {
            if (docked)
                activate_tab(layout, tab);
            else
                close_tab(layout, tab);
            changed = true;
        }
    }
    ImGui::Separator();
    ImGui::PushFont(gui::fonts().note);
    ImGui::TextColored(gui::palette::muted_text.vec4(), "Drag a tab to dock it elsewhere.");
    ImGui::PopFont();
    return changed;
}

bool show_tab(Layout& layout, DockTab tab)
{
    // The whole layout is compared with a copy, so showing a tab that is already active returns
    // false and needs no save.
    const Layout before = layout;
    activate_tab(layout, tab);
    return !(layout == before);
}

} // namespace editor::dock
