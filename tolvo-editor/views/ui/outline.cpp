#include "tolvo-editor/views/ui/outline.h"

#include "tolvo-editor/gui/shown_text.h"
#include "tolvo-editor/views/shared/botview.h"
#include "tolvo-editor/document/labels.h"
#include "tolvo-editor/document/objects/bot.h"
#include "tolvo-editor/document/objects/bomb.h"
#include "tolvo-editor/document/objects/path.h"
#include "tolvo-editor/document/objects/point.h"
#include "tolvo-editor/document/objects/route.h"
#include "tolvo-editor/document/objects/spawn.h"
#include "tolvo-editor/document/objects/target_set.h"
#include "tolvo-editor/document/objects/wall.h"
#include "tolvo-editor/document/objects/zeduva.h"
#include "tolvo-editor/document/objects/zone.h"
#include "tolvo-editor/document/prop_edits.h"
#include "tolvo-editor/document/target_edits.h"
#include "tolvo-editor/document/tools.h"
#include "tolvo-editor/document/value_builders.h"
#include "tolvo-editor/document/weapons.h"
#include "tolvo-editor/gui/icons.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/gui/palette.h"
#include "tolvo-editor/views/ui/list_rows.h"
#include "tolvo-editor/views/ui/outline_menu.h"
#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/shapes.h"
#include "tolvo-editor/views/shared/ui_widgets.h"
#include "tolvo-editor/views/world/world_parts.h"
#include "tolvo-editor/views/shared/widgets.h"
#include "arena-format/json/access.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <array>
#include <fmt/format.h>
#include <optional>

