#include "tolvo-editor/views/preview/panel.h"

#include "tolvo-editor/gui/icons.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/gui/palette.h"
#include "tolvo-editor/views/preview/choices.h"
#include "tolvo-editor/views/preview/preview.h"
#include "tolvo-editor/views/preview/stand_in.h"
#include "tolvo-editor/gui/shown_text.h"

#include "sim/run/target_pick.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace editor::preview {

namespace {

ImVec4 rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return ImVec4(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f); }
ImVec4 rgb(const std::array<std::uint8_t, 3>& c) { return rgb(c[0], c[1], c[2]); }
ImU32 packed(const std::array<std::uint8_t, 3>& c) { return IM_COL32(c[0], c[1], c[2], 255); }

void label(ImFont* font, const ImVec4& colour, std::string_view text)
{
    ImGui::PushFont(font);
    ImGui::PushStyleColor(ImGuiCol_Text, colour);
    gui::text(text);
    ImGui::PopStyleColor();
    ImGui::PopFont();
}

// Keeps a wrapping row: the next item goes on this line when it still fits, else on a new one.
void wrap_before(float item_width)
{
    // Works from the right edge of the last drawn item, so it must be called directly before the
    // next one. With the content's right edge at 400, an item ending at 330 and a spacing of 8, a
    // width of 60 ends at 398 and stays on the line; 70 would end at 408 and goes to the next.
    const float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
    const float at = ImGui::GetItemRectMax().x + ImGui::GetStyle().ItemSpacing.x;
    if (at + item_width <= right)
        ImGui::SameLine();
}

void wrapped_label(ImFont* font, const ImVec4& colour, const std::string& text, bool first)
{
    // The width is measured under the font the text is drawn in, otherwise the wrap test would
    // judge the wrong size. The first label of a row skips the test, because the item before it
    // belongs to another row.
    ImGui::PushFont(font);
    const float width = ImGui::CalcTextSize(text.c_str()).x;
    ImGui::PopFont();
    if (!first)
        wrap_before(width);
    label(font, colour, text);
}

// A field that hands its text on when it loses focus with Enter pressed in the frame.
bool confirmed_field(const char* id, std::string& text, float width, const char* tooltip)
{
    // The buffer starts zeroed and takes at most 63 characters, so a terminator remains. Longer
    // text is shown cut, and the caller's string is shortened only once the user edits the field.
    std::array<char, 64> buffer{};
    std::copy_n(text.begin(), std::min(text.size(), buffer.size() - 1), buffer.begin());
    ImGui::SetNextItemWidth(width);
    // The caller's string follows each edit, not only Enter, so it already holds the typed text
    // when the function gives true.
    if (ImGui::InputText(id, buffer.data(), buffer.size()))
        text = buffer.data();
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("%s", tooltip);
    // The toolkit asks for the window's own key codes: the named keys reach them through its key map.
    return ImGui::IsItemDeactivated() && (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false) ||
                                          ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter), false));
}

