// The Events window's body: the rows list, the selected row's editor and the one edit of the frame.
#include "tolvo-editor/views/events/panel.h"

#include "tolvo-editor/document/edit.h"
#include "tolvo-editor/document/event_checks.h"
#include "tolvo-editor/document/objects/event.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/gui/palette.h"
#include "tolvo-editor/gui/shown_text.h"
#include "tolvo-editor/views/ui/property_rows.h"
#include "tolvo-editor/views/shared/ui_widgets.h"

#include <imgui.h>

#include <algorithm>
#include <fmt/format.h>
#include <utility>
#include <vector>

namespace editor::events_panel {

namespace {

using base::json::Value;
using arena::EventRowRef;

// Draw lists take packed 32-bit colours, hence u32() here and vec4() where TextColored is used.
constexpr ImU32 dot_red = gui::palette::error.u32();
constexpr ImU32 dot_amber = gui::palette::warning.u32();

// An empty optional compares unequal to any number, so a row without problems falls through to the
// neutral edge colour, as does any level besides 1 and 2.
ImU32 severity_colour(std::optional<std::uint8_t> level)
{
    if (level == 2)
        return dot_red;
    if (level == 1)
        return dot_amber;
    return gui::palette::control_edge.u32();
}

// Paints straight into the draw list, which moves no cursor and creates no item. ImGui's log
// doesn't see such text, so it is logged by hand; the explicit length is needed because a
// string_view need not end in a null.
void text_at(ImFont* font, float size, ImVec2 at, ImU32 colour, std::string_view text)
{
    const std::string shown = gui::shown_text(text);
    ImGui::GetWindowDrawList()->AddText(font, size, at, colour, shown.data(), shown.data() + shown.size());
    ImGui::LogText("%.*s\n", static_cast<int>(text.size()), text.data());
}

// Each row is one invisible button 38 high with everything painted over it, so the whole strip
// takes the click. `selected` belongs to the caller and changes only on a click.
void rows_list(const Value& arena, std::size_t& selected)
{
    const auto rows = arena::event_rows_of(arena);
    if (rows.empty()) {
        ui::hint("No rows yet.");
        return;
    }
    const float width = ImGui::GetContentRegionAvail().x;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto problems = row_problems(arena, i);
        const auto worst = worst_level(problems);
        // All the buttons are called "row"; the index makes their ids differ.
        ImGui::PushID(static_cast<int>(i));
        // Taken before the button, which moves the cursor on to the next row; all the painting
        // below is relative to it.
        const ImVec2 at = ImGui::GetCursorScreenPos();
        // ImGui asserts on a button of zero size, so the width stays at least 1 when the column is
        // squeezed.
        const bool clicked = ImGui::InvisibleButton("row", ImVec2(std::max(1.0f, width), 38));
        const bool hovered = ImGui::IsItemHovered();
        ImDrawList* painter = ImGui::GetWindowDrawList();
        const ImVec2 end(at.x + width, at.y + 38);
        if (i == selected) {
            painter->AddRectFilled(at, end, gui::palette::selected_row.u32(), 4);
            painter->AddRectFilled(at, ImVec2(at.x + 2, end.y), gui::palette::accent.u32());
        } else if (hovered) {
            painter->AddRectFilled(at, end, gui::palette::hovered_card.u32(), 4);
        }
        const ImU32 title_colour = rows[i].enabled() ? gui::palette::bright_text.u32() : gui::palette::muted_text.u32();
        const std::string summary = row_summary(rows[i].value());
        // The offsets are a line's centre minus half its font size: the title is centred on 11, so
        // its top is 11 - 6 = 5, and the summary on 27 with its top at 21.75.
        text_at(gui::fonts().body, 12, ImVec2(at.x + 10, at.y + 11 - 6), title_colour, row_label(rows[i].value(), i));
        text_at(gui::fonts().small, 10.5f, ImVec2(at.x + 10, at.y + 27 - 5.25f), gui::palette::label_text.u32(), summary);
        // Tested here because severity_colour has a colour for every level and would give a row
        // without problems a grey dot.
        if (worst == 1 || worst == 2)
            painter->AddCircleFilled(ImVec2(end.x - 10, at.y + 11), 3.5f, severity_colour(worst));
        if (hovered)
            ImGui::SetTooltip("%s", gui::shown_text(summary).c_str());
        if (clicked)
            selected = i;
        ImGui::PopID();
    }
}

// Every control gets the same `edit` slot and the row's index, so whatever is clicked here becomes
// an edit addressed by position.
void row_sections(EventsInputs& events, const Value& arena, EventRowRef row, std::size_t index, std::size_t count,
                  const std::vector<RowProblem>& problems, PendingEdit& edit)
{
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(4, 3));
    row_header(row_label(row.value(), index), row, edit, index, count);
    when_editor(events, trigger_kind(row.value()), edit, index, row.trigger(), arena);
    const auto conditions = row.conditions();
    // Conditions and actions are both numbered from 0; the "if" and "do" scopes keep condition 0
    // and action 0 from sharing ids.
    ImGui::PushID("if");
    for (std::size_t i = 0; i < conditions.size(); ++i)
        condition_editor(conditions[i], edit, index, i);
    ImGui::PopID();
    add_condition_button(index, edit);
    const auto actions = row.actions();
    ImGui::PushID("do");
    for (std::size_t i = 0; i < actions.size(); ++i)
        action_editor(events, i, actions[i].kind(), actions[i], index, edit, arena);
    ImGui::PopID();
    add_action_menu(index, edit);
    ImGui::PushFont(gui::fonts().note);
    for (const RowProblem& problem : problems) {
        // Any level besides 2 is shown as a warning here, whereas severity_colour gives the
        // warning colour to level 1 alone.
        const ImVec4 colour = problem.level == 2 ? gui::palette::error.vec4()
                                                 : gui::palette::warning.vec4();
        ImGui::TextColored(colour, "%s", gui::shown_text(problem.text).c_str());
    }
    ImGui::PopFont();
    ImGui::PopStyleVar();
}