namespace editor::outline {

namespace {

constexpr std::array<ObjectKind, 12> shown_order = {
    ObjectKind::Spawn, ObjectKind::Bot,    ObjectKind::Zone,  ObjectKind::Wall, ObjectKind::Point,  ObjectKind::Path,
    ObjectKind::Zeduva, ObjectKind::Route, ObjectKind::World, ObjectKind::Prop, ObjectKind::Target, ObjectKind::Bomb};

// The Add list's entries, each named by its tool's label in the tool table.
struct AddEntry {
    ObjectKind kind;
    Tool tool;
};
Tool place(std::string_view kind) { return PlaceTool{std::string(kind)}; }
const std::array<AddEntry, 11>& add_entries()
{
    namespace place_tool = tools::place_tool;
    static const std::array<AddEntry, 11> entries = {{
        {ObjectKind::Zone, BasicTool::Zone},
        {ObjectKind::Wall, BasicTool::Wall},
        {ObjectKind::Point, BasicTool::Point},
        {ObjectKind::Path, BasicTool::Path},
        {ObjectKind::World, place(place_tool::smoke)},
        {ObjectKind::World, place(place_tool::molotov)},
        {ObjectKind::World, place(place_tool::door)},
        {ObjectKind::World, place(place_tool::vent)},
        {ObjectKind::Prop, place(place_tool::prop)},
        {ObjectKind::Target, place(place_tool::targets)},
        {ObjectKind::Bomb, place(place_tool::bomb)},
    }};
    return entries;
}

constexpr ImU32 grey = gui::palette::muted_text.u32();
constexpr ImU32 light = gui::palette::bright_text.u32();

ImU32 opaque(std::uint32_t rgb) { return IM_COL32((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff, 255); }

// The colour faded by f as premultiplied bytes, every channel and the alpha alike, so that it fades into what lies
// under it; the renderer blends straight colours, so the bytes are turned back into one.
ImU32 dimmed(std::uint32_t rgb, float f)
{
    auto channel = [f](std::uint32_t c) {
        return static_cast<std::uint8_t>(std::clamp(static_cast<float>(c) * f + 0.5f, 0.0f, 255.0f));
    };
    return gui::from_premultiplied(channel((rgb >> 16) & 0xff), channel((rgb >> 8) & 0xff), channel(rgb & 0xff),
                                   channel(255))
        .u32();
}

bool listed(const std::vector<std::string>& layers, std::string_view name)
{
    return std::find(layers.begin(), layers.end(), name) != layers.end();
}

void text_at(ImFont* font, float size, ImVec2 at, ImU32 colour, std::string_view text)
{
    ImGui::GetWindowDrawList()->AddText(font, size, at, colour, text.data(), text.data() + text.size());
    ImGui::LogText("%.*s ", static_cast<int>(text.size()), text.data());
}

// An object's name as its row shows it, at the cursor, in the colour its row gives it, within `width`: a longer one
// ends in "…" (the text log keeps it whole).
constexpr float name_size = 11.5f;
void name_label(std::string_view text, ImU32 colour, float width)
{
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImFont* font = gui::fonts().note;
    const std::string shown = ui::clipped_text(text, width, font, name_size);
    ImGui::GetWindowDrawList()->AddText(font, name_size, at, colour, shown.data(), shown.data() + shown.size());
    ImGui::LogText("%.*s ", static_cast<int>(text.size()), text.data());
    ImGui::Dummy(font->CalcTextSizeA(name_size, FLT_MAX, 0, shown.data(), shown.data() + shown.size()));
    if (ImGui::IsItemHovered())
        if (const std::optional<std::string> undrawn = gui::undrawn_letters_note(text))
            ImGui::SetTooltip("%s", undrawn->c_str());
}

void header_row(const KindInfo& info, std::size_t count, bool shown, bool folded, std::optional<Action>& asked)
{
    ImGui::PushID(info.layer.data(), info.layer.data() + info.layer.size());
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float width = ImGui::GetContentRegionAvail().x;
    const ImVec2 eye_min(at.x + width - 13 - 11, at.y + 2);
    ImGui::SetCursorScreenPos(eye_min);
    const bool eye_clicked = ImGui::InvisibleButton("eye", ImVec2(22, 22));
    const bool eye_hovered = ImGui::IsItemHovered();
    if (eye_hovered)
        ImGui::SetTooltip(shown ? "Hide on the map" : "Show on the map");
    ImGui::SetCursorScreenPos(at);
    ImGui::SetItemAllowOverlap();
    const bool header_clicked = ImGui::InvisibleButton("header", ImVec2(std::max(1.0f, width - 26), 26));
    ImDrawList* painter = ImGui::GetWindowDrawList();
    if (ImGui::IsItemHovered())
        painter->AddRectFilled(at, ImVec2(at.x + width, at.y + 26), gui::palette::hovered_row.u32(), 4);
    icons::paint_icon(*painter, ImVec2(at.x + 3, at.y + 7), ImVec2(at.x + 15, at.y + 19), folded ? 13 : 14, grey);
    icons::paint_icon(*painter, ImVec2(at.x + 19, at.y + 6), ImVec2(at.x + 33, at.y + 20), info.icon, opaque(info.colour));
    const std::string_view title = info.kind == ObjectKind::Spawn ? std::string_view("Player spawn") : info.label;
    text_at(gui::fonts().body, 12, ImVec2(at.x + 40, at.y + 6), shown ? light : dimmed(0xe3e3e3, 0.45f), title);
    const std::string number = std::to_string(count);
    const float number_width = gui::fonts().note->CalcTextSizeA(11, FLT_MAX, 0, number.c_str()).x;
    text_at(gui::fonts().note, 11, ImVec2(at.x + width - 30 - number_width, at.y + 7), grey, number);
    ImGui::LogText("\n");
    icons::paint_icon(*painter, ImVec2(eye_min.x + 4, eye_min.y + 4), ImVec2(eye_min.x + 18, eye_min.y + 18),
                      shown ? 11 : 12, eye_hovered ? light : gui::palette::icon_normal.u32());
    if (eye_clicked)
        asked = action::ToggleShown {info.kind};
    else if (header_clicked)
        asked = action::ToggleFold {std::string(info.layer)};
    ImGui::PopID();
}

// Half away from zero, as the detail texts round.
long long rounded(double value) { return static_cast<long long>(value < 0 ? value - 0.5 : value + 0.5); }

std::string number_text(double value)
{
    return fmt::format("{}", rounded(value));
}

// The grey text at the row's right: what the kind says about the object in a few words.
std::string detail_text(const OutlineTab& tab, ObjectKind kind, const base::json::Value& object)
{
    namespace json = ::arena::json;
    switch (kind) {
    case ObjectKind::Spawn:
        return number_text(arena::SpawnRef(object).yaw()) + "°";
    case ObjectKind::Bot: {
        std::string text;
        if (const arena::BotRef bot(object); bot.names_weapon())
            text = weapons::display_name(bot.weapon()) + " · ";
        return text + labels::bot_variants_summary(object);
    }
    case ObjectKind::Zeduva: {
        const arena::ZeduvaRef zeduva(object);
        std::string text = labels::grenade_label(zeduva.grenade());
        if (!zeduva.names_target())
            text += " · no target";
        return text;
    }
    case ObjectKind::Route: {
        const auto* recording = arena::RouteRef(object).recording();
        return labels::recording_length_text(recording) + (recording ? labels::recording_moves_text(*recording) : "");
    }
    case ObjectKind::Zone: {
        const arena::Box box = arena::zone_shape(object);
        return fmt::format("{} × {}", rounded(box.max.x - box.min.x), rounded(box.max.y - box.min.y));
    }
    case ObjectKind::Wall: {
        const arena::WallRef wall(object);
        const auto from = wall.from().value_or(::arena::V3{});
        const auto to = wall.to().value_or(::arena::V3{});
        return number_text(std::hypot(to.x - from.x, to.y - from.y)) + " u";
    }
    case ObjectKind::Point: {
        const std::string_view id = arena::PointRef(object).id();
        std::size_t wakes = 0;
        for (const base::json::Value& bot : arena::bots_of(tab.document.arena))
            if (const arena::ReleaseRef release = arena::BotRef(bot).release();
                release.present() && release.when() == ::arena::enum_name(::arena::ReleaseWhen::PointSeen) &&
                release.target(arena::ReleaseTarget::Point) == id)
                ++wakes;
        return wakes ? fmt::format("wakes {}", wakes) : std::string();
    }
    case ObjectKind::Path:
        return fmt::format("{} points", arena::PathRef(object).point_count());
    case ObjectKind::Bomb:
        return fmt::format("site {}", arena::BombRef(object).site());
    case ObjectKind::World:
        return world::part_subtitle(object);
    case ObjectKind::Prop:
        return props_panel::prop_summary(object);
    case ObjectKind::Target:
        return targets_panel::set_summary(object);
    default:
        return {};
    }
}

std::uint32_t swatch_colour(const KindInfo& info, const base::json::Value& object)
{
    if (info.kind == ObjectKind::Zone || info.kind == ObjectKind::Wall || info.kind == ObjectKind::Point)
        return kind_colour(info.kind, object);
    if (info.kind == ObjectKind::Target) {
        const std::string_view colour = arena::TargetSetRef(object).color_text();
        const bool hex = colour.size() == 7 && colour[0] == '#'
            && colour.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string_view::npos;
        return hex ? static_cast<std::uint32_t>(std::stoul(std::string(colour.substr(1)), nullptr, 16)) : 0xFF8C00;
    }
    return info.colour;
}


// Every object row is this tall, with no spacing between rows.
constexpr float row_height = 24;

void object_row(OutlineTab& tab, const KindInfo& info, std::size_t index, const base::json::Value& object, float brightness,
                float indent, const PickedBots& picked, std::optional<Action>& asked)
{
    // Each row's widgets carry its kind and index, so that a click never reaches another kind's row.
    ImGui::PushID(info.layer.data(), info.layer.data() + info.layer.size());
    ImGui::PushID(static_cast<int>(index));
    const bool renaming = tab.outline.pending_rename && tab.outline.pending_rename->kind == info.layer && tab.outline.pending_rename->index == index;
    const float width = std::max(1.0f, ImGui::GetContentRegionAvail().x);
    ++tab.outline.rows_given_work;
    // A row scrolled out of sight only keeps its place, so that a list of thousands of bots costs the rows in sight;
    // one being renamed or with its menu open is laid out whole, and so is every row while the list is logged.
    if (!renaming && !ImGui::GetCurrentContext()->LogEnabled && !ImGui::IsRectVisible(ImVec2(width, 24)) &&
        !ImGui::IsPopupOpen("row_menu")) {
        ImGui::Dummy(ImVec2(width, 24));
        ImGui::PopID();
        ImGui::PopID();
        return;
    }
    const Selection& selection = tab.document.selection;
    const std::string id(::arena::json::id_of(object));
    const bool selected = (selection.kind == info.kind && selection.index == index)
        || (info.kind == ObjectKind::Bot && !id.empty() && picked.contains(id));
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float x0 = at.x, x1 = at.x + width, yc = at.y + 12;
    const bool pressed = ImGui::InvisibleButton("row", ImVec2(width, 24));
    const bool hovered = ImGui::IsItemHovered();
    const bool double_clicked = hovered && ImGui::IsMouseDoubleClicked(0);
    const bool right_clicked = ImGui::IsItemClicked(ImGuiMouseButton_Right);
    ImGui::SetItemAllowOverlap();
    std::optional<Action> menu_asked;
    if (ImGui::BeginPopupContextItem("row_menu")) {
        row_menu(menu_asked, info.kind, index, tab.document, object);
        ImGui::EndPopup();
    }
    ImDrawList* painter = ImGui::GetWindowDrawList();
    if (selected)
        painter->AddRectFilled(at, ImVec2(x1, at.y + 24), gui::palette::selected_row.u32(), 4);
    else if (hovered)
        painter->AddRectFilled(at, ImVec2(x1, at.y + 24), gui::palette::hovered_row.u32(), 4);
    float f = brightness;
    if (!::arena::json::enabled_of(object))
        f *= 0.55f;
    ImU32 name_colour = gui::palette::label_text.u32();
    if (info.kind == ObjectKind::Bot && arena::layout_of(object) != tab.document.layout) {
        f *= 0.5f;
        name_colour = gui::palette::muted_text.u32();
    }
    const float swatch_x = x0 + 34 + indent;
    painter->AddRectFilled(ImVec2(swatch_x - 4, yc - 4), ImVec2(swatch_x + 4, yc + 4), dimmed(swatch_colour(info, object), f), 2);
    std::optional<std::uint8_t> level;
    for (bool tag : {false, true})
        if (auto found = problem_level(tab.checks, id, tag ? 1 : 0))
            level = std::max(level.value_or(0), *found);
    if (level)
        painter->AddCircleFilled(ImVec2(x0 + 22 + indent, yc), 3.5f,
                                 *level == 2 ? gui::palette::error.u32() : gui::palette::warning.u32());
    const float name_x = x0 + 44 + indent;
    if (renaming) {
        ImGui::SetCursorScreenPos(ImVec2(name_x, at.y + 2));
        if (!ImGui::IsAnyItemActive())
            ImGui::SetKeyboardFocusHere();
        // All of it selected when the field takes the keyboard: typing replaces the name, Enter keeps it.
        widgets::name_field("rename", tab.outline.pending_rename->text, std::max(1.0f, x1 - 6 - name_x), nullptr,
                            ImGuiInputTextFlags_AutoSelectAll);
        if (ImGui::IsItemDeactivated())
            asked = action::FinishRename {!ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape))};
    } else {
        float right = x1 - 6;
        if (info.kind == ObjectKind::Zeduva || info.kind == ObjectKind::Route) {
            const ImVec2 badge = gui::fonts().small->CalcTextSizeA(9, FLT_MAX, 0, "REC");
            right -= badge.x;
            text_at(gui::fonts().small, 9, ImVec2(right, yc - badge.y / 2), gui::palette::faint_text.u32(), "REC");
            right -= 6;
        }
        const std::string detail = detail_text(tab, info.kind, object);
        if (!detail.empty()) {
            const ImVec2 size = gui::fonts().small->CalcTextSizeA(10, FLT_MAX, 0, detail.c_str());
            right -= size.x;
            text_at(gui::fonts().small, 10, ImVec2(right, yc - size.y / 2), grey, detail);
        }
        const std::string title = labels::describe_object(info.kind, object, index);
        const float room = std::max(0.0f, right - 6 - name_x);
        ImGui::SetCursorScreenPos(ImVec2(name_x, yc - name_size / 2));
        if (selected)
            name_label(title, gui::palette::selected_text.u32(), room);
        else if (name_colour == gui::palette::label_text.u32())
            row_label(title, room);
        else
            name_label(title, name_colour, room);
        // A name cut short shows whole when its row is hovered.
        if (const std::string whole = gui::shown_text(title);
            hovered && gui::fonts().note->CalcTextSizeA(name_size, FLT_MAX, 0, whole.c_str()).x > room)
            ImGui::SetTooltip("%s", whole.c_str());
        ImGui::LogText("\n");
    }
    ImGui::SetCursorScreenPos(ImVec2(at.x, at.y + 24));
    ImGui::Dummy(ImVec2(0, 0));
    if (double_clicked)
        asked = action::Select {info.kind, index, true};
    else if (pressed)
        asked = info.kind == ObjectKind::Bot && ImGui::GetIO().KeyCtrl ? Action(action::ToggleBulk {index})
                                                                        : Action(action::Select {info.kind, index, false});
    if (menu_asked)
        asked = std::move(menu_asked);
    else if (right_clicked) {
        // The menu acts on the row that was right-clicked, so the row is selected at once.
        select(tab.document, index, info.kind);
        tab.document.redraw = true;
    }
    ImGui::PopID();
    ImGui::PopID();
}

// The rows of `count` objects of one kind, the k-th being `objects[index_of(k)]`, one under another. While no menu
// is open at the tab's level, the rows out of sight are passed over together by their height and only those in
// sight, and the one being renamed, are given a row's work; while one is open, every row is asked whether the menu
// is its own, so that the row it belongs to keeps it even when scrolled away. A logged list lays out every row.
template <typename IndexOf>
void object_rows(OutlineTab& tab, const KindInfo& info, const std::vector<const base::json::Value*>& objects,
                 std::size_t count, IndexOf index_of, bool menu_open, float brightness, float indent,
                 const PickedBots& picked, std::optional<Action>& asked)
{
    if (menu_open) {
        for (std::size_t k = 0; k < count; ++k)
            object_row(tab, info, index_of(k), *objects[index_of(k)], brightness, indent, picked, asked);
        return;
    }
    ImGuiListClipper clipper;
    clipper.Begin(static_cast<int>(count), row_height);
    if (const auto& rename = tab.outline.pending_rename; rename && rename->kind == info.layer)
        for (std::size_t k = 0; k < count; ++k)
            if (index_of(k) == rename->index)
                clipper.ForceDisplayRangeByIndices(static_cast<int>(k), static_cast<int>(k) + 1);
    while (clipper.Step())
        for (int k = clipper.DisplayStart; k < clipper.DisplayEnd; ++k) {
            const std::size_t i = index_of(static_cast<std::size_t>(k));
            object_row(tab, info, i, *objects[i], brightness, indent, picked, asked);
        }
}

void layout_row(OutlineTab& tab, std::int64_t layout, std::size_t count, bool folded, std::optional<Action>& asked)
{
    ImGui::PushID(static_cast<int>(layout));
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float width = ImGui::GetContentRegionAvail().x;
    if (ImGui::InvisibleButton("layout", ImVec2(std::max(1.0f, width), 22))) {
        const float x = ImGui::GetIO().MousePos.x - at.x;
        if (x < 30)
            asked = action::ToggleFold {fmt::format("bot_layout_{}", layout)};
        else
            asked = action::ShowLayout {layout};
    }
    ImDrawList* painter = ImGui::GetWindowDrawList();
    if (ImGui::IsItemHovered()) {
        painter->AddRectFilled(at, ImVec2(at.x + width, at.y + 22), gui::palette::hovered_item.u32(), 4);
        ImGui::SetTooltip("Click to show this layout in the view; the arrow folds it");
    }
    icons::paint_icon(*painter, ImVec2(at.x + 17, at.y + 6), ImVec2(at.x + 27, at.y + 16), folded ? 13 : 14, grey);
    text_at(gui::fonts().body, 12, ImVec2(at.x + 32, at.y + 4), light, layout_label(layout));
    const std::string note = layout == tab.document.layout ? fmt::format("{} · shown", count) : std::to_string(count);
    const float note_width = gui::fonts().small->CalcTextSizeA(10, FLT_MAX, 0, note.c_str()).x;
    text_at(gui::fonts().small, 10, ImVec2(at.x + width - 30 - note_width, at.y + 5), grey, note);
    ImGui::LogText("\n");
    ImGui::PopID();
}

bool tool_active(const OutlineTab& tab, const Tool& tool) { return tab.tool == tool; }

} // namespace

