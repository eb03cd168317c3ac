/*
 * Draws the rows of the settings window with ImGui and reports what the user changed without
 * touching the arena itself. A row usually starts with the label cell, which leaves the cursor on
 * the same line for the control. Changes leave by three routes: appended to the edit list, handed
 * to a callback, or put in an optional or enum slot that stays as it was when nothing is picked.
 * The combos fill their menus only while the popup is open, and the fail row opens the popup that
 * the fail menu fills.
 */
#include "tolvo-editor/views/settings_window/rows.h"

#include "tolvo-editor/document/settings_writers.h"
#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/weapons.h"
#include "tolvo-editor/gui/icons.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/gui/palette.h"
#include "tolvo-editor/views/settings_window/writers.h"
#include "tolvo-editor/gui/shown_text.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace editor::arena_panel {

namespace {

ImVec4 colour_of(std::uint32_t argb)
{
    // ImGui's own packed colours have red in the lowest byte by default, so an ARGB number has to
    // be taken apart here: 0xff8a8a8a becomes 138 / 255, about 0.54, for red, green and blue, with
    // alpha 1.
    return ImVec4(((argb >> 16) & 0xff) / 255.f, ((argb >> 8) & 0xff) / 255.f, (argb & 0xff) / 255.f,
                  ((argb >> 24) & 0xff) / 255.f);
}

void note_label(std::string_view text, std::uint32_t colour)
{
    // The font goes first because the alignment below works from the current font's size.
    ImGui::PushFont(gui::fonts().note);
    ImGui::PushStyleColor(ImGuiCol_Text, colour_of(colour));
    ImGui::AlignTextToFramePadding();
    gui::text(text);
    ImGui::PopStyleColor();
    ImGui::PopFont();
}

void value_label(std::string_view text, const ImVec4& colour)
{
    ImGui::PushStyleColor(ImGuiCol_Text, colour);
    gui::text(text);
    ImGui::PopStyleColor();
}

// The votes mark: a skull, for the headshot votes the figure counts.
constexpr icons::Icon votes_icon = 39;

bool selectable(std::string_view text, bool selected)
{
    // ImGui needs a terminated string, which a view doesn't promise, hence the copy.
    const std::string label(text);
    return ImGui::Selectable(label.c_str(), selected);
}

} // namespace

std::string_view choice_face(const Choices& choices, std::string_view value)
{
    for (const Choice& choice : choices)
        if (choice.value == value)
            return choice.text;
    return {};
}

Value arena_number(double v) { return arena::number_value(v); }

void label_cell(std::string_view label)
{
    // Taken before the dummy moves the cursor, as the text is painted at this spot afterwards.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(58, 22));
    ImFont* font = gui::fonts().body;
    const float size = font ? font->FontSize : ImGui::GetFontSize();
    // Painted straight into the draw list, so a long label doesn't widen the cell and the controls
    // of all rows start at the same x. A font of size 14 sits (22 - 14) / 2 = 4 below the top.
    ImGui::GetWindowDrawList()->AddText(font, size, ImVec2(at.x, at.y + (22 - size) / 2),
                                        gui::palette::label_text.u32(), label.data(), label.data() + label.size());
    ImGui::SameLine();
}

void row_note(std::string_view text, std::uint32_t colour) { note_label(text, colour); }

std::string type_value(std::string_view template_id, std::string_view template_name)
{
    return std::string(template_id == "blank" ? std::string_view("Arena") : template_name);
}

void type_row(std::string_view template_id, std::string_view template_name)
{
    label_cell("Type");
    ImGui::AlignTextToFramePadding();
    value_label(type_value(template_id, template_name), gui::palette::label_text.vec4());
}

void votes_row(std::string value)
{
    label_cell("Votes");
    // Kept so that the value can return to the top of the row after the mark, which is lowered by
    // (22 - 12) / 2 = 5.
    const ImVec2 start = ImGui::GetCursorPos();
    // The mark stands in the middle of the 22-point row; only it explains the figure.
    ImGui::SetCursorPosY(start.y + 5);
    ImGui::Dummy(ImVec2(12, 12));
    // Hover state and rectangle belong to the last item submitted, so both are used before the
    // value is drawn.
    const bool hovered = ImGui::IsItemHovered();
    icons::paint_icon(*ImGui::GetWindowDrawList(), ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), votes_icon,
                      gui::palette::label_text.u32());
    if (hovered)
        ImGui::SetTooltip("%s", gui::shown_text(votes_explanation).c_str());
    ImGui::SameLine();
    // SameLine goes back to the mark's lowered line; without this the value would stand 5 too low.
    ImGui::SetCursorPosY(start.y);
    ImGui::AlignTextToFramePadding();
    value_label(value, gui::palette::label_text.vec4());
}

std::optional<double> number_cell(const char* id, std::string_view unit, double value, float width,
                                  std::string_view hover, const ui::FieldRefusal& named, const ui::NumberRule& rule)
{
    return ui::number_field(id, unit, value, width, hover, named, rule);
}

