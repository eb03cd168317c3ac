/*
 * Draws the outline tab, a foldable list of the arena's objects grouped by kind with buttons below
 * it for adding new ones, and carries out what is clicked there. The row functions change neither
 * the arena nor the settings; they write the click into a shared optional Action. outline_tab
 * draws all the rows first and only then hands that action to apply_action, which edits the
 * selection, the settings or the document. Fold and visibility states live in the settings as
 * lists of layer names, so they are saved whenever they are toggled.
 */
#include "tolvo-editor/ui/outline.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/app/botview.h"
#include "tolvo-editor/app/selection_ops.h"
#include "tolvo-editor/document/labels.h"
#include "tolvo-editor/document/tools.h"
#include "tolvo-editor/document/value_builders.h"
#include "tolvo-editor/gui/icons.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/ui/list_rows.h"
#include "tolvo-editor/ui/widgets.h"
#include "tolvo-editor/app/widgets.h"
#include "cs2-render/sim/json/access.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <fmt/format.h>
#include <optional>

namespace editor::outline {

namespace {

// Order of the groups from top to bottom. A kind missing here gets no group, and kind_info must
// know each kind listed, because outline_tab dereferences its result unchecked.
constexpr std::array<ObjectKind, 12> shown_order = {
    ObjectKind::Spawn, ObjectKind::Bot,    ObjectKind::Zone,  ObjectKind::Wall, ObjectKind::Point,  ObjectKind::Path,
    ObjectKind::Zeduva, ObjectKind::Route, ObjectKind::World, ObjectKind::Prop, ObjectKind::Target, ObjectKind::Bomb};

// One button of the ADD section. `tool` is the text given to tools::parse_tool, so it can differ
// from the label: "Vent / glass" picks the tool "Vent". `kind` decides when the button is offered.
struct AddEntry {
    const char* label;
    ObjectKind kind;
    const char* tool;
};
constexpr std::array<AddEntry, 11> add_entries = {{
    {"Zone", ObjectKind::Zone, "Zone"}, {"Wall", ObjectKind::Wall, "Wall"}, {"Point", ObjectKind::Point, "Point"},
    {"Path", ObjectKind::Path, "Path"}, {"Smoke", ObjectKind::World, "Smoke"}, {"Molotov", ObjectKind::World, "Molotov"},
    {"Door", ObjectKind::World, "Door"}, {"Vent / glass", ObjectKind::World, "Vent"}, {"Prop", ObjectKind::Prop, "Prop"},
    {"Targets", ObjectKind::Target, "Targets"}, {"Bomb", ObjectKind::Bomb, "Bomb"},
}};

constexpr ImU32 grey = IM_COL32(138, 138, 138, 255);
constexpr ImU32 light = IM_COL32(227, 227, 227, 255);

// Takes 0xRRGGBB. The fade scales the colour channels as well as the alpha: 0xe3e3e3 at 0.45 gives
// 102 for each channel and 114 for the alpha.
ImU32 opaque(std::uint32_t rgb, float fade = 1)
{
    return IM_COL32(((rgb >> 16) & 0xff) * fade, ((rgb >> 8) & 0xff) * fade, (rgb & 0xff) * fade, 255 * fade);
}

bool listed(const std::vector<std::string>& layers, std::string_view name)
{
    return std::find(layers.begin(), layers.end(), name) != layers.end();
}

// Text put on the draw list bypasses ImGui's widgets: it doesn't move the layout cursor and isn't
// logged, so it is repeated to ImGui's log by hand. The trailing space separates the pieces of a
// row, and the caller ends the row with a newline. The text need not be null-terminated, as both
// calls are given its length.
void text_at(ImFont* font, float size, ImVec2 at, ImU32 colour, std::string_view text)
{
    ImGui::GetWindowDrawList()->AddText(font, size, at, colour, text.data(), text.data() + text.size());
    ImGui::LogText("%.*s ", static_cast<int>(text.size()), text.data());
}

// A kind's header: arrow, icon, title, count and eye. Only two invisible buttons take part in the
// layout; everything visible is painted over them at offsets from `at`. The caller must keep
// drawing the rows itself according to `folded`.
void header_row(const KindInfo& info, std::size_t count, bool shown, bool folded, std::optional<Action>& asked)
{
    ImGui::PushID(info.layer.data(), info.layer.data() + info.layer.size());
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float width = ImGui::GetContentRegionAvail().x;
    // The eye spans width-24 to width-2 and the header button ends at width-26, so a click belongs
    // to one of them. At a width of 200 that is 176 to 198 for the eye and 0 to 174 for the
    // header.
    const ImVec2 eye_min(at.x + width - 13 - 11, at.y + 2);
    ImGui::SetCursorScreenPos(eye_min);
    const bool eye_clicked = ImGui::InvisibleButton("eye", ImVec2(22, 22));
    // Kept in a variable because IsItemHovered speaks of the last item submitted, which is the
    // header button by the time the eye is painted.
    const bool eye_hovered = ImGui::IsItemHovered();
    if (eye_hovered)
        ImGui::SetTooltip(shown ? "Hide on the map" : "Show on the map");
    // Back to the row's start, so that the header button, submitted last, leaves the cursor 26
    // below it for the next row. The max keeps its width above zero in a very narrow panel, as
    // ImGui asserts on an invisible button of zero size.
    ImGui::SetCursorScreenPos(at);
    ImGui::SetItemAllowOverlap();
    const bool header_clicked = ImGui::InvisibleButton("header", ImVec2(std::max(1.0f, width - 26), 26));
    ImDrawList* painter = ImGui::GetWindowDrawList();
    if (ImGui::IsItemHovered())
        painter->AddRectFilled(at, ImVec2(at.x + width, at.y + 26), IM_COL32(15, 15, 15, 15), 4);
    icons::paint_icon(*painter, ImVec2(at.x + 3, at.y + 7), ImVec2(at.x + 15, at.y + 19), folded ? 13 : 14, grey);
    icons::paint_icon(*painter, ImVec2(at.x + 19, at.y + 6), ImVec2(at.x + 33, at.y + 20), info.icon, opaque(info.colour));
    const std::string_view title = info.kind == ObjectKind::Spawn ? std::string_view("Player spawn") : info.label;
    text_at(gui::fonts().body, 12, ImVec2(at.x + 40, at.y + 6), shown ? light : opaque(0xe3e3e3, 0.45f), title);
    const std::string number = std::to_string(count);
    // The count is right-aligned, ending at width-30 to stay left of the eye, so its width has to
    // be measured first.
    const float number_width = gui::fonts().note->CalcTextSizeA(11, FLT_MAX, 0, number.c_str()).x;
    text_at(gui::fonts().note, 11, ImVec2(at.x + width - 30 - number_width, at.y + 7), grey, number);
    ImGui::LogText("\n");
    icons::paint_icon(*painter, ImVec2(eye_min.x + 4, eye_min.y + 4), ImVec2(eye_min.x + 18, eye_min.y + 18),
                      shown ? 11 : 12, eye_hovered ? light : IM_COL32(180, 180, 180, 255));
    if (eye_clicked)
        asked = action::ToggleShown {info.kind};
    else if (header_clicked)
        asked = action::ToggleFold {std::string(info.layer)};
    ImGui::PopID();
}

// One object's row: a dot, then its title or the rename field, then the icons at the right.
// `index` is the object's place among all objects of its kind, even when the bots are grouped by
// layout, since the selection and the actions count that way.
void object_row(app::App& app, const KindInfo& info, std::size_t index, const base::json::Value& object, float opacity,
                float indent, std::optional<Action>& asked)
{
    // Each row's buttons carry its kind and index, so that a click never reaches another kind's row.
    ImGui::PushID(info.layer.data(), info.layer.data() + info.layer.size());
    ImGui::PushID(static_cast<int>(index));
    const Selection& selection = app.document.selection;
    const bool selected = selection.kind == info.kind && selection.index == index;
    const bool renaming = app.pending_rename && app.pending_rename->kind == info.layer && app.pending_rename->index == index;
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + indent + 12);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::GetWindowDrawList()->AddCircleFilled(ImVec2(at.x + 4, at.y + 12), 3.5f, opaque(info.colour, opacity));
    ImGui::SetCursorScreenPos(ImVec2(at.x + 14, at.y));
    const std::string title = labels::describe_object(info.kind, object, index);
    const float right = ImGui::GetContentRegionAvail().x;
    // The field edits pending_rename->text in place. Focus is requested while no item is active,
    // so the field can be typed in without a click. Any loss of focus ends the rename and commits
    // it, except when Escape was pressed in that frame, which asks for it to be dropped.
    if (renaming) {
        if (ImGui::IsWindowAppearing() || !ImGui::IsAnyItemActive())
            ImGui::SetKeyboardFocusHere();
        widgets::text_field("##rename", app.pending_rename->text, right - 60);
        if (ImGui::IsItemDeactivated())
            asked = action::FinishRename {!ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape))};
    } else {
        // The fade covers the title only; it is popped before the icons are drawn, so those keep
        // full strength in a hidden kind.
        ImGui::PushStyleVar(ImGuiStyleVar_Alpha, opacity);
        if (ImGui::Selectable(title.c_str(), selected, ImGuiSelectableFlags_AllowDoubleClick, ImVec2(right - 60, 22))) {
            // The double click is tested first, so it starts a rename even with Ctrl held.
            // Ctrl-click toggles bulk membership for bots alone; on other kinds it is a plain
            // select.
            if (ImGui::IsMouseDoubleClicked(0))
                asked = action::StartRename {info.kind, index};
            else if (info.kind == ObjectKind::Bot && ImGui::GetIO().KeyCtrl)
                asked = action::ToggleBulk {index};
            else
                asked = action::Select {info.kind, index, false};
        }
        ImGui::PopStyleVar();
    }
    ImGui::SameLine(ImGui::GetWindowContentRegionMax().x - 50);
    bool remove = false;
    bool fly = false;
    // Zeduvas and routes pass no delete caption to row_icons, unlike the other kinds.
    const bool recorded = info.kind == ObjectKind::Zeduva || info.kind == ObjectKind::Route;
    lists::row_icons(recorded ? std::nullopt : std::optional<std::string_view>("Delete (Del)"), remove, fly);
    if (remove)
        asked = action::Delete {info.kind, index};
    else if (fly)
        asked = action::Select {info.kind, index, true};
    ImGui::PopID();
    ImGui::PopID();
}

