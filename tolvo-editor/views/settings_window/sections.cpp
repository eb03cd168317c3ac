/*
 * Draws the pages of the arena settings window with ImGui and turns what the user does there into
 * document edits. A page shows its title and hint, then picks the section's body by number; the
 * body redraws its rows from the arena each frame. Most rows queue their writes and the section
 * applies them as one named step after its rows are drawn, while lock clicks and larger changes
 * get steps of their own. Because nothing is kept between frames by ImGui calls like these,
 * half-typed text and small notes live in a string map handed in with the inputs.
 */
#include "tolvo-editor/views/settings_window/sections.h"

#include "tolvo-editor/document/edit.h"
#include "tolvo-editor/views/shared/widgets.h"
#include "tolvo-editor/services/backend/rows.h"
#include "tolvo-editor/document/settings_writers.h"
#include "tolvo-editor/document/choices.h"
#include "tolvo-editor/document/labels.h"
#include "tolvo-editor/document/objects/arena_settings.h"
#include "tolvo-editor/document/objects/solution.h"
#include "tolvo-editor/document/objects/spawn.h"
#include "tolvo-editor/document/shapes.h"
#include "tolvo-editor/document/user_templates.h"
#include "tolvo-editor/gui/icons.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/gui/palette.h"
#include "tolvo-editor/services/play/solutions.h"
#include "tolvo-editor/views/settings_window/locks.h"
#include "tolvo-editor/views/settings_window/pickers.h"
#include "tolvo-editor/views/settings_window/rows.h"
#include "tolvo-editor/views/settings_window/writers.h"
#include "tolvo-editor/views/ui/menu_bodies.h"
#include "tolvo-editor/views/shared/panel_details.h"
#include "tolvo-editor/views/shared/ui_widgets.h"
#include "tolvo-editor/gui/shown_text.h"
#include "arena-format/json/access.h"
#include "base/ascii.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace editor::arena_settings {

// Finds the first section whose lower-cased title starts with the prefix. Only the title is
// lowered, so the prefix must already be lower case. An empty prefix matches at once and gives 0,
// and so does a prefix that matches nothing, so a caller can't tell "not found" from the first
// section.
std::uint8_t section_by_prefix(std::string_view prefix)
{
    for (std::size_t i = 0; i < SECTIONS.size(); ++i)
        if (base::ascii_lower(SECTIONS[i].title).starts_with(prefix))
            return static_cast<std::uint8_t>(i);
    return 0;
}

// Draws a section's rows in full even when they can't be used: a disabled body is greyed and takes
// no clicks, but its values stay readable. The begin and end calls run in both cases, which keeps
// ImGui's disabled stack balanced.
void section_body(bool enabled, SectionInputs& in, std::uint8_t section)
{
    ImGui::BeginDisabled(!enabled);
    arena_panel::show_section(in, section);
    ImGui::EndDisabled();
}

// Draws one whole page: title, explanation, then the body, which is disabled for a read-only
// arena. The same index picks the title here and the body in show_section, so the two must agree
// on the order of sections.
void section_page(std::uint8_t section, SectionInputs& in, bool read_only)
{
    // An unknown index leaves before anything is pushed, so no font, width or group stays open.
    if (section >= SECTIONS.size())
        return;
    // Leaves 8 free at the right edge and stays at least 1 wide: 300 available gives 292, and 5
    // available gives 1. A negative item width would mean "align to the right edge" in ImGui, so
    // the lower bound keeps its meaning as a plain width.
    const float width = std::max(ImGui::GetContentRegionAvail().x - 8, 1.0f);
    ImGui::PushItemWidth(width);
    ImGui::BeginGroup();
    ImGui::PushFont(gui::fonts().heading);
    // The title is passed as a begin and end pair because a string view needn't end in a zero
    // byte.
    ImGui::TextUnformatted(SECTIONS[section].title.data(),
                           SECTIONS[section].title.data() + SECTIONS[section].title.size());
    ImGui::PopFont();
    ui::hint(SECTIONS[section].explanation);
    ImGui::Dummy(ImVec2(0, 2));
    section_body(!read_only, in, section);
    ImGui::EndGroup();
    ImGui::PopItemWidth();
}

// Shows the category as a combo face with nothing in its list: if the popup does open, it is
// closed again at once. An arena with no category reads "None". The general section uses it,
// disabled, while the category list isn't there to choose from.
void category_combo(bool enabled, const std::optional<std::string>& category)
{
    ImGui::BeginDisabled(!enabled);
    if (arena_panel::begin_choice("category", category ? *category : std::string("None"), 130))
        ImGui::EndCombo();
    ImGui::EndDisabled();
}

} // namespace editor::arena_settings

