/*
 * Shows the one dialog held in `app.modal` and carries it from frame to frame. host_modal takes
 * the dialog out of `app.modal`, show_modal draws it by its type, and it is put back unless it was
 * closed or another has taken its place. While a dialog is drawn `app.modal` is therefore empty,
 * and whatever is stored there by its actions is the next dialog and wins over the old one.
 * Buttons clear `keep_open`; the helpers that check typed input leave it set and fill in an error
 * instead, so the dialog stays with its text.
 */
#include "tolvo-editor/app/modal.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/app/choosers.h"
#include "tolvo-editor/app/wire_timeline.h"
#include "tolvo-editor/views/timeline_ui/variant_keys.h"
#include "tolvo-editor/app/dialog_rows.h"
#include "tolvo-editor/app/selection_ops.h"
#include "tolvo-editor/app/demo_window.h"
#include "tolvo-editor/app/new_arena_dialog.h"
#include "tolvo-editor/app/training_window.h"
#include "tolvo-editor/views/shared/widgets.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/gui/palette.h"
#include "tolvo-editor/views/shared/ui_widgets.h"

#include "tolvo-editor/services/files/folders.h"
#include "tolvo-editor/app/backend_shell.h"
#include "tolvo-editor/gui/shown_text.h"

#include "cs2-assets/discovery.h"
#include "base/white_space.h"
#include "arena-format/json/access.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <fmt/format.h>

