/*
 * Turns requests for arena lists and for one arena into HTML pages. Each handler loads the page
 * frame and the player first, then hands that LoadedPage to a view builder, which asks the service
 * for its data, fills a view struct and renders the template; answer makes the response from the
 * result. The builders read the frame and the player by reference along the way, so both are moved
 * into the view only just before rendering. Posters and the viewer come from the showcase and
 * decide whether the frame's showcase flag is set.
 */
#include "core/training/arena_pages.h"

#include "core/training/posters.h"
#include "core/showcase/documents.h"
#include "core/showcase/entry_task.h"
#include "core/page/digested_api_context.h"
#include "core/training/showcase/arena_viewer.h"
#include "core/game_art/readers.h"

#include "core/error/api_errors.h"
#include "core/http/links.h"
#include "core/page/load_all.h"
#include "core/page/render.h"
#include "core/page/sections.h"
#include "core/training/copies.h"
#include "core/training/filter_bar.h"
#include "core/training/filters_cache.h"
#include "core/training/list_rules.h"
#include "core/training/page_loads.h"
#include "core/training/pager.h"
#include "core/training/templates/arena.h"
#include "core/training/templates/arenas.h"

#include "web/forms/extract.h"

#include "contract/client/arenas.h"
#include "contract/client/training.h"

#include "base/white_space.h"

#include <spdlog/spdlog.h>

namespace {

using routes::training::ArenaListQuery;

// Page sizes of the two lists on an arena's own page, sent as per_page. Neither list has a pager
// there: zeduvas past the fiftieth are not asked for, and sets past the sixth are only counted in
// a text.
constexpr std::uint32_t arena_zeduvas = 50;
constexpr std::uint32_t arena_sets = 6;

web::Response answer(base::Result<std::string, web::WebError> page)
{
    // Both builders report failure as a value, so this is the one place where their errors become
    // responses.
    if (!page)
        return web::into_response(std::move(page.error()));
    return web::page::html_answer(std::move(*page));
}

web::Response list_page(const state::AppState& state, web::Request& request, bool community)
{
    auto loaded = web::page::load_page_with_notices(request, state);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    ArenaListQuery query = routes::training::arenas::read_list_query(request.query_if_any());
    std::string_view path = "/dashboard/arenas";
    if (community) {
        // The community tab fixes the section itself, so one from the query is dropped. Left in
        // place, it would also make empty_text_id treat an unfiltered list as filtered, since that
        // tests query.section before the fixed section.
        query.section.reset();
        query.fixed_section = contract::ListSection::community;
        path = "/dashboard/community/arenas";
    }
    return answer(routes::training::arenas::arenas_view(state, std::move(*loaded), std::move(query), std::nullopt,
                                                        path));
}

std::string_view empty_text_id(const ArenaListQuery& query)
{
    // What the player chose is tested before the fixed section: a team library filtered down to
    // nothing gets the filtered text, not the one for an empty library.
    if (query.list.filtered() || query.section)
        return "arenas-empty-filtered";
    if (query.fixed_section == contract::ListSection::team)
        return "team-library-empty";
    if (query.fixed_section == contract::ListSection::community)
        return "arenas-empty-community";
    return "arenas-empty";
}

// Whether the owner should be told to record a clear: the showcase holds the arena's document as this session
// fetched it, and none of its solutions was recorded for the document's current rules. Nothing is known, and so
// nothing told, when this session never read the arena or its document cannot be had.
bool lacks_current_clear(showcase::Showcase& showcase, const contract::client::RequestContext& api,
                         const std::string& arena, std::optional<std::int32_t> revision)
{
    // The order of the tests matters: the session's digest is read by the third, and the revision
    // is dereferenced below, so both must be known to exist first.
    auto session = web::page::digested_api_context(api);
    if (!session || !revision || !showcase::is_readable(showcase, session->token_digest, arena))
        return false;
    auto kept = showcase::documents::kept_document(showcase, arena, *revision);
    return kept && showcase::current_solution(**kept) == nullptr;
}

} // namespace

