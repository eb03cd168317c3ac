#include "core/sign_in/login.h"

#include "core/sign_in/sign_in_views.h"
#include "core/sign_in/templates/login.h"
#include "core/page/loading.h"
#include "core/page/render.h"

#include "base/utf8.h"

web::Response routes::auth::login_page(const state::AppState& state, web::Request& request)
{
    // The session is looked at before the frame takes the pending flash, so that the dashboard still shows it.
    if (state.session->token())
        return web::Response::see_other("/dashboard");
    LoginPage page{web::page::guest_page(request, state)};
    if (auto lost = state.session->lost_sign_in()) {
        page.sign_in_lost = true;
        if (lost->kept_as)
            page.lost_kept_as = base::utf8_replace_invalid(lost->kept_as->native());
    }
    return web::page::render_answer(sign_in::templates::render_login, page);
}
