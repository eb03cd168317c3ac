#include "core/matches/routes.h"

#include "core/matches/opening.h"
#include "core/session/session.h"
#include "core/state/app_state.h"

namespace {

using routes::Gate;
using routes::Group;
using routes::Verb;

// A script's answer that needs the library's index says at once that the index is being read, rather than holding a
// request of the pool until it is; a script's write (a note, a round to practise) is refused so, with nothing written,
// and its script may ask again. A signed-out ask is answered by the route as ever. The pages that need the index draw
// the reading line themselves, and the list's own answers (status, rows) say it in their fields.
template <routes::StateHandler handler>
web::Response after_opening(const state::AppState& state, web::Request& request)
{
    if (state.session->token())
        if (auto answer = routes::matches::opening_answer(state))
            return std::move(*answer);
    return handler(state, request);
}

// The status answer is polled by the page's script and checks only the session token: no page layers, and its own
// "no-store". Every route here, the data the scripts read and post included, stands behind the dashboard's set-up
// gate like every dashboard page.
constexpr routes::Route table[] = {
    {Verb::Get, "/dashboard/matches/status", "routes::matches::status", Group::Data, Gate::Setup,
     routes::matches::status},
    {Verb::Get, "/dashboard/matches", "routes::matches::list_page", Group::Pages, Gate::Setup,
     routes::matches::list_page},
    {Verb::Get, "/dashboard/matches/rows", "routes::matches::list_rows", Group::Data, Gate::Setup,
     routes::matches::list_rows},
    {Verb::Get, "/dashboard/matches/chunk", "routes::matches::list_chunk", Group::Data, Gate::Setup,
     after_opening<routes::matches::list_chunk>},
    {Verb::Post, "/dashboard/matches/pick", "routes::matches::pick", Group::Pages, Gate::Setup,
     routes::matches::pick},
    {Verb::Post, "/dashboard/matches/scan", "routes::matches::scan", Group::Pages, Gate::Setup,
     routes::matches::scan},
    {Verb::Post, "/dashboard/matches/settings", "routes::matches::save_settings", Group::Pages, Gate::Setup,
     routes::matches::save_settings},
    {Verb::Post, "/dashboard/matches/download", "routes::matches::download", Group::Pages, Gate::Setup,
     routes::matches::download},
    {Verb::Post, "/dashboard/matches/download/cancel", "routes::matches::cancel_download", Group::Pages,
     Gate::Setup, routes::matches::cancel_download},
    {Verb::Post, "/dashboard/matches/{id}/forget", "routes::matches::forget", Group::Pages, Gate::Setup,
     routes::matches::forget},
    {Verb::Get, "/dashboard/matches/overlays", "routes::matches::overlays_page", Group::Pages, Gate::Setup,
     routes::matches::overlays_page},
    {Verb::Get, "/dashboard/matches/{id}", "routes::matches::replay_page", Group::Pages, Gate::Setup,
     routes::matches::replay_page},
    // The replay's data, polled and posted by its scripts: no page layers, each answer "no-store"; the set-up gate
    // all the same.
    {Verb::Get, "/dashboard/matches/overlays/points.json", "routes::matches::overlay_points", Group::Data,
     Gate::Setup, after_opening<routes::matches::overlay_points>},
    {Verb::Get, "/dashboard/matches/{id}/match.json", "routes::matches::match_json", Group::Data, Gate::Setup,
     after_opening<routes::matches::match_json>},
    {Verb::Get, "/dashboard/matches/{id}/rounds/{file}", "routes::matches::round_json", Group::Data, Gate::Setup,
     after_opening<routes::matches::round_json>},
    {Verb::Get, "/dashboard/matches/{id}/notes", "routes::matches::notes", Group::Data, Gate::Setup,
     after_opening<routes::matches::notes>},
    {Verb::Post, "/dashboard/matches/{id}/notes", "routes::matches::add_note", Group::Data, Gate::Setup,
     after_opening<routes::matches::add_note>},
    {Verb::Post, "/dashboard/matches/{id}/notes/{note}/delete", "routes::matches::delete_note", Group::Data,
     Gate::Setup, after_opening<routes::matches::delete_note>},
    {Verb::Post, "/dashboard/matches/{id}/practise", "routes::matches::practise", Group::Data, Gate::Setup,
     after_opening<routes::matches::practise>},
};

} // namespace

std::span<const routes::Route> routes::matches_routes()
{
    return table;
}
