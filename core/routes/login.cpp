#include "core/routes/login.h"

#include "core/routes/sign_in_views.h"
#include "core/templates/pages/login.h"
#include "core/page/loading.h"
#include "core/page/render.h"

web::Response routes::auth::login_page(const state::AppState& state, web::Request& request)
{
    // The session is looked at before the frame takes the pending flash, so that the dashboard still shows it.
    if (state.session->token())
        return web::Response::see_other("/dashboard");
    LoginPage page{web::page::guest_page(request, state)};
    return web::page::render_answer(web::templates::pages::render_login, page);
}