namespace editor::app {

namespace {

const ImVec4 grey(0xb4 / 255.0f, 0xb4 / 255.0f, 0xb4 / 255.0f, 1);

// `text` with a line break where the current font's word wrap at `width` breaks it (its own breaks kept).
std::string wrapped_to(std::string_view text, float width)
{
    // The outer loop takes one line of the source at a time, the inner one cuts it into pieces
    // that fit. With room for "ab" but not for "ab cd", the text "ab cd" followed by a break and
    // "ef" gives three lines: "ab", "cd" and "ef". An empty source line skips the inner loop and
    // adds just its break.
    ImFont& font = *ImGui::GetFont();
    std::string out;
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    while (at < end) {
        const char* line_end = std::find(at, end, '\n');
        const char* cut = at;
        while (cut < line_end) {
            // The wrap position is worked out at a scale, so the current font size is divided by
            // the font's own. The width is kept at 1 or more, since a narrow box can make the
            // caller's subtraction go to zero or below.
            const char* wrap = font.CalcWordWrapPositionA(ImGui::GetFontSize() / font.FontSize, cut, line_end, std::max(width, 1.0f));
            if (wrap == cut) // a word wider than the box: break it inside
                ++wrap;
            out.append(cut, wrap);
            // The spaces at the break are the break itself.
            while (wrap < line_end && *wrap == ' ')
                ++wrap;
            // A break is added only while text is left on this line; trailing spaces were skipped
            // above, so they don't produce an empty line at the end.
            if (wrap < line_end)
                out += '\n';
            cut = wrap;
        }
        if (line_end < end)
            out += '\n';
        at = line_end + 1;
    }
    return out;
}

// Gives the width of the dialog's content without the window's padding. host_modal sizes the
// window by it and show_modal wraps text at it, so both must ask here. std::visit needs an
// overload for every type in Modal: a new dialog type without one doesn't compile.
float content_width(const Modal& modal)
{
    struct Width {
        float operator()(const ShortcutsModal&) const { return 460; }
        float operator()(const AboutModal&) const { return 420; }
        float operator()(const MessageModal&) const { return 420; }
        float operator()(const ConfirmModal&) const { return 380; }
        float operator()(const SettingsModal&) const { return 480; }
        float operator()(const StaffNoticesModal&) const { return 440; }
        float operator()(const DemoImportModal&) const { return 560; }
        float operator()(const TrainingImportModal&) const
        {
            // The only width that depends on the window: it is asked for again each frame, so the
            // dialog follows when the main window is resized.
            return training_page_width(ImGui::GetMainViewport()->WorkSize.x);
        }
        float operator()(const NewArenaModal&) const { return 600; }
        float operator()(const CopyToTeamModal&) const { return 360; }
        float operator()(const TypedPathModal&) const { return 420; }
    };
    return std::visit(Width{}, modal);
}

void heading(std::string_view text)
{
    ImGui::PushFont(gui::fonts().heading);
    gui::text(text);
    ImGui::PopFont();
}

void grey_text(std::string_view text)
{
    ImGui::PushStyleColor(ImGuiCol_Text, grey);
    gui::wrapped_text(text);
    ImGui::PopStyleColor();
}

void note(std::string_view text)
{
    ui::hint(text);
}

void space(float points) { ImGui::Dummy(ImVec2(0, points)); }

// The line above an address, the address in a read-only field the user can select in, and a Copy button that puts
// it on the system's clipboard (through the window's toolkit) and then reads "Copied".
void address_rows(MessageModal& message, App& app)
{
    space(4);
    grey_text(message.body);
    space(4);
    const float button_width = 70;
    // The field takes what the button and one gap leave over: with 420 available and a gap of 8,
    // that is 420 - 70 - 8 = 342.
    ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x - button_width - ImGui::GetStyle().ItemSpacing.x);
    // InputText wants a writable buffer even when it is read-only, so it gets a copy; the size
    // passed counts the closing zero too. The Copy button below uses `message.address` and not
    // this copy, which was handed to the reading-order helper.
    std::string shown = message.address;
    const bool reading_order = gui::begin_box_in_reading_order(shown);
    ImGui::InputText("##address", shown.data(), shown.size() + 1,
                     ImGuiInputTextFlags_ReadOnly | ImGuiInputTextFlags_AutoSelectAll);
    if (reading_order)
        gui::end_box_in_reading_order(shown, "##address");
    ImGui::SameLine();
    // ImGui takes the ID from the part starting at "###", so the button stays the same item when
    // its label turns from "Copy" to "Copied".
    const bool copy = ImGui::Button(message.copied ? "Copied###copy_address" : "Copy###copy_address",
                                    ImVec2(button_width, 0));
    const ImVec2 low = ImGui::GetItemRectMin(), high = ImGui::GetItemRectMax();
    // The button's place on the screen is recorded each time it is drawn; GetItemRectMin and
    // GetItemRectMax refer to the last item, so they must follow the button directly.
    app.dock_state.dock_frame.copy_address_button = dock::Rect{low.x, low.y, high.x, high.y};
    if (copy) {
        ImGui::SetClipboardText(message.address.c_str());
        message.copied = true;
    }
    space(8);
}

// The bottom row with one "Close" button; clears the flag when it is clicked.
void close_row(bool& keep_open) { ui::close_footer(keep_open); }

void section(std::string_view text) { ui::section_label(text); }

void error_line(std::string_view text)
{
    ImGui::PushFont(gui::fonts().note);
    ImGui::PushStyleColor(ImGuiCol_Text, gui::palette::error.vec4());
    gui::wrapped_text(text);
    ImGui::PopStyleColor();
    ImGui::PopFont();
}

} // namespace

// Checks the typed folder before anything is changed: a folder that find_cs2 doesn't recognise
// sets the error and returns, with the dialog open and nothing saved. An empty field is accepted;
// it leaves the install in use alone and still saves the other settings.
void save_settings_dialog(SettingsModal& dialog, bool& keep_open, App& app)
{
    const std::string folder(base::trim_white_space(dialog.path));
    const std::optional<std::filesystem::path> found =
        folder.empty() ? std::nullopt : assets::find_cs2(std::filesystem::path(folder));
    if (!folder.empty() && !found) {
        dialog.error = folder + " isn't a CS2 install.";
        return;
    }
    keep_open = false;
    // The folder in use, however it is written this time, is no reason to build the map again.
    if (found && !(app.game_files.cs2_install && assets::same_path(app.game_files.cs2_install->root, *found))) {
        // The install is set first because the map is opened again from it; the settings are saved
        // after both.
        set_cs2_install(app, *found);
        open_map(app, app.loaded_map.map_name, true);
    }
    save_settings(app);
}

namespace {

} // namespace

// Asked by host_modal for clicks on the backdrop and for Escape alike. It doesn't affect a
// dialog's own buttons, which close it through `keep_open`.
bool dismissable(const Modal& modal)
{
    // The settings hold a folder being typed, the training-map import its ticked zeduvas, names and options (and
    // it asks for clicks in the view): a stray click must not throw them away.
    return !std::holds_alternative<SettingsModal>(modal) && !std::holds_alternative<TrainingImportModal>(modal);
}

