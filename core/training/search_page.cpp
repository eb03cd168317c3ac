/*
 * Answers a catalogue search by asking the service for matching lists and rendering them as groups
 * of cards. search_page loads the page and parses the query, then search_view does the rest: it
 * requests the lists together, settles their failures, fetches what the arena cards need besides,
 * builds the group views and fills in posters. An empty search text skips all of that and renders
 * bare groups. The frame and the player stay in the loaded page until the end, because the cards
 * are built from them.
 */
#include "core/training/search_page.h"

#include "core/error/api_errors.h"
#include "core/game_art/readers.h"
#include "core/page/load_all.h"
#include "core/page/render.h"
#include "core/training/arena_cards.h"
#include "core/training/filters_cache.h"
#include "core/training/library_views.h"
#include "core/training/page_loads.h"
#include "core/training/pager.h"
#include "core/training/posters.h"
#include "core/training/templates/search.h"

#include "contract/client/arenas.h"
#include "contract/client/training.h"

#include <spdlog/spdlog.h>

#include <limits>

namespace {

using routes::training::SearchGroup;
using routes::training::SearchQuery;

// Also the threshold for the show-all link in group_view: a group with 6 matches gets no link, one
// with 7 does.
constexpr std::uint32_t overview_size = 6;
constexpr std::uint32_t group_size = 24;

// A list's outcome: none when its group was not asked for.
template <typename Response>
using Listed = std::optional<base::Result<Response, contract::ApiError>>;

bool asked(const SearchQuery& query, SearchGroup group)
{
    return !query.group || *query.group == group;
}

// Looks for a refusal the service answered with a status. A failure of another kind has no status
// to compare and counts as not unauthorized.
bool is_unauthorized(const contract::ApiError& error)
{
    const auto* refused = error.get_if<contract::ApiError::Api>();
    return refused && refused->status == 401;
}

// Gives null both for a list that was not asked for and for one that was read. The pointer leads
// into `listed`, so it must not be kept longer than the list itself.
template <typename Response>
const contract::ApiError* failure(const Listed<Response>& listed)
{
    return listed && !*listed ? &listed->error() : nullptr;
}

template <typename Response>
bool was_read(const Listed<Response>& listed)
{
    // The first test is whether the list was asked for, the second whether the request succeeded.
    return listed && *listed;
}

// The group's view for its list: not searched (none), failed (logged), or the cards made by `card` from its rows.
template <typename Item, typename Response, typename MakeCard>
training::views::SearchGroupView<Item> group_view(const i18n::Localizer& localizer, const SearchQuery& query,
                                                  SearchGroup group, std::string_view title_id,
                                                  const Listed<Response>& listed, std::string_view prefix,
                                                  MakeCard card)
{
    training::views::SearchGroupView<Item> view;
    view.title = i18n::localizer::text(localizer, title_id);
    // Stays 0 for a group that was not searched or could not be read, so its count is still a
    // number.
    std::uint64_t total = 0;
    if (listed && !*listed) {
        spdlog::warn("training.search: a search group could not be read group={} error={}",
                     routes::training::to_text(group), listed->error().to_string());
        view.failed = true;
    } else if (listed) {
        total = (*listed)->total;
        for (const auto& item : (*listed)->items)
            view.items.push_back(card(item));
        // The link belongs to the overview: with 40 matches and 6 shown it leads to page 1 of this
        // group alone. With a chosen group the pager does that work.
        if (total > overview_size && !query.group)
            view.show_all_href = std::string(prefix) + routes::training::search::search_url(query, group, 1);
    }
    // The formatter takes a signed number. A total above the signed maximum is held at it, as the
    // cast would otherwise turn it negative.
    constexpr std::uint64_t largest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    view.count = i18n::localizer::format_number(localizer, static_cast<std::int64_t>(std::min(total, largest)));
    // A group without matches is hidden, but a failed one stays visible so that the player does
    // not take the failure for an empty result. search_view relies on this when it decides whether
    // to say that nothing was found.
    view.visible = listed.has_value() && (!view.items.empty() || view.failed);
    return view;
}

} // namespace