namespace editor::arena_panel {

namespace {

using base::json::Array;
using base::json::Object;
using locks::LockToggle;

// Colours here are written 0xAARRGGBB, which differs from ImGui's usual packed order, so they go
// through plain_label and not straight into a draw call.
constexpr std::uint32_t grey = 0xff8a8a8a;
constexpr std::uint32_t light = 0xffb4b4b4;
constexpr std::uint32_t amber = 0xffe8a33d;
constexpr std::uint32_t red = 0xffec5b62;

using ::arena::enum_name;
using ::arena::PracticeLock;
using arena::ArenaSettingsRef;
namespace setting = arena::setting;

// Draws the small title that separates groups of rows. Only the ASCII letters a to z are raised;
// other bytes, such as those of UTF-8 letters, pass through unchanged, so the text can't be broken
// in the middle of a character.
void heading(std::string_view text)
{
    // 6 points, the heading upper-cased at size 10 in grey, a rule to the right edge.
    ImGui::Dummy(ImVec2(0, 6));
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    ImGui::PushFont(gui::fonts().small);
    ImGui::PushStyleColor(ImGuiCol_Text, gui::palette::muted_text.vec4());
    gui::text(upper);
    ImGui::PopStyleColor();
    ImGui::PopFont();
    // The rectangle is that of the text just drawn, so these reads must come before any other
    // item. Popping the font and colour adds no item.
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    const float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
    const float y = (min.y + max.y) / 2;
    // The rule starts 4 past the text at its middle height. With a title that reaches the edge
    // there is no room, and the line is left out so it isn't drawn backwards.
    if (max.x + 4 < right)
        ImGui::GetWindowDrawList()->AddLine(ImVec2(max.x + 4, y), ImVec2(right, y), gui::palette::heading_rule.u32());
}

// Writes wrapped text in the note font. The colour is split into its red, green and blue bytes and
// the top byte is ignored, so the text is always opaque: 0xffec5b62 gives 236, 91 and 98, each
// divided by 255.
void plain_label(std::string_view text, std::uint32_t colour = light)
{
    ImGui::PushFont(gui::fonts().note);
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(((colour >> 16) & 0xff) / 255.f, ((colour >> 8) & 0xff) / 255.f,
                                                (colour & 0xff) / 255.f, 1));
    gui::wrapped_text(text);
    ImGui::PopStyleColor();
    ImGui::PopFont();
}

// Draws a checkbox in the style of the notes. ImGui flips the value in place on a click, and the
// result is true only in that frame, so callers pass a local copy and queue a write when it
// returns true.
bool small_checkbox(const char* label, bool& value)
{
    ImGui::PushFont(gui::fonts().note);
    ImGui::PushStyleColor(ImGuiCol_Text, gui::palette::label_text.vec4());
    const bool changed = ImGui::Checkbox(label, &value);
    ImGui::PopStyleColor();
    ImGui::PopFont();
    return changed;
}

// The writes a section's rows queued this frame, as one step named after the section.
void apply(OpenDocument& document, std::string_view name, Edits& edits)
{
    // Without this test each frame would open an edit, since sections call this whether or not a
    // row changed.
    if (edits.empty())
        return;
    auto edit = begin_edit(document, name);
    // Writes go in the order they were queued, so when two rows touch the same member in one frame
    // the later one is written last. The values are moved out, which is why the queue is cleared
    // straight after.
    for (SettingEdit& queued : edits)
        edit.set(queued.path, queued.member, std::move(queued.value));
    edits.clear();
}

// Writes a lock click as its own step, named "Lock" or "Unlock" with the lock's label. An
// unchanged toggle opens no edit. Sections call this after their other writes, so a lock is undone
// apart from the settings next to it.
void apply_lock(OpenDocument& document, const LockToggle& lock)
{
    if (!lock.changed())
        return;
    const bool on = lock.state == LockToggle::State::On;
    auto edit = begin_edit(document, (on ? "Lock " : "Unlock ") + std::string(locks::lock_label(lock.name)));
    arena::set_lock(edit.arena(), lock.name, on);
}

// Puts a lock toggle to the right of the row just drawn and notes a click in the slot. The slot is
// only overwritten by a real change: a section with several locks shares one slot, and a later,
// untouched toggle must not wipe out an earlier click.
void take_lock(LockToggle& slot, const Value& arena, PracticeLock name)
{
    ImGui::SameLine();
    if (LockToggle clicked = locks::lock_toggle(arena, enum_name(name)); clicked.changed())
        slot = clicked;
}

using arena_settings::SectionInputs;

// The open arena's row of the player's list; null when it has none.
const backend::ArenaRow* open_row(const SectionInputs& in)
{
    if (!in.origin)
        return nullptr;
    // The result points into the caller's row list, so it is good only while that list stays as it
    // is. It is looked up again each frame and not kept.
    const auto row = std::find_if(in.rows.begin(), in.rows.end(),
                                  [&](const backend::ArenaRow& r) { return r.id == in.origin->id; });
    return row == in.rows.end() ? nullptr : &*row;
}

using Memory = std::map<std::string, std::string, std::less<>>;

// Gives a copy of the text kept under this key, or nothing when the key is absent. An absent key
// and an empty text are different answers: the template field in the advanced section is open as
// long as its key exists, even with its text emptied.
std::optional<std::string> remembered(const Memory& memory, std::string_view id)
{
    auto found = memory.find(id);
    return found == memory.end() ? std::nullopt : std::optional<std::string>(found->second);
}

// Stores the text, or forgets the key when given nothing. An empty string is stored, not
// forgotten.
void remember(Memory& memory, std::string_view id, std::optional<std::string> text)
{
    if (text)
        memory.insert_or_assign(std::string(id), std::move(*text));
    else if (auto found = memory.find(id); found != memory.end())
        memory.erase(found);
}

// ---- General ----

void tags_editor(Memory& memory, const std::vector<std::string>& tags, const contract::TrainingFilters* filters,
                 std::optional<std::size_t>& removal, std::optional<std::string>& add)
{
    // The tags editor changes no document itself: it reports a clicked chip as an index in removal
    // and a finished text in add, and the caller makes the edit. This tighter spacing holds for
    // the whole editor and is popped on its last line.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(4, 4));
    const float right = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x;
    bool first = true;
    // Lays chips out like words in a paragraph. It moves next to the previous item, then breaks
    // the line if the new item would cross the right edge: with the edge at 500 and the cursor at
    // 460, an item 56 wide would end at 516 and goes to the next row. The first item stays where
    // the cursor is.
    const auto place = [&](float width) {
        if (!first) {
            ImGui::SameLine();
            if (ImGui::GetCursorScreenPos().x + width > right)
                ImGui::NewLine();
        }
        first = false;
    };
    // Chips and the field are lettered a half point below the notes around them.
    ImGui::PushFont(gui::fonts().caption);
    for (std::size_t i = 0; i < tags.size(); ++i) {
        // Categories are stored among the tags but have their own row, so they get no chip. The
        // index still counts them, which lets the caller use removal directly on the full list.
        if (is_category(filters, tags[i]))
            continue;
        const bool blocked =
            filters && std::find(filters->blocked.begin(), filters->blocked.end(), tags[i]) != filters->blocked.end();
        const auto [text, fill] = choices::tag_colors(tags[i]);
        // The part after ## is not drawn but counts in the widget's ID, so two equal tags still
        // make two separate buttons. The width is measured with that hidden part left out, plus 16
        // for the button's sides.
        const std::string label = tags[i] + "##tag" + std::to_string(i);
        place(ImGui::CalcTextSize(label.c_str(), nullptr, true).x + 16);
        ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 8);
        // The tag colours are premultiplied; the renderer blends straight colours.
        ImGui::PushStyleColor(ImGuiCol_Button, gui::from_premultiplied(fill.r, fill.g, fill.b, fill.a).vec4());
        ImGui::PushStyleColor(ImGuiCol_Text, blocked ? gui::palette::muted_text.vec4()
                                                     : gui::from_premultiplied(text.r, text.g, text.b, text.a).vec4());
        if (ImGui::Button(label.c_str(), ImVec2(0, 18)))
            removal = i;
        ImGui::PopStyleColor(2);
        ImGui::PopStyleVar();
        if (blocked) {
            // A blocked tag is struck through by a line over the finished button, 6 in from each
            // side. Drawing a line adds no item, so the hover test below still refers to the
            // button.
            const ImVec2 min = ImGui::GetItemRectMin();
            const ImVec2 max = ImGui::GetItemRectMax();
            const float y = (min.y + max.y) / 2;
            ImGui::GetWindowDrawList()->AddLine(ImVec2(min.x + 6, y), ImVec2(max.x - 6, y), gui::palette::strike_line.u32());
        }
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("%s", blocked ? "Hidden from players: staff blocked this tag. It stays on your arena.\n"
                                              "Click to remove the tag"
                                            : "Click to remove the tag");
    }
    std::string typed = remembered(memory, "tag_add").value_or("");
    place(56);
    widgets::arena_text_field("##tag_field", typed, 56, "+ tag");
    // These reads refer to the last item, so they must stay directly after the field. Deactivation
    // is reported for one frame only, the one in which typing ends.
    const bool lost_focus = ImGui::IsItemDeactivated();
    const bool focused = ImGui::IsItemActive();
    const ImVec2 field_min = ImGui::GetItemRectMin();
    const ImVec2 field_max = ImGui::GetItemRectMax();
    ImGui::PopFont();
    std::vector<contract::DictionaryLabel> suggestions;
    if (filters)
        suggestions = tag_suggestions(typed, tags, *filters);
    // The popup is drawn later in the frame than the field, so its place is known only from the
    // previous frame. It is needed here because pressing on a suggestion takes the focus from the
    // field first; without it that press would count as clicking away and add the half-typed text.
    const auto rect = remembered(memory, "tag_suggest_rect");
    bool over_popup = false;
    if (rect) {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        if (std::sscanf(rect->c_str(), "%f %f %f %f", &x0, &y0, &x1, &y1) == 4) {
            const ImVec2 pointer = ImGui::GetIO().MousePos;
            over_popup = pointer.x >= x0 && pointer.x <= x1 && pointer.y >= y0 && pointer.y <= y1;
        }
    }
    if (lost_focus) {
        // Enter takes the first suggestion, or the typed text when there are none. Any other way
        // of leaving the field adds the text as typed, unless the pointer is over the popup. A
        // blank text can come out of this too; the caller ignores it.
        const bool pressed_enter = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false) ||
                                   ImGui::IsKeyDown(ImGui::GetKeyIndex(ImGuiKey_Enter));
        if (pressed_enter)
            add = suggestions.empty() ? typed : suggestions.front().key;
        else if (!over_popup)
            add = typed;
    }
    // The popup stays while the pointer is over it even though the field has lost focus. A
    // suggestion reacts when the mouse button is released, so closing on the press would remove it
    // before the click is complete.
    if (!suggestions.empty() && (focused || over_popup)) {
        ImGui::SetNextWindowPos(ImVec2(field_min.x, field_max.y + 2));
        ImGui::PushStyleColor(ImGuiCol_WindowBg, gui::palette::window_fill.vec4());
        ImGui::PushStyleColor(ImGuiCol_Border, gui::palette::popup_border.vec4());
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(6, 4));
        ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 6);
        ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1);
        ImGui::Begin("tag_suggest", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_Tooltip |
                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing);
        for (const contract::DictionaryLabel& entry : suggestions) {
            ImGui::PushID(entry.key.c_str());
            ImGui::PushStyleColor(ImGuiCol_Text, gui::palette::label_text.vec4());
            bool clicked = ImGui::Selectable(entry.label.c_str(), false, ImGuiSelectableFlags_DontClosePopups,
                                             ImGui::CalcTextSize(entry.label.c_str()));
            ImGui::PopStyleColor();
            ImGui::SameLine();
            ImGui::PushFont(gui::fonts().note);
            ImGui::PushStyleColor(ImGuiCol_Text, gui::palette::muted_text.vec4());
            gui::text(entry.key);
            // The key beside the label is a separate item, so a click on it is tested on its own
            // and counts as picking the suggestion.
            clicked = clicked || ImGui::IsItemClicked();
            ImGui::PopStyleColor();
            ImGui::PopFont();
            ImGui::PopID();
            if (clicked)
                add = entry.key;
        }
        // Position and size must be read before End, while the popup is still the current window.
        // They are kept as four numbers, left, top, right and bottom, for the pointer test in the
        // next frame.
        const ImVec2 pos = ImGui::GetWindowPos();
        const ImVec2 size = ImGui::GetWindowSize();
        ImGui::End();
        ImGui::PopStyleVar(3);
        ImGui::PopStyleColor(2);
        char text[96];
        std::snprintf(text, sizeof text, "%f %f %f %f", pos.x, pos.y, pos.x + size.x, pos.y + size.y);
        remember(memory, "tag_suggest_rect", std::string(text));
    } else {
        // Forgetting the rectangle when the popup is gone matters: an old one would still make the
        // pointer count as over the popup and could bring it back.
        remember(memory, "tag_suggest_rect", std::nullopt);
    }
    // Once something is added the field starts empty in the next frame; until then the typed text
    // is carried over.
    remember(memory, "tag_add", add ? std::string() : typed);
    ImGui::PopStyleVar();
}

