#include "core/profile/profile.h"

#include "core/profile/forms.h"
#include "core/profile/profile_view.h"
#include "core/profile/refusal.h"
#include "core/profile/templates/profile_page.h"
#include "core/page/render.h"
#include "web/forms/email_address.h"
#include "web/forms/extract.h"

#include "contract/client/account.h"

#include <array>
#include <string_view>

namespace {

constexpr std::string_view page_path = "/dashboard/profile";
constexpr std::array<std::string_view, 2> email_fields{"email", "current_password"};
constexpr std::array<std::string_view, 1> currency_fields{"currency"};

} // namespace

routes::profile::ProfilePage routes::profile::render_profile(web::page::LoadedPage page)
{
    ProfilePage view;
    view.frame = std::move(page.frame);
    view.me = std::move(page.context.me);
    ::profile::currency_rows(std::vector<std::string>(::profile::offered_currencies.begin(),
                                                      ::profile::offered_currencies.end()),
                             view.me.currency, view.currencies);
    return view;
}

web::Response routes::profile::profile_page(const state::AppState& state, web::Request& request)
{
    auto loaded = web::page::load_page_with_notices(request, state);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    return web::page::render_answer(::profile::templates::render_profile_page, render_profile(std::move(*loaded)));
}

web::Response routes::profile::change_email(const state::AppState& state, web::Request& request)
{
    auto loaded = web::page::load_page_with_notices(request, state);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    auto form = web::forms::read_form<web::forms::EmailForm>(request);
    if (!form)
        return std::move(form).error();

    // An address no mail could carry is refused here, the way the page's own field refuses it; an empty one is
    // the service's to refuse. Nothing of it reaches the service.
    if (!form->email.empty() && !web::forms::is_email_address(form->email)) {
        ProfilePage page = render_profile(std::move(*loaded));
        page.new_email = form->email;
        web::error::add_field_error(page.errors, "email",
                                    i18n::localizer::text(*page.frame.language.localizer, "error-email-invalid"));
        return web::page::render_answer(::profile::templates::render_profile_page, page, 422);
    }
    auto changed =
        contract::client::change_email(*state.api, loaded->context.api, form->email, form->current_password);
    if (changed) {
        state::set_flash(state, {"flash-email-sent", false});
        return web::Response::see_other(std::string(page_path));
    }
    const auto* refused = account::refusal(changed.error(), {422, 429});
    if (!refused)
        return web::into_response(web::error::from_api_error(changed.error()));

    ProfilePage page = render_profile(std::move(*loaded));
    // The typed address comes back so it can be corrected; the password never does.
    page.new_email = form->email;
    page.errors = web::error::form_errors(refused->problem, refused->retry_after, *page.frame.language.localizer,
                                          email_fields);
    return web::page::render_answer(::profile::templates::render_profile_page, page, refused->status);
}

web::Response routes::profile::change_currency(const state::AppState& state, web::Request& request)
{
    auto loaded = web::page::load_page_with_notices(request, state);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    auto form = web::forms::read_form<web::forms::CurrencyForm>(request);
    if (!form)
        return std::move(form).error();

    // The page offers the empty choice (automatic) and its list; anything else did not come from it.
    std::optional<std::string> currency;
    if (!form->currency.empty())
        currency = form->currency;
    if (currency && !::profile::is_offered_currency(*currency)) {
        ProfilePage page = render_profile(std::move(*loaded));
        web::error::add_field_error(page.currency_errors, "currency",
                                    i18n::localizer::error_text(*page.frame.language.localizer, "currency.unknown"));
        return web::page::render_answer(::profile::templates::render_profile_page, page, 422);
    }
    auto changed = contract::client::set_currency(*state.api, loaded->context.api, currency);
    if (changed) {
        state::set_flash(state, {"profile-currency-saved", false});
        return web::Response::see_other(std::string(page_path));
    }
    const auto* refused = account::refusal(changed.error(), {422, 429});
    if (!refused)
        return web::into_response(web::error::from_api_error(changed.error()));

    ProfilePage page = render_profile(std::move(*loaded));
    page.currency_errors = web::error::form_errors(refused->problem, refused->retry_after,
                                                   *page.frame.language.localizer, currency_fields);
    return web::page::render_answer(::profile::templates::render_profile_page, page, refused->status);
}
