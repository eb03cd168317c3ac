#pragma once
// The views of the arena pages and of a set's page: the arena lists (the player's section, the community tab and
// the team library's tab), one arena's page, one set's page, and the pieces these pages write the same way (the
// arena row, the vote group and mark, the add-to-set and report dialogs, the edit and copy forms, the zeduva row,
// the report-a-problem link). The handlers fill them; the templates interpret nothing.
#include "core/cards/set_cards.h"
#include "core/page/page_frame.h"
#include "core/page/sections.h"
#include "core/team/team_choices.h"
#include "core/training/arena_cards.h"
#include "core/training/filter_bar.h"
#include "core/training/page_loads.h"
#include "core/training/pager.h"

#include "contract/account.h"

#include "base/uuid.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>
// Last: its namespace training::showcase would hide ::showcase from the headers above.
#include "core/training/showcase/viewer.h"

namespace training::views {

// One team of a copy-to-team menu.
using TeamChoice = ::team::TeamChoice;

// The team part of the team library's arenas tab.
struct TeamScope {
    std::vector<filters::FilterOption> choices; // the team chooser; empty with fewer than two teams
    std::string action;                          // where the chooser sends
    std::string tab;                             // the current team tab's word
    std::optional<base::Uuid> team_id;           // with two or more teams: carried into the links as "?team="
    std::optional<base::Uuid> list_team;         // the team whose library the list shows

    // "?team=" and the team's id, or nothing without one.
    std::string team_query() const;
};

// How many rows of an arena list the window's first screen holds at most: the rows after them wait without a box
// until the page has been drawn, and then go in all at once (later-rows.js). A page of two dozen rows otherwise has
// the engine style and lay out some 1,400 elements before its first paint, most of them below the window.
inline constexpr std::size_t later_rows_from = 8;

// Whether the row at `index` of a list is one of those drawn only after the page.
constexpr bool row_drawn_later(std::size_t index)
{
    return index >= later_rows_from;
}

struct ArenasPage {
    web::page::PageFrame frame;
    contract::Me me;
    filters::FilterBar filters;
    std::vector<cards::ArenaCard> cards;
    std::vector<routes::training::sets::SetChoice> set_choices;
    std::optional<TeamScope> team;
    std::optional<std::string> empty;
    std::optional<pager::Pager> pager;
    std::string section; // "arenas", "community" or "team"
    web::page::DashboardSection section_info;
    std::optional<std::string> community_tab;

    // Whether some of its rows are drawn only after the page.
    bool has_later_rows() const { return cards.size() > later_rows_from; }
};

// "team-title" and the team tab, or the section's label and the community tab, joined by " · ".
std::string arenas_title(const ArenasPage& page);

struct ArenaPage {
    web::page::PageFrame frame;
    contract::Me me;
    cards::ArenaCard card;
    std::vector<std::string> tags;
    std::uint64_t tags_left_out = 0; // the tags the answer held past those shown
    std::vector<cards::ZeduvaRow> zeduvas;
    std::vector<sets::SetCard> sets;
    std::vector<routes::training::sets::SetChoice> own_sets;
    std::vector<TeamChoice> teams;
    std::string copy_to_team_path; // without the link prefix
    std::optional<std::string> lead;
    std::uint64_t lead_left_out = 0; // the brief's characters past those shown, said below it
    std::optional<std::string> author;
    std::optional<std::string> sets_more;
    std::string section; // "arenas" or "team"
    web::page::DashboardSection section_entry;
    bool official = false;
    bool zeduvas_failed = false;
    bool sets_failed = false;
    bool copy_to_mine = false;
    std::optional<showcase::ShowcaseViewer> viewer; // while the showcase can draw
};

struct SetPage {
    web::page::PageFrame frame;
    contract::Me me;
    std::string section; // "my-sets", "sets", "community" or "team"
    web::page::DashboardSection dashboard;
    std::string id; // hyphenated lower case
    std::string name;
    std::optional<std::string> description;
    std::uint64_t description_left_out = 0; // the description's characters past those shown, said below it
    std::string maps;
    std::optional<std::string> author;
    bool official = false;
    bool own = false;
    bool can_edit = false;
    std::optional<std::string> team_label;
    bool saved = false;
    std::string save_path;
    std::string unsave_path;
    std::string copy_path;
    std::string copy_to_team_path;
    std::string edit_path;
    std::string report_path; // already carries the link prefix
    std::string arenas_text;
    std::optional<std::string> saves_text;
    std::vector<std::string> how;
    std::vector<cards::ArenaCard> cards;
    std::optional<std::string> missing_text;
    std::vector<routes::training::sets::SetChoice> own_sets;
    std::vector<TeamChoice> teams;
    std::optional<cards::VoteBox> vote;
    std::optional<showcase::ShowcaseViewer> viewer; // while the showcase can draw and the set has arenas
};

// What the arena rows of the lists and of a set's page write.
struct ArenaRowView {
    const cards::ArenaCard& card;
    const web::page::PageFrame& frame;
    std::span<const routes::training::sets::SetChoice> sets; // the page's sets; the row offers some of them
    // A row of a list past its first screen: left out of the page's first drawing (later_rows_from).
    bool later = false;
};

struct VoteGroupView {
    const cards::VoteBox& box;
    const web::page::PageFrame& frame;
    bool labelled = false; // the buttons show their texts; otherwise icon buttons named by aria-label
};

struct VoteMarkView {
    const cards::VoteBox& box;
    const web::page::PageFrame& frame;
};

struct AddToSetView {
    const web::page::PageFrame& frame;
    std::string_view action; // already prefixed
    std::vector<routes::training::sets::SetChoice> choices;
    bool offer_new = true;
    // Empty: the menu holds `choices`. Otherwise the name of the page's list of choices (cards::choice_lists) that
    // the dialog script puts into the menu when it opens; `choices` is then empty.
    std::string shared;
};

// The lists of choices that a page's arena rows' menus take theirs from, each in a template element.
struct SetChoiceListsView {
    const web::page::PageFrame& frame;
    std::vector<cards::ChoiceList> lists;
};

struct ReportDialogView {
    const web::page::PageFrame& frame;
    std::string_view action; // already prefixed
    std::string_view legend; // "report-title-set" or "report-title-arena"
    bool offer_wrong_category = false;
};

struct EditArenaView {
    const web::page::PageFrame& frame;
    std::string_view arena;
    bool hide_label = false; // the text in a span the stylesheet hides on narrow rows
};

struct CopyToTeamView {
    const web::page::PageFrame& frame;
    std::string_view path; // without the link prefix
    std::span<const TeamChoice> teams;
    std::string_view label_id;
};

struct ReportProblemView {
    const web::page::PageFrame& frame;
    std::string_view page; // "set" or "arena"
    std::string_view id;
};

struct ZeduvaRowView {
    const cards::ZeduvaRow& row;
    const web::page::PageFrame& frame;
};

// The id for the report-a-problem link: ASCII letters and digits, "-", ".", "/", "_" and "~" kept, every other byte
// as "%" and two upper-case hexadecimal digits.
std::string problem_link_id(std::string_view id);

} // namespace training::views