// Draws the arena's name, type, votes, category, tags, ranking and brief. Unlike most sections it
// reads the live document and edits it between rows, each change as its own step, so a value used
// after an edit must be a copy or be read again.
void general_section(SectionInputs& in)
{
    const Value& arena = in.document.arena;
    const ArenaSettingsRef settings(arena);
    const contract::TrainingFilters* filters = in.filters;
    if (auto line = source_line(arena)) {
        plain_label(*line, grey);
        ImGui::Dummy(ImVec2(0, 4));
    }
    if (const backend::ArenaOrigin* origin = in.origin; origin && !origin->is_new && !origin->revision_unconfirmed) {
        const backend::ArenaRow* row = open_row(in);
        // The latest notice about this arena; notices about sets and deletions are passed over.
        const contract::OwnerNotice* notice = backend::latest_notice_for(in.notices, origin->id);
        // The note needs all three: a row in the player's list, that row not published, and a
        // notice about this arena. An old notice therefore disappears once the arena is published
        // again.
        if (row && !row->published && notice) {
            const std::string text = notice->reason ? "Staff unpublished this arena: " + backend::reason_text(*notice->reason)
                                                    : std::string("Staff unpublished this arena.");
            // A tinted frame with its stroke, the text wrapped inside margins of 6 across and 4 down.
            const float width = std::max(ImGui::GetContentRegionAvail().x, 13.0f);
            ImGui::PushFont(gui::fonts().note);
            // Text is measured in the same font and with the same wrap width as it is drawn with
            // below, or the frame wouldn't fit. The width of at least 13 leaves at least 1 after
            // the margins; ImGui takes a wrap width of 0 or less as no wrapping.
            const ImVec2 size = ImGui::CalcTextSize(text.c_str(), nullptr, false, width - 12);
            ImGui::PopFont();
            const ImVec2 min = ImGui::GetCursorScreenPos();
            const ImVec2 max(min.x + width, min.y + size.y + 8);
            ImDrawList* draw = ImGui::GetWindowDrawList();
            draw->AddRectFilled(min, max, gui::palette::warning_note_tint.u32(), 4);
            draw->AddRect(min, max, gui::palette::warning_note_fill.u32(), 4, 0, 1);
            ImGui::SetCursorScreenPos(ImVec2(min.x + 6, min.y + 4));
            // The wrap position is counted from the window's left, not from the cursor. The cursor
            // already stands 6 inside the frame, so adding the width less 12 ends the text 6
            // before the right side.
            ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + width - 12);
            ImGui::PushFont(gui::fonts().note);
            ImGui::PushStyleColor(ImGuiCol_Text, gui::palette::warning.vec4());
            gui::text(text);
            ImGui::PopStyleColor();
            ImGui::PopFont();
            ImGui::PopTextWrapPos();
            // The frame was only painted and takes no room in the layout. Going back to its corner
            // and placing an empty item of its size makes the next row start below it.
            ImGui::SetCursorScreenPos(min);
            ImGui::Dummy(ImVec2(width, max.y - min.y));
            ImGui::Dummy(ImVec2(0, 4));
        }
    }
    // Name: written as typed, an empty text included.
    label_cell("Name");
    std::string name(settings.name());
    if (widgets::name_field("##arena_name", name, ImGui::GetContentRegionAvail().x - 4, "Name")) {
        auto edit = begin_edit(in.document, "Rename arena");
        arena::set_arena_name(edit.arena(), name);
    }
    {
        const templates::TemplateRef from = in.templates ? in.templates->template_of(in.document.arena)
                                                         : templates::blank_template();
        type_row(from->key, from->title);
    }
    if (in.origin && in.account_id) {
        const backend::ArenaRow* row = open_row(in);
        const bool own = row && row->owner == *in.account_id;
        // Votes are shown only on the player's own published arenas that aren't in the old format,
        // and only if there is a figure to show.
        if (own && row->published && !row->old_format)
            if (auto figure = votes_figure(row->votes_up, row->votes_down)) {
                votes_row(std::move(*figure));
            }
    }

    const std::vector<std::string> tags = settings.tags();
    const std::string ranked(settings.ranking().ranked());
    label_cell("Category");
    // Without the filters there is no way to tell a category from a tag, so the first tag stands
    // in as the face of a disabled combo.
    if (!filters) {
        ImGui::BeginChild("category_offline", ImVec2(140, 24), false, ImGuiWindowFlags_NoScrollbar);
        arena_settings::category_combo(false, tags.empty() ? std::optional<std::string>() : tags.front());
        ImGui::EndChild();
        ImGui::SameLine();
        row_note("Categories load from the server");
    } else {
        // The result pairs the category's key with a flag that is true when it merely follows from
        // "Ranked as". A key without a label in the catalogue is shown as it is.
        const auto current = category_of(tags, ranked.empty() ? std::nullopt : std::optional<std::string_view>(ranked),
                                         filters);
        const std::string face =
            current ? catalogue_label(*filters, current->first).value_or(current->first) : std::string("None");
        menus::CategoryPick pick;
        if (begin_choice("category", face, 130)) {
            // A category that only follows from "Ranked as" is none of the arena's own.
            const bool none = !current || current->second;
            std::vector<std::string> ids;
            for (const contract::DictionaryLabel& entry : filters->categories)
                ids.push_back(entry.key);
            const menus::LabelList lists[] = {filters->categories, filters->tags};
            menus::category_combo(none, current ? std::optional(current->first) : std::nullopt, ids, lists, pick);
            ImGui::EndCombo();
        }
        if (current && current->second) {
            ImGui::SameLine();
            row_note("from Ranked as");
        }
        std::vector<std::string> also;
        for (const std::string& tag : tags)
            if (is_category(filters, tag))
                also.push_back(catalogue_label(*filters, tag).value_or(tag));
        // The loop starts at 1 because the first category tag isn't an extra one. With the
        // categories A, B and C among the tags, the hint reads "Also tagged B, C".
        if (also.size() >= 2) {
            std::string labels;
            for (std::size_t i = 1; i < also.size(); ++i)
                labels += (i > 1 ? ", " : "") + also[i];
            ui::hint("Also tagged " + labels + ": picking a category keeps only one");
        }
        // Two levels of optional: the outer one says whether anything was picked this frame, the
        // inner one is empty when "None" was picked. Testing only the inner value would lose that
        // choice.
        if (pick) {
            auto edit = begin_edit(in.document, "Set arena category");
            set_category(edit.arena(), *pick ? std::optional<std::string_view>(**pick) : std::nullopt, *filters);
        }
    }

    heading("Tags");
    std::optional<std::size_t> removal;
    std::optional<std::string> add;
    // Tags are read again because a category pick just above may have rewritten them. The removal
    // index refers to this list, so the chips drawn and the list cut from must be the same one.
    const std::vector<std::string> shown_tags = settings.tags();
    tags_editor(in.memory, shown_tags, filters, removal, add);
    // The note is drawn before this frame's click is handled, so a new one appears in the next
    // frame. It stays until a tag is added or removed.
    if (auto note = remembered(in.memory, "tag_hint"))
        ui::hint(*note);
    // A removal goes before an addition if both are reported in one frame. The index is checked
    // against the list before it is used to erase.
    if (removal && *removal < shown_tags.size()) {
        std::vector<std::string> kept = shown_tags;
        kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(*removal));
        auto edit = begin_edit(in.document, "Remove tag");
        arena::set_tags(edit.arena(), kept);
        remember(in.memory, "tag_hint", std::nullopt);
    } else if (add && !base::trim_ascii(*add).empty()) {
        // A blank text adds nothing (above); a category's key typed as a tag sets the category instead.
        const bool category = is_category(filters, base::ascii_lower(base::trim_ascii(*add)));
        // The step needs its name before add_tag runs and reports what it did, so the text is
        // tested beforehand, trimmed and lower-cased. The outcome then decides the note: a plain
        // tag clears it, and a category explains why no chip appeared.
        auto edit = begin_edit(in.document, category ? "Set arena category" : "Add tag");
        const AddedTag added = add_tag(edit.arena(), *add, filters);
        if (added.outcome == AddedTag::Outcome::Tag) {
            remember(in.memory, "tag_hint", std::nullopt);
        } else if (added.outcome == AddedTag::Outcome::Category) {
            const std::string label = catalogue_label(*filters, added.text).value_or(added.text);
            remember(in.memory, "tag_hint", label + " is a category, not a tag: it is now this arena's category");
        }
    }

    Edits edits;
    label_cell("Ranked as");
    using ::arena::RankedKind;
    if (begin_choice("ranked", labels::ranked_title(ranked), 130)) {
        menus::ranked_combo(ranked, edits);
        ImGui::EndCombo();
    }
    ImGui::SameLine();
    row_note(ranked.empty() ? "no Elo, no board"
             : ranked == enum_name(RankedKind::aim) || ranked == enum_name(RankedKind::awp) ? "feeds the player's Elo"
                                                  : "best score per arena");
    // Applied here and not at the end of the section, so that the ranking gets its own name in the
    // history and isn't mixed with the brief.
    apply(in.document, "Set ranked as", edits);

    heading("Brief");
    std::string brief(settings.brief());
    std::string typed = brief;
    widgets::arena_text_box("##brief", typed,
                            ImVec2(ImGui::GetContentRegionAvail().x - 4, ImGui::GetTextLineHeight() * 2 + 8));
    // The placeholder is painted over the empty box and goes away as soon as the box is active,
    // before the first letter is typed.
    if (typed.empty() && !ImGui::IsItemActive()) {
        const ImVec2 min = ImGui::GetItemRectMin();
        ImGui::GetWindowDrawList()->AddText(ImVec2(min.x + 4, min.y + 3), gui::palette::placeholder_text.u32(),
                                            "One or two lines the player reads at the start");
    }
    // Each change is written as typed, spaces at the ends included. Trimming at this point would
    // remove the space after a word before the next word could be typed.
    if (typed != brief) {
        auto edit = begin_edit(in.document, "Edit brief");
        writers::set_brief(edit.arena_outside_bots(), typed);
    }
    // Trimming waits until typing ends, and happens only if it changes something: "Hold the door "
    // becomes "Hold the door", while a text without outer spaces makes no further edit.
    if (ImGui::IsItemDeactivated() && std::string(base::trim_ascii(typed)) != typed) {
        auto edit = begin_edit(in.document, "Edit brief");
        writers::set_brief(edit.arena_outside_bots(), base::trim_ascii(typed));
    }
}

