#pragma once
// The launcher's router: the route table assembled from the features' route sets, every route sorted into its
// group (pages, assets, data, ticket uploads, folder picks), each group with its own layers, and around all of
// them the shared layers with the security headers. Routes whose feature is not built yet are not in the table;
// their paths reach the not-found answer.
#include "core/overlay/guard.h"
#include "core/routes/route.h"
#include "web/app.h"
#include "core/error/error_redirects.h"
#include "web/router.h"

#include <chrono>
#include <memory>
#include <vector>

namespace state {
struct AppState;
}

namespace routes {

struct RouterOptions {
    // The time limit of the pages, assets and data.
    std::chrono::milliseconds time_limit{30000};
    // The pages' error page; when empty, the rendered error page in the page language.
    web::error::ErrorPage error_page = {};
    // The overlay pages' own time limit and notices.
    overlay::GuardOptions overlay = {};
};

// Every route of the launcher: the static assets and each feature's routes.
std::vector<Route> route_table();

// The fallback: WebError NotFound, which the pages' error layer turns into the not-found page.
web::Response not_found(web::Request& request);

// The routes of the pages group: the dashboard's pages behind the set-up gate, the overlay's behind their guard,
// and the others as they are; without the group's fallback and layers.
web::RouteSet page_routes(const state::AppState& state, const overlay::GuardOptions& overlay = {});

// The routes of the data group (content images, JSON answers), without the group's time limit.
web::RouteSet data_routes(const state::AppState& state);

// The routes that wait for the player's folder dialog (no time limit), with the pages' error and no-store layers.
web::RouteSet folder_pick_router(const state::AppState& state, web::error::ErrorPage error_page);

// The ticket uploads group: its routes behind the set-up gate, with the error redirects and no-store, and no time
// limit.
web::RouteSet ticket_upload_router(const state::AppState& state, web::error::ErrorPage error_page);

// The finished router with its shared layers, ready for bridge::serve. Runs routes on the state's runtime.
std::shared_ptr<web::App> router(state::AppState state, RouterOptions options = {});

} // namespace routes