// The subheader of one bot layout. A single button covers the whole row, and the mouse position
// tells the two uses apart: the first 30 units, which hold the arrow painted at 17 to 27, fold the
// layout, and the rest shows it in the view.
void layout_row(app::App& app, std::int64_t layout, std::size_t count, bool folded, std::optional<Action>& asked)
{
    ImGui::PushID(static_cast<int>(layout));
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float width = ImGui::GetContentRegionAvail().x;
    if (ImGui::InvisibleButton("layout", ImVec2(std::max(1.0f, width), 22))) {
        const float x = ImGui::GetIO().MousePos.x - at.x;
        // outline_tab builds the same "bot_layout_N" key to look the fold up, so both formats must
        // change together. The key shares folded_layers with the kinds' own layer names.
        if (x < 30)
            asked = action::ToggleFold {fmt::format("bot_layout_{}", layout)};
        else
            asked = action::ShowLayout {layout};
    }
    ImDrawList* painter = ImGui::GetWindowDrawList();
    if (ImGui::IsItemHovered()) {
        painter->AddRectFilled(at, ImVec2(at.x + width, at.y + 22), IM_COL32(10, 10, 10, 10), 4);
        ImGui::SetTooltip("Click to show this layout in the view; the arrow folds it");
    }
    icons::paint_icon(*painter, ImVec2(at.x + 17, at.y + 6), ImVec2(at.x + 27, at.y + 16), folded ? 13 : 14, grey);
    text_at(gui::fonts().body, 12, ImVec2(at.x + 32, at.y + 4), light, layout_label(layout));
    const std::string note = layout == app.document.layout ? fmt::format("{} · shown", count) : std::to_string(count);
    const float note_width = gui::fonts().small->CalcTextSizeA(10, FLT_MAX, 0, note.c_str()).x;
    text_at(gui::fonts().small, 10, ImVec2(at.x + width - 30 - note_width, at.y + 5), grey, note);
    ImGui::LogText("\n");
    ImGui::PopID();
}

