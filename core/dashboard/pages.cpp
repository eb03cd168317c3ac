#include "core/dashboard/pages.h"

#include "core/cards/set_cards.h"
#include "core/page/dashboard_page.h"
#include "core/page/load_all.h"
#include "core/page/loading.h"
#include "core/page/render.h"
#include "core/page/sections.h"
#include "core/training/filters_cache.h"
#include "core/training/posters.h"

#include "contract/client/arenas.h"
#include "contract/client/api_client.h"

#include <spdlog/spdlog.h>

namespace {

// The official sets, or none when the service did not give them.
std::vector<contract::SetSummary> official_sets(const state::AppState& state,
                                                const contract::client::RequestContext& api)
{
    auto listed = contract::client::arenas::list_sets(*state.api, api, routes::dashboard::official_sets_query());
    if (!listed) {
        spdlog::warn("dashboard.overview: failed to fetch the official sets for the overview err={}",
                     listed.error().to_string());
        return {};
    }
    return std::move(listed->items);
}

web::Response answer(base::Result<std::string, web::WebError> page)
{
    if (!page)
        return web::into_response(std::move(page.error()));
    return web::page::html_answer(std::move(*page));
}

} // namespace

contract::SetListQuery routes::dashboard::official_sets_query()
{
    contract::SetListQuery query;
    query.section = contract::ListSection::official;
    query.sort = contract::SetSort::recommended;
    query.page = 1;
    query.per_page = static_cast<std::uint32_t>(overview_sets);
    return query;
}

web::Response routes::dashboard::overview_page(const state::AppState& state, web::Request& request)
{
    auto loaded = web::page::load_local_page(request, state);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    // The service that did not answer for the account is not asked for the sets: the page shows what it has.
    if (loaded->context.account_unavailable)
        return answer(web::page::render_dashboard(std::move(*loaded), {}));
    const auto& api = loaded->context.api;
    auto [filters, sets] = web::page::load_all(
        state.runtime, [&] { return ::training::filters::fetch_filters(*state.filters, *state.api, api); },
        [&] { return official_sets(state, api); });
    std::span<const contract::MapFilter> maps;
    std::span<const contract::DictionaryLabel> categories;
    if (filters) {
        maps = filters->maps;
        categories = filters->categories;
    }
    // The service is asked for three, but a longer answer still shows only the first three.
    auto cards = ::training::sets::set_cards(sets, overview_sets, *loaded->frame.language.localizer, maps,
                                           loaded->context.me.steam.steam_id64, categories);
    // The cards carry their posters as the showcase has them now; the page's script follows the rest.
    loaded->frame.showcase =
        ::training::posters::fill_posters(state, api, cards, ::training::posters::showcase_answers(state));
    return answer(web::page::render_dashboard(std::move(*loaded), std::move(cards)));
}

web::Response routes::dashboard::section_page(const state::AppState& state, web::Request& request)
{
    // These pages ask nothing of the service: they open while it fails, as the pages on this computer do.
    auto loaded = web::page::load_local_page(request, state);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    auto section = web::page::placeholder_section(request.param("section").value_or(""));
    if (!section)
        return web::into_response(web::NotFound{});
    return answer(web::page::render_section_soon(std::move(*loaded), *section));
}
