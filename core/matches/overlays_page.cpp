// GET /dashboard/matches/overlays and its points: one map of the library at a time with the signed-in player's
// deaths, kills and grenade landings across its ready matches. The page carries only counts; its script fetches
// the places from points.json, which names the same map and side.
#include "core/matches/overlays_page.h"

#include "core/matches/jobs.h"
#include "core/matches/library.h"
#include "core/matches/routes.h"
#include "core/matches/templates/overlays.h"
#include "core/training/filters_cache.h"

#include "core/game_art/game_art_cache.h"
#include "core/game_art/readers.h"
#include "core/page/loading.h"
#include "core/page/render.h"

#include "web/json_answer.h"

#include <exception>

namespace {

using matches::overlay::LibraryMap;

std::vector<LibraryMap> library_maps(matches::Library& library)
{
    std::vector<LibraryMap> maps;
    for (auto& [map, own] : matches::maps_in_library(library))
        maps.push_back({std::move(map), own});
    return maps;
}

// The overlay of a map; an empty one when the library's work on it fails.
std::shared_ptr<const matches::OverlayPoints> load_overlay(matches::Library& library, const std::string& map)
{
    auto overlay = matches::run_library_job_in_place([&] { return matches::overlay_points(library, map); },
                                                     std::shared_ptr<const matches::OverlayPoints>{});
    if (overlay)
        return overlay;
    auto empty = std::make_shared<matches::OverlayPoints>();
    empty->map = map;
    return empty;
}

} // namespace

web::Response routes::matches::overlays_page(const state::AppState& state, web::Request& request)
{
    auto loaded = web::page::load_page_with_notices(request, state);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    // A library still reading its index says so at once; the page's script loads it again once the read is over.
    if (auto opening = ::matches::opening_line(*loaded->frame.language.localizer, *state.matches)) {
        OverlaysPage page{std::move(loaded->frame), std::move(loaded->context.me), "matches", std::nullopt,
                          std::move(opening)};
        return web::page::render_answer(::matches::templates::render_overlays, page);
    }
    note_player(state, loaded->context.me);
    auto query = ::matches::overlay::parse_overlays_query(request.query());
    std::vector<LibraryMap> maps = library_maps(*state.matches);

    auto localizer = loaded->frame.language.localizer;
    OverlaysPage page{std::move(loaded->frame), std::move(loaded->context.me), "matches", std::nullopt};
    if (!maps.empty()) {
        std::string shown = maps.front().map;
        for (const LibraryMap& map : maps)
            if (map.map == query.map)
                shown = map.map;
        auto overlay = load_overlay(*state.matches, shown);
        auto filters = ::training::filters::fetch_filters(*state.filters, *state.api, loaded->context.api);
        std::span<const contract::MapFilter> labels;
        if (filters)
            labels = filters->maps;
        page.view = ::matches::overlay::overlays_view(*localizer, maps, *overlay, query, labels);
        std::optional<game_art::Radar> radar;
        if (state.game_art)
            radar = game_art::load_radar(*state.game_art, shown);
        if (radar) {
            auto info = game_art::radar_json_url(*state.game_art, shown);
            auto picture = game_art::radar_png_url(*state.game_art, shown);
            if (info && picture) {
                page.view->radar = std::make_pair(std::move(*info), std::move(*picture));
                // The points are drawn once every level's picture is in.
                if (state.runtime != nullptr)
                    game_art::start_reading_levels(*state.runtime, state.game_art, *radar, shown);
            }
        }
    }
    return web::page::render_answer(::matches::templates::render_overlays, page);
}

web::Response routes::matches::overlay_points(const state::AppState& state, web::Request& request)
{
    web::Response answer = [&] {
        if (!state.session->token())
            return web::Response::empty(401);
        auto query = ::matches::overlay::parse_overlays_query(request.query());
        bool known = false;
        for (const LibraryMap& map : library_maps(*state.matches))
            known = known || map.map == query.map;
        if (!known)
            return web::Response::empty(404);
        auto overlay = load_overlay(*state.matches, query.map);
        return web::json_answer(::matches::to_json(::matches::overlay::filter_side(*overlay, query.side)));
    }();
    answer.headers.set("cache-control", "no-store");
    return answer;
}