// ---- Player ----

void player_section(OpenDocument& document, views::Actions& actions)
{
    heading("Player");
    // Rows read from this copy, so the spawn edit made partway through the section can't change
    // what the remaining rows show in the same frame. New values appear in the next one.
    const Value copy = document.arena;
    const arena::PlayerRef player = ArenaSettingsRef(copy).player();
    Edits edits;
    LockToggle lock;
    const std::size_t spawns = arena::spawns_of(copy).size();
    const bool random = player.random_spawn();

    // The menu changes this only on a pick; Unchanged makes both branches below do nothing.
    SpawnMode mode = SpawnMode::Unchanged;
    label_cell("Starts at");
    if (begin_choice("starts", starts_at_face(spawns, random), 150)) {
        spawn_pick_menu(random, mode);
        ImGui::EndCombo();
    }
    ImGui::SameLine();
    row_note("Team");
    ImGui::SameLine();
    const std::string team(player.team());
    if (begin_choice("team", choice_face(TEAMS, team), 60)) {
        choice_menu(team, edits, setting::team, TEAMS);
        ImGui::EndCombo();
    }
    // With 3 spawns and a fixed start, the hint speaks of 2 unused ones. A random start can use
    // them all, so it gets no hint.
    if (spawns >= 2 && !random)
        ui::hint("Runs start at the first spawn: the other " + std::to_string(spawns - 1) + " are unused.");
    if (mode == SpawnMode::Random) {
        {
            // The inner braces end the edit before the tool is switched and the message is shown.
            // Choosing a random start also hands the user the spawn tool, since several spawns are
            // needed for the choice to matter.
            auto edit = begin_edit(document, "Start at a random spawn");
            arena::set_random_spawn(edit.arena(), true);
        }
        actions.set_tool(BasicTool::Spawn);
        actions.toast("Click the floor for each spawn: one is picked at random per run.", 4, ToastKind::Info);
    } else if (mode == SpawnMode::First) {
        {
            auto edit = begin_edit(document, "Start at the first spawn");
            arena::set_random_spawn(edit.arena(), false);
        }
        // With one spawn or none nothing is left over, so there is nothing to tell the user.
        if (spawns > 1)
            actions.toast("Runs start at the first spawn now; delete the extra spawns in Layers or pick a random "
                          "spawn again.",
                          4, ToastKind::Info);
    }

    label_cell("Weapon");
    // The combo hands its choice to the callback, which only queues it. An empty choice is queued
    // as well, so it reaches the document like any other.
    weapon_combo("p_primary", player.primary(), WeaponMode::Primary,
                 [&](std::optional<Value> v) { edits.push_back(setting::primary.edit(std::move(v))); });
    take_lock(lock, copy, PracticeLock::Weapon);
    ImGui::SameLine();
    row_note(locks::has_lock(copy, enum_name(PracticeLock::Weapon)) ? "locked" : "player may change");

    label_cell("Pistol");
    weapon_combo("p_secondary", player.secondary(), WeaponMode::Pistol,
                 [&](std::optional<Value> v) { edits.push_back(setting::secondary.edit(std::move(v))); });

    label_cell("Health");
    if (auto v = number_cell("p_health", "HP", player.health(), 70, "Health at the start", {"the health", "HP"},
                             {.whole = true, .least = 1, .most = 1000}))
        edits.push_back(setting::health.edit(arena_number(*v)));
    ImGui::SameLine();
    const std::string armor(player.armor());
    if (begin_choice("p_armor", choice_face(ARMOR, armor), ImGui::GetContentRegionAvail().x - 4)) {
        choice_menu(armor, edits, setting::armor, ARMOR);
        ImGui::EndCombo();
    }

    label_cell("Ammo");
    const std::string ammo(player.ammo());
    if (begin_choice("p_ammo", choice_face(AMMO, ammo), 120)) {
        choice_menu(ammo, edits, setting::ammo, AMMO);
        ImGui::EndCombo();
    }
    ImGui::SameLine();
    row_note("Damage");
    ImGui::SameLine();
    const std::string damage(player.damage());
    if (begin_choice("p_damage", choice_face(DAMAGE, damage), ImGui::GetContentRegionAvail().x - 4)) {
        choice_menu(damage, edits, setting::damage, DAMAGE);
        ImGui::EndCombo();
    }

    label_cell("Countdown");
    if (auto v = number_cell("p_cd", "s", player.countdown(), 70, "Seconds before the arena starts",
                             {"the countdown", "s"}, {.least = 0, .most = 30}))
        edits.push_back(setting::countdown.edit(arena_number(*v)));
    ImGui::SameLine();
    bool bhop = player.auto_bhop();
    if (small_checkbox("auto bunnyhop", bhop))
        edits.push_back(setting::auto_bhop.edit(Value(bhop)));

    // All rows above share one step, and a lock click follows as a second.
    apply(document, "Change player settings", edits);
    apply_lock(document, lock);
}

