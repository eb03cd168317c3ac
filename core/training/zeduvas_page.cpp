/*
 * Turns a request for a zeduva list into HTML: the page is loaded with its notices, the query is
 * read, the filter data and the list are fetched together, and a view of rows, radar, filter bar
 * and pager is filled and rendered. Both routes share one path and differ in the community flag
 * alone. The query drives the rest, since the row marks, links, empty text and section name come
 * from it. A failed list can still give a page, while other errors become the response. The page
 * frame is lent to the steps and moved into the view last.
 */
#include "core/training/zeduvas_page.h"

#include "core/game_art/readers.h"
#include "core/page/load_all.h"
#include "core/page/render.h"
#include "core/page/sections.h"
#include "core/training/filter_bar.h"
#include "core/training/filters_cache.h"
#include "core/training/library_views.h"
#include "core/training/pager.h"
#include "core/training/posters.h"
#include "core/training/radar.h"
#include "core/training/templates/zeduvas.h"

#include "contract/client/training.h"

namespace {

using routes::training::ZeduvasQuery;

web::Response list_page(const state::AppState& state, web::Request& request, bool community)
{
    auto loaded = web::page::load_page_with_notices(request, state);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    // Read before the community block below, so that the path and section set there hold whatever
    // the query string carried.
    ZeduvasQuery query = routes::training::zeduvas::read_zeduvas_query(request.query_if_any());
    if (community) {
        query.path = "/dashboard/community/zeduvas";
        query.community = true;
        query.section = contract::ListSection::community;
    }
    auto page = routes::training::zeduvas::zeduvas_view(state, std::move(*loaded), std::move(query), std::nullopt);
    if (!page)
        return web::into_response(std::move(page.error()));
    return web::page::html_answer(std::move(*page));
}

// Without the community flag the result is "zeduvas" even if the section says team. The texts are
// literals, so the returned view stays valid after the query is gone.
std::string_view section_name(const ZeduvasQuery& query)
{
    if (!query.community)
        return "zeduvas";
    return query.section == contract::ListSection::team ? "team" : "community";
}

// The radar of the chosen map with a mark for every listed throw, each linking to this page with its zeduva chosen.
std::optional<training::radar::RadarView> map_view(const state::AppState& state, const web::page::PageFrame& frame,
                                                   const ZeduvasQuery& query,
                                                   const std::vector<contract::ZeduvaSummary>& listed)
{
    if (query.map.empty() || !state.game_art)
        return std::nullopt;
    game_art::GameArtCache& art = *state.game_art;
    auto radar = game_art::load_radar(art, query.map);
    // A failed load and a load that found no radar are treated alike: the page goes out without
    // the figure.
    if (!radar || !*radar)
        return std::nullopt;
    const std::string& prefix = frame.language.link_prefix;
    std::vector<training::radar::RadarRow> rows;
    for (const auto& zeduva : listed) {
        // The key joins both ids, so arena "a1" with zeduva "z2" gives "a1:z2". zeduvas_view
        // builds the same form to mark the current row, so the two must change together.
        std::string key = zeduva.arena_id + ":" + zeduva.zeduva_id;
        training::radar::RadarRow row;
        row.arena_id = zeduva.arena_id;
        row.zeduva_id = zeduva.zeduva_id;
        row.name = zeduva.name.value_or("");
        row.fallback_name = zeduva.arena_name;
        row.stand = zeduva.stand;
        // Only the first two coordinates reach the radar; a throw without a target leaves the
        // row's target untouched.
        if (zeduva.target)
            row.target = std::array<double, 2>{(*zeduva.target)[0], (*zeduva.target)[1]};
        // Keeps the filters and the current page number, so the chosen throw is still among the
        // listed ones after the click.
        row.link = prefix + routes::training::zeduvas::filter_query(query, query.page, key);
        rows.push_back(std::move(row));
    }
    // Holds the cache by reference and so must not outlive the state's game art.
    training::radar::PictureAddress pictures = [&art](std::string_view map, std::string_view level) {
        return game_art::radar_level_url(art, map, level);
    };
    // A view into the query's own text, not a copy; the query has to outlive the call below.
    std::optional<std::string_view> selected;
    if (query.zeduva)
        selected = *query.zeduva;
    return training::radar::level_views({.radar = (*radar)->info,
                                         .map = query.map,
                                         .rows = rows,
                                         .selected = selected,
                                         .localizer = *frame.language.localizer,
                                         .picture_address = pictures,
                                         .base = prefix});
}

// Failure is tested first because a failed list also has no rows and would otherwise read as an
// empty result.
std::string_view empty_text_id(bool failed, const ZeduvasQuery& query)
{
    if (failed)
        return "search-group-failed";
    return query.filtered() ? "zeduvas-empty-filtered" : "zeduvas-empty";
}

} // namespace