bool tool_active(const app::App& app, const Tool& tool) { return app.tool == tool; }

} // namespace

// 0 and anything below give "Layout A", 1 gives "Layout B" and 25 "Layout Z". From 26 on the
// letters have run out and the number is used: "Layout L26".
std::string layout_label(std::int64_t layout)
{
    if (layout <= 0)
        return "Layout A";
    if (layout <= 25)
        return fmt::format("Layout {}", static_cast<char>('A' + layout));
    return fmt::format("Layout L{}", layout);
}

void show_kind(app::App& app, ObjectKind kind)
{
    const KindInfo* info = kind_info(kind);
    if (!info)
        return;
    // The toggle comes first, so the test below sees the new state. Hiding walls while a wall is
    // selected clears the selection; hiding them while a bot is selected, or showing them again,
    // leaves it alone.
    settings::toggle_layer(app.settings.hidden_layers, info->layer);
    if (app.document.selection.kind == kind && !kind_shown(kind, app.settings.hidden_layers, false))
        select(app.document, 0, ObjectKind::None);
    app::save_settings(app);
    app.view_dirty = true;
    app.scene_dirty = true;
}

// Runs after the rows are drawn. The branches have no final else: a new alternative of Action
// compiles without a branch here and then does nothing.
void apply_action(app::App& app, const Action& asked)
{
    std::visit(
        [&](const auto& a) {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, action::ToggleShown>) {
                show_kind(app, a.kind);
            } else if constexpr (std::is_same_v<A, action::ToggleFold>) {
                settings::toggle_layer(app.settings.folded_layers, a.layer);
                app::save_settings(app);
            } else if constexpr (std::is_same_v<A, action::Select>) {
                select(app.document, a.index, a.kind);
                app.view_dirty = true;
                if (a.fly)
                    selection::focus_selection(app);
            } else if constexpr (std::is_same_v<A, action::ToggleBulk>) {
                selection::toggle_bulk_bot(app, a.index);
                app.view_dirty = true;
            } else if constexpr (std::is_same_v<A, action::StartRename>) {
                // The row is selected as well as renamed. The field starts from the object's own
                // "Name", not from the title the row shows, and from an empty text if the index is
                // past the end. Kind and index are stored so that object_row recognises the row in
                // the next frame.
                select(app.document, a.index, a.kind);
                const auto objects = objects_of_kind(app.document.arena, a.kind);
                const std::string_view name =
                    a.index < objects.size() ? render::json::str_field(*objects[a.index], "Name") : std::string_view();
                app.pending_rename = PendingRename {std::string(kind_info(a.kind)->layer), a.index, std::string(name)};
            } else if constexpr (std::is_same_v<A, action::FinishRename>) {
                if (finish_rename(app.document, app.pending_rename, a.commit)) {
                    app.view_dirty = true;
                    app.scene_dirty = true;
                }
            } else if constexpr (std::is_same_v<A, action::Delete>) {
                // delete_selection takes no index and works on the selection, so the row must be
                // selected first.
                select(app.document, a.index, a.kind);
                selection::delete_selection(app);
            } else if constexpr (std::is_same_v<A, action::ShowLayout>) {
                bots::show_layout(app, a.layout);
            }
        },
        asked);
}

