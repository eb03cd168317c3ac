/*
 * Draws the list of arenas with its search field, scope row, category and tag chips, and the rows
 * grouped by map. Each frame the rows are narrowed to the map scope, counted for the chips,
 * filtered by matches and split up by map_groups; if nothing is left, empty_text says why. These
 * helpers draw nothing and depend only on their arguments. Chip choices and requests from the rows
 * are collected during drawing and applied at the end, whereas Enter in the search field opens an
 * arena at once.
 */
#include "tolvo-editor/views/ui/arenas_tab.h"

#include "tolvo-editor/services/backend/rows.h"
#include "tolvo-editor/document/choices.h"
#include "tolvo-editor/gui/icons.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/gui/palette.h"
#include "tolvo-editor/imports/map_names.h"
#include "tolvo-editor/views/ui/list_rows.h"
#include "tolvo-editor/views/ui/panel_logic.h"
#include "tolvo-editor/views/shared/ui_widgets.h"
#include "tolvo-editor/views/shared/widgets.h"
#include "tolvo-editor/gui/shown_text.h"
#include "base/ascii.h"
#include "base/white_space.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cctype>
#include <fmt/format.h>

namespace editor::arenas_tab {

namespace {

// Tells whether a cut at byte `at` falls between UTF-8 characters: bytes of the form 10xxxxxx
// continue a character, and the end of the text is a boundary. In "é" (C3 A9) positions 0 and 2
// are boundaries and 1 is not.
bool boundary(std::string_view text, std::size_t at)
{
    return at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
}

// The tag colours are premultiplied; the renderer blends straight colours.
ImU32 rgba(const choices::Rgba& c) { return gui::from_premultiplied(c.r, c.g, c.b, c.a).u32(); }

// The chip has a fixed size, so the titles after it line up whatever the word. A word 30 wide
// starts 16 in, half of the 32 left over.
void kind_chip(std::string_view word)
{
    const auto [text, fill] = choices::tag_colors(word);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // Reserves the chip's room in the layout, as the shapes painted below take none; SameLine then
    // continues after it.
    ImGui::Dummy(ImVec2(62, 16));
    ImDrawList* painter = ImGui::GetWindowDrawList();
    painter->AddRectFilled(at, ImVec2(at.x + 62, at.y + 16), rgba(fill), 3);
    std::string upper = base::ascii_upper(word);
    ImFont* font = gui::fonts().small;
    const ImVec2 size = font->CalcTextSizeA(9, FLT_MAX, 0, upper.c_str());
    painter->AddText(font, 9, ImVec2(at.x + (62 - size.x) / 2, at.y + (16 - size.y) / 2), rgba(text), upper.c_str());
}

void highlighted_title(std::string_view name, std::string_view query, float width)
{
    const ImVec4 normal(227 / 255.0f, 227 / 255.0f, 227 / 255.0f, 1);
    const ImVec4 found(75 / 255.0f, 156 / 255.0f, 245 / 255.0f, 1);
    const std::string shown = ui::clipped_text(name, width);
    // The match is looked for in the clipped text, so its offsets fit the string that is cut up
    // below. A match that was clipped away is not highlighted.
    const auto range = query.empty() ? std::nullopt : highlight_range(shown, query);
    if (!range) {
        ImGui::TextColored(normal, "%s", shown.c_str());
        return;
    }
    const std::string before = shown.substr(0, range->first);
    const std::string middle = shown.substr(range->first, range->second - range->first);
    const std::string after = shown.substr(range->second);
    // SameLine puts the item spacing between items; at 0 the three pieces read as one unbroken
    // title.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0, 0));
    ImGui::TextColored(normal, "%s", before.c_str());
    ImGui::SameLine();
    ImGui::TextColored(found, "%s", middle.c_str());
    ImGui::SameLine();
    ImGui::TextColored(normal, "%s", after.c_str());
    ImGui::PopStyleVar();
}

} // namespace

// Every filter has to pass, and an empty one lets all rows through. The search is trimmed and
// lowered, then found anywhere in the name or at the start of the id: " Mid " finds the name "Hold
// mid" and an id that begins with "mid".
bool matches(const backend::ArenaRow& row, const Filter& filter)
{
    if (!filter.all_maps && row.map != filter.open_map)
        return false;
    const std::string query = arena_list::lowered(base::trim_white_space(filter.search));
    if (!query.empty() && arena_list::lowered(row.name).find(query) == std::string::npos
        && !arena_list::lowered(row.id).starts_with(query))
        return false;
    // A row without a category fails as soon as any category is chosen.
    if (!filter.category.empty() && (!row.category || *row.category != filter.category))
        return false;
    if (!filter.tag.empty() && std::find(row.tags.begin(), row.tags.end(), filter.tag) == row.tags.end())
        return false;
    return true;
}

// Returns each map of the rows once, the open map first and the others in byte order. Rows on
// de_nuke, de_mirage and de_nuke with de_nuke open give de_nuke, de_mirage. An open map without
// rows gets no group.
std::vector<std::string> map_groups(const std::vector<const backend::ArenaRow*>& rows, std::string_view open_map)
{
    std::vector<std::string> maps;
    for (const backend::ArenaRow* row : rows)
        maps.push_back(row->map);
    std::sort(maps.begin(), maps.end(), [&](const std::string& a, const std::string& b) {
        if ((a == open_map) != (b == open_map))
            return a == open_map;
        return a < b;
    });
    // unique removes only neighbours that are equal, so it relies on the sort above.
    maps.erase(std::unique(maps.begin(), maps.end()), maps.end());
    return maps;
}

// Names the narrowest filter first: category, then tag, then search, then map scope. Category
// "Aim", tag "peek" and some search give: No arena in the category “Aim” tagged “peek” matches
// that name.
std::string empty_text(const Filter& filter, std::string_view category_label)
{
    // The search as the list matched it.
    const std::string search = arena_list::lowered(base::trim_white_space(filter.search));
    const std::string search_part = search.empty() ? "" : " matches that name";
    if (!filter.category.empty()) {
        const std::string tag_part = filter.tag.empty() ? "" : fmt::format(" tagged \u201c{}\u201d", filter.tag);
        return fmt::format("No arena in the category \u201c{}\u201d{}{}.", category_label, tag_part, search_part);
    }
    if (!filter.tag.empty())
        return fmt::format("No arena tagged \u201c{}\u201d{}.", filter.tag, search_part);
    if (!search.empty())
        return fmt::format("No arena matches \u201c{}\u201d{}.", search, filter.all_maps ? "" : " on this map");
    if (filter.all_maps)
        return "No arenas yet.";
    return fmt::format("No arenas on {} yet.", map_display_name(filter.open_map));
}

// Returns the first match as byte offsets into `name`, the end exclusive, ignoring case: "Mid
// hold" with "HOLD" gives 4 and 8. The caller cuts the original text at these offsets.
std::optional<std::pair<std::size_t, std::size_t>> highlight_range(std::string_view name, std::string_view query)
{
    if (query.empty())
        return std::nullopt;
    const std::string lower_name = arena_list::lowered(name);
    const std::string lower_query = arena_list::lowered(query);
    // Lowering can change a character's byte length: the range only counts where the lowered name lines up.
    if (lower_name.size() != name.size())
        return std::nullopt;
    const std::size_t at = lower_name.find(lower_query);
    if (at == std::string::npos)
        return std::nullopt;
    const std::size_t end = at + lower_query.size();
    // Equal total lengths don't prove that each character kept its place, so both ends are checked
    // too; a cut inside a character would leave broken UTF-8.
    if (!boundary(name, at) || !boundary(name, end))
        return std::nullopt;
    return std::pair {at, end};
}

void arenas_tab(ArenasTab& tab)
{
    // Without a signed-in account only the note is drawn. This return comes before the style push,
    // which keeps pushes and pops balanced.
    if (!tab.signed_in || !tab.account_id) {
        ui::empty_note(22, "Sign in to browse and edit arenas.");
        return;
    }
    const std::vector<backend::ArenaRow>& rows = tab.rows;
    // Popped after the last row; a return added in between would have to pop it first.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 4));
    // The search row.
    {
        const ImVec2 at = ImGui::GetCursorScreenPos();
        const float width = ImGui::GetContentRegionAvail().x;
        ImDrawList* painter = ImGui::GetWindowDrawList();
        painter->AddRectFilled(at, ImVec2(at.x + width, at.y + 28), gui::palette::field_fill.u32(), 4);
        painter->AddRect(at, ImVec2(at.x + width, at.y + 28), gui::palette::field_border.u32(), 4);
        icons::paint_icon(*painter, ImVec2(at.x + 7, at.y + 7), ImVec2(at.x + 21, at.y + 21), 17, gui::palette::icon_idle.u32());
        // The box and icon are painted by hand and the field lies on them with a transparent
        // background. It starts 24 in and is 28 narrower than the box, which leaves 4 on the
        // right.
        ImGui::SetCursorScreenPos(ImVec2(at.x + 24, at.y + 4));
        // A request for one frame: the focus goes to the next widget, so this has to precede the
        // field, and the flag is cleared or the field would take the focus again every frame.
        if (tab.lists.focus_find_arena) {
            ImGui::SetKeyboardFocusHere();
            tab.lists.focus_find_arena = false;
        }
        ImGui::PushStyleColor(ImGuiCol_FrameBg, gui::palette::transparent.u32());
        widgets::text_field("##arena_search", tab.lists.arena_search, width - 28, "Search arenas by name");
        ImGui::PopStyleColor();
        // Asks about the last item, so no other widget may come between the field and this line.
        const bool finished = ImGui::IsItemDeactivated();
        // The field lets go on its own Escape and gives back the text it started with; the search is emptied after.
        if (finished && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape))) {
            tab.lists.arena_search.clear();
        } else if (finished && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter))) {
            // Enter opens the first arena in the order of `rows` that passes all filters, not just
            // the search. Arenas in the old format are passed over, as a click on them opens
            // nothing either.
            const Filter filter {tab.settings.arena_scope_all, tab.map_name, tab.lists.arena_search, tab.lists.arena_category,
                                 tab.lists.arena_tag};
            for (const backend::ArenaRow& row : rows)
                if (matches(row, filter) && !row.old_format) {
                    tab.actions.open_arena(row.id);
                    break;
                }
        }
        // 28 for the box and 4 for the gap, since the field itself is lower than the box around
        // it.
        ImGui::SetCursorScreenPos(ImVec2(at.x, at.y + 32));
    }
    arena_list::scope_row(tab.settings, tab.actions);
    // Built after the search field and the scope row, so the list below uses their values as they
    // stand now.
    const Filter filter {tab.settings.arena_scope_all, tab.map_name, tab.lists.arena_search, tab.lists.arena_category, tab.lists.arena_tag};
    // The chips count the rows of the map scope alone. Search, category and tag are left out, so
    // picking one chip doesn't empty the counts of the others.
    std::vector<backend::ArenaRow> scoped;
    for (const backend::ArenaRow& row : rows)
        if (filter.all_maps || row.map == filter.open_map)
            scoped.push_back(row);
    const auto categories = backend::category_counts(scoped);
    const auto tags = backend::tag_counts(scoped);
    const std::optional<contract::TrainingFilters>& catalogue = tab.catalogue;
    // Choices are kept aside until the end, so the filter and the list of this frame agree with
    // each other; a new choice shows in the next frame.
    std::optional<std::string> new_category;
    std::optional<std::string> new_tag;
    // A chosen category keeps the chips visible even when no arena in scope has one, so that it
    // can still be changed.
    if (!categories.empty() || !tab.lists.arena_category.empty())
        arena_list::category_chips(tab.lists.arena_category, new_category, categories, catalogue);
    if (!tags.empty())
        arena_list::tag_chips(tab.lists.arena_tag, new_tag, tags);
    // Points into `scoped`, which must not change from here on.
    std::vector<const backend::ArenaRow*> matching;
    for (const backend::ArenaRow& row : scoped)
        if (matches(row, filter))
            matching.push_back(&row);
    std::optional<std::string> open_request;
    std::optional<std::string> delete_request;
    if (matching.empty()) {
        // The category's stored value stands in when the catalogue has no label for it.
        const std::string label = ui::filter_label(catalogue, tab.lists.arena_category).value_or(tab.lists.arena_category);
        ui::empty_note(17, empty_text(filter, label));
    }
    const std::string& open_id = tab.open_id;
    const std::optional<std::string>& me = tab.account_id;
    // Each group runs through all the matches again, which keeps the order of the rows within a
    // map. With no matches there are no groups and only the note shows.
    for (const std::string& map : map_groups(matching, filter.open_map)) {
        ImGui::Dummy(ImVec2(0, 4));
        arena_list::map_group_header(map, tab.map_name, tab.map_failed, tab.installed_maps);
        for (const backend::ArenaRow* row : matching) {
            if (row->map != map)
                continue;
            // The button and the menu have the same names in each row; the arena's id keeps them
            // apart.
            ImGui::PushID(row->id.c_str());
            const ImVec2 at = ImGui::GetCursorScreenPos();
            const float width = ImGui::GetContentRegionAvail().x;
            // One button covers the whole row and comes first. The chip and title are laid over it
            // afterwards and take no clicks of their own.
            const bool clicked = ImGui::InvisibleButton("row", ImVec2(std::max(1.0f, width), 24));
            const bool hovered = ImGui::IsItemHovered();
            ImDrawList* painter = ImGui::GetWindowDrawList();
            const bool is_open = row->id == open_id;
            // The open arena's colour wins over the hover colour.
            if (is_open) {
                painter->AddRectFilled(at, ImVec2(at.x + width, at.y + 24), gui::palette::selected_row.u32());
                painter->AddRectFilled(at, ImVec2(at.x + 2, at.y + 24), gui::palette::accent.u32());
            } else if (hovered) {
                painter->AddRectFilled(at, ImVec2(at.x + width, at.y + 24), gui::palette::hovered_row.u32());
            }
            if (hovered)
                ImGui::SetTooltip("%s", (row->old_format
                                             ? fmt::format("{} · {}\nAn arena in the old format: this editor doesn't open "
                                                           "those (nothing converts them).",
                                                           row->name, row->id)
                                             : fmt::format("{} · {}", row->name, row->id))
                                            .c_str());
            if (clicked && !row->old_format)
                open_request = row->id;
            // The menu gets the same two requests as the click, so both are answered after the
            // loop. The flag before them is true only for an arena in the current format that is
            // local or that the account may change.
            dock::ArenaRowMenu menu {row->name, row->old_format, is_open, row->id,
                                     !row->old_format && (row->local || row->may_change), open_request, delete_request};
            // Belongs to the last item, the row's button, so it has to come before the chip and
            // the title.
            if (ImGui::BeginPopupContextItem("row_menu")) {
                dock::arena_row_menu(menu);
                ImGui::EndPopup();
            }
            const std::string meta = gui::shown_text(backend::where_label(*row, me));
            const std::optional<std::string> badge = backend::votes_label(*row, me);
            ImFont* small = gui::fonts().small;
            const float meta_width = small->CalcTextSizeA(10, FLT_MAX, 0, meta.c_str()).x;
            const float badge_width = badge ? small->CalcTextSizeA(10, FLT_MAX, 0, badge->c_str()).x : 0;
            // Laid out from the right edge: in a row 300 wide, a label 50 wide starts at 244, a
            // vote text 20 wide at 216, and its icon at 202.
            const float meta_x = at.x + width - 6 - meta_width;
            painter->AddText(small, 10, ImVec2(meta_x, at.y + 7), gui::palette::muted_text.u32(), meta.c_str());
            if (badge) {
                const float badge_x = meta_x - 8 - badge_width;
                painter->AddText(small, 10, ImVec2(badge_x, at.y + 7), gui::palette::muted_text.u32(), badge->c_str());
                icons::paint_icon(*painter, ImVec2(badge_x - 14, at.y + 6), ImVec2(badge_x - 2, at.y + 18), 39,
                                  gui::palette::muted_text.u32());
            }
            ImGui::SetCursorScreenPos(ImVec2(at.x + 4, at.y + 4));
            kind_chip(row->kind);
            ImGui::SameLine();
            // The 22 is the votes' gap of 8 plus 14 for the icon; the last 8 are the right margin
            // of 6 and 2 clear of the title. In a very narrow row the title still gets 20.
            const float title_width =
                std::max(20.0f, ImGui::GetContentRegionAvail().x - meta_width - (badge ? badge_width + 22 : 0) - 8);
            highlighted_title(row->name, tab.lists.arena_search, title_width);
            // Goes back to the row's lower edge, so the next row starts there whatever the height
            // of the chip and the text.
            ImGui::SetCursorScreenPos(ImVec2(at.x, at.y + 24));
            ImGui::Dummy(ImVec2(0, 0));
            ImGui::PopID();
        }
    }
    ImGui::PopStyleVar();
    // The rows are drawn by now, so nothing applied from here on changes what the loops above were
    // reading.
    if (new_category)
        tab.lists.arena_category = *new_category;
    if (new_tag)
        tab.lists.arena_tag = *new_tag;
    if (open_request)
        tab.actions.open_arena(*open_request);
    // Nothing is deleted here: the dialog is given the deletion to carry. The name is looked up by
    // id, and the id itself is shown when the row is not found.
    if (delete_request) {
        // An arena kept only on this machine is asked about too: deleting it throws its document away.
        const auto found = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.id == *delete_request; });
        tab.actions.confirm("Delete arena",
                            "Delete \u201c" + (found != rows.end() ? found->name : *delete_request) +
                                "\u201d? Sets that use it stop playing it.",
                            "Delete", views::DeleteArena {*delete_request});
    }
}

} // namespace editor::arenas_tab
