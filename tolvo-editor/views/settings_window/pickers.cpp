/*
 * Draws small pickers and read-only rows with ImGui and works out the short texts they show. The
 * code keeps no state between frames: a choice goes into the caller's optional, and a card's
 * clicks come back in its response for the caller to act on. The card is painted by hand over an
 * invisible button, with its icon looked up from the template's key and its title cut to fit a
 * plate of fixed width.
 */
#include "tolvo-editor/views/settings_window/pickers.h"

#include "tolvo-editor/document/templates.h"
#include "tolvo-editor/gui/icons.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/gui/palette.h"
#include "tolvo-editor/gui/shown_text.h"
#include "tolvo-editor/views/settings_window/rows.h"

#include <imgui.h>

#include <array>
#include <utility>

namespace editor::arena_panel {

void play_as_menu(std::optional<std::size_t>& chosen, std::span<const std::string> players)
{
    // With an empty optional this entry is the highlighted one, and a click on it then changes
    // nothing.
    if (ImGui::Selectable("Nobody (all players are bots)", !chosen) && chosen)
        chosen.reset();
    for (std::size_t i = 0; i < players.size(); ++i) {
        // The position is the id, so two players with the same name remain separate entries.
        ImGui::PushID(static_cast<int>(i));
        const bool current = chosen && *chosen == i;
        if (ImGui::Selectable(players[i].c_str(), current) && !current)
            chosen = i;
        ImGui::PopID();
    }
}

std::optional<std::string> votes_figure(std::uint32_t up, std::uint32_t down)
{
    // Widened before the addition: two 32-bit counts can add up to more than 32 bits hold.
    const std::uint64_t n = std::uint64_t{up} + down;
    if (n == 0)
        return std::nullopt;
    if (n == 1)
        return "1 vote";
    if (n < 5)
        return std::to_string(n) + " votes";
    // Adding half of n rounds to the nearest percent: 5 up and 3 down give (500 + 4) / 8 = 63. A
    // few down votes can therefore still show 100%, as 299 up and 1 down do.
    const std::uint64_t pct = (std::uint64_t{up} * 100 + n / 2) / n;
    return std::to_string(pct) + "% · " + std::to_string(n);
}

} // namespace editor::arena_panel

namespace editor::props {

void owner_row(std::string_view label, std::string_view text)
{
    arena_panel::label_cell(label);
    arena_panel::row_note(text, 0xffb4b4b4);
}

void revision_row(std::string_view label, std::int64_t revision)
{
    arena_panel::label_cell(label);
    const std::string text = "r" + std::to_string(revision < 0 ? 0 : revision);
    ImGui::AlignTextToFramePadding();
    ImGui::TextColored(gui::palette::label_text.vec4(), "%s", gui::shown_text(text).c_str());
}

} // namespace editor::props

namespace editor::templates {

std::uint8_t card_icon(std::string_view key)
{
    static constexpr std::array<std::pair<std::string_view, std::uint8_t>, 11> icons{{
        {"prefire", 10}, {"peek-duels", 4}, {"repeek", 4}, {"hold-an-angle", 19}, {"spray-transfer", 3},
        {"aim-warmup", 3}, {"waves", 3}, {"checkpoint-run", 6}, {"execute-vs-you", 26}, {"zeduvas", 8},
        {"movement", 9},
    }};
    for (const auto& [name, icon] : icons)
        if (name == key)
            return icon;
    // A key the table lacks, the empty one included, still gets an icon number.
    return 15;
}

namespace {

// The copy number a title ends with (" (2)"), or nothing.
std::string_view copy_mark(std::string_view title)
{
    if (!title.ends_with(')'))
        return {};
    const std::size_t open = title.rfind(" (");
    if (open == std::string_view::npos)
        return {};
    // The length leaves out " (" and ")": in "Name (12)" the mark opens at 4 and the size is 9, so
    // 2 digits remain. The checks above ensure that the subtraction can't go below zero.
    const std::string_view digits = title.substr(open + 2, title.size() - open - 3);
    // Three digits at most keep the mark within six ASCII bytes, which card_title relies on when
    // it subtracts the mark's size.
    if (digits.empty() || digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return {};
    return title.substr(open);
}

// The first `keep` characters of `text`, counted as code points: a continuation byte (10xxxxxx) belongs to the one
// before it; the length in characters of the whole in `count`.
std::string_view first_characters(std::string_view text, std::size_t keep, std::size_t& count)
{
    count = 0;
    std::size_t cut = text.size();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xc0) == 0x80)
            continue;
        // Reached at the lead byte of the first character past `keep`, so the cut never splits a
        // character. The loop runs on because the caller needs the full count.
        if (count == keep)
            cut = i;
        ++count;
    }
    return text.substr(0, cut);
}

} // namespace

