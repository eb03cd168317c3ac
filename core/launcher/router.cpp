/*
 * Turns the features' route tables into the web application. route_table joins the rows and checks
 * their gates; routes_of then picks the rows of one group and gate, and add_route binds each
 * handler to the state. Gates and layers are put on a set before it is merged into a larger one,
 * so each covers just the routes it is meant for. router joins the sets, puts a time limit on some
 * of them and adds the headers and memory hooks of the whole application.
 */
#include "core/launcher/router.h"

#include "core/launcher/pasted_link.h"

#include "core/academy/routes.h"
#include "core/assets/assets.h"
#include "core/dashboard/routes.h"
#include "core/game_art/routes.h"
#include "core/game_setup/require_setup.h"
#include "core/game_setup/routes.h"
#include "core/matches/routes.h"
#include "core/overlay/routes.h"
#include "core/profile/routes.h"
#include "core/showcase/routes.h"
#include "core/team/routes.h"
#include "core/sign_in/routes.h"
#include "core/training/builder_routes.h"
#include "core/training/arena_routes.h"
#include "core/training/routes.h"
#include "core/state/app_state.h"
#include "core/support/routes.h"
#include "web/content_security_policy.h"
#include "core/error/error_page.h"
#include "core/page/memory_give_back.h"
#include "i18n/texts.h"

#include <span>
#include <string>
#include <utility>

namespace {

// Sets the header after the inner handler has run, so it goes on whatever response comes back, a
// redirect or an error included.
web::Middleware no_store()
{
    return [](web::Request& request, const web::Handler& next) {
        web::Response response = next(request);
        response.headers.set("cache-control", "no-store");
        return response;
    };
}

// Inline: the files are compiled into the program and served from memory.
constexpr routes::Route assets_route{routes::Verb::Get,
                                     "/assets/{*path}",
                                     "assets::serve_asset",
                                     routes::Group::Assets,
                                     routes::Gate::None,
                                     [](const state::AppState&, web::Request& request) {
                                         // The state goes unused: the lambda only gives
                                         // serve_asset the signature that a table row calls for.
                                         return assets::serve_asset(request);
                                     },
                                     std::nullopt,
                                     web::Runs::inline_on_io_thread};

// Registers one row under its verb. The handler keeps its own copies of the state and of the row's
// function, so it depends on neither the table nor the caller's state afterwards.
void add_route(web::RouteSet& set, const routes::Route& route, const state::AppState& state)
{
    web::Handler handler = [state, run = route.run](web::Request& request) { return run(state, request); };
    switch (route.method) {
    case routes::Verb::Get:
        // A row's body_limit is dropped for Get and Any; it takes effect only for Post.
        set.get(route.path, std::move(handler), {.body_limit = std::nullopt, .runs = route.runs});
        return;
    case routes::Verb::Post:
        set.post(route.path, std::move(handler), {route.body_limit, route.runs});
        return;
    case routes::Verb::Any:
        set.any(route.path, std::move(handler), {.body_limit = std::nullopt, .runs = route.runs});
        return;
    }
}

// The routes of the table in one group behind one gate, without layers.
web::RouteSet routes_of(const std::vector<routes::Route>& table, routes::Group group, routes::Gate gate,
                        const state::AppState& state)
{
    // Both group and gate must match, so a row lands in the set of exactly one pair. A pair that
    // nobody asks for would leave its rows out without a word, which is what the check in
    // route_table guards against.
    web::RouteSet set;
    for (const routes::Route& route : table) {
        if (route.group == group && route.gate == gate)
            add_route(set, route, state);
    }
    return set;
}

} // namespace

// Builds a new table on every call, with the assets row first and then the features in the order
// listed. The check throws while the routes are being put together, before a request is served.
std::vector<routes::Route> routes::route_table()
{
    std::vector<Route> table{assets_route};
    for (std::span<const Route> feature :
         {sign_in_routes(), steam::pasted_link_routes(), dashboard_routes(), game_setup_routes(), overlay_routes(), academy_routes(),
          training_routes(), profile_routes(), support_routes(), team_routes(),
          builder_routes(), arena_routes(), game_art_routes(), matches_routes(), showcase_routes()})
        table.insert(table.end(), feature.begin(), feature.end());
    // The pages group has both gates of its own routes and the data group the set-up gate; elsewhere a gated row
    // would never be registered.
    for (const Route& route : table) {
        // For example, a Data row with Gate::Setup passes, while a Data row with Gate::Overlay or
        // an Assets row with Gate::Setup throws.
        bool registered = route.gate == Gate::None || route.group == Group::Pages
                          || (route.group == Group::Data && route.gate == Gate::Setup);
        if (!registered)
            throw web::RouteError("a gate its group does not have: " + std::string(route.path));
    }
    return table;
}

