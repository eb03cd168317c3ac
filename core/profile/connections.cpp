#include "core/profile/connections.h"

#include "core/profile/connections_view.h"
#include "core/profile/forms.h"
#include "core/profile/refusal.h"
#include "core/profile/templates/connections_page.h"
#include "core/http/redirect_with_flash.h"
#include "core/page/render.h"
#include "web/forms/extract.h"

#include "contract/client/account.h"
#include "contract/client/valve.h"

#include "base/white_space.h"

#include <spdlog/spdlog.h>

#include <future>

namespace {

using contract::ApiError;

constexpr std::string_view page_path = "/dashboard/connections";

// Every action of the page returns to the page itself, whatever the request names.
web::Response back_with_flash(const state::AppState& state, std::string_view id)
{
    return web::redirect_with_flash(state, id, std::nullopt, page_path);
}

bool signed_out(const ApiError& error)
{
    return routes::account::refusal(error, {401}) != nullptr;
}

// The flash of a refused FACEIT link, or nothing when the refusal is not one the player can act on.
std::optional<std::string> faceit_flash(const ApiError& error)
{
    const auto* refused = routes::account::refusal(error, {409, 422, 429, 502, 503});
    if (!refused)
        return std::nullopt;
    const std::string& code = refused->problem.code;
    switch (refused->status) {
    case 409:
        if (code == "faceit.account_taken")
            return "flash-error-faceit-taken";
        if (code == "faceit.already_linked")
            return "flash-error-faceit-already-linked";
        return std::nullopt;
    case 422:
        if (code == "faceit.account_not_found")
            return "flash-error-faceit-not-found";
        return std::nullopt;
    case 429:
        return "flash-error-rate-limited";
    case 502:
        return "flash-error-faceit-upstream";
    default:
        return "flash-error-faceit-unavailable";
    }
}

// Unlinking what is not linked leaves the player where they wanted to be.
web::Response unlinked(const state::AppState& state, const base::Result<void, ApiError>& outcome,
                       std::string_view flash)
{
    if (outcome || routes::account::refusal(outcome.error(), {404}))
        return back_with_flash(state, flash);
    return web::into_response(web::error::from_api_error(outcome.error()));
}

} // namespace

base::Result<std::string, web::WebError> routes::connections::render_page(const state::AppState& state,
                                                                          web::page::LoadedPage page,
                                                                          web::error::FormErrors valve_errors)
{
    const contract::client::RequestContext& api = page.context.api;
    auto faceit_read = std::async(std::launch::async, [&] { return contract::client::get_faceit(*state.api, api); });
    auto valve = contract::client::valve::get_link(*state.api, api);
    auto faceit = faceit_read.get();

    std::optional<contract::FaceitOverview> faceit_overview;
    if (faceit) {
        faceit_overview = std::move(*faceit);
    } else if (signed_out(faceit.error())) {
        return base::unexpected(web::Unauthorized{});
    } else {
        spdlog::warn("connections.show: reading the FACEIT link failed error={}", faceit.error().to_string());
    }
    std::optional<contract::ValveOverview> valve_overview;
    if (valve) {
        valve_overview = std::move(*valve);
    } else if (signed_out(valve.error())) {
        return base::unexpected(web::Unauthorized{});
    } else {
        spdlog::warn("connections.show: reading the Valve link failed error={}", valve.error().to_string());
    }

    const i18n::Localizer& localizer = *page.frame.language.localizer;
    ConnectionsPage view;
    view.steam = steam_view(page.context.me.steam);
    view.faceit = faceit_view(localizer, faceit_overview);
    view.valve = valve_view(localizer, valve_overview, std::move(valve_errors), base::Timestamp::now());
    view.valve_help_link = std::string(connections::valve_help_link);
    view.frame = std::move(page.frame);
    view.me = std::move(page.context.me);
    return web::page::render_template(::profile::templates::render_connections_page, view);
}

web::Response routes::connections::show(const state::AppState& state, web::Request& request)
{
    auto loaded = web::page::load_page_with_notices(request, state);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    auto page = render_page(state, std::move(*loaded), {});
    if (!page)
        return web::into_response(std::move(page.error()));
    return web::page::html_answer(std::move(*page));
}

web::Response routes::connections::link_faceit(const state::AppState& state, web::Request& request)
{
    auto loaded = web::page::load_page_with_notices(request, state);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    auto linked = contract::client::link_faceit(*state.api, loaded->context.api);
    if (linked)
        return back_with_flash(state, "flash-faceit-connected");
    if (auto flash = faceit_flash(linked.error()))
        return back_with_flash(state, *flash);
    return web::into_response(web::error::from_api_error(linked.error()));
}

web::Response routes::connections::unlink_faceit(const state::AppState& state, web::Request& request)
{
    auto loaded = web::page::load_page_with_notices(request, state);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    return unlinked(state, contract::client::unlink_faceit(*state.api, loaded->context.api),
                    "flash-faceit-disconnected");
}

web::Response routes::connections::link_valve(const state::AppState& state, web::Request& request)
{
    auto loaded = web::page::load_page_with_notices(request, state);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    auto form = web::forms::read_form<web::forms::ValveConnectionForm>(request);
    if (!form)
        return std::move(form).error();

    // Codes pasted from Steam often bring blanks or a line end along; the service judges everything else.
    auto linked = contract::client::valve::link(*state.api, loaded->context.api,
                                                std::string(base::trim_white_space(form->auth_code)),
                                                std::string(base::trim_white_space(form->share_code)));
    if (linked)
        return back_with_flash(state, "flash-valve-connected");
    auto classified = valve_form_errors(linked.error(), *loaded->frame.language.localizer);
    if (!classified)
        return web::into_response(web::error::from_api_error(linked.error()));
    auto page = render_page(state, std::move(*loaded), std::move(classified->second));
    if (!page)
        return web::into_response(std::move(page.error()));
    return web::page::html_answer(std::move(*page), classified->first);
}

web::Response routes::connections::unlink_valve(const state::AppState& state, web::Request& request)
{
    auto loaded = web::page::load_page_with_notices(request, state);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    return unlinked(state, contract::client::valve::unlink(*state.api, loaded->context.api),
                    "flash-valve-disconnected");
}