std::uint32_t kind_colour(ObjectKind kind, const base::json::Value& object)
{
    using ::arena::ZoneRole;
    const auto named = [](ZoneRole role) { return ::arena::enum_name(role); };
    switch (kind) {
    case ObjectKind::Spawn: return 0x3DDC84;
    case ObjectKind::Bot: return 0xFF5A5A;
    case ObjectKind::Zeduva: return 0x4DD0E1;
    case ObjectKind::Route: return 0xD17BFF;
    case ObjectKind::Zone: {
        const std::string_view role = arena::ZoneRef(object).run_role();
        if (role == named(ZoneRole::Fail))
            return 0xFF3D5A;
        if (role == named(ZoneRole::Keep))
            return 0x2EF2C0;
        if (role == named(ZoneRole::Checkpoint))
            return 0x4D8DFF;
        if (role == named(ZoneRole::Finish))
            return 0xFFFFFF;
        if (role == named(ZoneRole::Wake))
            return 0xFFD23D;
        return 0x9AA0A6;
    }
    case ObjectKind::Wall: return arena::WallRef(object).is_marker() ? 0x9AA0A6 : 0xFF3D5A;
    case ObjectKind::Point: return arena::PointRef(object).wakes() ? 0xFFD23D : 0x9AA0A6;
    case ObjectKind::Path: return 0xFFFFFF;
    case ObjectKind::World: return 0x9AD0FF;
    case ObjectKind::Prop: return 0x9AA7B8;
    case ObjectKind::Target: return 0xFF8C00;
    default: return 0xFF4030;
    }
}

