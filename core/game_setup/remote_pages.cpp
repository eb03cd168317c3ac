/*
 * Shows the form for a self-hosted server, tries the entered server, or tries it and then stores
 * it. A request first loads the page frame, and a load failure becomes the answer; a post then
 * reads its form, and a set-up without a CS2 folder is sent back. Both posts put the form through
 * the same check and the same connection test, so saving does not depend on an earlier test
 * request. The frame is moved into the page that gets rendered, so a route has to return once it
 * has built one.
 */
#include "core/game_setup/remote_pages.h"

#include "core/error/server_error.h"
#include "core/game_setup/server_pages.h"
#include "core/game_setup/templates/setup_remote.h"
#include "core/page/render.h"
#include "core/ports/server.h"
#include "core/server/address.h"

#include "web/forms/extract.h"

#include <spdlog/spdlog.h>

namespace {

using routes::setup::remote::RemoteServerSettings;
using routes::setup::remote::RemoteTestResult;
using web::forms::RemoteServerForm;

// Errors and a test result are separate inputs, so one page can carry both: a write that fails
// after a passed test shows its message beside the good result.
web::Response page(const state::AppState& state, web::page::PageFrame frame, const RemoteServerForm& form,
                   web::error::FormErrors errors, std::optional<RemoteTestResult> test)
{
    auto view = routes::setup::remote::remote_view(state, std::move(frame), form, std::move(errors), std::move(test));
    return web::page::render_answer(game_setup::templates::render_setup_remote, view);
}

// The checked server, or the page that answers instead: the form's first failure, or the acknowledgement box of a
// public address not acknowledged yet.
std::variant<RemoteServerSettings, web::Response> checked(const state::AppState& state, web::page::PageFrame& frame,
                                                          const RemoteServerForm& form)
{
    // The frame comes in by reference because only the two failure pages below move it away. On
    // success it stays whole, and the caller still needs it for the page with the test result.
    auto server = routes::setup::remote::check_form(form, *frame.language.localizer);
    if (!server)
        return page(state, std::move(frame), form, std::move(server.error()), std::nullopt);
    // This stops before any connection is tried. The form goes back without errors or a result, so
    // the unacknowledged public host is the only thing the view has to go by; a private host
    // passes whatever public_ack holds.
    if (!server::is_private_host(server->host) && !form.public_ack)
        return page(state, std::move(frame), form, {}, std::nullopt);
    return std::move(*server);
}

} // namespace

RemoteTestResult routes::setup::remote::run_test(const state::AppState& state, const RemoteServerSettings& server,
                                                 const i18n::Localizer& localizer)
{
    auto tested = state.server->test_target(server.host, server.port, server.rcon_password, server.join_password);
    // A passed test yields the version that goes into the text. A failed one is logged by its
    // error code alone, which keeps the host and the passwords out of the log.
    if (tested)
        return {i18n::localizer::text_with_args(localizer, "setup-remote-ok", {{"version", *tested}}), true};
    spdlog::info("setup.remote: the test failed code={}", web::error::server_error_code(tested.error()));
    return {i18n::localizer::text(localizer, web::error::server_error_id(tested.error())), false};
}

web::Response routes::setup::remote::show(const state::AppState& state, web::Request& request)
{
    auto loaded = web::page::render_page(state, request);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    if (auto back = redirect_to_cs2(state))
        return std::move(*back);
    // These values stand when no server is chosen yet or the choice is the local one. A saved
    // remote server replaces only the host and the port.
    RemoteServerForm form{"", "27015", "", "", std::nullopt};
    // The pointer taken below points into this local value, so it has to live until the host and
    // the port are copied into the form.
    auto setup = state.setup->current();
    if (setup.server)
        if (const auto* remote = std::get_if<ports::RemoteServer>(&*setup.server)) {
            form.host = remote->host;
            form.port = std::to_string(remote->port);
        }
    return page(state, std::move(loaded->frame), form, {}, std::nullopt);
}

web::Response routes::setup::remote::test(const state::AppState& state, web::Request& request)
{
    auto loaded = web::page::render_page(state, request);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    auto form = web::forms::read_form<RemoteServerForm>(request);
    if (!form)
        return std::move(form.error());
    if (auto back = redirect_to_cs2(state))
        return std::move(*back);
    auto server = checked(state, loaded->frame, *form);
    // The variant holds either an answer or the settings, so after this return std::get on the
    // settings cannot throw.
    if (auto* answer = std::get_if<web::Response>(&server))
        return std::move(*answer);
    auto result = run_test(state, std::get<RemoteServerSettings>(server), *loaded->frame.language.localizer);
    return page(state, std::move(loaded->frame), *form, {}, std::move(result));
}

web::Response routes::setup::remote::save(const state::AppState& state, web::Request& request)
{
    auto loaded = web::page::render_page(state, request);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    auto form = web::forms::read_form<RemoteServerForm>(request);
    if (!form)
        return std::move(form.error());
    if (auto back = redirect_to_cs2(state))
        return std::move(*back);
    auto checked_server = checked(state, loaded->frame, *form);
    if (auto* answer = std::get_if<web::Response>(&checked_server))
        return std::move(*answer);
    const auto& server = std::get<RemoteServerSettings>(checked_server);
    const i18n::Localizer& localizer = *loaded->frame.language.localizer;
    // Nothing is remembered from the test route and the fields may have changed since, so the
    // server is tried again with exactly the values about to be stored.
    auto result = run_test(state, server, localizer);
    if (!result.ok)
        return page(state, std::move(loaded->frame), *form, {}, std::move(result));
    // The passwords are written first, and && skips the second write when the first fails, so the
    // choice is not recorded when its passwords could not be stored.
    bool stored = state.setup->save_secrets(server.rcon_password, server.join_password).has_value() &&
                  state.setup->update(ApplyRemoteChoice{server.host, server.port}).has_value();
    if (!stored) {
        spdlog::warn("setup.remote: the setup could not be written code=write_denied");
        web::error::FormErrors errors;
        errors.message = i18n::localizer::text(localizer, "server-error-write-denied");
        return page(state, std::move(loaded->frame), *form, std::move(errors), std::move(result));
    }
    // This is a notice, not a failure: both writes are done by now. It travels as a flash because
    // the answer is a redirect and has no page of its own to show it on.
    if (state.setup->secrets_unprotected())
        state::set_flash(state, {"setup-remote-unprotected", true});
    // The saved server gets its game-server token from now on.
    state.server->start_server();
    return web::Response::see_other("/dashboard");
}