base::Result<std::string, web::WebError> routes::training::arenas::arenas_view(
    const state::AppState& state, web::page::LoadedPage page, ArenaListQuery query,
    std::optional<::training::views::TeamScope> scope, std::string_view path)
{
    std::string_view section_name = "arenas";
    if (query.fixed_section == contract::ListSection::community)
        section_name = "community";
    else if (query.fixed_section == contract::ListSection::team)
        section_name = "team";

    contract::ArenaListQuery api_query = api_list_query(query);
    // The scope holds two teams with different jobs: list_team narrows the call to the service,
    // while team_id goes only into the links and the filter form below.
    if (scope && scope->list_team)
        api_query.team = scope->list_team;
    const auto& api = page.context.api;
    // No call needs another's result, so they are loaded together. The lambdas capture api and
    // api_query by reference, so neither may be moved or changed before load_all returns.
    auto [listed, filters, runs, choices] = web::page::load_all(
        state.runtime, [&] { return contract::client::arenas::list_arenas(*state.api, api, api_query); },
        [&] { return ::training::filters::fetch_filters(*state.filters, *state.api, api); },
        [&] { return sets::load_my_runs(*state.api, api); },
        [&] { return sets::load_team_sets(*state.api, api, state.runtime); });
    if (!listed)
        return base::unexpected(web::error::from_api_error(listed.error()));
    // The runs nest two outcomes: an error ends the page here, while a good result that holds no
    // value only means that the cards are built with a null run list.
    if (!runs)
        return base::unexpected(std::move(runs.error()));
    if (!choices)
        return base::unexpected(web::error::from_api_error(choices.error()));

    const i18n::Localizer& localizer = *page.frame.language.localizer;
    ::training::views::ArenasPage view;
    // Refers into page.context.me, which is moved away near the end, so the cards have to be built
    // before that.
    const std::string& player = page.context.me.steam.steam_id64;
    for (const auto& arena : listed->items)
        view.cards.push_back(
            ::training::cards::arena_card(page.frame, arena, filters.get(), runs->has_value() ? &**runs : nullptr,
                                          player));
    // The cards carry their posters as the showcase has them now; the page's script follows the rest.
    page.frame.showcase =
        ::training::posters::fill_arena_posters(state, page.context.api, view.cards, ::training::posters::showcase_answers(state));

    // The filter form and the pager links share this base. With a link prefix of "/de" and the
    // community path it is "/de/dashboard/community/arenas".
    std::string own_link = page.frame.language.link_prefix + std::string(path);
    view.filters = ::training::filters::arena_filters(localizer, own_link, query, filters.get());
    // A total of 0 gets no count, as the empty text covers it. A list page without cards can still
    // have a total above 0, and then shows both texts.
    if (listed->total != 0)
        view.filters.count_text = i18n::localizer::text_with_numbers(
            localizer, "arenas-count", {{"count", static_cast<double>(listed->total)}});
    std::optional<base::Uuid> link_team = scope ? scope->team_id : std::nullopt;
    // The chosen team has to travel two ways: as a hidden field when the filter form is sent, and
    // as a query parameter on the pager's links. Without either one, that step would lose the
    // team.
    if (link_team)
        ::training::filters::with_hidden(view.filters, "team", link_team->to_string());
    if (view.cards.empty())
        view.empty = i18n::localizer::text(localizer, empty_text_id(query));
    view.pager = ::training::pager::paging(localizer, query.list.page, listed->total, list_page_size,
                                           [&](std::uint32_t n) {
                                               std::string href = list_url(with_page(query, n), own_link);
                                               if (link_team)
                                                   href = web::with_query(href, "team", link_team->to_string());
                                               return href;
                                           });
    auto section = web::page::section_by_name(section_name);
    if (!section)
        return base::unexpected(web::NotFound{});
    view.section = std::string(section_name);
    view.section_info = *section;
    if (section_name == "community")
        view.community_tab = "arenas";
    view.team = std::move(scope);
    view.set_choices = std::move(*choices);
    view.me = std::move(page.context.me);
    view.frame = std::move(page.frame);
    return web::page::render_template(::training::templates::render_arenas, view);
}

web::Response routes::training::arenas::arenas_page(const state::AppState& state, web::Request& request)
{
    return list_page(state, request, false);
}

web::Response routes::training::arenas::community_arenas_page(const state::AppState& state, web::Request& request)
{
    return list_page(state, request, true);
}

