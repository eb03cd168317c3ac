// GET /dashboard/matches/{id}: the replay of one library match, or its waiting or failure view. The page only lays
// the replay out; its scripts fetch the match's data from the JSON routes and draw it.
#include "core/matches/replay_page.h"

#include "core/matches/jobs.h"
#include "core/matches/library.h"
#include "core/matches/routes.h"
#include "core/matches/tasks.h"
#include "core/matches/templates/replay.h"
#include "core/training/filters_cache.h"

#include "core/game_art/game_art_cache.h"
#include "core/game_art/readers.h"
#include "core/page/loading.h"
#include "core/page/render.h"

#include <exception>

web::Response routes::matches::replay_page(const state::AppState& state, web::Request& request)
{
    auto loaded = web::page::load_page_with_notices(request, state);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    // A library still reading its index says so at once; the page's script loads it again once the read is over.
    if (auto opening = ::matches::opening_line(*loaded->frame.language.localizer, *state.matches)) {
        ReplayPage page{std::move(loaded->frame), {}, "matches", std::move(loaded->context.me), std::move(opening)};
        return web::page::render_answer(::matches::templates::render_replay, page);
    }
    std::string id(request.param("id").value_or(""));
    note_player(state, loaded->context.me);

    auto entry = ::matches::entry_view(*state.matches, id);
    if (!entry)
        return web::into_response(web::NotFound{});
    std::shared_ptr<const replay::MatchHeader> header;
    if (entry->state == ::matches::State::ready)
        header = run_opening_job(state, [&] { return ::matches::header_for_pages(*state.matches, id); },
                                 std::shared_ptr<const replay::MatchHeader>{});
    // A match file that could not be opened has just sent its match back to be read from the demo, or marked it
    // failed when the demo is gone: the page says what became of it, not why an older look at it failed. The read
    // it was sent back to may be over already, and its new file is then shown.
    if (entry->state == ::matches::State::ready && !header) {
        entry = ::matches::entry_view(*state.matches, id);
        if (!entry)
            return web::into_response(web::NotFound{});
        if (entry->state == ::matches::State::ready)
            header = ::matches::run_library_job_in_place(
                [&] { return ::matches::header_for_pages(*state.matches, id); },
                std::shared_ptr<const replay::MatchHeader>{});
    }
    auto filters = ::training::filters::fetch_filters(*state.filters, *state.api, loaded->context.api);
    std::span<const contract::MapFilter> maps;
    if (filters)
        maps = filters->maps;
    std::uint64_t revision = ::matches::library_status(*state.matches).revision;

    auto localizer = loaded->frame.language.localizer;
    ReplayPage page{std::move(loaded->frame),
                    ::matches::replay_view::replay_view(*localizer, *entry, header.get(), maps, revision), "matches",
                    loaded->context.me};
    if (page.view.ready && header) {
        page.view.ready->game_path = ::matches::demo_found_in(*state.matches, id);
        std::optional<game_art::Radar> radar;
        if (state.game_art)
            radar = game_art::load_radar(*state.game_art, header->map);
        if (radar) {
            auto info = game_art::radar_json_url(*state.game_art, header->map);
            auto picture = game_art::radar_png_url(*state.game_art, header->map);
            if (info && picture) {
                page.view.ready->radar = std::make_pair(std::move(*info), std::move(*picture));
                // The view is drawn once every level's picture is in.
                if (state.runtime != nullptr)
                    game_art::start_reading_levels(*state.runtime, state.game_art, *radar, header->map);
            }
        }
    }
    return web::page::render_answer(::matches::templates::render_replay, page);
}
