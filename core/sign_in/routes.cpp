#include "core/sign_in/routes.h"

#include "core/sign_in/login.h"
#include "core/sign_in/status.h"
#include "core/sign_in/steam.h"
#include "core/sign_in/update.h"

namespace {

// A route handler over the state: the handler gets the router's copy of the state with every request.
template <web::Response (*handler)(const state::AppState&, web::Request&)>
web::Handler with_state(const state::AppState& state)
{
    return [state](web::Request& request) { return handler(state, request); };
}

} // namespace

web::RouteSet routes::sign_in_pages(const state::AppState& state)
{
    web::RouteSet pages;
    pages.get("/login", with_state<auth::login_page>(state));
    pages.get("/login/steam", with_state<steam::waiting_page>(state));
    pages.post("/login/steam", with_state<steam::start_sign_in>(state));
    pages.post("/login/steam/cancel", with_state<steam::cancel_sign_in>(state));
    pages.get("/offline", with_state<status::offline_page>(state));
    pages.get("/update-required", with_state<status::update_required_page>(state));
    pages.get("/licences", with_state<status::licences_page>(state));
    pages.get("/update", with_state<update::update_page>(state));
    pages.post("/update", with_state<update::install_update>(state));
    return pages;
}
