#pragma once
// The views of the sets list pages and of the pieces they share with the other training lists: the filter bar,
// the pager, the set card and the play form.
#include "core/cards/set_cards.h"
#include "core/page/page_frame.h"
#include "core/page/sections.h"
#include "core/training/arena_views.h"
#include "core/training/filter_bar.h"
#include "core/training/pager.h"

#include "contract/account.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace training::views {

struct FilterBarView {
    const filters::FilterBar& bar;
    const web::page::PageFrame& frame;
};

struct PagerView {
    const pager::Pager& pager;
    const web::page::PageFrame& frame;
};

// The card's two forms: the full card, and the compact card without saves and author line (the player's own
// sets, the official list).
enum class CardVariant { full, compact };

struct SetCardView {
    const sets::SetCard& card;
    const web::page::PageFrame& frame;
    CardVariant variant;
    bool full() const { return variant == CardVariant::full; }
};

// A form that asks the launcher to play a set, an arena or a zeduva.
struct PlayFormView {
    const web::page::PageFrame& frame;
    std::string_view field; // "set", "arena"
    std::string_view id;
    std::string_view zeduva; // empty: none
    bool primary = false;    // the page's main action: the accent button, else the muted one
    std::string label;
};

struct SetsPage {
    web::page::PageFrame frame;
    contract::Me me;
    std::string section; // "sets", "community" or "team"
    web::page::DashboardSection heading;
    std::optional<std::string> community_tab;
    bool community = false;
    std::optional<TeamScope> team; // the team library's sets tab
    filters::FilterBar filters;
    std::vector<sets::SetCard> cards;
    std::optional<std::string> empty;
    std::optional<pager::Pager> pager;
};

// The aria label and the shown text of a card's vote result.
std::string vote_label(const sets::SetVotes& votes, const i18n::Localizer& localizer);
std::string vote_result(const sets::SetVotes& votes, const i18n::Localizer& localizer);

// The page's title: the heading's title, then " · " and the community tab on the community page.
std::string sets_title(const SetsPage& page);

} // namespace training::views