// An empty path and one that doesn't exist each leave an error and keep the dialog open for
// another try; the text is trimmed first, so blanks alone count as empty.
void open_typed_path(TypedPathModal& dialog, bool& keep_open, App& app)
{
    const std::string typed(base::trim_white_space(dialog.path));
    // With an error code, exists() reports a failed lookup, such as a folder that may not be read,
    // by returning false instead of throwing; the user then gets the same message as for a missing
    // path.
    std::error_code error;
    if (typed.empty()) {
        dialog.error = "Type a path first.";
    } else if (!std::filesystem::exists(typed, error)) {
        dialog.error = typed + " doesn't exist.";
    } else {
        // The dialog is given up before the path is used. If use_chosen stores a new dialog in
        // `app.modal`, host_modal shows that one next.
        keep_open = false;
        use_chosen(app, dialog.purpose, typed);
    }
}

namespace {

void copy_confirm_row(bool& copy, bool& keep_open, App& app)
{
    // The button stands before the key test on purpose: with the key first, the short-circuit
    // would skip drawing the button in the frame Enter is pressed. The same holds for Cancel and
    // Escape.
    if (ui::filled_button("Copy", 55, 142, 240) || keys::pressed(app.dock_state.frame_keys, keys::enter))
        copy = true;
    ImGui::SameLine();
    if (ui::text_button("Cancel") || keys::pressed(app.dock_state.frame_keys, keys::escape))
        keep_open = false;
}

} // namespace

// Only builds the dialog, with the saved folder as its text, or an empty field when none is saved,
// and no error; the caller stores it in `app.modal` to show it.
SettingsModal settings_dialog(const App& app)
{
    return SettingsModal{app.settings.cs2_root ? app.settings.cs2_root->string() : std::string(), std::string()};
}

void confirm_row(const std::string& button, bool& keep_open, App& app, const ConfirmAction& action)
{
    // Both buttons are drawn before any action runs, so the row is complete even in the frame it
    // is confirmed. Enter confirms just as a click does.
    const bool confirmed = ui::filled_button(button, 201, 57, 63) || keys::pressed(app.dock_state.frame_keys, keys::enter);
    ImGui::SameLine();
    const bool cancelled = ui::text_button("Cancel");
    if (confirmed) {
        keep_open = false;
        // One overload for each kind of action; std::visit won't compile if a kind has none.
        // `action` belongs to the dialog that show_modal holds, not to `app.modal`, so an action
        // may store a new dialog there without destroying the one it was read from.
        struct Run {
            App& app;
            void operator()(const DeleteArena& deletion) const { app::delete_arena(app, deletion.id); }
            void operator()(const DeleteObject& deletion) const
            {
                selection::delete_now(app, deletion.kind, deletion.index);
            }
            void operator()(const MakeEditable& editable) const
            {
                timeline_ui::variant_to_keys(motion_edit_of(app), editable.bot, editable.variant);
            }
            void operator()(const SaveInMyLibrary&) const { app::save_in_my_library(app); }
            void operator()(const RestoreUnsaved& restore) const { app::restore_unsaved(app, restore.id); }
            void operator()(const SwitchToMap& to) const { app::load_map(app, to.map); }
            void operator()(const ReloadNewerRevision& reload) const { app::reload_keeping_mine(app, reload.id); }
        };
        std::visit(Run{app}, action);
    }
    if (cancelled)
        keep_open = false;
}