void timeline_strip(Preview& preview)
{
    const auto& run = preview.run;
    const double length = timeline_length(preview);
    // The lower bound keeps `width - 12` at 12 or more, which the time mapping below and
    // `scrub_time` both rely on, the latter as a divisor.
    const float width = std::max(ImGui::GetContentRegionAvail().x, 24.0f);
    const float height = 34;
    const ImVec2 min = ImGui::GetCursorScreenPos();
    ImGui::InvisibleButton("pv_timeline", ImVec2(width, height));
    // A threshold of 0 counts the held button as a drag without a minimum distance. The active
    // test ties it to a press that began on the strip, and it goes on when the pointer leaves the
    // strip.
    const bool dragged = ImGui::IsItemActive() && ImGui::IsMouseDragging(ImGuiMouseButton_Left, 0.0f);
    const bool clicked = ImGui::IsItemClicked(ImGuiMouseButton_Left);
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Blue: comes out · yellow: moves · red: sees you · white: dies · dots: would have shot you / "
                          "the result. Drag to scrub (inputs after the playhead are dropped when you act).");
    // Only the target time moves here; the run is not stepped. The playhead line therefore follows
    // the pointer in this same frame, while the marks still go by the last stepped tick.
    if ((dragged || clicked) && ImGui::IsMousePosValid()) {
        preview.run.target_time = scrub_time(length, ImGui::GetIO().MousePos.x, min.x, width);
        preview.playing = false;
    }
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    const ImVec2 max(min.x + width, min.y + height);
    painter.AddRectFilled(min, max, gui::palette::field_fill.u32(), 3);
    // Maps a time to a pixel with a margin of 6 on both sides, as the counterpart of `scrub_time`.
    // Both must use the same margin, or the playhead would drift away from the pointer. Times
    // outside the strip are pinned to its ends.
    const auto x = [&](double t) { return min.x + 6 + static_cast<float>(std::clamp(t / length, 0.0, 1.0)) * (width - 12); };
    const double step = mark_step(length);
    for (double t = 0; t <= length; t += step)
        painter.AddLine(ImVec2(x(t), max.y - 4), ImVec2(x(t), max.y), gui::palette::tick_mark.u32(), 1);
    const auto& bots = run.state.pacing.bots;
    const float h = row_height(height, bots.size());
    for (const auto& entry : timeline_entries(run)) {
        // Entries later than the last stepped tick are held back, so the strip does not show what
        // the run has not reached.
        if (entry.kind == EntryKind::Ended || !up_to_now(run, entry.time))
            continue;
        // A bot's row is its index in the run's bot list. An id that is not in the list falls back
        // to the top row.
        const auto found = std::find_if(bots.begin(), bots.end(), [&](const auto& bot) { return bot.id == entry.bot; });
        const std::size_t row = found == bots.end() ? 0 : static_cast<std::size_t>(found - bots.begin());
        const float top = min.y + 3 + static_cast<float>(row) * h;
        painter.AddLine(ImVec2(x(entry.time), top), ImVec2(x(entry.time), top + h), packed(entry_colour(entry.kind)), 2);
    }
    for (const auto& mark : result_marks(run))
        if (up_to_now(run, mark.time))
            painter.AddCircleFilled(ImVec2(x(mark.time), max.y - 6), 3, gui::palette::error.u32());
    // Drawn last, so that the playhead lies over the ticks and marks.
    const float head = x(preview.run.target_time);
    painter.AddLine(ImVec2(head, min.y), ImVec2(head, max.y), gui::palette::playhead.u32(), 2);
}

void show_recent_events(const std::vector<RecentEntry>& entries, const sim::run::Run& run)
{
    const std::vector<std::string> texts = recent_texts(entries);
    // `recent_texts` keeps only the tail of the entries, so this offset pairs each text with its
    // own colour: 10 entries give 6 texts, and text 0 belongs to entry 4.
    const std::size_t first = entries.size() - texts.size();
    for (std::size_t i = 0; i < texts.size(); ++i)
        wrapped_label(gui::fonts().caption, rgb(entries[first + i].colour), texts[i], i == 0);
    const auto notes = all_notes(run);
    if (notes.empty())
        return;
    // The note counter continues the row of events, or starts the row when there are none.
    wrapped_label(gui::fonts().caption, rgb(138, 138, 138), printed("ⓘ %zu", notes.size()), texts.empty());
    if (ImGui::IsItemHovered()) {
        std::string text;
        for (const auto& note : notes)
            text += (text.empty() ? "" : "\n") + note;
        // The joined text is passed as an argument and not as the format, so a percent sign in a
        // note is not read as a conversion.
        ImGui::SetTooltip("%s", gui::shown_text(text).c_str());
    }
}

void show_event_state(const sim::run::Run& run)
{
    label(gui::fonts().strong, rgb(180, 180, 180), "EVENTS");
    ImGui::SameLine();
    std::string row;
    for (const auto& part : event_state_parts(run))
        row += (row.empty() ? "" : " · ") + part;
    label(gui::fonts().note, rgb(180, 180, 180), row);
    // Hover refers to the label just drawn, the joined parts, and not to the heading before it.
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("%s", event_state_tooltip(run).c_str());
}

void show_event_log(const std::vector<std::string>& entries)
{
    if (entries.empty()) {
        label(gui::fonts().caption, rgb(138, 138, 138), "No row has fired yet.");
        return;
    }
    // Shows the last four entries: with 6 it starts at index 2. The size is compared before
    // subtracting, because the unsigned difference would wrap around for a shorter list.
    for (std::size_t i = entries.size() > 4 ? entries.size() - 4 : 0; i < entries.size(); ++i)
        label(gui::fonts().caption, ImGui::GetStyleColorVec4(ImGuiCol_Text), entries[i]);
}