// ---- Win & lose ----

void win_section(OpenDocument& document, views::Actions& actions)
{
    heading("Win & lose");
    // As in the player section, rows read from a copy. The win, fail and tool choices are only
    // noted while drawing and are carried out after the last row.
    const Value copy = document.arena;
    const std::string when = writers::win_kind_of(copy);
    const std::optional<double> count = writers::win_count_of(copy);
    const std::vector<std::string> rules = writers::fail_rules(copy);
    std::optional<WinChange> win;
    std::optional<std::string> fail;
    std::optional<ToolRequest> tool;
    Edits edits;

    plain_label("The player wins when");
    win_row(when, count, win);
    plain_label("The player fails when");
    fail_row(rules, fail, tool);
    if (auto line = fail_zones_line(copy))
        ui::hint(*line);

    label_cell("After a fail");
    const arena::RulesRef rules_settings = ArenaSettingsRef(copy).rules();
    const std::string after(rules_settings.after_fail());
    if (begin_choice("after_fail", choice_face(AFTER_FAIL, after), ImGui::GetContentRegionAvail().x - 4)) {
        choice_menu(after, edits, setting::after_fail, AFTER_FAIL);
        ImGui::EndCombo();
    }

    label_cell("Time limit");
    const double limit = rules_settings.time_limit();
    // Under these two wins the win's own time is the clock, so a time limit has no effect and its
    // row says so.
    const bool clock_win =
        when == enum_name(::arena::WinWhen::TimeUp) || when == enum_name(::arena::WinWhen::Survive);
    bool on = limit > 0;
    // The label tells the state: a limit of 0 reads "none", 60 under a clock win reads "ignored"
    // in the warning colour, and 60 under another win has no text because the number stands beside
    // the box.
    const char* text = limit <= 0 ? "none" : clock_win ? "ignored" : "";
    ImGui::PushFont(gui::fonts().note);
    ImGui::PushStyleColor(ImGuiCol_Text, limit > 0 && clock_win ? gui::palette::warning.vec4()
                                                                : gui::palette::label_text.vec4());
    // The hidden part gives the checkbox an ID even when its visible text is empty.
    const std::string label = std::string(text) + "##time_limit_on";
    const bool toggled = ImGui::Checkbox(label.c_str(), &on);
    ImGui::PopStyleColor();
    ImGui::PopFont();
    if (clock_win && ImGui::IsItemHovered())
        ImGui::SetTooltip("The win's time is the clock: the time limit is ignored under this win");
    // Ticking the box starts with 60 seconds and clearing it writes 0. There is no separate on or
    // off setting: the box is ticked exactly when the limit is above 0, so typing 0 in the cell
    // clears it as well.
    if (toggled)
        edits.push_back(setting::time_limit.edit(Value(std::int64_t{on ? 60 : 0})));
    if (on) {
        ImGui::SameLine();
        if (auto v = number_cell("time_limit", "s", limit, 80, "The run fails when time is up",
                                 {"the time limit", "s"}, {.whole = true, .least = 0}))
            edits.push_back(setting::time_limit.edit(arena_number(*v)));
    }

    // Each kind of change becomes its own step, so undo can take back the win rule without the
    // fail rule. The plain settings come last, together.
    if (win) {
        auto edit = begin_edit(document, "Set win rule");
        writers::set_win_rule(edit.arena_outside_bots(), win->kind, win->count);
    }
    if (fail) {
        auto edit = begin_edit(document, "Set fail rule");
        writers::toggle_fail_rule(edit.arena_outside_bots(), *fail);
    }
    // Some fail rules need something drawn in the arena. The row then asks for a tool, and the
    // hint tells the user what to do with it.
    if (tool) {
        actions.set_tool(tool->wall ? BasicTool::Wall : BasicTool::Zone);
        actions.toast(std::string(tool->hint), 4, ToastKind::Info);
    }
    apply(document, "Change win and lose rules", edits);
}