// Owns the dialog while it is drawn, so edits made by the rows land in this object. It is moved to
// `put_back` only if it is to be shown again; an empty `put_back` tells host_modal that the dialog
// is finished.
void show_modal(Modal modal, bool& keep_open, App& app, std::optional<Modal>& put_back)
{
    const float width = content_width(modal);
    // An invisible item as wide as the content keeps a dialog with short texts from being laid out
    // narrower. The wrap position is counted from the window's left edge, which is why the
    // cursor's x is added.
    ImGui::Dummy(ImVec2(width, 0));
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + width);

    // One overload draws each dialog type. The members are references, so the const overloads can
    // still clear `keep_open` or set `drop`, the way out for a dialog that closes without a click.
    struct Draw {
        bool& keep_open;
        App& app;
        bool& drop;
        void operator()(ShortcutsModal&) const
        {
            heading("Keyboard shortcuts");
            // The list scrolls inside a child of fixed height so that the Close button below stays
            // in view. EndChild is called whatever BeginChild returns, as ImGui requires.
            ImGui::BeginChild("shortcuts_scroll", ImVec2(0, 520), false);
            keys::shortcuts_list();
            ImGui::EndChild();
            space(8);
            close_row(keep_open);
        }
        void operator()(ConfirmModal& confirm) const
        {
            heading(confirm.title);
            space(4);
            grey_text(confirm.text);
            space(12);
            confirm_row(confirm.button, keep_open, app, confirm.action);
        }
        void operator()(SettingsModal& dialog) const
        {
            heading("Settings");
            space(6);
            section("COUNTER-STRIKE 2 FOLDER");
            // Left empty when the system offers no folder picker, so folder_row can tell that
            // there is none to call. The choice is started with its own purpose, apart from the
            // menu's choice of a folder.
            settings_dialog::FolderPicker pick;
            if (can_choose(app))
                pick = [&owner = app](std::string_view) { start_choosing(owner, ChoiceFor::settings_folder); };
            settings_dialog::folder_row(dialog.path, dialog.error, pick, [] { return assets::find_installs(); });
            space(8);
            section("SERVER");
            grey_text(app.build.api_base_url);
            note(fmt::format("{} build, version {}", settings::channel_long_name(app.build.channel), app.build.version));
            space(4);
            settings_dialog::mouse_speed_row(app.settings.mouse_sensitivity);
            settings_dialog::autosave_row(app.settings.autosave_secs);
            if (!dialog.error.empty())
                error_line(dialog.error);
            space(10);
            // The footer only reports the click. Saving is done after it is drawn, and
            // save_settings_dialog decides whether the dialog closes or stays with an error.
            bool save = false;
            ui::save_cancel_footer(save, keep_open);
            if (save)
                save_settings_dialog(dialog, keep_open, app);
        }
        void operator()(StaffNoticesModal&) const
        {
            heading("From staff");
            // The unread notices are copied out, so marking them read further down can't change
            // the list that this frame is drawing.
            std::vector<contract::OwnerNotice> unread;
            for (const contract::OwnerNotice& notice : app.backend.state().notices)
                if (!notice.read)
                    unread.push_back(notice);
            // The box grows by 80 per notice up to a limit: two notices give 2 * 80 + 8 = 168,
            // five would give 408 and are held at 360, where the list scrolls.
            ImGui::BeginChild("notices_scroll", ImVec2(0, std::min(360.0f, 80.0f * unread.size() + 8)), false);
            home::staff_notices(unread);
            ImGui::EndChild();
            space(12);
            if (ui::text_button("Got it")) {
                keep_open = false;
                backend::mark_notices_read(app.backend);
            }
            // A dialog with nothing unread closes by itself.
            drop = unread.empty();
        }
        void operator()(AboutModal&) const
        {
            heading("Marrowfin: Arena Editor");
            grey_text("Lay out arenas on the real map: spawns, bots and their moves, and zones. Bot variants, routes and "
                      "zeduvas can be recorded in game (Record in game panel); changes save by themselves.");
            space(4);
            // Load time and triangle count exist only in the MapLoaded state; in any other state
            // the line below says that no map is loaded.
            if (const auto* loaded = std::get_if<MapLoaded>(&app.loaded_map.map_status))
                note(fmt::format("Map built from your CS2 install in {:.1f} s, {} triangles.", loaded->load_seconds,
                                 loaded->triangles));
            else
                note("No map loaded.");
            if (app.game_files.cs2_install)
                note(fmt::format("CS2: {}", app.game_files.cs2_install->root.string()));
            note("Version 0.1.0");
            space(8);
            close_row(keep_open);
        }
        void operator()(MessageModal& message) const
        {
            heading(message.title);
            // A message with an address has its own layout: the body becomes the line above the
            // field, and the multi-line box further down is skipped.
            if (!message.address.empty()) {
                address_rows(message, app);
                close_row(keep_open);
                return;
            }
            // A copy the user can select and copy from; edits to it are dropped with the frame. The box does not
            // wrap by itself: the copy is broken into lines that fit it, and the box is as tall as they are.
            const ImGuiStyle& style = ImGui::GetStyle();
            const float box_width = ImGui::GetContentRegionAvail().x;
            // The text must fit between the frame's padding on both sides and leave room for a
            // scroll bar, which a long message gets; otherwise the added breaks would come too
            // late.
            std::string copy = wrapped_to(message.body, box_width - style.FramePadding.x * 2 - style.ScrollbarSize);
            copy = gui::box_text(copy).value_or(copy);
            // One line more than there are breaks. The height is held between 4 and 14 lines: a
            // message of 2 lines gets a box of 4, one of 30 gets 14 and scrolls.
            const auto lines = static_cast<float>(std::count(copy.begin(), copy.end(), '\n') + 1);
            const float height = ImGui::GetTextLineHeight() * std::clamp(lines, 4.0f, 14.0f) + style.FramePadding.y * 2 + 2;
            // The added character is the closing zero, so the size passed to ImGui, which counts
            // it, matches the buffer exactly. This must come after the lines are counted and the
            // text is final.
            copy.resize(copy.size() + 1);
            ImGui::InputTextMultiline("##body", copy.data(), copy.size(), ImVec2(box_width, height));
            close_row(keep_open);
        }
        // The import and new-arena dialogs keep their data behind `state`, which is dereferenced
        // without a test here: whoever creates such a dialog must have set it.
        void operator()(DemoImportModal& demo) const { draw_demo_import(app, *demo.state, keep_open); }
        void operator()(TrainingImportModal& training) const { draw_training_import(app, *training.state, keep_open); }
        void operator()(NewArenaModal& dialog) const { draw_new_arena(app, *dialog.state, keep_open); }
        void operator()(TypedPathModal& dialog) const
        {
            const bool folder = dialog.purpose != ChoiceFor::demo;
            heading(folder ? "Counter-Strike 2 folder" : "Import demo");
            space(4);
            grey_text(folder ? "This desktop has no folder picker: type the path of the \"Counter-Strike Global "
                               "Offensive\" folder."
                             : "This desktop has no file chooser: type the path of the demo (.dem or .dem.zst), or "
                               "drop it on the window.");
            space(6);
            // Puts the cursor in the field, in the first frame only; doing it in every frame would
            // pull the focus back from the buttons. It applies to the next item, so it must stand
            // directly before the field.
            if (ImGui::IsWindowAppearing())
                ImGui::SetKeyboardFocusHere();
            widgets::text_field("typed_path", dialog.path, 420);
            // The field also loses its focus when the user clicks elsewhere, so Enter has to be
            // down in the same frame for it to count as "Open".
            const bool entered = ImGui::IsItemDeactivated() && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter));
            if (!dialog.error.empty())
                error_line(dialog.error);
            space(10);
            const bool open = ui::primary_button("Open");
            ImGui::SameLine();
            if (ui::text_button("Cancel"))
                keep_open = false;
            if (open || entered)
                open_typed_path(dialog, keep_open, app);
        }
        void operator()(CopyToTeamModal& dialog) const
        {
            heading("Copy to a team's library");
            space(4);
            grey_text("The copy gets a new id; this arena stays yours.");
            space(6);
            for (const api::TeamChoice& team : app.backend.state().teams) {
                // Teams can share a label, so the team's id is the item's ID. A click only changes
                // the choice held in the dialog, which lasts because the dialog is put back at the
                // end of the frame.
                ImGui::PushID(team.id.to_string().c_str());
                if (ImGui::Selectable(team.label.c_str(), team.id == dialog.team))
                    dialog.team = team.id;
                ImGui::PopID();
            }
            space(12);
            bool copy = false;
            copy_confirm_row(copy, keep_open, app);
            if (copy) {
                // The dialog closes as soon as the copy is asked for and doesn't wait for its
                // result.
                keep_open = false;
                request_copy(app, dialog.team);
            }
        }
    };
    bool drop = false;
    std::visit(Draw{keep_open, app, drop}, modal);
    ImGui::PopTextWrapPos();
    if (keep_open && !drop)
        put_back = std::move(modal);
}

