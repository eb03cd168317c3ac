#include "core/sign_in/steam.h"

#include "core/sign_in/pkce.h"
#include "core/sign_in/sign_in_views.h"
#include "core/sign_in/templates/steam_waiting.h"
#include "core/page/loading.h"
#include "core/page/render.h"
#include "core/ports/browser.h"
#include "core/ports/desktop_services.h"

#include <spdlog/spdlog.h>

std::string routes::steam::sign_in_address(std::string_view app_url, std::string_view challenge,
                                           std::string_view language)
{
    std::string address(app_url);
    address += "/launcher/auth?challenge=";
    address += challenge;
    address += "&lang=";
    address += language;
    return address;
}

web::Response routes::steam::start_sign_in(const state::AppState& state, web::Request&)
{
    auto pair = pkce::generate();
    if (!pair) {
        spdlog::error("steam.sign_in: the OS random source failed error={}", pair.error().to_string());
        return web::into_response(web::Unexpected{});
    }
    std::string address = sign_in_address(state.config->app_url, pair->challenge, state::locale(state));
    // The lock is not held across the browser call: opening may take a while, and the slot changes only once
    // the browser has been asked.
    auto opened = state.browser->open_url(address);
    std::optional<std::string> copy_address;
    if (!opened) {
        spdlog::warn("steam.sign_in: failed to open browser for Steam sign-in error={}",
                     ports::to_string(opened.error()));
        state::set_flash(state, {"launcher-browser-failed", false});
        // Without a browser the player would be stuck: the waiting page shows the address to open elsewhere, and
        // this attempt's verifier waits for the link that comes back from there.
        copy_address = address;
    }
    auto started = state.clock->now();
    state.pending->lock()->steam_sign_in =
        state::SteamSignIn{std::move(pair->verifier), started, std::move(copy_address)};
    return web::Response::see_other("/login/steam");
}

web::Response routes::steam::waiting_page(const state::AppState& state, web::Request& request)
{
    // Looked at before the frame is built, so that a redirect does not swallow a pending flash.
    std::optional<state::SteamSignIn> waiting = state.pending->lock()->steam_sign_in;
    if (!waiting)
        return web::Response::see_other("/login");
    auth::SteamWaitingPage page{web::page::guest_page(request, state), std::move(waiting->copy_address),
                                state.browser && state.browser->links_not_returned().has_value()};
    return web::page::render_answer(sign_in::templates::render_steam_waiting, page);
}

web::Response routes::steam::cancel_sign_in(const state::AppState& state, web::Request&)
{
    state.pending->lock()->steam_sign_in.reset();
    return web::Response::see_other("/login");
}