base::Result<std::string, web::WebError> routes::training::search::search_view(const state::AppState& state,
                                                                               web::page::LoadedPage page,
                                                                               const SearchQuery& query)
{
    const i18n::Localizer& localizer = *page.frame.language.localizer;
    const std::string prefix = page.frame.language.link_prefix;
    page.frame.search_text = query.q;
    ::training::views::SearchPage view;
    view.q = query.q;
    view.sort_voted = query.voted;
    // Titles and zero counts are set before the search because an empty text skips the block
    // below. When there is a text, group_view replaces the three groups whole.
    view.sets.title = i18n::localizer::text(localizer, "search-group-sets");
    view.arenas.title = i18n::localizer::text(localizer, "search-group-arenas");
    view.zeduvas.title = i18n::localizer::text(localizer, "search-group-zeduvas");
    page.frame.showcase = false;
    view.sets.count = view.arenas.count = view.zeduvas.count = i18n::localizer::format_number(localizer, 0);

    if (!query.q.empty()) {
        const std::uint32_t per_page = query.group ? group_size : overview_size;
        // A page number means something only within a chosen group, so the overview asks for page
        // 1 whatever the query says.
        const std::uint32_t at_page = query.group ? query.page : 1;
        contract::SetListQuery set_query;
        set_query.section = contract::ListSection::published;
        set_query.q = query.q;
        if (query.voted)
            set_query.sort = contract::SetSort::voted;
        set_query.page = at_page;
        set_query.per_page = per_page;
        contract::ArenaListQuery arena_query;
        arena_query.section = contract::ListSection::published;
        arena_query.q = query.q;
        if (query.voted)
            arena_query.sort = contract::ArenaSort::voted;
        arena_query.page = at_page;
        arena_query.per_page = per_page;
        // This query gets neither a section nor a sort, so choosing the voted order changes the
        // sets and arenas but not the zeduvas.
        contract::ZeduvaListQuery zeduva_query;
        zeduva_query.q = query.q;
        zeduva_query.page = at_page;
        zeduva_query.per_page = per_page;

        const auto& api = page.context.api;
        // The results come back in the order of the lambdas. A list that is not wanted returns
        // none without calling the service, which keeps "not asked" apart from "failed" in
        // everything below.
        auto [filters, set_list, arena_list, zeduva_list] = web::page::load_all(
            state.runtime, [&] { return ::training::filters::fetch_filters(*state.filters, *state.api, api); },
            [&]() -> Listed<contract::SetListResponse> {
                if (!asked(query, SearchGroup::sets))
                    return std::nullopt;
                return contract::client::arenas::list_sets(*state.api, api, set_query);
            },
            [&]() -> Listed<contract::ArenaListResponse> {
                if (!asked(query, SearchGroup::arenas))
                    return std::nullopt;
                return contract::client::arenas::list_arenas(*state.api, api, arena_query);
            },
            [&]() -> Listed<contract::ZeduvaListResponse> {
                if (!asked(query, SearchGroup::zeduvas))
                    return std::nullopt;
                return contract::client::training::list_zeduvas(*state.api, api, zeduva_query);
            });

        const contract::ApiError* failures[] = {failure(set_list), failure(arena_list), failure(zeduva_list)};
        // Runs before the test for a readable list: otherwise one list that succeeded would hide a
        // lost session behind a group marked as failed.
        for (const auto* failed : failures) {
            if (failed && is_unauthorized(*failed))
                return base::unexpected(web::WebError(web::Unauthorized{}));
        }
        // At least one list is asked for in every case, so when none was read the loop below finds
        // a failure and returns. With only the arenas chosen, the other two entries are null and
        // the arenas' error is the page's. Past this point at least one list holds an answer.
        bool any_read = was_read(set_list) || was_read(arena_list) || was_read(zeduva_list);
        if (!any_read) {
            for (const auto* failed : failures) {
                if (failed)
                    return base::unexpected(web::error::from_api_error(*failed));
            }
        }

        std::optional<sets::RunsByArena> runs;
        // The runs and the teams' sets serve the arena cards, so they wait for the arena list and
        // are not requested when it brought no rows. That is why they are not part of the first
        // load.
        if (was_read(arena_list) && !(*arena_list)->items.empty()) {
            auto [my_runs, team_sets] = web::page::load_all(
                state.runtime, [&] { return sets::load_my_runs(*state.api, api); },
                [&] { return sets::load_team_sets(*state.api, api, state.runtime); });
            // The two failures weigh differently: missing runs end the page, while missing team
            // sets end it only on a 401 and otherwise leave the player's choice of sets empty.
            if (!my_runs)
                return base::unexpected(std::move(my_runs.error()));
            if (!team_sets && is_unauthorized(team_sets.error()))
                return base::unexpected(web::error::from_api_error(team_sets.error()));
            if (!team_sets)
                spdlog::warn("training.sets: the teams' sets could not be read error={}",
                             team_sets.error().to_string());
            else
                view.own_sets = std::move(*team_sets);
            runs = std::move(*my_runs);
        }

        const std::string& player = page.context.me.steam.steam_id64;
        // Both stay empty when the filters could not be loaded, and `known` is then null. The
        // cards are still built, so the search does not depend on the filters.
        std::span<const contract::MapFilter> maps;
        std::span<const contract::DictionaryLabel> categories;
        if (filters) {
            maps = filters->maps;
            categories = filters->categories;
        }
        const contract::TrainingFilters* known = filters.get();
        view.sets = group_view<::training::sets::SetCard>(
            localizer, query, SearchGroup::sets, "search-group-sets", set_list, prefix,
            [&](const contract::SetSummary& set) {
                // set_cards works on a list, so each summary goes in as a list of one and the one
                // card is taken out again.
                return ::training::sets::set_cards(std::span(&set, 1), 1, localizer, maps, player, categories).front();
            });
        ::game_art::map_art_url(*state.game_art, view.sets.items);
        view.arenas = group_view<::training::cards::ArenaCard>(
            localizer, query, SearchGroup::arenas, "search-group-arenas", arena_list, prefix,
            [&](const contract::ArenaSummary& arena) {
                return ::training::cards::arena_card(page.frame, arena, known, runs ? &*runs : nullptr, player);
            });
        view.zeduvas = group_view<::training::cards::ZeduvaRow>(
            localizer, query, SearchGroup::zeduvas, "search-group-zeduvas", zeduva_list, prefix,
            [&](const contract::ZeduvaSummary& zeduva) { return ::training::cards::zeduva_row(zeduva, known); });

        if (query.group) {
            std::uint64_t total = 0;
            bool read = false;
            switch (*query.group) {
            case SearchGroup::sets:
                read = was_read(set_list);
                total = read ? (*set_list)->total : 0;
                break;
            case SearchGroup::arenas:
                read = was_read(arena_list);
                total = read ? (*arena_list)->total : 0;
                break;
            case SearchGroup::zeduvas:
                read = was_read(zeduva_list);
                total = read ? (*zeduva_list)->total : 0;
                break;
            }
            // The pager counts with group_size, which is also the page size sent with the list
            // query. If the two differed, the page links would no longer match the rows.
            if (read)
                view.pager = ::training::pager::paging(localizer, query.page, total, group_size, [&](std::uint32_t n) {
                    return prefix + search_url(query, query.group, n);
                });
            view.all_results_href = prefix + search_url(query, std::nullopt, 1);
        }
        // The results are the lists' own cards, so they ask the showcase for their posters as the lists do.
        const auto answer = ::training::posters::showcase_answers(state);
        // Each call has its own variable because all three must run. Joined directly with ||, the
        // first group that found posters would keep the later groups from getting theirs.
        bool set_posters = ::training::posters::fill_posters(state, api, view.sets.items, answer);
        bool arena_posters = ::training::posters::fill_arena_posters(state, api, view.arenas.items, answer);
        bool zeduva_posters =
            ::training::posters::fill_zeduva_posters(state, api, view.zeduvas.items, std::nullopt, answer);
        page.frame.showcase = set_posters || arena_posters || zeduva_posters;
        view.heading = i18n::localizer::text_with_args(localizer, "search-heading", {{"q", query.q}});
        if (!view.sets.visible && !view.arenas.visible && !view.zeduvas.visible)
            view.message = i18n::localizer::text_with_args(localizer, "search-none", {{"q", query.q}});
    }
    // Moved only now: `player` refers into `me`, and the arena cards read the frame.
    view.me = std::move(page.context.me);
    view.frame = std::move(page.frame);
    return web::page::render_template(::training::templates::render_search, view);
}

web::Response routes::training::search::search_page(const state::AppState& state, web::Request& request)
{
    auto loaded = web::page::load_page_with_notices(request, state);
    // A page that could not be loaded is answered here, before the query is parsed or any list is
    // requested.
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    std::optional<std::string_view> text = request.query_if_any();
    auto page = search_view(state, std::move(*loaded), read_query(text));
    if (!page)
        return web::into_response(std::move(page.error()));
    return web::page::html_answer(std::move(*page));
}
