#include "core/profile/creator.h"

#include "core/profile/creator_view.h"
#include "core/profile/forms.h"
#include "core/profile/refusal.h"
#include "core/profile/templates/creator_page.h"
#include "core/http/redirect_with_flash.h"
#include "core/page/render.h"
#include "core/ports/browser.h"
#include "web/forms/extract.h"

#include "contract/client/creator.h"
#include "contract/client/service_address.h"

#include "base/white_space.h"

#include <spdlog/spdlog.h>

#include <array>

namespace {

using contract::ApiError;

constexpr std::string_view page_path = "/dashboard/creator";
constexpr std::array<std::string_view, 2> apply_fields{"code", "message"};

// Every action of the page returns to the page itself, whatever the request names.
web::Response back_with_flash(const state::AppState& state, std::string_view id)
{
    return web::redirect_with_flash(state, id, std::nullopt, page_path);
}

// The flash of a refused connection start, or nothing when the failure is the error page's.
std::optional<std::string> start_flash(const ApiError& error)
{
    const auto* refused = routes::account::refusal(error, {400, 409, 422, 429, 502, 503});
    if (!refused)
        return std::nullopt;
    switch (refused->status) {
    case 400:
        return "flash-error-creator-state";
    case 409:
        return "flash-error-creator-taken";
    case 422:
        if (refused->problem.code == "creator.scope_missing")
            return "flash-error-creator-scope";
        return std::nullopt;
    case 429:
        return "flash-error-rate-limited";
    default:
        return "flash-error-creator-platform";
    }
}

std::optional<contract::CreatorPlatform> path_platform(const web::Request& request)
{
    return contract::parse_creator_platform(request.param("platform").value_or(""));
}

} // namespace

base::Result<void, std::string> routes::creator::open_authorisation(const state::AppState& state, std::string_view url)
{
    // The reason never repeats the address: it carries the connection's one-time state.
    auto address = contract::client::service_address(*state.api, url);
    if (!address)
        return base::unexpected(std::string("the address is not a web address of the service"));
    auto opened = state.browser->open_url(address->href());
    if (!opened)
        return base::unexpected(ports::to_string(opened.error()));
    return {};
}

web::Response routes::creator::show(const state::AppState& state, web::Request& request)
{
    auto loaded = web::page::load_page_with_notices(request, state);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    auto overview = contract::client::get_creator(*state.api, loaded->context.api);
    if (!overview)
        return web::into_response(web::error::from_api_error(overview.error()));
    return web::page::render_answer(::profile::templates::render_creator_page,
                                    creator_view(std::move(*loaded), *overview));
}

web::Response routes::creator::connect(const state::AppState& state, web::Request& request)
{
    auto loaded = web::page::load_page_with_notices(request, state);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    auto platform = path_platform(request);
    if (!platform)
        return web::into_response(web::NotFound{});

    auto started = contract::client::start_creator_connection(*state.api, loaded->context.api, *platform);
    if (!started) {
        if (auto flash = start_flash(started.error()))
            return back_with_flash(state, *flash);
        return web::into_response(web::error::from_api_error(started.error()));
    }
    if (auto opened = open_authorisation(state, started->url); !opened) {
        spdlog::warn("creator.connect: failed to open browser for creator connect error={}", opened.error());
        return back_with_flash(state, "launcher-browser-failed");
    }
    state.pending->lock()->creator_connect =
        state::CreatorConnect{std::move(started->state), std::string(contract::to_text(*platform))};
    return back_with_flash(state, "launcher-creator-continue-in-browser");
}

web::Response routes::creator::disconnect(const state::AppState& state, web::Request& request)
{
    auto loaded = web::page::load_page_with_notices(request, state);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    auto platform = path_platform(request);
    if (!platform)
        return web::into_response(web::NotFound{});
    auto removed = contract::client::remove_creator_connection(*state.api, loaded->context.api, *platform);
    if (removed || account::refusal(removed.error(), {404}))
        return back_with_flash(state, "flash-creator-disconnected");
    return web::into_response(web::error::from_api_error(removed.error()));
}

web::Response routes::creator::apply(const state::AppState& state, web::Request& request)
{
    auto loaded = web::page::load_page_with_notices(request, state);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    auto form = web::forms::read_form<web::forms::CreatorApplyForm>(request);
    if (!form)
        return std::move(form).error();

    // The code goes as typed (the service judges it); a blank message is no message.
    std::optional<std::string> message;
    if (!base::is_blank(form->message))
        message = form->message;
    auto applied = contract::client::apply_creator(*state.api, loaded->context.api, form->code, message);
    if (applied)
        return back_with_flash(state, "flash-creator-applied");
    const auto* refused = account::refusal(applied.error(), {409, 422, 429});
    if (!refused)
        return web::into_response(web::error::from_api_error(applied.error()));

    auto overview = contract::client::get_creator(*state.api, loaded->context.api);
    if (!overview)
        return web::into_response(web::error::from_api_error(overview.error()));
    CreatorPage page = creator_view(std::move(*loaded), *overview);
    page.code_input = form->code;
    page.message_input = form->message;
    page.errors = web::error::form_errors(refused->problem, refused->retry_after, *page.frame.language.localizer,
                                          apply_fields);
    return web::page::render_answer(::profile::templates::render_creator_page, page, refused->status);
}
