#pragma once
// The views of the zeduva lists (the zeduvas page, the community's zeduvas tab, the team library's zeduvas tab) and
// of the search page, and the team library's header that the sets, arenas and zeduvas tabs share.
#include "core/cards/set_cards.h"
#include "core/page/page_frame.h"
#include "core/page/sections.h"
#include "core/training/arena_cards.h"
#include "core/training/arena_views.h"
#include "core/training/filter_bar.h"
#include "core/training/page_loads.h"
#include "core/training/pager.h"
#include "core/training/radar.h"

#include "contract/account.h"

#include <optional>
#include <string>
#include <vector>

namespace training::views {

// The team library's heading, tabs and team chooser.
struct TeamHeaderView {
    const TeamScope& team;
    const web::page::PageFrame& frame;
};

struct ZeduvasPage {
    web::page::PageFrame frame;
    contract::Me me;
    std::string section; // "zeduvas", "community" or "team"
    web::page::DashboardSection heading;
    std::optional<std::string> community_tab;
    std::optional<TeamScope> team;
    filters::FilterBar filters;
    std::vector<cards::ZeduvaRow> rows;
    std::optional<std::string> empty;
    std::optional<radar::RadarView> map_view;
    std::optional<pager::Pager> pager;
};

// "team-title" and the team tab, or the heading's title and the community tab, joined by " · ".
std::string zeduvas_title(const ZeduvasPage& page);

// One result group of the search page.
template <typename Item>
struct SearchGroupView {
    std::string title;
    std::string count; // the group's total, formatted for the page's language
    std::vector<Item> items;
    std::optional<std::string> show_all_href; // already prefixed
    bool failed = false;
    bool visible = false;
};

struct SearchPage {
    web::page::PageFrame frame;
    contract::Me me;
    std::string section = "search";
    std::string q;
    bool sort_voted = false;
    std::optional<std::string> heading;
    std::optional<std::string> message;
    std::optional<std::string> all_results_href; // already prefixed
    SearchGroupView<sets::SetCard> sets;
    SearchGroupView<cards::ArenaCard> arenas;
    SearchGroupView<cards::ZeduvaRow> zeduvas;
    std::vector<routes::training::sets::SetChoice> own_sets;
    std::optional<pager::Pager> pager;
};

} // namespace training::views