bool begin_choice(const char* id, std::string_view face, float width, float popup_height)
{
    // The "##" hides the id, so the combo shows no label beside its frame.
    const std::string label = std::string("##") + id;
    const std::string shown(face);
    ImGui::SetNextItemWidth(width);
    // The constraint holds for the next window begun, here the combo's popup, and replaces ImGui's
    // usual height limit. A height of 0 leaves that limit in place.
    if (popup_height > 0)
        ImGui::SetNextWindowSizeConstraints(ImVec2(0, 0), ImVec2(FLT_MAX, popup_height));
    return ImGui::BeginCombo(label.c_str(), shown.c_str());
}

void choice_menu(std::string_view current, Edits& edits, const arena::SettingMember& setting, const Choices& choices)
{
    // The selectable comes first in the condition so that the current entry is drawn too; with the
    // comparison first, && would skip it.
    for (const Choice& choice : choices)
        if (selectable(choice.text, current == choice.value) && current != choice.value)
            edits.push_back(setting.edit(Value(std::string(choice.value))));
}

void toggle_pair(std::string_view current, Edits& edits, const arena::SettingMember& setting,
                 const std::array<Choice, 2>& entries)
{
    ImGui::AlignTextToFramePadding();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i)
            ImGui::SameLine();
        // The member's name keeps the two pairs' entries apart.
        const std::string label = std::string(entries[i].text) + "##" + std::string(setting.member);
        const bool current_entry = current == entries[i].value;
        // Measured without the part after "##". An explicit size is needed because a selectable of
        // width 0 stretches over the rest of the row and leaves no room for the second entry.
        const ImVec2 size = ImGui::CalcTextSize(label.c_str(), nullptr, true);
        if (ImGui::Selectable(label.c_str(), current_entry, 0, size) && !current_entry)
            edits.push_back(setting.edit(Value(std::string(entries[i].value))));
    }
}

void weapon_combo(const char* id, std::string_view current, WeaponMode mode,
                  const std::function<void(std::optional<Value>)>& on_pick)
{
    const std::string_view empty = mode == WeaponMode::Bots ? "AK-47 (default)" : "None";
    const std::string face = current.empty() ? std::string(empty) : weapons::display_name(current);
    // A closed combo ends here, before the item list is built; EndCombo may be called only after a
    // begin that returned true.
    if (!begin_choice(id, face, 120, 360))
        return;
    const std::uint8_t filter = mode == WeaponMode::Primary ? 0 : mode == WeaponMode::Pistol ? 1 : 2;
    const std::vector<weapons::ChoiceItem> items = weapons::weapon_picker_items(current, empty, filter);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const weapons::ChoiceItem& item = items[i];
        // The empty choice keeps its plain label as its id; a weapon is told apart by its item id.
        const std::string label = item.value.empty() ? item.label : item.label + "##" + item.value;
        // Two kinds of none meet here. No result from weapon_picker_pick means the click changes
        // nothing and the callback isn't called; an empty string is a real pick of the empty
        // choice and reaches the callback as none.
        if (ImGui::Selectable(label.c_str(), item.selected))
            if (std::optional<std::string> picked = weapons::weapon_picker_pick(current, item))
                on_pick(picked->empty() ? std::nullopt : std::optional<Value>(Value(std::move(*picked))));
        // The empty choice stands apart from the weapons.
        if (i == 0)
            ImGui::Separator();
    }
    ImGui::EndCombo();
}

std::string starts_at_face(std::size_t spawns, bool random)
{
    if (spawns == 0)
        return random ? "a random spawn (none yet)" : "no spawn yet";
    if (spawns == 1)
        return random ? "a random spawn (1 so far)" : "the spawn";
    // Zero and one have been answered above, so the plural is right: 3 gives "a random one of 3
    // spawns" or "the first of 3 spawns".
    const std::string n = std::to_string(spawns);
    return random ? "a random one of " + n + " spawns" : "the first of " + n + " spawns";
}

void spawn_pick_menu(bool random, SpawnMode& result)
{
    // `result` is written only when the pick differs from `random`, so the caller should pass it
    // in as Unchanged.
    if (ImGui::Selectable("the first spawn", !random) && random)
        result = SpawnMode::First;
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Every run starts at the first spawn; the Spawn tool moves it");
    if (ImGui::Selectable("a random spawn", random) && !random)
        result = SpawnMode::Random;
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Each run picks one of the spawns; each click of the Spawn tool adds one");
}