// ---- Pacing ----

void pacing_section(OpenDocument& document)
{
    heading("Pacing");
    const Value copy = document.arena;
    const arena::PacingRef pacing = ArenaSettingsRef(copy).pacing();
    Edits edits;
    LockToggle lock;
    // Both ends of the wait are written together, so a change to either cell is kept here as a
    // full pair and not queued like the other numbers.
    std::optional<std::pair<double, double>> wait;

    label_cell("At once");
    const double at_once = pacing.at_once();
    if (auto v = number_cell("at_once", "bots", at_once, 80, "Bots out at the same time",
                             {"the bots at once", "bots"}, {.whole = true, .least = 1, .most = 64}))
        edits.push_back(setting::at_once.edit(arena_number(*v)));
    // Two toggles in this section share the one lock slot; see take_lock for why the second can't
    // undo the first.
    take_lock(lock, copy, PracticeLock::AtOnce);
    ImGui::SameLine();
    row_note("after a kill");
    // An empty item 58 wide sets the second line in from the left, and SameLine then keeps the
    // cell beside it.
    ImGui::Dummy(ImVec2(58, 0));
    ImGui::SameLine();
    if (auto v = number_cell("after_kill", "s", pacing.after_kill(), 64, "Gap after a kill before the next bot comes out",
                             {"the gap after a kill", "s"}, {.least = 0}))
        edits.push_back(setting::after_kill.edit(arena_number(*v)));

    label_cell("Wait");
    const auto [low, high] = pacing.wait();
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(4, ImGui::GetStyle().ItemSpacing.y));
    // The shortest wait pushes the longest one up when it passes it: from 1 to 3 seconds, typing 4
    // here gives 4 to 4. A value that isn't a number is dropped, since it would otherwise become
    // the pair's first part.
    if (auto v = number_cell("wait0", "", low, 54, "Shortest wait before each bot moves (s)",
                             {"the shortest wait", "s"}, {.least = 0});
        v && !std::isnan(*v))
        wait = std::pair{*v, std::max(high, *v)};
    ImGui::SameLine();
    row_note("–");
    ImGui::SameLine();
    // The mirror case: typing 0.5 as the longest wait of 1 to 3 gives 0.5 to 0.5. Together the two
    // cells keep the shortest wait at or below the longest.
    if (auto v = number_cell("wait1", "", high, 54, "Longest wait (s)", {"the longest wait", "s"}, {.least = 0});
        v && !std::isnan(*v))
        wait = std::pair{std::min(low, *v), *v};
    ImGui::SameLine();
    row_note("s before each bot");
    take_lock(lock, copy, PracticeLock::Wait);
    ImGui::PopStyleVar();

    label_cell("Order");
    toggle_pair(pacing.order(), edits, setting::order,
                {{{enum_name(::arena::Order::Random), "Random"}, {enum_name(::arena::Order::Listed), "As listed"}}});
    bool together = pacing.together();
    if (small_checkbox("All bots come out together after one wait", together))
        edits.push_back(setting::together.edit(Value(together)));

    label_cell("Layouts");
    const std::string layouts(pacing.layouts());
    const std::string_view random_one = enum_name(::arena::LayoutPick::RandomOne);
    const std::string_view first = enum_name(::arena::LayoutPick::First);
    // Every value other than "first" shows the random choice as the face. A menu entry queues a
    // write only if it differs from the stored value, so picking the current one makes no step.
    if (begin_choice("layouts", layouts == first ? "Always the first" : "Pick one at random", 150)) {
        if (ImGui::Selectable("Pick one at random", layouts == random_one) && layouts != random_one)
            edits.push_back(setting::layouts.edit(Value(std::string(random_one))));
        if (ImGui::Selectable("Always the first", layouts == first) && layouts != first)
            edits.push_back(setting::layouts.edit(Value(std::string(first))));
        ImGui::EndCombo();
    }
    ImGui::SameLine();
    row_note(layouts_note(copy));

    label_cell("Spawn");
    if (auto v = number_cell("spawn_pct", "%", pacing.spawn_percent(), 70,
                             "Share of the bots in each run (the rest stay out)", {"the share of the bots", "%"},
                             {.whole = true, .least = 1, .most = 100}))
        edits.push_back(setting::spawn_percent.edit(arena_number(*v)));
    ImGui::SameLine();
    row_note("of the bots each run");
    bool wake = pacing.wake_on_damage();
    if (small_checkbox("Shooting a hidden bot makes it come out", wake))
        edits.push_back(setting::wake_on_damage.edit(Value(wake)));

    heading("How many exist");
    ui::hint("At once is how many are out of hiding together. Alive is how many are in the world at all: with a "
             "limit, a killed bot's place goes to the next one.");
    label_cell("Alive");
    // A limit of 0 means that no limit is set, and the note beside the cell says so. The note
    // follows the value read at the start of the frame, so it changes one frame after the cell.
    const double alive = pacing.max_alive();
    if (auto v = number_cell("max_alive", "max", alive, 70, "Bots that exist at once (0 = all of the layout)",
                             {"the bots alive at once", "bots"}, {.whole = true, .least = 0}))
        edits.push_back(setting::max_alive.edit(arena_number(*v)));
    ImGui::SameLine();
    row_note(alive > 0 ? "bots at once" : "0: no limit");
    label_cell("Respawn");
    toggle_pair(pacing.respawn(), edits, setting::respawn,
                {{{enum_name(::arena::Respawn::Never), "Never"},
                  {enum_name(::arena::Respawn::Endless), "A killed bot comes back"}}});
    label_cell("Re-peek");
    const double hold = pacing.hold_timeout();
    if (auto v = number_cell("hold_timeout", "s", hold, 70,
                             "A bot holding unseen this long plays a variant again (0 = off)",
                             {"the re-peek time", "s"}, {.least = 0}))
        edits.push_back(setting::hold_timeout.edit(arena_number(*v)));
    ImGui::SameLine();
    row_note(hold > 0 ? "if unseen that long" : "off");

    // The wait pair, the queued settings and the lock are three separate steps, written in that
    // order.
    if (wait) {
        auto edit = begin_edit(document, "Set wait");
        arena::set_wait(edit.arena(), wait->first, wait->second);
    }
    apply(document, "Change pacing", edits);
    apply_lock(document, lock);
}

