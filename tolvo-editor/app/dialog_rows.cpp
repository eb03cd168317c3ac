/*
 * Draws dialog rows with Dear ImGui, so the drawing functions must run inside an open window of
 * the current frame. The settings rows keep no state of their own: each frame they show the
 * caller's value and write a change straight back through the reference. The texts they show are
 * built by separate functions that draw nothing, such as autosave_face, shortcut_groups and
 * notice_date, and the drawing functions call those. Every font, style, disabled block, combo and
 * table opened here is closed in the same function.
 */
#include "tolvo-editor/app/dialog_rows.h"

#include "tolvo-editor/document/tools.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/gui/palette.h"
#include "tolvo-editor/views/preview/choices.h"
#include "tolvo-editor/views/ui/shortcut_keys.h"
#include "tolvo-editor/views/shared/ui_widgets.h"
#include "tolvo-editor/gui/shown_text.h"
#include "tolvo-editor/services/backend/rows.h"

#include <imgui.h>

#include <chrono>
#include <cmath>
#include <fmt/format.h>

namespace editor::settings_dialog {

namespace {

const ImVec4 label_grey(0xb4 / 255.0f, 0xb4 / 255.0f, 0xb4 / 255.0f, 1);

// Draws the label in the small note font and ends with SameLine, so the widget the caller draws
// next lands to its right. The frame padding alignment puts the text on the baseline of that
// widget.
void row_label(const char* text)
{
    ImGui::PushFont(gui::fonts().note);
    ImGui::AlignTextToFramePadding();
    ImGui::TextColored(label_grey, "%s", text);
    ImGui::PopFont();
    ImGui::SameLine();
}

} // namespace

void folder_row(std::string& path, std::string& error, const FolderPicker& pick, const Cs2Finder& find)
{
    // The edit buffer is rebuilt from `path` on each frame, and `path` changes only when the input
    // reports an edit or Detect finds a folder.
    std::string buffer = gui::box_text(path).value_or(path);
    // ImGui edits in place and can't grow this buffer, so it gets room to type: a 20-byte path
    // gets 1024 bytes, a 1000-byte path 1256. The added bytes are zeros, which keeps the text
    // terminated.
    buffer.resize(std::max<std::size_t>(buffer.size() + 256, 1024));
    ImGui::SetNextItemWidth(330);
    const bool reading_order = gui::begin_box_in_reading_order(buffer.c_str());
    if (ImGui::InputTextWithHint("##cs2_folder", "…/Counter-Strike Global Offensive", buffer.data(), buffer.size()))
        path = gui::stored_text(buffer.c_str());
    // The closing call is made only when the opening one returned true, and it gets the buffer as
    // it stands after this frame's typing.
    if (reading_order)
        gui::end_box_in_reading_order(buffer.c_str(), "##cs2_folder");
    ImGui::SameLine();
    if (!pick)
        ImGui::BeginDisabled();
    // The test of `pick` after the click guards the call itself: calling an empty std::function
    // throws.
    if (ui::compact_button("Choose…") && pick)
        pick("Choose your Counter-Strike 2 folder");
    if (!pick) {
        ImGui::EndDisabled();
        // ImGui reports a disabled item as not hovered unless this flag is given, so without it
        // the tooltip would never appear. The check still refers to the button, because
        // EndDisabled submits no item.
        if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
            ImGui::SetTooltip("No folder picker on this system: type the folder or use Detect.");
    }
    ImGui::SameLine();
    if (ui::compact_button("Detect")) {
        // A missing finder counts as a search without results, so the click ends in the error text
        // and not in a call of an empty function.
        const std::vector<std::filesystem::path> found = find ? find() : std::vector<std::filesystem::path>{};
        if (found.empty())
            error = "No CS2 install found in the usual places.";
        else
            path = found.front().string();
    }
}

void mouse_speed_row(float& mouse_sensitivity)
{
    row_label("Mouse look speed");
    // AlwaysClamp also holds typed values (Ctrl + click on the slider) to the range: entering 10
    // stores 3.0.
    ImGui::SliderFloat("##mouse_speed", &mouse_sensitivity, 0.3f, 3.0f, "%.2f", ImGuiSliderFlags_AlwaysClamp);
}

std::vector<std::pair<float, std::string>> autosave_items()
{
    std::vector<std::pair<float, std::string>> items;
    // Each text comes from autosave_face, so an entry and the closed drop-down read the same for
    // the same value.
    for (float seconds : {5.0f, 10.0f, 30.0f, 60.0f, 0.0f})
        items.emplace_back(seconds, autosave_face(seconds));
    return items;
}

std::string autosave_face(float autosave_secs)
{
    // Any positive value gets a text, including one outside the list: 12.4 reads "12 s after the
    // last change", since the format rounds to whole seconds.
    if (autosave_secs > 0)
        return fmt::format("{:.0f} s after the last change", autosave_secs);
    return "Off: only when you save";
}

void autosave_row(float& autosave_secs)
{
    row_label("Autosave");
    // The face is made before the list is drawn, so a choice clicked in this frame shows on the
    // closed drop-down from the next frame.
    const std::string face = autosave_face(autosave_secs);
    ImGui::SetNextItemWidth(220);
    if (ImGui::BeginCombo("##autosave", face.c_str())) {
        autosave_choices(autosave_secs);
        ImGui::EndCombo();
    }
}

bool autosave_choices(float& autosave_secs)
{
    bool changed = false;
    // choice_entry stands to the left of || on purpose: it must run for every entry. With
    // `changed` first, the entries after a changed one would be skipped in that frame.
    for (const auto& [value, text] : autosave_items())
        changed = ui::choice_entry(text, autosave_secs, value) || changed;
    return changed;
}

} // namespace editor::settings_dialog