std::string layout_label(std::int64_t layout)
{
    if (layout <= 0)
        return "Layout A";
    if (layout <= 25)
        return fmt::format("Layout {}", static_cast<char>('A' + layout));
    return fmt::format("Layout L{}", layout);
}

void show_kind(OutlineTab& tab, ObjectKind kind)
{
    const KindInfo* info = kind_info(kind);
    if (!info)
        return;
    settings::toggle_layer(tab.settings.hidden_layers, info->layer);
    if (tab.document.selection.kind == kind && !kind_shown(kind, tab.settings.hidden_layers, tab.player_view))
        select(tab.document, 0, ObjectKind::None);
    tab.actions.save_settings();
    // The document is unchanged; the view draws and builds its layers again.
    tab.document.redraw = true;
    tab.document.rebuild = true;
}

void apply_action(OutlineTab& tab, const Action& asked)
{
    std::visit(
        [&](const auto& a) {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, action::ToggleShown>) {
                show_kind(tab, a.kind);
            } else if constexpr (std::is_same_v<A, action::ToggleFold>) {
                settings::toggle_layer(tab.settings.folded_layers, a.layer);
                tab.actions.save_settings();
            } else if constexpr (std::is_same_v<A, action::Select>) {
                select(tab.document, a.index, a.kind);
                tab.document.redraw = true;
                if (a.fly)
                    tab.panel.focus_selection();
            } else if constexpr (std::is_same_v<A, action::ToggleBulk>) {
                tab.panel.toggle_bulk_bot(a.index);
                tab.document.redraw = true;
            } else if constexpr (std::is_same_v<A, action::StartRename>) {
                select(tab.document, a.index, a.kind);
                const auto objects = objects_of_kind(tab.document.arena, a.kind);
                // The field starts from the name the row shows (an unnamed object's default title).
                std::string name =
                    a.index < objects.size() ? labels::describe_object(a.kind, *objects[a.index], a.index) : std::string();
                tab.outline.pending_rename = PendingRename {std::string(kind_info(a.kind)->layer), a.index, std::move(name)};
            } else if constexpr (std::is_same_v<A, action::FinishRename>) {
                // A committed name is an edit of the document, which asks the view to redraw itself.
                finish_rename(tab.document, tab.outline.pending_rename, a.commit);
            } else if constexpr (std::is_same_v<A, action::Delete>) {
                // The author's selection stays: a row's menu deletes its own object, whatever is selected.
                tab.panel.delete_object(a.kind, a.index);
            } else if constexpr (std::is_same_v<A, action::ShowLayout>) {
                bots::show_layout(tab.document, a.layout);
            }
        },
        asked);
}