void win_row(const std::string& when, std::optional<double> count, std::optional<WinChange>& change)
{
    const writers::WinKind& row = writers::win_kind_row(when);
    // A kind with a unit leaves room for the 70-wide count cell; one without takes the rest of the
    // row less 4.
    const float width = row.unit.empty() ? ImGui::GetContentRegionAvail().x - 4 : 190;
    if (begin_choice("win", row.text, width)) {
        for (const writers::WinKind& kind : writers::WIN_KINDS) {
            const std::string label(kind.text);
            // A new kind is reported without a count, since the old number may have measured
            // something else, seconds rather than kills.
            if (ImGui::Selectable(label.c_str(), kind.name == when) && kind.name != when)
                change = WinChange{std::string(kind.name), std::nullopt};
        }
        ImGui::EndCombo();
    }
    // `row` still describes the kind passed in. After a pick, the count cell follows the new kind
    // only once the caller passes that kind back as `when`.
    if (row.unit.empty())
        return;
    ImGui::SameLine();
    // The count the rule is written with, so that a stepped cell shows what the arena gets.
    if (auto v = number_cell("win_n", row.unit, count.value_or(0), 70, "How many (kills) or how long (seconds)",
                             {"the count", row.unit}, {.whole = true, .least = 1}))
        change = WinChange{when, *v};
}

void fail_menu(const std::vector<std::string>& rules, std::optional<std::string>& toggle,
               std::optional<ToolRequest>& tool)
{
    for (const writers::FailKind& kind : writers::FAIL_KINDS) {
        // Rules already set aren't offered, so a toggle from this menu adds one, while the same
        // slot filled by a chip in fail_row removes one.
        if (std::find(rules.begin(), rules.end(), kind.name) != rules.end())
            continue;
        if (selectable(kind.text, false)) {
            toggle = std::string(kind.name);
            ImGui::CloseCurrentPopup();
        }
    }
    // The entries below leave `toggle` alone and ask for a drawing tool instead.
    ImGui::Separator();
    if (selectable("they enter a zone… (draw it)", false)) {
        // The hint is a view, which is fine for a literal; a string put together here would be
        // gone before the caller reads it.
        tool = ToolRequest{false, "Draw the zone, then pick Fail when the player enters."};
        ImGui::CloseCurrentPopup();
    }
    if (selectable("they leave a zone… (draw it)", false)) {
        tool = ToolRequest{false, "Draw the zone, then pick Keep the player inside."};
        ImGui::CloseCurrentPopup();
    }
    if (selectable("they cross a wall… (draw it)", false)) {
        tool = ToolRequest{true, "Click where the wall starts, then where it ends."};
        ImGui::CloseCurrentPopup();
    }
}

void fail_row(const std::vector<std::string>& rules, std::optional<std::string>& toggle,
              std::optional<ToolRequest>& tool)
{
    // Popped at the very end, so the popup's entries get this spacing as well.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(4, 4));
    // Measured before the first chip, because the space left shrinks as the cursor moves along the
    // line.
    const float right = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x;
    // Chips wrap onto further lines when the next one doesn't fit.
    const auto place = [&](float width, bool first) {
        if (first)
            return;
        // The cursor has to be on the current line before the check: with the edge at 400 and the
        // cursor at 350, a chip 60 wide would end at 410 and moves to a new line.
        ImGui::SameLine();
        if (ImGui::GetCursorScreenPos().x + width > right)
            ImGui::NewLine();
    };
    bool first = true;
    if (rules.empty()) {
        note_label("nothing (zones and walls still can)", 0xff8a8a8a);
        // The note counts as the first piece, so the add button follows it on the same line.
        first = false;
    }
    // Pushed before the widths are measured, so that they match the text as drawn.
    ImGui::PushFont(gui::fonts().note);
    for (std::size_t i = 0; i < rules.size(); ++i) {
        if (i > 0) {
            place(ImGui::CalcTextSize("or").x, first);
            ImGui::PushStyleColor(ImGuiCol_Text, colour_of(0xff8a8a8a));
            ImGui::AlignTextToFramePadding();
            ImGui::TextUnformatted("or");
            ImGui::PopStyleColor();
        }
        // The index keeps the ids apart even if two rules have the same words.
        const std::string label = std::string(writers::fail_text(rules[i])) + "  ×##fail" + std::to_string(i);
        // A button is as wide as its visible text plus the padding on both sides, so the id part
        // is left out of the measure.
        place(ImGui::CalcTextSize(label.c_str(), nullptr, true).x + 2 * ImGui::GetStyle().FramePadding.x, first);
        first = false;
        // `rules` isn't changed here, so the loop can go on; the chip disappears once the caller
        // passes a list without it.
        if (ImGui::Button(label.c_str()))
            toggle = rules[i];
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("Remove");
    }
    place(ImGui::CalcTextSize("+ or …").x + 2 * ImGui::GetStyle().FramePadding.x, first);
    if (ImGui::Button("+ or …##fail_add"))
        ImGui::OpenPopup("fail_menu");
    // Ends before the popup, so the menu is drawn in the font that was in use before the chips.
    ImGui::PopFont();
    // The popup must be begun at the same id level at which it was opened; an id pushed around
    // just one of the two calls would keep it from showing.
    if (ImGui::BeginPopup("fail_menu")) {
        fail_menu(rules, toggle, tool);
        ImGui::EndPopup();
    }
    ImGui::PopStyleVar();
}

} // namespace editor::arena_panel