namespace editor::keys {

std::vector<ShortcutGroup> shortcut_groups()
{
    std::vector<ShortcutGroup> groups;
    groups.push_back({"Camera",
                      {{"RMB drag", "Look around"},
                       {"W A S D", "Fly"},
                       {"Space / C", "Up / down"},
                       {"Shift", "Fly fast"},
                       {"G", "Fly to the selection"}}});
    ShortcutGroup tools_group{"Tools", {}};
    // The tool rows follow the tool table, while the other groups are written out by hand and have
    // to be changed together with handle_shortcuts.
    for (auto& [key, label] : tools::tool_key_labels())
        tools_group.rows.push_back({std::move(key), std::move(label)});
    groups.push_back(std::move(tools_group));
    groups.push_back({"Selection",
                      {{"R / F", "Yaw +15° / -15° (with Ctrl: 1°)"},
                       {"Y", "Yaw = camera direction"},
                       {"X", "Mirror the selected bot's variant (swing the other way)"},
                       {"Alt + click", "Aim the selection at the clicked point"},
                       {"Ctrl + click", "Add a bot to the selection or take it out (edit several at once)"},
                       {"Ctrl A", "Select every bot of the layout shown"},
                       {"Del", "Delete"},
                       {"F2", "Rename (or right-click it in Layers)"},
                       {"Esc", "Deselect (shows the arena's properties)"}}});
    groups.push_back({"Fields",
                      {{"Drag a label", "Scrub the value (Shift ×10, Alt ×0.1)"}, {"Up / Down", "Step the value"}}});
    groups.push_back({"Arena",
                      {{"Ctrl N", "New arena (pick a template)"},
                       {"/", "Search arenas"},
                       {"Ctrl S", "Save now (it also saves by itself)"},
                       {"Ctrl Z", "Undo"},
                       {"Ctrl Y / Ctrl Shift Z", "Redo"},
                       {"Enter", "End the path being drawn"},
                       {"?", "This list"}}});
    return groups;
}

void shortcuts_list()
{
    for (const ShortcutGroup& group : shortcut_groups()) {
        ImGui::Dummy(ImVec2(0, 8));
        ui::section_label(group.title);
        // The title is a string_view, which doesn't promise a terminating zero, so it is copied
        // before it serves as the table's id. Titles should stay distinct, because equal ones
        // would give two tables the same id.
        const std::string id(group.title);
        // Pushed before BeginTable, which reads the cell padding, and popped outside the `if`, so
        // the style stack stays balanced even when the table isn't drawn.
        ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(7, 2));
        if (ImGui::BeginTable(id.c_str(), 2, ImGuiTableFlags_SizingFixedFit)) {
            std::vector<std::pair<std::string, std::string>> rows;
            for (const ShortcutRow& row : group.rows)
                rows.emplace_back(row.key, row.action);
            ui::shortcut_rows(rows);
            ImGui::EndTable();
        }
        ImGui::PopStyleVar();
    }
}

} // namespace editor::keys

namespace editor::home {

std::string notice_heading(const contract::OwnerNotice& notice)
{
    // Both choices have a fallback: an action other than `deleted` reads "unpublished" and a kind
    // other than `set` reads "arena". A deleted set named Aim gives: Staff deleted your set “Aim”.
    return fmt::format("Staff {} your {} \u201c{}\u201d",
                       notice.action == contract::OwnerNoticeAction::deleted ? "deleted" : "unpublished",
                       notice.kind == contract::OwnerNoticeKind::set ? "set" : "arena", notice.subject_name);
}

std::string notice_date(const contract::OwnerNotice& notice)
{
    // Flooring to whole days drops the time of day, so 23:59:59 on 5 March 2026 still gives
    // 2026-03-05. The casts below are needed because the calendar types convert to numbers only
    // explicitly.
    const std::chrono::year_month_day day{std::chrono::floor<std::chrono::days>(notice.created_at.seconds())};
    return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(day.year()), static_cast<unsigned>(day.month()),
                       static_cast<unsigned>(day.day()));
}

void staff_notices(std::span<const contract::OwnerNotice> notices)
{
    for (const contract::OwnerNotice& notice : notices) {
        ImGui::Dummy(ImVec2(0, 8));
        const std::string heading = notice_heading(notice);
        // The text goes through "%s" because the heading holds a user-chosen name: a percent sign
        // in it would otherwise be read as a format.
        ImGui::TextColored(gui::palette::bright_text.vec4(), "%s", gui::shown_text(heading).c_str());
        if (notice.reason) {
            const std::string reason = gui::shown_text("Reason: " + editor::backend::reason_text(*notice.reason));
            ImGui::TextColored(gui::palette::label_text.vec4(), "%s", reason.c_str());
        }
        if (notice.kind == contract::OwnerNoticeKind::set)
            ui::hint("Sets are edited in the launcher.");
        const std::string date = notice_date(notice);
        ImGui::PushFont(gui::fonts().note);
        ImGui::TextColored(gui::palette::muted_text.vec4(), "%s", gui::shown_text(date).c_str());
        ImGui::PopFont();
    }
}

} // namespace editor::home