void row_label(std::string_view text, float width) { name_label(text, gui::palette::label_text.u32(), width); }

void outline_tab(OutlineTab& tab)
{
    const auto* root = tab.document.arena.get_if<base::json::Object>();
    if (!root || root->empty()) {
        ui::empty_note(21, "Open an arena to see its objects.");
        return;
    }
    std::optional<Action> asked;
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 0));
    const auto& hidden = tab.settings.hidden_layers;
    const auto& folded = tab.settings.folded_layers;
    const PickedBots picked(tab.document.selection);
    // Asked once a frame: whether a row's menu (or any other popup at the tab's level) is open.
    const bool menu_open = ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId);
    for (ObjectKind kind : shown_order) {
        const KindInfo& info = *kind_info(kind);
        const auto objects = objects_of_kind(tab.document.arena, kind);
        if (objects.empty() && !info.listed_when_empty)
            continue;
        const bool shown = kind_shown(kind, hidden, tab.player_view);
        const bool is_folded = listed(folded, info.layer);
        header_row(info, objects.size(), shown, is_folded, asked);
        if (!is_folded) {
            const float opacity = shown ? 1 : 0.45f;
            const auto layouts =
                kind == ObjectKind::Bot ? layouts_with(tab.document, 0) : std::vector<std::int64_t>();
            if (layouts.size() >= 2) {
                for (std::int64_t layout : layouts) {
                    std::vector<std::size_t> members;
                    for (std::size_t i = 0; i < objects.size(); ++i)
                        if (arena::layout_of(*objects[i]) == layout)
                            members.push_back(i);
                    const bool layout_folded = listed(folded, fmt::format("bot_layout_{}", layout));
                    layout_row(tab, layout, members.size(), layout_folded, asked);
                    if (!layout_folded)
                        object_rows(
                            tab, info, objects, members.size(), [&](std::size_t k) { return members[k]; }, menu_open,
                            opacity, 12, picked, asked);
                }
            } else {
                object_rows(
                    tab, info, objects, objects.size(), [](std::size_t k) { return k; }, menu_open, opacity, 0, picked,
                    asked);
            }
        }
        if (objects.empty()) {
            const ImVec2 at = ImGui::GetCursorScreenPos();
            ImGui::Dummy(ImVec2(0, 24));
            if (kind == ObjectKind::Spawn)
                text_at(gui::fonts().note, 11, ImVec2(at.x + 30, at.y + 5), gui::palette::warning.u32(),
                        "None yet: press 1 and click the map (needed to save)");
            else
                text_at(gui::fonts().note, 11, ImVec2(at.x + 30, at.y + 5), grey, "None yet: press B and click the map");
            ImGui::LogText("\n");
        }
    }
    ImGui::PopStyleVar();
    ImGui::Dummy(ImVec2(0, 8));
    ImGui::PushFont(gui::fonts().small);
    ImGui::TextColored(gui::palette::muted_text.vec4(), "ADD");
    ImGui::PopFont();
    ImGui::Dummy(ImVec2(0, 2));
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(4, 4));
    ImGui::PushFont(gui::fonts().note);
    std::optional<Tool> chosen;
    bool first = true;
    const float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
    for (const AddEntry& entry : add_entries()) {
        if (entry.kind != ObjectKind::World && !objects_of_kind(tab.document.arena, entry.kind).empty())
            continue;
        const std::optional<Tool> tool = entry.tool;
        const tools::ToolInfo* row = tools::tool_info(entry.tool);
        if (!row)
            continue;
        const std::string caption = fmt::format("+ {}", row->label);
        const ImVec2 size = ImGui::CalcTextSize(caption.c_str());
        const float width = size.x + 4;
        // A button that would not fit whole after the last one starts the next row.
        if (!first && ImGui::GetItemRectMax().x + ImGui::GetStyle().ItemSpacing.x + width <= right)
            ImGui::SameLine();
        first = false;
        const bool active = tool_active(tab, *tool);
        if (ImGui::Selectable(caption.c_str(), active, 0, ImVec2(width, std::max(20.0f, size.y))))
            chosen = active ? Tool {BasicTool::Select} : *tool;
        if (ImGui::IsItemHovered())
            if (const tools::ToolInfo* about = tools::tool_info(*tool))
                ImGui::SetTooltip("%s", gui::shown_text(about->help).c_str());
    }
    ImGui::PopFont();
    ImGui::PopStyleVar();
    if (chosen)
        tab.actions.set_tool(*chosen);
    if (asked)
        apply_action(tab, *asked);
}

} // namespace editor::outline

namespace editor::outline {

std::optional<std::uint8_t> problem_level(const views::Checks& checks, std::string key, std::uint8_t tag)
{
    const auto found = checks.problem_marks.find({std::move(key), tag != 0});
    if (found == checks.problem_marks.end())
        return std::nullopt;
    return found->second;
}

} // namespace editor::outline