// ---- Difficulty ----

void difficulty_section(OpenDocument& document)
{
    heading("Difficulty");
    const Value copy = document.arena;
    Edits edits;
    LockToggle lock;
    // The outer optional says whether the menu was used this frame. The inner one is empty for a
    // choice that names no difficulty, which is passed on as such at the end.
    std::optional<std::optional<std::string>> ranked;
    const ArenaSettingsRef settings(copy);
    // An arena without a set difficulty is read as an empty text, and the combo shows that as
    // "(any)".
    const std::string difficulty(settings.ranking().difficulty().value_or(""));

    label_cell("Ranked");
    row_note("runs use");
    ImGui::SameLine();
    if (begin_choice("ranked_diff", difficulty.empty() ? std::string("(any)") : difficulty, 110)) {
        ranked = panels::difficulty_entries(difficulty);
        ImGui::EndCombo();
    }
    take_lock(lock, copy, PracticeLock::Difficulty);
    ImGui::SameLine();
    row_note(locks::has_lock(copy, enum_name(PracticeLock::Difficulty)) ? "in practice too" : "practice: the player's");
    if (difficulty == enum_name(::arena::DifficultyChoice::Smart))
        ui::hint("Smart: bots are tuned to each player's Elo (aim Elo for utility, movement and unranked arenas); the "
                 "arena keeps Elo and personal bests, no public board.");

    label_cell("Bots use");
    weapon_combo("bot_weapon", settings.skill().weapon(), WeaponMode::Bots,
                 [&](std::optional<Value> v) { edits.push_back(setting::bot_weapon.edit(std::move(v))); });
    label_cell("Bots");
    bool shoot = settings.skill().can_shoot();
    if (small_checkbox("shoot", shoot))
        edits.push_back(setting::can_shoot.edit(Value(shoot)));
    ImGui::SameLine();
    bool utility = settings.skill().can_utility();
    if (small_checkbox("throw utility", utility))
        edits.push_back(setting::can_utility.edit(Value(utility)));

    // The bot settings are written first. The ranked difficulty has its own writer and so its own
    // step, and the lock goes last.
    apply(document, "Change difficulty", edits);
    if (ranked) {
        auto edit = begin_edit(document, "Set ranked difficulty");
        writers::set_ranked_difficulty(edit.arena_outside_bots(),
                              *ranked ? std::optional<std::string_view>(**ranked) : std::nullopt);
    }
    apply_lock(document, lock);
}

// ---- Advanced ----

void advanced_section(SectionInputs& in)
{
    // This is the live arena and not a copy. It can be, because the section makes no edit to the
    // document: it shows, copies to the clipboard and saves templates.
    const Value& arena = in.document.arena;
    const ArenaSettingsRef settings(arena);
    const std::string id(settings.id());
    label_cell("Id");
    // The dash is only for show; the copy button below uses the id itself.
    row_note(id.empty() ? "-" : id, light);
    ImGui::SameLine();
    if (icons::icon_button(23, "Copy id", 24).clicked)
        ImGui::SetClipboardText(id.c_str());

    const backend::ArenaOrigin* origin = in.origin;
    const bool on_service = origin && !origin->is_new;
    if (on_service) {
        // A revision the service hasn't given yet is no figure to show, and nor is an owner read with it.
        if (!origin->revision_unconfirmed) {
            props::revision_row("Revision", origin->revision);
            const backend::ArenaRow* row = open_row(in);
            if (row && row->owner_name)
                props::owner_row("Owner", *row->owner_name);
        }
        // The reason is placed after "the arena" and before a full stop, so it must read as the
        // rest of a sentence. The line is shown for arenas that exist on the service, also while
        // their revision is unconfirmed.
        if (const std::optional<std::string_view> reason = editor::arena::copy_refusal(arena))
            plain_label("Not saved: the arena " + std::string(*reason) + ".", red);
    }

    ImGui::Dummy(ImVec2(0, 6));
    // Whether this text exists decides what is drawn: absent, the button; present, the name field
    // with Save and Cancel. Clicking the button fills in the arena's name, and the field takes its
    // place in the next frame.
    std::optional<std::string> name = remembered(in.memory, "save_tpl_name");
    std::optional<std::string> result;
    if (!name) {
        if (ui::text_button("Save as template…"))
            name = std::string(settings.name());
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("Keeps the rules, pacing, difficulty, ranking, loadout, locks, tags and checklist; drops "
                              "every position (bots, zones, points, paths, spawns, world parts, solutions) so it "
                              "works on any map");
    } else {
        widgets::text_field("##save_tpl_name", *name, 170, "Template name");
        // Leaving the field counts as saving only with Enter held down, so a click elsewhere keeps
        // the field open with its text. The check must directly follow the field, as it refers to
        // the last item.
        const bool enter = ImGui::IsItemDeactivated() && ImGui::IsKeyDown(ImGui::GetKeyIndex(ImGuiKey_Enter));
        const bool named = !base::trim_ascii(*name).empty();
        ImGui::SameLine();
        ImGui::BeginDisabled(!named);
        const bool save = ImGui::Button("Save##save_tpl");
        ImGui::EndDisabled();
        if ((save || enter) && named)
            result = *name;
        ImGui::SameLine();
        // Cancel is reported as an empty result. It closes the field like a save does, and the
        // test for a blank name below keeps it from storing anything.
        if (ui::small_button("Cancel"))
            result = std::string();
        ui::hint("Listed under My templates in New arena. Positions are left out.");
    }
    // Any result closes the field, also when saving fails: the error is shown in a message and the
    // user starts again from the button. The trimmed copy serves only the blank test, and the text
    // is passed on as typed.
    if (result) {
        name.reset();
        const std::string trimmed(base::trim_ascii(*result));
        if (!trimmed.empty() && in.templates) {
            auto saved = templates::save_as_template(*in.templates, in.document.arena, *result);
            if (!saved) {
                in.actions.toast("The template wasn't saved: " + saved.error() + ".", 5, ToastKind::Error);
            } else {
                // Templates are read again after a save so that the new one is among those
                // offered.
                in.templates->reload_user_templates();
                in.actions.toast(template_saved_text(saved->title, saved->events_left_out), 4, ToastKind::Success);
            }
        }
    }
    // With the name reset this forgets the key, which brings the button back.
    remember(in.memory, "save_tpl_name", std::move(name));
}