base::Result<std::string, web::WebError> routes::training::zeduvas::zeduvas_view(
    const state::AppState& state, web::page::LoadedPage page, ZeduvasQuery query,
    std::optional<::training::views::TeamScope> team)
{
    // Refers into page.context, and both fetches and the poster step use it, so the moves out of
    // page have to stay at the end.
    const auto& api = page.context.api;
    const contract::ZeduvaListQuery api_query = list_query(query);
    auto [filters, listed] = web::page::load_all(
        state.runtime, [&] { return ::training::filters::fetch_filters(*state.filters, *state.api, api); },
        [&] { return contract::client::training::list_zeduvas(*state.api, api, api_query); });
    // Three outcomes: an error ends the page, an empty part means that the list failed but the
    // page is still shown, and a value is the list.
    auto part = web::page::optional_part(std::move(listed), "zeduvas");
    if (!part)
        return base::unexpected(std::move(part.error()));
    const bool failed = !part->has_value();
    const std::uint64_t total = failed ? 0 : (*part)->total;
    // An empty list with static lifetime lets `items` be a plain reference in both cases, without
    // copying the fetched rows.
    static const std::vector<contract::ZeduvaSummary> none;
    const std::vector<contract::ZeduvaSummary>& items = failed ? none : (*part)->items;

    const i18n::Localizer& localizer = *page.frame.language.localizer;
    ::training::views::ZeduvasPage view;
    for (const auto& zeduva : items) {
        auto row = ::training::cards::zeduva_row(zeduva, filters.get());
        row.current = query.zeduva && *query.zeduva == zeduva.arena_id + ":" + zeduva.zeduva_id;
        view.rows.push_back(std::move(row));
    }
    // The rows carry their posters as the showcase has them now; the page's script follows the rest. The list
    // knows no arena revisions, so the showcase takes the ones it keeps.
    page.frame.showcase = ::training::posters::fill_zeduva_posters(state, api, view.rows, std::nullopt,
                                                                   ::training::posters::showcase_answers(state));
    // Marks the throws of the fetched page, not all that the total counts, and needs the frame
    // before it is moved.
    view.map_view = map_view(state, page.frame, query, items);
    if (view.rows.empty())
        view.empty = i18n::localizer::text(localizer, empty_text_id(failed, query));

    const std::string& prefix = page.frame.language.link_prefix;
    view.filters = ::training::filters::zeduva_filters(localizer, prefix + query.path, query, filters.get());
    if (total != 0)
        view.filters.count_text =
            i18n::localizer::text_with_numbers(localizer, "zeduvas-count", {{"count", static_cast<double>(total)}});
    // Page links drop the chosen zeduva, which need not be listed on another page; the filters
    // stay.
    view.pager = ::training::pager::paging(localizer, query.page, total, zeduva_page_size, [&](std::uint32_t n) {
        return prefix + filter_query(query, n, std::nullopt);
    });

    std::string_view name = section_name(query);
    // A name that the section table lacks ends in NotFound, even though the list was fetched.
    auto section = web::page::section_by_name(name);
    if (!section)
        return base::unexpected(web::NotFound{});
    view.section = std::string(name);
    view.heading = *section;
    if (name == "community")
        view.community_tab = "zeduvas";
    view.team = std::move(team);
    // From here on the prefix and localizer taken from the frame must not be used, as their owner
    // is moved away.
    view.me = std::move(page.context.me);
    view.frame = std::move(page.frame);
    return web::page::render_template(::training::templates::render_zeduvas, view);
}

web::Response routes::training::zeduvas::zeduvas_page(const state::AppState& state, web::Request& request)
{
    return list_page(state, request, false);
}

web::Response routes::training::zeduvas::community_zeduvas_page(const state::AppState& state, web::Request& request)
{
    return list_page(state, request, true);
}
