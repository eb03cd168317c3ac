#include "core/launcher/router.h"

#include "core/assets/assets.h"
#include "core/dashboard/pages.h"
#include "core/dashboard/editor.h"
#include "core/sign_in/locale.h"
#include "core/sign_in/logout.h"
#include "core/sign_in/root.h"
#include "core/game_setup/cs2.h"
#include "core/game_setup/start.h"
#include "core/overlay/guard.h"
#include "core/sign_in/routes.h"
#include "core/game_setup/require_setup.h"
#include "core/web/content_security_policy.h"
#include "core/web/error/error_page.h"

namespace {

web::Middleware no_store()
{
    return [](web::Request& request, const web::Handler& next) {
        web::Response response = next(request);
        response.headers.set("cache-control", "no-store");
        return response;
    };
}

} // namespace

web::Response routes::not_found(web::Request&)
{
    return web::into_response(web::NotFound{});
}

web::RouteSet routes::dashboard_router(const state::AppState& state, const overlay::GuardOptions& overlay)
{
    web::RouteSet dashboard;
    dashboard.post("/editor/open", [state](web::Request& request) { return routes::editor::open(state, request); });
    dashboard.get("/dashboard", [state](web::Request& request) { return dashboard::overview_page(state, request); });
    dashboard.get("/dashboard/{section}",
                  [state](web::Request& request) { return dashboard::section_page(state, request); });
    dashboard.gate(::setup::require_setup(state));

    web::RouteSet pages;
    pages.merge(std::move(dashboard));
    pages.get("/setup", [state](web::Request& request) { return routes::setup::start(state, request); });
    pages.post("/setup/later", [state](web::Request& request) { return routes::setup::later(state, request); });
    pages.get("/setup/cs2", [state](web::Request& request) { return routes::setup::cs2::show_page(state, request); });
    pages.post("/setup/cs2",
               [state](web::Request& request) { return routes::setup::cs2::choose_found(state, request); });
    pages.post("/setup/cs2/install",
               [state](web::Request& request) { return routes::setup::cs2::install(state, request); });

    web::RouteSet overlay_pages;
    overlay_pages.any("/overlay/{*rest}", overlay::not_found);
    overlay::guard(overlay_pages, state, overlay);
    pages.merge(std::move(overlay_pages));
    return pages;
}

web::RouteSet routes::folder_pick_router(const state::AppState& state, web::error::ErrorPage error_page)
{
    web::RouteSet folder_picks;
    folder_picks.post("/setup/cs2/pick", [state](web::Request& request) { return setup::cs2::pick(state, request); });
    folder_picks.layer(web::error::error_redirects(state, std::move(error_page)));
    folder_picks.layer(no_store());
    return folder_picks;
}

std::shared_ptr<web::App> routes::router(state::AppState state, RouterOptions options)
{
    std::string policy = web::content_security_policy(state.config->api_url, state.config->app_url);
    if (!options.error_page)
        options.error_page = web::error::error_pages(state.texts);

    web::RouteSet public_pages;
    public_pages.merge(sign_in_pages(state));
    public_pages.get("/", [state](web::Request& request) { return root::index(state, request); });
    public_pages.post("/locale", [state](web::Request& request) { return locale::switch_locale(state, request); });
    public_pages.post("/logout", [state](web::Request& request) { return auth::logout(state, request); });

    web::RouteSet pages;
    pages.merge(std::move(public_pages));
    pages.merge(dashboard_router(state, options.overlay));
    pages.fallback(not_found);
    pages.layer(web::error::error_redirects(state, options.error_page));
    pages.layer(no_store());

    web::RouteSet data;

    web::RouteSet timed;
    timed.get("/assets/{*path}", assets::serve_asset);
    timed.merge(std::move(data));
    timed.merge(std::move(pages));
    timed.time_limit(options.time_limit);

    web::RouteSet ticket_uploads;
    ticket_uploads.gate(::setup::require_setup(state));
    ticket_uploads.layer(web::error::error_redirects(state, options.error_page));
    ticket_uploads.layer(no_store());

    web::RouteSet folder_picks = folder_pick_router(state, options.error_page);

    web::RouteSet all;
    all.merge(std::move(ticket_uploads));
    all.merge(std::move(folder_picks));
    all.merge(std::move(timed));

    web::AppOptions app_options;
    app_options.answer_headers = {{"content-security-policy", std::move(policy)},
                                  {"x-content-type-options", "nosniff"},
                                  {"referrer-policy", "no-referrer"}};
    return web::App::create(web::Router(std::move(all)), std::move(app_options), *state.runtime);
}
