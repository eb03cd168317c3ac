#pragma once
// The views of the player's own sets: the my sets page (the sets the player built and saved, the new-set form) and
// the set builder page (find panel, the set's arenas, settings, publishing and deletion).
#include "core/training/builder_rows.h"
#include "core/training/sets_views.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace training::views {

// Messages of a refused form, by field name.
using FieldMessages = std::map<std::string, std::vector<std::string>>;

// The cards of a list of the player's sets sent in place (none of the saved list below an own list that has more);
// those past them (a list shows up to most_listed_sets) are asked for by the page's script after the page is drawn,
// a page of later_cards_batch cards in each request, and put in one batch a frame: the page's answer, its parse,
// style and layout stay those of its first screens, however many sets the service holds.
inline constexpr std::size_t cards_sent_first = 24;
inline constexpr std::size_t later_cards_batch = cards_sent_first;
inline constexpr std::size_t most_listed_sets = 200;

struct MySetsPage {
    web::page::PageFrame frame;
    contract::Me me;
    std::string section = "my-sets";
    web::page::DashboardSection heading;
    filters::FilterBar filters;
    std::vector<sets::SetCard> built;
    std::vector<sets::SetCard> saved;
    // The addresses of each list's batches of later cards, in order.
    std::vector<std::string> built_later;
    std::vector<std::string> saved_later;
    std::string name; // the new-set form's name as typed
    FieldMessages errors;
    bool built_failed = false;
    bool saved_failed = false;
    bool filtered = false;
    // The sets of each list the service holds past the one page shown, said below its cards.
    std::uint64_t built_more = 0;
    std::uint64_t saved_more = 0;

    // Some cards of either list are asked for by the page's script.
    bool has_later_cards() const { return !built_later.empty() || !saved_later.empty(); }
};

// The settings form's values: as the set stores them, or as posted when a save was refused.
// The later cards of one list, as a request for a batch of them answers.
struct LaterCardsAnswer {
    web::page::PageFrame frame; // its current path that of the page the cards go into
    std::vector<sets::SetCard> cards;
    CardVariant variant = CardVariant::compact;
};

struct BuilderForm {
    std::string name;
    std::string description;
    std::string repeat;
    std::string skip_after;
    bool random_order = false;
    bool endless = false;
};

struct BuilderTeam {
    std::string label;     // the team's name, else "team-title"
    std::string sets_path; // "/dashboard/team/sets?team=<id>"
};

struct BuilderPage {
    web::page::PageFrame frame;
    contract::Me me;
    std::string section; // "my-sets", or "team" for a set of a team's library
    std::string title;   // the set's name
    std::string builder_path; // link prefix + "/dashboard/my-sets/<id>"
    std::string view_href;    // link prefix + "/dashboard/sets/<id>"
    std::vector<routes::training::builder::SetItem> items;
    std::string arena_count;
    BuilderForm form;
    std::string description_count;
    std::string description_count_template; // the same text with "{count}" for the number, for the page's counter
    std::string query;
    std::vector<filters::FilterGroup> filters;
    std::vector<routes::training::builder::FoundArena> found;
    std::optional<std::string> error; // the page's alert
    std::optional<std::string> map_note;
    FieldMessages errors;
    std::optional<pager::Pager> pager;
    std::optional<BuilderTeam> team;
    std::int32_t revision = 0;
    bool published = false;
    bool changes_required = false;
    bool can_group = false;
    bool filters_unavailable = false;
};

} // namespace training::views
