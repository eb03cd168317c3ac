/*
 * Builds one page of the sets catalogue for the official, community or team tab. The two request
 * handlers load the signed-in page frame, pass the raw query to list_page and turn its result into
 * HTML or an error response. list_page picks the tab's path and list section, fetches the filters
 * and the sets, and fills one view with cards, filter bar, pager and heading for the template. A
 * failed sets list ends the page, while failed filters only leave it with less to show.
 */
#include "core/training/sets_page.h"
#include "core/game_art/readers.h"

#include "core/error/api_errors.h"
#include "core/page/load_all.h"
#include "core/page/render.h"
#include "core/page/sections.h"
#include "core/training/filter_bar.h"
#include "core/training/filters_cache.h"
#include "core/training/list_query.h"
#include "core/training/pager.h"
#include "core/training/posters.h"
#include "core/training/sets_views.h"
#include "core/training/templates/sets.h"

#include "contract/client/arenas.h"

namespace {

using routes::training::sets::SetsTab;

struct TabFacts {
    // Without the language prefix; list_page puts that in front before building any link.
    std::string_view path;
    std::string_view section; // the dashboard section word
    // Used twice, for the sets query and for the filter bar, so both describe the same list.
    contract::ListSection list;
};

TabFacts facts(SetsTab tab)
{
    switch (tab) {
    case SetsTab::official:
        return {"/dashboard/sets", "sets", contract::ListSection::official};
    case SetsTab::community:
        return {"/dashboard/community", "community", contract::ListSection::community};
    case SetsTab::team:
        return {"/dashboard/team/sets", "team", contract::ListSection::team};
    }
    // Reached only by a value outside the enumerators; it is treated as the official tab.
    return {"/dashboard/sets", "sets", contract::ListSection::official};
}

web::Response answer(base::Result<std::string, web::WebError> page)
{
    if (!page)
        return web::into_response(std::move(page.error()));
    return web::page::html_answer(std::move(*page));
}

// Serves the tabs that need no team. It passes no scope on, so SetsTab::team given here would
// always answer NotFound.
web::Response tab_page(const state::AppState& state, web::Request& request, SetsTab tab)
{
    auto loaded = web::page::load_page_with_notices(request, state);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    std::optional<std::string_view> query = request.query_if_any();
    return answer(routes::training::sets::list_page(state, std::move(*loaded), query, tab));
}

} // namespace

base::Result<std::string, web::WebError> routes::training::sets::list_page(const state::AppState& state,
                                                                           web::page::LoadedPage page,
                                                                           std::optional<std::string_view> text,
                                                                           SetsTab tab,
                                                                           std::optional<::training::views::TeamScope> team)
{
    // A scope given with another tab is dropped, so every later test of team also means "this is
    // the team tab". The team tab needs both a scope and its list_team; without either it answers
    // NotFound before any call is made.
    if (tab != SetsTab::team)
        team.reset();
    else if (!team || !team->list_team)
        return base::unexpected(web::NotFound{});
    const TabFacts tab_facts = facts(tab);
    const SetListQuery query = read_list_query(text);
    const auto& api = page.context.api;
    contract::SetListQuery api_query = api_list_query(query, tab_facts.list);
    if (team)
        api_query.team = team->list_team;
    // Only the sets result is checked for an error below; filters may come back empty and the page
    // goes on.
    auto [filters, listed] = web::page::load_all(
        state.runtime, [&] { return ::training::filters::fetch_filters(*state.filters, *state.api, api); },
        [&] { return contract::client::arenas::list_sets(*state.api, api, api_query); });
    if (!listed)
        return base::unexpected(web::error::from_api_error(listed.error()));

    const i18n::Localizer& localizer = *page.frame.language.localizer;
    std::span<const contract::MapFilter> maps;
    std::span<const contract::DictionaryLabel> categories;
    // The spans point into filters, which stays alive to the end of the function. Without filters
    // both stay empty, and the filter bar below gets a null pointer.
    if (filters) {
        maps = filters->maps;
        categories = filters->categories;
    }
    ::training::views::SetsPage view;
    view.cards = ::training::sets::set_cards(listed->items, listed->items.size(), localizer, maps,
                                             page.context.me.steam.steam_id64, categories);
    ::game_art::map_art_url(*state.game_art, view.cards);
    if (team) {
        // A team's library does not name its team on every card.
        for (auto& card : view.cards)
            card.show_team = false;
    }
    // The cards carry their posters as the showcase has them now; the page's script follows the rest.
    page.frame.showcase = ::training::posters::fill_posters(state, api, view.cards, ::training::posters::showcase_answers(state));
    // A filtered query that finds nothing gets its own text on every tab, ahead of the team's or
    // the general one.
    if (view.cards.empty()) {
        std::string_view empty = team ? "team-library-empty" : "sets-empty";
        view.empty = i18n::localizer::text(localizer, query.filtered() ? "sets-empty-filtered" : empty);
    }
    // Copied out because team is moved into the view further down; the hidden filter field and the
    // pager links carry this id so that they stay on the same team.
    std::optional<base::Uuid> link_team = team ? team->team_id : std::nullopt;

    std::string own_link = page.frame.language.link_prefix + std::string(tab_facts.path);
    view.filters = ::training::filters::list_filters(localizer, own_link, query, filters.get(), tab_facts.list);
    // A total of zero sets no count text; the view's empty text speaks for it.
    if (listed->total != 0)
        view.filters.count_text = i18n::localizer::text_with_numbers(
            localizer, "sets-count", {{"count", static_cast<double>(listed->total)}});
    if (link_team)
        ::training::filters::with_hidden(view.filters, "team", link_team->to_string());
    view.pager = ::training::pager::paging(localizer, query.page, listed->total, list_page_size,
                                           [&](std::uint32_t n) {
                                               return ::training::pager::page_href(query, own_link, link_team, n);
                                           });
    auto section = web::page::section_by_name(tab_facts.section);
    if (!section)
        return base::unexpected(web::NotFound{});
    // The section word comes from the tab and not from the request.
    view.section = std::string(tab_facts.section);
    view.heading = *section;
    view.community = tab == SetsTab::community;
    // sets_title adds the community tab's label only when this is set.
    if (view.community)
        view.community_tab = "sets";
    view.team = std::move(team);
    // These moves come last because the api reference, the account id and the link prefix used
    // above all live in page.
    view.me = std::move(page.context.me);
    view.frame = std::move(page.frame);
    return web::page::render_template(::training::templates::render_sets, view);
}

web::Response routes::training::sets::sets_page(const state::AppState& state, web::Request& request)
{
    return tab_page(state, request, SetsTab::official);
}

web::Response routes::training::sets::community_page(const state::AppState& state, web::Request& request)
{
    return tab_page(state, request, SetsTab::community);
}