void row_editor(EventsInputs& events, const Value& arena, std::size_t selected, PendingEdit& edit)
{
    const std::size_t count = arena::event_row_count(arena);
    // Pushed before the empty case, so the early return below has a PopItemWidth of its own.
    ImGui::PushItemWidth(ImGui::GetContentRegionAvail().x - 8);
    if (count == 0) {
        ImGui::Dummy(ImVec2(0, 8));
        ImGui::PushFont(gui::fonts().heading);
        ImGui::TextUnformatted("Events");
        ImGui::PopFont();
        ui::hint("For what a bot's “Comes out” and a zone's role can't say. Each row: when something happens, if "
                 "conditions hold, do actions. Add the first one with + Event.");
        ImGui::PopItemWidth();
        return;
    }
    // `selected` can be one past the end: "+ Event" sets it to the row about to be added. With 3
    // rows it is 3, and the editor shows row 2 until the edit has run.
    const std::size_t r = std::min(selected, count - 1);
    // `r` is below `count`, so there is a row to dereference. The local must outlive row_sections,
    // which works through a ref made from it.
    const Value row = arena::event_row_at(arena, r)->value();
    const auto problems = row_problems(arena, r);
    const ImU32 stroke = problems.empty() ? gui::palette::control_edge.u32() : severity_colour(worst_level(problems));
    ImGui::PushID("event_row");
    ImGui::PushID(static_cast<int>(r));
    ImDrawList* painter = ImGui::GetWindowDrawList();
    // The card lies behind its contents, but its height is known only after they are drawn. The
    // contents go to channel 1 and the card to channel 0, and the merge puts channel 0 underneath.
    painter->ChannelsSplit(2);
    painter->ChannelsSetCurrent(1);
    const ImVec2 top = ImGui::GetCursorScreenPos();
    ImGui::SetCursorScreenPos(ImVec2(top.x + 6, top.y + 5));
    ImGui::BeginGroup();
    row_sections(events, arena, EventRowRef(row), r, count, problems, edit);
    ImGui::EndGroup();
    // The right edge is the further of the contents' edge and the column's, plus 6, so wide
    // contents stretch the card instead of sticking out.
    const ImVec2 bottom(std::max(ImGui::GetItemRectMax().x, top.x + ImGui::GetContentRegionAvail().x) + 6,
                        ImGui::GetItemRectMax().y + 5);
    painter->ChannelsSetCurrent(0);
    painter->AddRectFilled(top, bottom, gui::palette::card_shade.u32(), 4);
    painter->AddRect(top, bottom, stroke, 4, 0, 1);
    painter->ChannelsMerge();
    ImGui::SetCursorScreenPos(ImVec2(top.x, bottom.y));
    // Besides the gap, this gives ImGui an item after the cursor was moved by hand, so that the
    // scrolling area counts the card's full height.
    ImGui::Dummy(ImVec2(0, 6));
    ImGui::PopID();
    ImGui::PopID();
    ui::hint("The ⌖ buttons pick a part in the view: this window stays open while you click it.");
    ImGui::PopItemWidth();
}

