// GET /dashboard/matches: the library on this computer joined with the matches the web service reports, with the
// download service's state of each reported Valve match, the library's progress and the storage line.
#include "core/matches/list_page.h"

#include "core/matches/download/downloader.h"
#include "core/matches/join.h"
#include "core/matches/library.h"
#include "core/matches/list_view.h"
#include "core/matches/routes.h"
#include "core/matches/templates/list.h"
#include "core/training/filters_cache.h"

#include "core/game_art/game_art_cache.h"
#include "core/game_art/readers.h"
#include "core/ports/map_art.h"
#include "core/page/load_all.h"
#include "core/page/render.h"
#include "core/error/api_errors.h"

#include "contract/client/valve.h"

#include <spdlog/spdlog.h>

#include <map>
#include <utility>

namespace {

using matches::join::PlayedMatch;

// The reported Valve matches with a demo state, against the download service, the downloads folder and the
// library's list of demos gone at their source. One short lock per look-up.
matches::DownloadsView download_context(const state::AppState& state, const std::vector<PlayedMatch>& played)
{
    matches::DownloadsView view;
    if (!state.downloads)
        return view;
    matches::download::Downloader& downloads = *state.downloads;
    view.current = downloads.snapshot();
    for (const PlayedMatch& match : played) {
        if (match.source != replay::Source::valve || !match.demo_state ||
            *match.demo_state == contract::MatchDemoState::unknown)
            continue;
        if (downloads.is_queued(match.id))
            view.queued.insert(match.id);
        if (auto failure = downloads.failure(match.id))
            view.failures.emplace(match.id, std::move(*failure));
        if (auto partial = downloads.partial_progress(match.source_match_id))
            view.partials.emplace(match.source_match_id, *partial);
        if (matches::is_source_gone(*state.matches, replay::Source::valve, match.source_match_id))
            view.gone.insert(match.source_match_id);
    }
    return view;
}

// The map pictures of the rows, read once per map of the page.
void fill_art(const state::AppState& state, std::vector<matches::MatchRow>& rows)
{
    if (!state.game_art)
        return;
    game_art::GameArtCache& art = *state.game_art;
    std::map<std::string, std::optional<std::string>> by_map;
    for (matches::MatchRow& row : rows) {
        if (!row.map || !matches::is_map_name(*row.map))
            continue;
        auto [at, fresh] = by_map.try_emplace(*row.map);
        if (fresh && game_art::load_picture(art, *row.map)) {
            if (auto stamp = art.port().package_stamp())
                at->second = "/game/maps/" + *row.map + "/art.png?b=" + game_art::safe_file_name(*stamp);
        }
        row.art_url = at->second;
    }
}

} // namespace

web::Response routes::matches::list_page(const state::AppState& state, web::Request& request)
{
    auto loaded = web::page::load_page_with_notices(request, state);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    ::matches::ListFilter filter = ::matches::decode_filter_query(request.query());
    note_player(state, loaded->context.me);

    const auto& api = loaded->context.api;
    contract::MatchListQuery asked;
    asked.limit = 100;
    auto [filters, reported] = web::page::load_all(
        state.runtime, [&] { return ::training::filters::fetch_filters(*state.filters, *state.api, api); },
        [&] { return contract::client::valve::list_matches(*state.api, api, asked); });

    std::vector<PlayedMatch> played;
    ::matches::Reported completeness = ::matches::Reported::complete;
    if (reported) {
        for (const contract::PlayerMatch& match : reported->items) {
            if (auto record = ::matches::join::from_player_match(match))
                played.push_back(std::move(*record));
        }
        completeness = reported->next_before ? ::matches::Reported::newest : ::matches::Reported::complete;
        if (state.downloads)
            state.downloads->set_match_ids(reported->items);
    } else {
        const auto* refused = reported.error().get_if<contract::ApiError::Api>();
        if (refused && refused->status == 401)
            return web::into_response(web::error::from_api_error(reported.error()));
        spdlog::warn("matches.list: the player's matches could not be asked for error={}",
                     reported.error().to_string());
        completeness = ::matches::Reported::unknown;
    }

    ::matches::DownloadsView downloads = download_context(state, played);
    std::vector<::matches::Entry> entries = ::matches::entry_views(*state.matches);
    ::matches::ListInputs inputs;
    inputs.filter = std::move(filter);
    inputs.rows = ::matches::join::join_matches(std::move(entries), std::move(played));
    inputs.reported = completeness;
    inputs.picking = state.matches->picking.load();
    inputs.status = ::matches::library_status(*state.matches);
    inputs.used_bytes = ::matches::copy_usage(*state.matches).used_bytes;
    inputs.settings = ::matches::settings(*state.matches);
    inputs.now = base::Timestamp::now();

    std::span<const contract::MapFilter> maps;
    if (filters)
        maps = filters->maps;
    ::matches::RowContext context{*loaded->frame.language.localizer, maps, inputs.status.current,
                                  inputs.settings.watch_downloads, downloads};
    MatchListPage page{std::move(loaded->frame), std::move(loaded->context.me), "matches",
                       ::matches::list_view(context, std::move(inputs))};
    fill_art(state, page.view.rows);
    return web::page::render_answer(::matches::templates::render_list, page);
}