web::Response routes::not_found(web::Request&)
{
    return web::into_response(web::NotFound{});
}

web::RouteSet routes::page_routes(const state::AppState& state, const overlay::GuardOptions& overlay)
{
    const std::vector<Route> table = route_table();
    web::RouteSet gated = routes_of(table, Group::Pages, Gate::Setup, state);
    // Gated while the set still holds only the Setup rows; after the merge below the gate would
    // also cover the ungated pages.
    gated.gate(::setup::require_setup(state));
    web::RouteSet overlay_pages = routes_of(table, Group::Pages, Gate::Overlay, state);
    // The overlay rows get their own guard in place of the set-up gate.
    routes::overlay::guard(overlay_pages, state, overlay);

    web::RouteSet pages = routes_of(table, Group::Pages, Gate::None, state);
    pages.merge(std::move(gated));
    pages.merge(std::move(overlay_pages));
    return pages;
}

// Leaves out the error redirects and the no-store header, and router adds neither to this set.
web::RouteSet routes::data_routes(const state::AppState& state)
{
    const std::vector<Route> table = route_table();
    web::RouteSet gated = routes_of(table, Group::Data, Gate::Setup, state);
    gated.gate(::setup::require_setup(state));
    web::RouteSet data = routes_of(table, Group::Data, Gate::None, state);
    data.merge(std::move(gated));
    return data;
}

// Asks only for Gate::None, which loses nothing: route_table rejects a gated row in this group.
web::RouteSet routes::folder_pick_router(const state::AppState& state, web::error::ErrorPage error_page)
{
    web::RouteSet folder_picks = routes_of(route_table(), Group::FolderPicks, Gate::None, state);
    folder_picks.layer(web::error::error_redirects(state, std::move(error_page)));
    folder_picks.layer(no_store());
    return folder_picks;
}

web::RouteSet routes::ticket_upload_router(const state::AppState& state, web::error::ErrorPage error_page)
{
    web::RouteSet ticket_uploads = routes_of(route_table(), Group::TicketUploads, Gate::None, state);
    // The rows themselves carry Gate::None, since route_table allows this group no other; the
    // set-up gate is laid on the whole set here instead.
    ticket_uploads.gate(::setup::require_setup(state));
    ticket_uploads.layer(web::error::error_redirects(state, std::move(error_page)));
    ticket_uploads.layer(no_store());
    return ticket_uploads;
}

std::shared_ptr<web::App> routes::router(state::AppState state, RouterOptions options)
{
    std::string policy = web::content_security_policy(state.config->api_url, state.config->app_url);
    // Filled in before the sets are built, because the pages, uploads and folder picks each
    // receive a copy of it.
    if (!options.error_page)
        options.error_page = web::error::error_pages(state.texts);
    const std::vector<Route> table = route_table();

    web::RouteSet pages = page_routes(state, options.overlay);
    // Set before the two layers, on the pages set, so that an unknown path is answered as a page
    // would be.
    pages.fallback(not_found);
    pages.layer(web::error::error_redirects(state, options.error_page));
    pages.layer(no_store());

    web::RouteSet data = data_routes(state);

    web::RouteSet timed = routes_of(table, Group::Assets, Gate::None, state);
    timed.merge(std::move(data));
    timed.merge(std::move(pages));
    // Covers what has been merged so far: assets, data and pages. Ticket uploads and folder picks
    // join afterwards through another set, so this limit does not cut them short.
    timed.time_limit(options.time_limit);

    web::RouteSet ticket_uploads = ticket_upload_router(state, options.error_page);

    web::RouteSet folder_picks = folder_pick_router(state, options.error_page);

    web::RouteSet all;
    all.merge(std::move(ticket_uploads));
    all.merge(std::move(folder_picks));
    all.merge(std::move(timed));

    web::AppOptions app_options;
    // Given to the application rather than to a set, so these headers are not tied to one group of
    // routes as no-store is.
    app_options.answer_headers = {{"content-security-policy", std::move(policy)},
                                  {"x-content-type-options", "nosniff"},
                                  {"referrer-policy", "no-referrer"}};
    app_options.large_work = web::page::large_work(state.answers);
    app_options.give_back = web::page::give_back_memory;
    // The application runs on the state's own runtime, taken by reference from the pointer that
    // the state holds.
    return web::App::create(web::Router(std::move(all)), std::move(app_options), *state.runtime);
}