void outline_tab(app::App& app)
{
    // Returns before any style is pushed, so the pushes and pops below stay balanced.
    const auto* root = app.document.arena.get_if<base::json::Object>();
    if (!root || root->empty()) {
        ui::empty_note(21, "Open an arena to see its objects.");
        return;
    }
    // Holds one action per frame; a later row's click would replace an earlier one. It is applied
    // only at the end, because `objects` holds pointers to the arena's values and `hidden` and
    // `folded` refer to the settings, which an action may change.
    std::optional<Action> asked;
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 0));
    const auto& hidden = app.settings.hidden_layers;
    const auto& folded = app.settings.folded_layers;
    for (ObjectKind kind : shown_order) {
        const KindInfo& info = *kind_info(kind);
        const auto objects = objects_of_kind(app.document.arena, kind);
        if (objects.empty() && !info.listed_when_empty)
            continue;
        const bool shown = kind_shown(kind, hidden, false);
        const bool is_folded = listed(folded, info.layer);
        header_row(info, objects.size(), shown, is_folded, asked);
        if (!is_folded) {
            const float opacity = shown ? 1 : 0.45f;
            const auto layouts = arena::bot_layouts(app.document.arena);
            // Bots are grouped only when there are at least two layouts; with one they are listed
            // flat, without the extra indent.
            if (kind == ObjectKind::Bot && layouts.size() >= 2) {
                for (std::int64_t layout : layouts) {
                    // Members keep their index among all bots. With layouts 0, 1, 0 the first
                    // group holds 0 and 2, so a click on its second row reaches bot 2.
                    std::vector<std::size_t> members;
                    for (std::size_t i = 0; i < objects.size(); ++i)
                        if (arena::layout_of(*objects[i]) == layout)
                            members.push_back(i);
                    const bool layout_folded = listed(folded, fmt::format("bot_layout_{}", layout));
                    layout_row(app, layout, members.size(), layout_folded, asked);
                    if (!layout_folded)
                        for (std::size_t i : members)
                            object_row(app, info, i, *objects[i], opacity, 12, asked);
                }
            } else {
                for (std::size_t i = 0; i < objects.size(); ++i)
                    object_row(app, info, i, *objects[i], opacity, 0, asked);
            }
        }
        // Reached only by kinds that are listed when empty, and shown even if the group is folded.
        // The Dummy reserves the height that the painted text doesn't take.
        if (objects.empty()) {
            const ImVec2 at = ImGui::GetCursorScreenPos();
            ImGui::Dummy(ImVec2(0, 24));
            if (kind == ObjectKind::Spawn)
                text_at(gui::fonts().note, 11, ImVec2(at.x + 30, at.y + 5), IM_COL32(232, 163, 61, 255),
                        "None yet: press 1 and click the map (needed to save)");
            else
                text_at(gui::fonts().note, 11, ImVec2(at.x + 30, at.y + 5), grey, "None yet: press B and click the map");
            ImGui::LogText("\n");
        }
    }
    ImGui::PopStyleVar();
    ImGui::Dummy(ImVec2(0, 8));
    ImGui::PushFont(gui::fonts().small);
    ImGui::TextColored(ImVec4(138 / 255.0f, 138 / 255.0f, 138 / 255.0f, 1), "ADD");
    ImGui::PopFont();
    ImGui::Dummy(ImVec2(0, 2));
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(4, 4));
    ImGui::PushFont(gui::fonts().note);
    std::optional<Tool> chosen;
    bool first = true;
    for (const AddEntry& entry : add_entries) {
        // World entries are offered at all times, since smokes, doors and the like share that one
        // kind and having one says nothing of the others. The rest disappear once the arena has an
        // object of their kind.
        if (entry.kind != ObjectKind::World && !objects_of_kind(app.document.arena, entry.kind).empty())
            continue;
        const std::optional<Tool> tool = tools::parse_tool(entry.tool);
        if (!tool)
            continue;
        const std::string caption = fmt::format("+ {}", entry.label);
        const ImVec2 size = ImGui::CalcTextSize(caption.c_str());
        if (!first && ImGui::GetContentRegionAvail().x > size.x + 12)
            ImGui::SameLine();
        first = false;
        const bool active = tool_active(app, *tool);
        // Clicking the tool already in use puts it down and returns to Select.
        if (ImGui::Selectable(caption.c_str(), active, 0, ImVec2(size.x + 4, std::max(20.0f, size.y))))
            chosen = active ? Tool {BasicTool::Select} : *tool;
        if (ImGui::IsItemHovered())
            if (const tools::ToolInfo* about = tools::tool_info(*tool))
                ImGui::SetTooltip("%.*s", static_cast<int>(about->help.size()), about->help.data());
    }
    ImGui::PopFont();
    ImGui::PopStyleVar();
    if (chosen)
        app::set_tool(app, *chosen);
    if (asked)
        apply_action(app, *asked);
}

} // namespace editor::outline