base::Result<std::string, web::WebError> routes::training::arenas::load_arena_page(
    const state::AppState& state, web::page::LoadedPage page, std::string_view id,
    std::optional<std::string_view> query)
{
    const auto& api = page.context.api;
    // The arena is read through the list call, narrowed to one id and one row, so the page gets
    // the same summary that the list's cards are built from.
    contract::ArenaListQuery lookup;
    lookup.ids = std::string(id);
    lookup.per_page = 1;
    auto found = contract::client::arenas::list_arenas(*state.api, api, lookup);
    if (!found)
        return base::unexpected(web::error::from_api_error(found.error()));
    // A row counts only when its id equals the asked one exactly. Whatever else the service may
    // return for the lookup ends as NotFound.
    auto arena_at = std::find_if(found->items.begin(), found->items.end(),
                                 [&](const contract::ArenaSummary& item) { return item.id == id; });
    if (arena_at == found->items.end())
        return base::unexpected(web::NotFound{});
    const contract::ArenaSummary arena = std::move(*arena_at);

    const std::string& player = page.context.me.steam.steam_id64;
    // The owner is optional, and an arena without one is never the player's own. The result is
    // passed to load_my_teams and later decides whether a note about a missing clear can be due.
    bool own = arena.owner && *arena.owner == player;
    bool team_arena = arena.team.has_value();

    contract::ZeduvaListQuery zeduvas_query;
    // Zeduvas are sought where the arena itself lives: the team's for a team arena, the player's
    // own for a private one, and without a section for the rest. The team is tested first, so a
    // private arena of a team still looks in the team's section.
    if (team_arena) {
        zeduvas_query.section = contract::ListSection::team;
        zeduvas_query.team = arena.team->id;
    } else if (arena.visibility == contract::Visibility::private_) {
        zeduvas_query.section = contract::ListSection::mine;
    }
    zeduvas_query.arena = std::string(id);
    zeduvas_query.per_page = arena_zeduvas;

    contract::SetListQuery sets_query;
    // Only a team changes the section here. Sets that list a private arena without a team are
    // sought among the published ones, unlike its zeduvas.
    sets_query.section = team_arena ? contract::ListSection::team : contract::ListSection::published;
    if (team_arena)
        sets_query.team = arena.team->id;
    sets_query.arena = std::string(id);
    sets_query.per_page = arena_sets;

    const i18n::Localizer& localizer = *page.frame.language.localizer;
    auto [filters, zeduvas, listing, runs, own_sets, teams] = web::page::load_all(
        state.runtime, [&] { return ::training::filters::fetch_filters(*state.filters, *state.api, api); },
        [&] { return contract::client::training::list_zeduvas(*state.api, api, zeduvas_query); },
        [&] { return contract::client::arenas::list_sets(*state.api, api, sets_query); },
        [&] { return sets::load_my_runs(*state.api, api); },
        [&] { return sets::load_team_sets(*state.api, api, state.runtime); },
        [&] { return copies::load_my_teams(*state.api, api, localizer, own); });

    // An optional part has three outcomes: an error that ends the page, a value, or an empty value
    // for something the page can do without. The outer test handles the first; the empty case is
    // handled where the view is filled, here by setting zeduvas_failed. Runs and teams do not pass
    // through optional_part, so an error in them ends the page.
    auto zeduvas_part = web::page::optional_part(std::move(zeduvas), "arena zeduvas");
    if (!zeduvas_part)
        return base::unexpected(std::move(zeduvas_part.error()));
    auto sets_part = web::page::optional_part(std::move(listing), "sets with the arena");
    if (!sets_part)
        return base::unexpected(std::move(sets_part.error()));
    auto choices_part = web::page::optional_part(std::move(own_sets), "own sets");
    if (!choices_part)
        return base::unexpected(std::move(choices_part.error()));
    if (!runs)
        return base::unexpected(std::move(runs.error()));
    if (!teams)
        return base::unexpected(std::move(teams.error()));

    ::training::views::ArenaPage view;
    // Views into the loaded filters. Without filters they stay empty, and the set cards are made
    // without map or category data.
    std::span<const contract::MapFilter> maps;
    std::span<const contract::DictionaryLabel> categories;
    if (filters) {
        maps = filters->maps;
        categories = filters->categories;
    }
    if (*sets_part) {
        view.sets = ::training::sets::set_cards((*sets_part)->items, (*sets_part)->items.size(), localizer, maps,
                                                player, categories);
        ::game_art::map_art_url(*state.game_art, view.sets);
        // The text carries the whole total, not the rest: with 9 sets listing the arena, 6 are
        // asked for and the count given is 9.
        if ((*sets_part)->total > arena_sets)
            view.sets_more = i18n::localizer::text_with_numbers(
                localizer, "arena-sets-more", {{"count", static_cast<double>((*sets_part)->total)}});
    } else {
        view.sets_failed = true;
    }
    view.card = ::training::cards::arena_card(page.frame, arena, filters.get(), runs->has_value() ? &**runs : nullptr,
                                              player);
    view.tags = tag_labels(arena.tags.rows, arena.category, filters.get());
    view.tags_left_out = arena.tags.left_out;
    if (*zeduvas_part) {
        for (const auto& zeduva : (*zeduvas_part)->items)
            view.zeduvas.push_back(::training::cards::zeduva_row(zeduva, filters.get()));
    } else {
        view.zeduvas_failed = true;
    }
    // The sets that list the arena carry their posters as the showcase has them now, as on the lists.
    page.frame.showcase =
        ::training::posters::fill_posters(state, api, view.sets, ::training::posters::showcase_answers(state));
    // The viewer shows the arena's pictures as the showcase has them now, opened on what the view query names;
    // the page's script follows the entry until its pictures are drawn.
    if (::training::posters::showcase_enabled(state)) {
        // The ask names the revision that the card shows, and the same number goes to the clear
        // check and the viewer, so all of them speak of one revision.
        std::vector<::showcase::ShowcaseAsk> asks{
            {arena.id, std::nullopt, ::showcase::Part::all, static_cast<std::int32_t>(view.card.revision)}};
        auto rows = ::training::posters::showcase_answers(state)(asks, page.context.api);
        // rows[0] is read only when the single ask brought exactly one row. Otherwise the page has
        // no viewer, and the frame's flag stays as the posters of the sets left it.
        if (rows.size() == 1) {
            bool note_due = own && lacks_current_clear(*state.showcase, page.context.api, arena.id, asks[0].revision);
            view.viewer = ::training::showcase::arena_viewer(localizer, rows[0], view.card.map, "/dashboard/game",
                                                             web::forms::read_view_query(query), note_due,
                                                             asks[0].revision);
            page.frame.showcase = true;
        }
    }

    if (!arena.official)
        view.author = arena.owner_name;
    // A brief of nothing but white space counts as none, so neither the lead nor its number of
    // left out characters is set.
    if (arena.brief && !base::is_blank(arena.brief->text)) {
        view.lead = arena.brief->text;
        view.lead_left_out = arena.brief->characters_left_out;
    }
    view.official = arena.official;
    // Copying to the player's own arenas is offered only for a team arena that names the player as
    // author. This reads author, not owner, so it does not depend on own.
    view.copy_to_mine = team_arena && arena.author && *arena.author == player;
    // The id is encoded because a "/" or "?" in it would otherwise change which path the form
    // posts to.
    view.copy_to_team_path = "/dashboard/arenas/" + web::encode_path_segment(arena.id) + "/copy-to-team";
    if (*choices_part)
        view.own_sets = std::move(**choices_part);
    view.teams = std::move(*teams);

    std::string_view section_name = team_arena ? "team" : "arenas";
    auto section = web::page::section_by_name(section_name);
    if (!section)
        return base::unexpected(web::NotFound{});
    view.section = std::string(section_name);
    view.section_entry = *section;
    view.me = std::move(page.context.me);
    view.frame = std::move(page.frame);
    return web::page::render_template(::training::templates::render_arena, view);
}

web::Response routes::training::arenas::arena_page(const state::AppState& state, web::Request& request)
{
    auto loaded = web::page::load_page_with_notices(request, state);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    // load_arena_page takes the id as a view, so the text is kept in a local string that lives
    // until the page is finished.
    std::string id(request.param("id").value_or(""));
    return answer(load_arena_page(state, std::move(*loaded), id, request.query_if_any()));
}