// The Solutions section: the recorded clears with their summary and stale badge, and Use my last clear, Show, Watch
// in game, Re-record and Remove.
void solutions_section(SectionInputs& in)
{
    const arena_settings::SolutionsState& state = in.solutions;
    const server_link::link::HelloInfo* hello = state.hello;
    // A missing hello means that no game server is linked. Recording also needs the server to list
    // the "solutions" feature, so a linked server can still leave the fetch button disabled.
    const bool link_up = hello != nullptr;
    const bool possible =
        link_up && std::find(hello->features.begin(), hello->features.end(), "solutions") != hello->features.end();
    ui::hint("A recorded clear, replayed in game as a ghost: the bots die when they died in it. Clear the arena in "
             "game (Play in game), then use the clear here.");
    // Clicks are noted during drawing and carried out after the loop. Removing a solution inside
    // it would change the list while it is being walked.
    enum class Action { none, fetch, show, watch, remove, rerecord } action = Action::none;
    std::size_t chosen = 0;
    ImGui::BeginDisabled(!possible || state.fetching);
    if (ImGui::Button(state.fetching ? "Fetching…" : "Use my last clear"))
        action = Action::fetch;
    ImGui::EndDisabled();
    // Disabled items normally report no hover. The flag lets the tooltip appear on the greyed
    // button, where it is needed to explain what to do.
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        ImGui::SetTooltip("%s", possible ? "Your game server keeps your last clear (at most 120 s): store it as a "
                                           "solution of this arena"
                                         : "Connect your game server first (Play in game card)");
    const std::optional<std::string>& revision = state.rules_revision;
    std::size_t i = 0;
    for (const arena::SolutionRef& solution : arena::solutions_of(in.document.arena)) {
        // Rows have buttons with the same text, so the index is pushed to give each row its own
        // IDs. Without it ImGui would confuse "Remove" in one row with that in the next.
        ImGui::PushID(static_cast<int>(i));
        const std::string id(solution.id());
        const std::string name(solution.name());
        // A clear is stale when it was recorded under other rules than the current ones. As long
        // as the current rules revision isn't known, nothing is marked stale.
        const bool stale = revision && solution.rules_revision() != *revision;
        ImGui::PushFont(gui::fonts().button);
        if (ImGui::Selectable((name.empty() ? id : name).c_str(), state.shown_solution == id, 0, ImVec2(140, 0))) {
            action = Action::show;
            chosen = i;
        }
        ImGui::PopFont();
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("Show its path in the view");
        ImGui::SameLine();
        ImGui::PushFont(gui::fonts().caption);
        ImGui::TextColored(gui::palette::label_text.vec4(), "%s", solution::summary_text(solution.value()).c_str());
        ImGui::PopFont();
        // Each hover text is set after its font is popped, so that it shows in the body font.
        if (stale) {
            ImGui::SameLine();
            ImGui::PushFont(gui::fonts().caption);
            ImGui::TextColored(gui::palette::warning.vec4(), "stale");
            ImGui::PopFont();
            if (ImGui::IsItemHovered())
                ImGui::SetTooltip("The arena's rules changed since it was recorded: Watch would replay something "
                                  "else. Re-record it: clear the arena in game, then Use my last clear.");
        }
        ImGui::Indent(12);
        // Watching asks for a link and a clear that isn't stale. The tooltip names staleness
        // first, because connecting the server wouldn't help in that case.
        const bool may_watch = !stale && link_up;
        ImGui::BeginDisabled(!may_watch);
        ImGui::PushFont(gui::fonts().note);
        if (ImGui::SmallButton("Watch in game")) {
            action = Action::watch;
            chosen = i;
        }
        ImGui::PopFont();
        ImGui::EndDisabled();
        if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
            ImGui::SetTooltip("%s", may_watch ? "Your game server replays the run with its seed and difficulty; a "
                                                "ghost walks the recorded path"
                                    : stale   ? "Stale: re-record it first"
                                              : "Connect your game server first");
        // Recording again is offered only on stale clears and has the same needs as the fetch
        // button at the top.
        if (stale) {
            ImGui::SameLine();
            ImGui::BeginDisabled(!possible);
            ImGui::PushFont(gui::fonts().note);
            if (ImGui::SmallButton("Re-record")) {
                action = Action::rerecord;
                chosen = i;
            }
            ImGui::PopFont();
            ImGui::EndDisabled();
            if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
                ImGui::SetTooltip("Clear the arena in game (Play in game), then this stores your new clear and "
                                  "removes the stale one");
        }
        ImGui::SameLine();
        if (ImGui::SmallButton("Remove")) {
            action = Action::remove;
            chosen = i;
        }
        ImGui::Unindent(12);
        ImGui::PopID();
        ++i;
    }
    // The index stays at 0 when no row was clicked, so this id means something only for the
    // actions that set it. The size test covers an arena with no solutions.
    const auto solutions = arena::solutions_of(in.document.arena);
    const std::string chosen_id = chosen < solutions.size() ? std::string(solutions[chosen].id()) : std::string();
    // Shared by the first recording and by recording again: an empty argument asks for a plain
    // fetch, an id names the stale solution to be replaced. If the server can't do it, the user
    // gets a message and no request is made.
    auto fetch = [&](std::optional<std::string> rerecord) {
        if (!possible) {
            in.actions.toast("Your game server doesn't answer, or its TOLVO is too old for solutions.", 5,
                             ToastKind::Info);
            return;
        }
        in.solution_actions.fetch_last_clear(std::move(rerecord));
    };
    switch (action) {
    case Action::none:
        break;
    case Action::fetch:
        fetch(std::nullopt);
        break;
    case Action::show:
        // Works as a switch: clicking the solution already shown passes nothing, which hides it,
        // and clicking another one shows that instead.
        in.solution_actions.show_solution(state.shown_solution == chosen_id ? std::nullopt : std::optional(chosen_id));
        break;
    case Action::watch:
        in.solution_actions.watch_solution(chosen_id);
        break;
    case Action::remove: {
        auto edit = begin_edit(in.document, "Delete solution");
        // Removal goes by position, which still fits because the document hasn't been edited since
        // the rows were drawn.
        arena::remove_solution(edit.arena(), chosen);
        break;
    }
    case Action::rerecord:
        fetch(chosen_id);
        break;
    }
}

} // namespace

// Picks a section's body by number. The numbers follow the order of the section table that
// section_page takes its titles from, so moving an entry there means moving its case here.
// Sections that need only the document get just that, while those that use the account, rows,
// templates or solutions get all the inputs. An unknown number draws nothing.
void show_section(arena_settings::SectionInputs& in, std::uint8_t section)
{
    switch (section) {
    case 0:
        general_section(in);
        break;
    case 1:
        player_section(in.document, in.actions);
        break;
    case 2:
        win_section(in.document, in.actions);
        break;
    case 3:
        pacing_section(in.document);
        break;
    case 4:
        difficulty_section(in.document);
        break;
    case 5:
        solutions_section(in);
        break;
    case 6:
        locks::locks_section(in.document);
        break;
    case 7:
        advanced_section(in);
        break;
    default:
        break;
    }
}

} // namespace editor::arena_panel