void show_event_rows(const sim::run::Run& run)
{
    show_event_state(run);
    const auto entries = fired_rows(run);
    ImGui::BeginChild("pv_event_log", ImVec2(0, 64), false);
    show_event_log(entries);
    ImGui::EndChild();
    // After `EndChild` the last item is the whole child area, so hovering anywhere over the log
    // counts. The tooltip exists only when the four visible entries leave something out, and it
    // goes back at most 40 entries.
    if (entries.size() >= 5 && ImGui::IsItemHovered()) {
        std::string text;
        for (std::size_t i = entries.size() > 40 ? entries.size() - 40 : 0; i < entries.size(); ++i)
            text += (text.empty() ? "" : "\n") + entries[i];
        ImGui::SetTooltip("%s", gui::shown_text(text).c_str());
    }
}

} // namespace

void show_bar(Preview& preview, PreviewRequests& requests)
{
    const auto& run = preview.run;
    // Taken from the run and not from the drop-down, so the Elo field appears once the run itself
    // plays at Smart, not in the frame of the click.
    const bool smart = run.choice == sim::run::DifficultyChoice::Smart;
    label(gui::fonts().small, rgb(180, 180, 180), "ARENA PREVIEW");
    ImGui::SameLine();
    if (icons::icon_button(33, "Restart the run (same seed)", 18).clicked)
        requests.action = "restart";
    ImGui::SameLine();
    if (icons::icon_button(preview.playing ? 36 : 35, "Play / pause (Space)", 18).clicked)
        requests.action = "play";
    ImGui::SameLine();
    label(gui::fonts().body, rgb(227, 227, 227), printed("%5.2f s", run.target_time));
    ImGui::SameLine();
    ImGui::TextDisabled("|");
    ImGui::SameLine();
    label(gui::fonts().note, rgb(180, 180, 180), "seed");
    ImGui::SameLine();
    // Takes the flag and clears it in one go, so focus is claimed for a single frame. The focus
    // call applies to the next widget and must stay directly before the seed field.
    if (std::exchange(preview.focus_seed, false))
        ImGui::SetKeyboardFocusHere();
    if (confirmed_field("##pv_seed", preview.seed_text, 64, "Type a seed, Enter plays it"))
        requests.seed = preview.seed_text;
    ImGui::SameLine();
    ImGui::PushFont(gui::fonts().button);
    if (ImGui::Button("New seed"))
        requests.action = "dice";
    ImGui::PopFont();
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Roll a new seed (the dice): other layout, order, variants and waits");
    ImGui::SameLine();
    ImGui::TextDisabled("|");
    ImGui::SameLine();
    // The drop-down works on a copy because the run may not be changed here; the comparison with
    // `before` afterwards turns a pick into a request.
    auto chosen = static_cast<std::uint8_t>(run.choice);
    const std::uint8_t before = chosen;
    ImGui::SetNextItemWidth(84);
    if (ImGui::BeginCombo("##pv_difficulty", std::string(difficulty_name(chosen)).c_str())) {
        difficulty_choices(chosen);
        ImGui::EndCombo();
    }
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("The difficulty the preview's bots play at (the arena's Ranked difficulty unless picked here)");
    // The run's current Elo goes along, so picking another difficulty keeps it.
    if (chosen != before)
        requests.difficulty = std::make_pair(chosen, run.elo);
    if (smart) {
        ImGui::SameLine();
        label(gui::fonts().note, rgb(180, 180, 180), "Elo");
        ImGui::SameLine();
        if (confirmed_field("##pv_elo", preview.elo_text, 44,
                            "The player's Elo for this arena's kind (Smart follows it); Enter applies")) {
            // Text that is no number, or a number that is not finite, makes no request and stays
            // in the field. `before` is Smart here, since the field is drawn only then, so
            // confirming changes the Elo alone.
            const auto elo = read_number(preview.elo_text);
            if (elo && std::isfinite(*elo))
                requests.difficulty = std::make_pair(before, *elo);
        }
    }
    ImGui::SameLine();
    ImGui::TextDisabled("|");
    ImGui::SameLine();
    ImGui::PushFont(gui::fonts().button);
    if (ImGui::Button(preview.player_view ? "Editor camera (F5)" : "Player view (F5)"))
        requests.action = "view";
    ImGui::PopFont();
    ImGui::SameLine();
    ImGui::SetNextItemWidth(52);
    if (ImGui::BeginCombo("##pv_speed", speed_text(preview.speed).c_str())) {
        // Written straight into the preview: the speed only scales how far `advance_frame` moves
        // the target time, so the run needs no request.
        speed_choices(preview.speed);
        ImGui::EndCombo();
    }
    ImGui::SameLine();
    // In the player view the rows under the strip fold away; the switch stands just before the leave button.
    const char* rows = preview.player_view_rows ? "Fewer rows" : "More rows";
    const ImGuiStyle& style = ImGui::GetStyle();
    ImGui::PushFont(gui::fonts().note);
    // Measured under the font the button is drawn with, as text plus padding on both sides plus
    // the gap to the close icon. Outside the player view there is no button and nothing is
    // reserved.
    const float rows_width =
        preview.player_view ? ImGui::CalcTextSize(rows).x + style.FramePadding.x * 2 + style.ItemSpacing.x : 0;
    // Pushes the closing controls to the right edge: with 300 available and 90 for the rows
    // button, the cursor moves by 194 and leaves 16 for the icon. When the bar is too narrow the
    // cursor stays, and the controls follow directly.
    const float right = ImGui::GetContentRegionAvail().x - 16 - rows_width;
    if (right > 0)
        ImGui::SetCursorPosX(ImGui::GetCursorPosX() + right);
    if (preview.player_view) {
        if (ImGui::SmallButton(rows))
            preview.player_view_rows = !preview.player_view_rows;
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip(preview.player_view_rows
                                  ? "Keep the panel to the bar and the timeline: the view's floor stays in sight"
                                  : "Show the status, the events and the stand-in rows");
        ImGui::SameLine();
    }
    ImGui::PopFont();
    leave_button(requests.action);
}