// Runs the dialog for one frame and keeps two things in step: whether `app.modal` holds a dialog
// and whether ImGui's popup is open. The popup has one fixed ID for all dialog types.
void host_modal(App& app)
{
    constexpr const char* id = "modal";
    if (!app.modal) {
        // A dialog that was closed elsewhere leaves ImGui's popup open until it is told.
        if (ImGui::IsPopupOpen(id) && ImGui::BeginPopupModal(id, nullptr, ImGuiWindowFlags_NoDecoration)) {
            ImGui::CloseCurrentPopup();
            ImGui::EndPopup();
        }
        return;
    }
    // From here on `app.modal` is empty, so a value found in it at the end was stored while this
    // dialog was drawn.
    Modal taken = std::move(*app.modal);
    app.modal.reset();

    // Asked for only while the popup is closed; opening it again each frame would make ImGui treat
    // it as newly opened.
    if (!ImGui::IsPopupOpen(id))
        ImGui::OpenPopup(id);
    const float width = content_width(taken);
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    // The same minimum and maximum width fixes the width, while the height follows the content.
    // The added 32 is the window padding of 16 on both sides: content of 460 gives a window of
    // 492.
    ImGui::SetNextWindowSizeConstraints(ImVec2(width + 32, 0), ImVec2(width + 32, FLT_MAX));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(16, 12));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 8);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, gui::palette::window_fill.vec4());
    ImGui::PushStyleColor(ImGuiCol_Border, gui::palette::popup_border.vec4());
    // The training-map import darkens the view less: its rows ask the user to look at the map behind it. The
    // toolkit paints the backdrop when the frame is rendered, after every pushed colour is gone, so the style's
    // own colour is set.
    const float dim = std::holds_alternative<TrainingImportModal>(taken) ? 70 : 150;
    // Set on each frame and not pushed, so a dialog that follows the training import gets its own
    // value again: 70 / 255 is about 0.27, 150 / 255 about 0.59.
    ImGui::GetStyle().Colors[ImGuiCol_ModalWindowDimBg] = ImVec4(0, 0, 0, dim / 255.0f);
    std::optional<Modal> put_back;
    if (ImGui::BeginPopupModal(id, nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize)) {
        // Asked before the dialog is moved into show_modal, as `taken` can't be relied on
        // afterwards.
        const bool may_dismiss = dismissable(taken);
        bool keep_open = true;
        show_modal(std::move(taken), keep_open, app, put_back);
        // A click on the backdrop (outside this window) or Escape asks the dialog to close.
        const bool outside = ImGui::IsMouseClicked(ImGuiMouseButton_Left) &&
                             !ImGui::IsWindowHovered(ImGuiHoveredFlags_RootAndChildWindows |
                                                     ImGuiHoveredFlags_AllowWhenBlockedByActiveItem);
        // Escape is looked for in ImGui's key state and in the frame's own key events, so a press
        // seen by either one closes the dialog.
        const bool escape = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false) ||
                            keys::pressed(app.dock_state.frame_keys, keys::escape);
        // Dropping `put_back` is what closes the dialog here. If it is already empty, the dialog
        // has closed itself and there is nothing to dismiss.
        if ((outside || escape) && put_back && may_dismiss)
            put_back.reset();
        // The popup is closed too when another dialog was asked for: the next frame then opens it
        // afresh, so the new dialog counts as appearing and can, for example, take the keyboard
        // focus.
        if (!put_back || app.modal)
            ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
    } else {
        // ImGui did not show the popup in this frame, so the dialog was not drawn; it is kept
        // unchanged for the next one.
        put_back = std::move(taken);
    }
    // Outside both branches, because the two colours and three style values were pushed whether or
    // not the popup was shown.
    ImGui::PopStyleColor(2);
    ImGui::PopStyleVar(3);
    // A dialog stored while this one was drawn has priority and the old one is discarded.
    // Otherwise the old one returns, or `app.modal` stays empty if it was closed.
    if (!app.modal)
        app.modal = std::move(put_back);
}

} // namespace editor::app