// The (Id, number of actions) of each row, to tell whether an edit moved the field a pick waits for.
std::vector<std::pair<std::string, std::size_t>> row_shapes(const Value& arena)
{
    // The ids are copied into strings, so the list doesn't depend on the arena it came from. Rows
    // "a" with 2 actions and "b" with 1 give (a, 2), (b, 1); deleting an action of "a" or swapping
    // the rows changes the list, while editing a condition doesn't.
    std::vector<std::pair<std::string, std::size_t>> shapes;
    for (const EventRowRef& row : arena::event_rows_of(arena))
        shapes.emplace_back(std::string(row.id()), row.actions().size());
    return shapes;
}

void body(EventsInputs& events)
{
    // A copy, so that apply_edit can compare the rows as drawn with the rows after the edit.
    const Value arena = events.document.arena;
    const std::size_t n = arena::event_row_count(arena);
    // The row count may have dropped since the last frame, so the stored index is clamped first.
    // Zero rows are handled apart because n - 1 would wrap round to a huge number.
    std::size_t selected = n == 0 ? 0 : std::min(events.windows.selected_event_row, n - 1);
    PendingEdit edit;
    ui::split_columns(
        "events_columns", 250,
        [&] {
            ImGui::PushFont(gui::fonts().note);
            ImGui::TextColored(gui::palette::muted_text.vec4(), "ROWS · run top to bottom");
            ImGui::PopFont();
            // The 34 kept free holds the gap of 4 and the button of 24 below the list, with 6 over
            // for spacing.
            const float height = std::max(1.0f, ImGui::GetContentRegionAvail().y - 34);
            if (ImGui::BeginChild("events_rows_scroll", ImVec2(0, height)))
                rows_list(arena, selected);
            // EndChild is due whatever BeginChild returned, unlike EndCombo, so it stays outside
            // the if.
            ImGui::EndChild();
            ImGui::Dummy(ImVec2(0, 4));
            ImGui::PushFont(gui::fonts().button);
            if (ImGui::Button("+ Event", ImVec2(ImGui::GetContentRegionAvail().x, 24))) {
                selected = n;
                queue(edit, "Add event", add_row_action());
            }
            if (ImGui::IsItemHovered())
                ImGui::SetTooltip("A new row: when the run starts, say something (change both)");
            ImGui::PopFont();
        },
        [&] {
            if (ImGui::BeginChild("events_row_scroll"))
                row_editor(events, arena, selected, edit);
            ImGui::EndChild();
        });
    // Must come before apply_edit, which clamps the stored index to the new row count; storing
    // afterwards would put the unclamped one back.
    events.windows.selected_event_row = selected;
    if (edit)
        apply_edit(events, arena, *edit);
}

} // namespace

// Changes the document first, then brings the pick and the selection in line with the result.
void apply_edit(EventsInputs& events, const Value& before, const QueuedEdit& edit)
{
    {
        // The inner block ends the write before the rows are compared and counted below.
        auto write = begin_edit(events.document, edit.name);
        edit(write.arena());
    }
    // A pick waits for a field of a row and an action by position: once the rows or their actions moved, the
    // position may name another field.
    if (events.windows.event_pick && row_shapes(before) != row_shapes(events.document.arena)) {
        events.windows.event_pick.reset();
        events.view_pick.end();
    }
    const std::size_t now = arena::event_row_count(events.document.arena);
    // Deleting the last of 3 rows leaves 2, so a selected index of 2 becomes 1. After an added
    // fourth row, index 3 is in range and stays.
    events.windows.selected_event_row = now == 0 ? 0 : std::min(events.windows.selected_event_row, now - 1);
}

void show_window(EventsInputs& events)
{
    // A built-in example is read-only until it is duplicated: the whole window is drawn faded and takes no input.
    ImGui::BeginDisabled(events.read_only);
    events_rows(events);
    ImGui::EndDisabled();
}

void events_rows(EventsInputs& events) { body(events); }

} // namespace editor::events_panel
