#include "core/sign_in/routes.h"

#include "core/sign_in/auth.h"
#include "core/sign_in/locale.h"
#include "core/sign_in/login.h"
#include "core/sign_in/logout.h"
#include "core/sign_in/root.h"
#include "core/sign_in/status.h"
#include "core/sign_in/steam.h"
#include "core/sign_in/update.h"

namespace {

using routes::Gate;
using routes::Group;
using routes::Verb;

// The pages that ask the web API nothing: they read only the state's cells in memory (language, flash, update
// progress), and the session token, whose store is a small local file read at most once a second while signed out.
// Every other route of the table runs on the blocking pool.
constexpr web::Runs inline_page = web::Runs::inline_on_io_thread;

constexpr routes::Route table[] = {
    {Verb::Get, "/", "routes::root::index", Group::Pages, Gate::None, routes::root::index},
    {Verb::Get, "/login", "routes::auth::login_page", Group::Pages, Gate::None, routes::auth::login_page,
     std::nullopt, inline_page},
    {Verb::Get, "/login/steam", "routes::steam::waiting_page", Group::Pages, Gate::None, routes::steam::waiting_page},
    {Verb::Post, "/login/steam", "routes::steam::start_sign_in", Group::Pages, Gate::None,
     routes::steam::start_sign_in},
    {Verb::Post, "/login/steam/cancel", "routes::steam::cancel_sign_in", Group::Pages, Gate::None,
     routes::steam::cancel_sign_in},
    {Verb::Post, "/logout", "routes::auth::logout", Group::Pages, Gate::None, routes::auth::logout},
    {Verb::Post, "/locale", "routes::locale::switch_locale", Group::Pages, Gate::None, routes::locale::switch_locale},
    {Verb::Get, "/offline", "routes::status::offline_page", Group::Pages, Gate::None, routes::status::offline_page,
     std::nullopt, inline_page},
    {Verb::Get, "/licences", "routes::status::licences_page", Group::Pages, Gate::None,
     routes::status::licences_page},
    {Verb::Get, "/update-required", "routes::status::update_required_page", Group::Pages, Gate::None,
     routes::status::update_required_page, std::nullopt, inline_page},
    {Verb::Get, "/update", "routes::update::update_page", Group::Pages, Gate::None, routes::update::update_page,
     std::nullopt, inline_page},
    {Verb::Post, "/update", "routes::update::install_update", Group::Pages, Gate::None,
     routes::update::install_update},
    {Verb::Post, "/update/cancel", "routes::update::cancel_update", Group::Pages, Gate::None,
     routes::update::cancel_update},
};

} // namespace

std::span<const routes::Route> routes::sign_in_routes()
{
    return table;
}
