/*
 * Draws the New arena dialog afresh each frame from a NewArenaDialog and carries out what the user
 * confirms. Cards and rows record the choice as a template key or raise a flag, and draw_new_arena
 * acts on the closing flags after the widgets are laid out. Renaming and deleting a template work
 * directly on the templates folder, and the list is reloaded once its loop has ended. The drawing
 * code and confirm_new_arena resolve the selected key in the same way, with the blank template for
 * an unknown key, so the button's wording matches what it does.
 */
#include "tolvo-editor/app/new_arena_dialog.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/app/choosers.h"
#include "tolvo-editor/app/training_window.h"
#include "tolvo-editor/gui/shown_text.h"
#include "tolvo-editor/views/shared/widgets.h"
#include "tolvo-editor/app/backend_shell.h"
#include "tolvo-editor/document/user_templates.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/imports/map_names.h"
#include "tolvo-editor/views/settings_window/pickers.h"
#include "tolvo-editor/views/shared/ui_widgets.h"

#include "tolvo-editor/gui/icons.h"
#include "tolvo-editor/gui/key_events.h"

#include "base/white_space.h"

#include <imgui.h>
#include <algorithm>
#include <cfloat>

#include <fmt/format.h>

namespace editor::app {

namespace {

// ImGui takes colour channels from 0 to 1, hence the division: 0xb4 is 180, and 180 / 255 is about
// 0.71.
const ImVec4 grey(0xb4 / 255.0f, 0xb4 / 255.0f, 0xb4 / 255.0f, 1);
const ImVec4 dim(0x8a / 255.0f, 0x8a / 255.0f, 0x8a / 255.0f, 1);
const ImVec4 accent(0x37 / 255.0f, 0x8e / 255.0f, 0xf0 / 255.0f, 1);
const ImVec4 question_text(0xe3 / 255.0f, 0xe3 / 255.0f, 0xe3 / 255.0f, 1);
// What the dialog leaves free of the display above and below it.
constexpr float dialog_margin = 16;

// A template's card: a click selects it; a double click also confirms.
void card(const templates::ArenaTemplate& from, NewArenaDialog& dialog, bool& confirm, float width_reduction)
{
    const templates::CardResponse response = templates::template_card(from, dialog.selected == from.key, width_reduction);
    // A double click selects as well, so the confirmation that follows acts on this card and not
    // on the one chosen before.
    if (response.clicked || response.double_clicked)
        dialog.selected = from.key;
    if (response.double_clicked)
        confirm = true;
    if (response.hovered && !from.about.empty())
        ImGui::SetTooltip("%s", gui::shown_text(from.about).c_str());
}

// Escape or Enter pressed in this frame, by the toolkit's keys or the editor's own.
bool key_pressed(const App& app, int toolkit_key, keys::Key key)
{
    // The false turns key repeat off, so a key held down counts once. Either source alone is
    // enough for a press, which is why take_escape has to clear both.
    return ImGui::IsKeyPressed(ImGui::GetKeyIndex(toolkit_key), false) || keys::pressed(app.dock_state.frame_keys, key);
}

// Escape that ends a rename ends only the rename: the press is taken from this frame, so the dialog stays open.
void take_escape(App& app)
{
    // Later code in the same frame that looks in this list no longer finds the Escape.
    std::erase_if(app.dock_state.frame_keys, [](const keys::KeyEvent& e) { return e.key == keys::escape; });
    ImGuiIO& io = ImGui::GetIO();
    const int index = ImGui::GetKeyIndex(ImGuiKey_Escape);
    // A duration of exactly 0 marks the frame in which the key went down, and that is what
    // IsKeyPressed tests for. The smallest positive float makes the key read as already held,
    // without pretending it was released. The index is checked first because an unmapped key gives
    // -1.
    if (index >= 0 && index < IM_ARRAYSIZE(io.KeysDownDuration) && io.KeysDownDuration[index] == 0.0f)
        io.KeysDownDuration[index] = FLT_MIN;
}

// Stands in for the card while its template is being renamed. Cancel and Escape drop the typed
// text; Rename, or Enter in the field, stores it trimmed. The caller reloads the list when
// `changed` is set.
void rename_row(App& app, const templates::ArenaTemplate& from, NewArenaDialog& dialog, bool& changed)
{
    // The focus call applies to the next widget, so it must come right before the field. The flag
    // is cleared at once; otherwise the field would take the keyboard back in each frame and the
    // buttons could not keep it.
    if (dialog.focus_rename) {
        ImGui::SetKeyboardFocusHere();
        dialog.focus_rename = false;
    }
    widgets::text_field("##rename", dialog.rename_text, 240);
    // IsItemDeactivated speaks of the last item drawn, so this has to stay between the field and
    // the buttons. Leaving the field by a click elsewhere also deactivates it, and the Enter test
    // keeps that from submitting.
    const bool entered = ImGui::IsItemDeactivated() && key_pressed(app, ImGuiKey_Enter, keys::enter);
    ImGui::SameLine();
    const bool submit = ui::text_button("Rename") || entered;
    ImGui::SameLine();
    const bool cancel = ui::small_button("Cancel");
    // Escape is looked at before the submission, so a frame with both renames nothing.
    if (key_pressed(app, ImGuiKey_Escape, keys::escape)) {
        take_escape(app);
        dialog.renaming.reset();
        return;
    }
    if (cancel) {
        dialog.renaming.reset();
        return;
    }
    // A blank title is never sent: the row stays as it is.
    const std::string title(base::trim_white_space(dialog.rename_text));
    if (!submit || title.empty())
        return;
    // The rename ends whether or not it succeeds; on failure the toast gives the reason, and the
    // list is not reloaded because `changed` stays as it was.
    if (auto renamed = templates::rename_user_template(app.templates->folder(), from.key, title); !renamed)
        show_toast_owned(app, fmt::format("Not renamed: {}.", renamed.error()), 5, ToastKind::Error);
    else
        changed = true;
    dialog.renaming.reset();
}

// Stands in for the card until Delete or Keep is clicked; either answer ends the question.
void delete_question(App& app, const templates::ArenaTemplate& from, NewArenaDialog& dialog, bool& changed)
{
    // The question sits in a dark red frame: its contents are laid out first, the frame painted behind them.
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    // The frame's size is known only after its contents are laid out, yet it has to lie beneath
    // them. The contents go into channel 1 and the rectangle into channel 0, and the merge puts
    // channel 0 first. The split and the merge must stay paired.
    painter.ChannelsSplit(2);
    painter.ChannelsSetCurrent(1);
    const ImVec2 corner = ImGui::GetCursorScreenPos();
    ImGui::SetCursorScreenPos(ImVec2(corner.x + 8, corner.y + 4));
    ImGui::BeginGroup();
    ImGui::PushStyleColor(ImGuiCol_Text, question_text);
    ImGui::TextUnformatted(gui::shown_text(
        fmt::format("Delete your template \u201c{}\u201d? Arenas made from it stay.", from.title)).c_str());
    ImGui::PopStyleColor();
    const bool erase = ui::filled_button("Delete", 0xc9, 0x39, 0x3f);
    ImGui::SameLine();
    const bool keep = ui::small_button("Keep");
    ImGui::EndGroup();
    // After EndGroup the last item is the whole group, so this is the lower right corner of the
    // text and both buttons together.
    const ImVec2 end = ImGui::GetItemRectMax();
    painter.ChannelsSetCurrent(0);
    painter.AddRectFilled(corner, ImVec2(end.x + 8, end.y + 4), IM_COL32(0x3a, 0x22, 0x22, 0xff), 4);
    painter.ChannelsMerge();
    // The cursor moves below the frame's 4 pixel bottom padding, and the empty item makes that
    // position part of the layout, so the next row does not overlap the frame.
    ImGui::SetCursorScreenPos(ImVec2(corner.x, end.y + 4));
    ImGui::Dummy(ImVec2(0, 0));
    if (erase) {
        if (auto deleted = templates::delete_user_template(app.templates->folder(), from.key); !deleted)
            show_toast_owned(app, fmt::format("Not deleted: {}.", deleted.error()), 5, ToastKind::Error);
        else
            changed = true;
        if (dialog.selected == from.key)
            dialog.selected = default_template_key;
        dialog.confirm_delete.reset();
    } else if (keep) {
        dialog.confirm_delete.reset();
    }
}

void normal_row(const templates::ArenaTemplate& from, NewArenaDialog& dialog, bool& confirm)
{
    // The narrow horizontal spacing holds for the card and both buttons, and the width sum below
    // counts on its 2 pixels. It is popped at the end of the row.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(2, ImGui::GetStyle().ItemSpacing.y));
    // The card leaves the room its two buttons take.
    ImGui::PushFont(gui::fonts().button);
    // Measured in the button font, since another font would give another width. With a label 44
    // wide and a frame padding of 4 this is 44 + 8 + 2 + 24 + 2 = 80: the Rename button, a gap,
    // the icon button and a gap.
    const float buttons = ImGui::CalcTextSize("Rename").x + 2 * ImGui::GetStyle().FramePadding.x + 2 + 24 + 2;
    ImGui::PopFont();
    card(from, dialog, confirm, buttons);
    ImGui::SameLine();
    if (ui::small_button("Rename")) {
        // The row turns into the rename field in the next frame, because my_template_row has
        // already picked this frame's form.
        dialog.renaming = from.key;
        dialog.rename_text = from.title;
        dialog.focus_rename = true;
    }
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Rename this template");
    ImGui::SameLine();
    if (icons::icon_button(16, "Delete this template (asks first)", 24).clicked)
        dialog.confirm_delete = from.key;
    ImGui::PopStyleVar();
}

// One row of "My templates"; true when the list changed.
bool my_template_row(App& app, const templates::ArenaTemplate& from, NewArenaDialog& dialog, bool& confirm)
{
    bool changed = false;
    // Rows repeat the same widget labels, so the template's key is pushed to keep their ImGui
    // identities apart.
    ImGui::PushID(from.key.c_str());
    if (dialog.renaming == from.key)
        rename_row(app, from, dialog, changed);
    else if (dialog.confirm_delete == from.key)
        delete_question(app, from, dialog, changed);
    else
        normal_row(from, dialog, confirm);
    ImGui::PopID();
    return changed;
}

} // namespace

NewArenaDialog new_arena_state(std::string selected, std::string name)
{
    NewArenaDialog state;
    state.selected = std::move(selected);
    state.name = std::move(name);
    return state;
}

void open_new_arena(App& app) { open_new_arena(app, new_arena_state(default_template_key, numbered_arena_name(app))); }

void open_new_arena(App& app, NewArenaDialog state)
{
    // The shared pointer lets the modal header get by with a forward declaration of
    // NewArenaDialog.
    app.modal = NewArenaModal{std::make_shared<NewArenaDialog>(std::move(state))};
}

void open_demo_picker(App& app)
{
    // Without the desktop's chooser the path is typed (a demo also comes in dropped on the window).
    start_choosing(app, ChoiceFor::demo);
}

void confirm_new_arena(App& app, const NewArenaDialog& dialog)
{
    templates::TemplateRef chosen = app.templates->find_template(dialog.selected);
    // The key can outlive its template, for instance when the template was deleted.
    if (!chosen)
        chosen = templates::blank_template();
    // A demo template returns here, so the typed name and the chosen team play no part in it.
    if (chosen->demo) {
        open_demo_picker(app);
        return;
    }
    std::optional<base::Uuid> team;
    for (const api::TeamChoice& choice : app.backend.state().teams)
        if (dialog.team && choice.id.to_string() == *dialog.team)
            team = choice.id; // a team the account has left falls back to "My library"
    // The name goes as typed: a blank one is numbered when the arena is made, after the save in flight.
    app::new_arena_from_template(app, chosen->key, dialog.name, team);
}

namespace {

// Where the new arena goes: "My library", then the account's teams in their order.
void save_in_row(const App& app, NewArenaDialog& dialog)
{
    const std::vector<api::TeamChoice>& teams = app.backend.state().teams;
    // The dialog keeps just the team's id; its label is looked up in the account's current list
    // each frame.
    std::string face = dialog.team ? std::string() : std::string("My library");
    for (const api::TeamChoice& team : teams)
        if (dialog.team && team.id.to_string() == *dialog.team)
            face = team.label;
    ImGui::Dummy(ImVec2(0, 6));
    ImGui::AlignTextToFramePadding();
    ImGui::PushStyleColor(ImGuiCol_Text, grey);
    ImGui::TextUnformatted("Save in");
    ImGui::PopStyleColor();
    ImGui::SameLine();
    ImGui::SetNextItemWidth(240);
    if (ImGui::BeginCombo("##new_arena_place", face.c_str())) {
        // Selectable also reports a click on the entry already chosen; the second test limits the
        // write to a real change.
        if (ImGui::Selectable("My library", !dialog.team) && dialog.team)
            dialog.team.reset();
        for (const api::TeamChoice& team : teams) {
            const std::string id = team.id.to_string();
            // Two teams may carry the same label, so the id tells their entries apart.
            ImGui::PushID(id.c_str());
            // An unset optional equals no string, so no team is marked while "My library" is
            // chosen.
            const bool chosen = dialog.team == id;
            if (ImGui::Selectable(team.label.c_str(), chosen) && !chosen)
                dialog.team = id;
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    ui::hint("An arena stays where it is created. You can copy it later.");
}

} // namespace

void draw_new_arena(App& app, NewArenaDialog& dialog, bool& keep_open)
{
    ImGui::PushFont(gui::fonts().heading);
    ImGui::TextUnformatted(fmt::format("New arena on {}", map_display_name(app.loaded_map.map_name)).c_str());
    ImGui::PopFont();
    ImGui::PushStyleColor(ImGuiCol_Text, grey);
    ImGui::TextUnformatted("What will the player practise?");
    ImGui::PopStyleColor();

    // Shared by the cards' double clicks and the Create button, and acted on at the very end.
    bool confirm = false;
    for (const templates::TemplateRef& from : templates::builtins())
        card(*from, dialog, confirm, 0);
    ImGui::Dummy(ImVec2(0, 4));
    bool to_training = false;
    if (ImGui::SmallButton("Start from a training map \u25b8"))
        to_training = true;
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("One Zeduvas arena per zeduva of a Workshop training map, in a set");

    const std::vector<templates::TemplateRef> mine = app.templates->user_templates();
    if (!mine.empty()) {
        ImGui::Dummy(ImVec2(0, 6));
        ImGui::PushFont(gui::fonts().small);
        ImGui::PushStyleColor(ImGuiCol_Text, dim);
        ImGui::TextUnformatted("MY TEMPLATES");
        ImGui::PopStyleColor();
        ImGui::PopFont();
        bool changed = false;
        // The list keeps within the window, which the dialog grows to fit: it takes the room the display leaves
        // below the rows above it and above those that follow (the place, the name and the buttons, a note), and
        // scrolls beyond that.
        const ImGuiStyle& style = ImGui::GetStyle();
        const float row = 30 + style.ItemSpacing.y;
        // The height still needed under the list: two framed rows with a 6 pixel gap each, two
        // text lines and the window's edge. With 26 per framed row, 20 per line, a padding of 8
        // and a spacing of 4 it is 64 + 40 + 12 = 116. A row added below the list has to be
        // counted here.
        const float below = 2 * (6 + ImGui::GetFrameHeightWithSpacing()) + 2 * ImGui::GetTextLineHeightWithSpacing() +
                            style.WindowPadding.y + style.ItemSpacing.y;
        const float display = ImGui::GetMainViewport()->Size.y - 2 * dialog_margin;
        // At least two rows stay visible however small the display. With 688 usable pixels, the
        // cursor at 400 and 116 below, 172 remain: at 34 per row three templates take 102, while
        // eight want 272 and scroll.
        const float room = std::max(2 * row, display - ImGui::GetCursorPosY() - below);
        // The delete question is taller than a card, so one more row is allowed for it.
        const float wanted = row * static_cast<float>(mine.size()) + (dialog.confirm_delete ? row : 0);
        ImGui::BeginChild("my_templates", ImVec2(0, std::min(wanted, room)), false);
        // The row call stands before the ||; the other way round, short-circuiting would leave the
        // remaining rows undrawn after a change.
        for (const templates::TemplateRef& from : mine)
            changed = my_template_row(app, *from, dialog, confirm) || changed;
        ImGui::EndChild();
        // Reloading waits until the loop is done with the rows.
        if (changed)
            app.templates->reload_user_templates();
    }

    // Looked up after the list was edited, so a deletion in this frame already shows in the
    // widgets below.
    templates::TemplateRef chosen = app.templates->find_template(dialog.selected);
    if (!chosen)
        chosen = templates::blank_template();
    // The place is offered just where confirming uses it: with a team to choose and a template
    // that is not a demo.
    if (!app.backend.state().teams.empty() && !chosen->demo)
        save_in_row(app, dialog);

    ImGui::Dummy(ImVec2(0, 6));
    ImGui::AlignTextToFramePadding();
    ImGui::PushStyleColor(ImGuiCol_Text, grey);
    ImGui::TextUnformatted("Name");
    ImGui::PopStyleColor();
    ImGui::SameLine();
    widgets::name_field("##new_arena_name", dialog.name, 240);
    ImGui::SameLine();
    ImGui::PushStyleColor(ImGuiCol_Button, accent);
    if (ImGui::Button(chosen->demo ? "Import demo\u2026" : "Create", ImVec2(0, 24)))
        confirm = true;
    ImGui::PopStyleColor();
    ImGui::SameLine();
    if (ImGui::Button("Cancel", ImVec2(0, 24)))
        keep_open = false;
    if (chosen->example) {
        ImGui::SameLine();
        if (ui::small_button("See an example")) {
            keep_open = false;
            // One's own template names the example of the kind it was made from; its own key names none.
            app::open_example(app, *chosen->example);
        }
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("Open a finished example of this kind of arena (not saved; Duplicate to edit)");
    }
    if (chosen->demo)
        ui::hint("Its bots come from a demo round: pick the demo, then the round and who you play as.");

    // The training import goes first and returns, so a confirmation in the same frame cannot start
    // a second action.
    if (to_training) {
        keep_open = false;
        open_training_import(app);
        return;
    }
    if (confirm) {
        keep_open = false;
        confirm_new_arena(app, dialog);
    }
}

} // namespace editor::app