void leave_button(std::string& action)
{
    if (icons::icon_button(24, "Leave the preview (Esc)", 16).clicked)
        action = "close";
}

void show_status(const sim::run::Run& run, bool& fight_kills)
{
    const Status status = status_of(run);
    wrapped_label(gui::fonts().note, rgb(180, 180, 180), status.line, true);
    if (!status.map_collision)
        wrapped_label(gui::fonts().note, rgb(232, 163, 61), "· no map collision: bots never see you", false);
    // Asks for a fixed 220 instead of measuring the checkbox, which moves to a new line as a whole
    // when that much does not fit.
    wrap_before(220);
    ImGui::PushFont(gui::fonts().note);
    ImGui::Checkbox("Bots that fight 1 s kill you", &fight_kills);
    ImGui::PopFont();
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("No bot shoots in the preview. On: a bot that fought you for a second counts as your death "
                          "(the arena's fail rules).");
}

void show_panel(Preview& preview, PreviewRequests& requests, float width, std::string& damage_text)
{
    ImGui::PushItemWidth(width - 20);
    show_bar(preview, requests);
    timeline_strip(preview);
    // The folded panel ends here. The item width pushed above has to be popped on this path too,
    // as the toolkit expects pushes and pops to balance.
    if (preview.player_view && !preview.player_view_rows) {
        ImGui::PopItemWidth();
        return;
    }
    // The checkbox edits a copy. It is compared with the preview's value at the end, so a request
    // arises only in a frame where the switch was flipped.
    bool fight_kills = preview.fight_kills;
    show_status(preview.run, fight_kills);
    show_recent_events(recent_entries(preview.run), preview.run);
    if (!preview.run.state.world.rows.empty())
        show_event_rows(preview.run);
    // The names that zone and point releases wait for are gathered from the run on each draw; the
    // input picked there goes into the requests.
    show_stand_in(sim::run::release_names(preview.run, arena::ReleaseWhen::ZoneEntered),
                  sim::run::release_names(preview.run, arena::ReleaseWhen::PointSeen), requests.input, preview.run,
                  damage_text);
    ImGui::NewLine();
    label(gui::fonts().small, rgb(138, 138, 138),
          "Click a bot: kill it · Shift+click: hurt it · RMB: look · C: crouch (player view)");
    ImGui::PopItemWidth();
    if (fight_kills != preview.fight_kills)
        requests.fight_kills = fight_kills;
}

} // namespace editor::preview