std::string card_title(std::string_view title)
{
    std::size_t count = 0;
    const std::string_view start = first_characters(title, 17, count);
    // A title of 18 stays whole, since swapping its last character for "…" would make it no
    // shorter.
    if (count <= 18)
        return std::string(title);
    // A copy's number stays on its card: cut, the copies of one long name would show alike.
    const std::string_view mark = copy_mark(title);
    if (!mark.empty()) {
        const std::string_view name = title.substr(0, title.size() - mark.size());
        // For " (2)" this keeps 13 characters of the name, so 13 + 1 + 4 is again 18. Here `count`
        // is just a place for the unused result.
        return std::string(first_characters(name, 17 - mark.size(), count)) + "…" + std::string(mark);
    }
    return std::string(start) + "…";
}

CardResponse template_card(const ArenaTemplate& from, bool selected, float width_reduction)
{
    CardResponse response;
    const ImVec2 min = ImGui::GetCursorScreenPos();
    // ImGui asserts on an invisible button of zero width, so a narrow window must still leave 1.
    const float width = std::max(ImGui::GetContentRegionAvail().x - width_reduction, 1.0f);
    // The buttons share the id "card"; the template's key tells them apart.
    ImGui::PushID(from.key.c_str());
    response.clicked = ImGui::InvisibleButton("card", ImVec2(width, 30));
    response.hovered = ImGui::IsItemHovered();
    // The double click is reported on the second press, while `clicked` comes with a release, so
    // expect them in different frames.
    response.double_clicked = response.hovered && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left);
    ImGui::PopID();
    const ImVec2 max(min.x + width, min.y + 30);
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    if (selected) {
        painter.AddRectFilled(min, max, gui::palette::selected_row.u32(), 4);
        painter.AddRect(min, max, gui::palette::accent.u32(), 4);
    } else if (response.hovered) {
        painter.AddRectFilled(min, max, gui::palette::hovered_card.u32(), 4);
    }
    painter.AddRectFilled(ImVec2(min.x + 6, min.y + 4), ImVec2(min.x + 156, min.y + 26),
                          selected ? gui::palette::accent.u32() : gui::palette::control_edge.u32(), 4);
    icons::paint_icon(painter, ImVec2(min.x + 11, min.y + 8), ImVec2(min.x + 25, min.y + 22), card_icon(from.key),
                      selected ? gui::palette::selected_text.u32() : gui::palette::label_text.u32());
    ImFont* font = gui::fonts().body;
    const float size = font ? font->FontSize : ImGui::GetFontSize();
    const std::string title = gui::shown_text(card_title(from.title));
    painter.AddText(font, size, ImVec2(min.x + 30, min.y + 15 - size / 2),
                    selected ? gui::palette::selected_text.u32() : gui::palette::bright_text.u32(), title.c_str());
    // The description can be longer than the card, so it is clipped at the edge; `true` also keeps
    // it inside the clip area already in force, such as a scrolled list.
    painter.PushClipRect(min, max, true);
    painter.AddText(font, size, ImVec2(min.x + 168, min.y + 15 - size / 2), gui::palette::label_text.u32(),
                    from.about.c_str());
    painter.PopClipRect();
    return response;
}

} // namespace editor::templates
