/*
 * Handles the choice of where training runs and follows the local server until it is ready.
 * Choosing the local server records it, clears the stored secrets, starts the preparation and
 * redirects to the local page. That page turns the current server status into four steps and
 * decides whether to reload or offer a retry. No progress is kept here: it is worked out again
 * from the held set-up and the server status on each load.
 */
#include "core/game_setup/server_pages.h"

#include "core/error/server_error.h"
#include "core/game_setup/local_choice.h"
#include "core/game_setup/templates/setup_server.h"
#include "core/game_setup/templates/setup_server_local.h"
#include "core/page/render.h"
#include "core/page/server_pill.h"
#include "core/ports/server.h"
#include "core/state/flash.h"

#include <spdlog/spdlog.h>

namespace {

// The order matters: fill_steps uses the number of the Preparing step as an index here and takes
// index 3 for starting. A step added or moved here also needs the literals 3 and 4 in fill_steps
// changed.
constexpr const char* step_ids[] = {"server-prepare-download", "server-prepare-verify", "server-prepare-folder",
                                    "server-starting"};

std::string text(const i18n::Localizer& localizer, const std::string& id)
{
    return i18n::localizer::text(localizer, id);
}

// Only the layer reason has its own text; any other reason gets the "soon" one.
std::string unavailable_text(const i18n::Localizer& localizer, ports::LocalUnavailable reason)
{
    return text(localizer, reason == ports::LocalUnavailable::layer ? "setup-server-unavailable-layer"
                                                                    : "setup-server-unavailable-soon");
}

} // namespace

std::optional<web::Response> routes::setup::redirect_to_cs2(const state::AppState& state)
{
    if (!state.setup->current().cs2_root)
        return web::Response::see_other("/setup/cs2");
    return std::nullopt;
}

web::Response routes::setup::server::choice_page(const state::AppState& state, web::Request& request)
{
    auto loaded = web::page::render_page(state, request);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    if (auto back = redirect_to_cs2(state))
        return std::move(*back);
    // The reference is taken before the frame is moved into the page and is used after it, so the
    // localizer has to live outside the frame object itself.
    const i18n::Localizer& localizer = *loaded->frame.language.localizer;
    ServerChoicePage page{std::move(loaded->frame), state.config->app_url + "/go/self-hosted-server", std::nullopt};
    if (auto reason = state.server->local_unavailable())
        page.unavailable = unavailable_text(localizer, *reason);
    return web::page::render_answer(game_setup::templates::render_setup_server, page);
}

web::Response routes::setup::server::choose_local(const state::AppState& state, web::Request&)
{
    if (auto back = redirect_to_cs2(state))
        return std::move(*back);
    // The post checks this itself, since it can arrive without the choice page having been shown.
    // It gives no reason here because the choice page it redirects to shows one.
    if (state.server->local_unavailable())
        return web::Response::see_other("/setup/server");
    if (!state.setup->update(local_choice)) {
        spdlog::warn("setup: the setup file could not be written code=write_denied");
        state::set_flash(state, {"server-error-write-denied", false});
        return web::Response::see_other("/setup/server");
    }
    // The secrets go only after the choice is written, so a failed write leaves those of the
    // earlier server in place. The preparation starts last, when the choice it belongs to is
    // already recorded.
    state.setup->clear_secrets();
    state.server->prepare_local();
    return web::Response::see_other("/setup/server/local");
}

// Expects a page with no steps and no message yet, since it appends the steps and reads the
// message to set the flags. With Preparing at step value 1, step 0 is "done", 1 is "current", 2
// and 3 are "pending", refresh is on and retry is off. Starting gives three done steps and a
// current last one. PrepareFailed leaves all four pending, sets the message, stops the reload and
// offers the retry.
void routes::setup::server::fill_steps(LocalServerPage& page, const ::server::ServerStatus& status,
                                       const i18n::Localizer& localizer)
{
    std::size_t current = 4; // none: every step pending
    bool preparing = false;
    bool starting = false;
    if (const auto* p = std::get_if<::server::Preparing>(&status)) {
        current = static_cast<std::size_t>(p->step);
        preparing = true;
    } else if (std::holds_alternative<::server::Starting>(status)) {
        current = 3;
        starting = true;
    } else if (const auto* failed = std::get_if<::server::PrepareFailed>(&status)) {
        page.message = text(localizer, web::error::server_error_id(failed->failure));
    } else if (const auto* failed = std::get_if<::server::Failed>(&status)) {
        page.message = web::page::failed_text(*failed, localizer);
        page.log_lines = failed->lines;
    }
    for (std::size_t i = 0; i < 4; ++i) {
        std::string state = "pending";
        if (current < 4)
            state = i < current ? "done" : i == current ? "current" : "pending";
        page.steps.push_back({text(localizer, step_ids[i]), std::move(state)});
    }
    // A status that is neither at work nor failed has no message, so the page keeps reloading and
    // offers the retry as well.
    page.refresh = preparing || !page.message;
    page.retry = !preparing && !starting;
}

web::Response routes::setup::server::local_page(const state::AppState& state, web::Request& request)
{
    auto loaded = web::page::render_page(state, request);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    if (auto back = redirect_to_cs2(state))
        return std::move(*back);
    auto setup = state.setup->current();
    // This is how the reloading page ends: the first load after the set-up is done leaves for the
    // dashboard.
    if (setup.cs2_root && setup.server && setup.done)
        return web::Response::see_other("/dashboard");
    const i18n::Localizer& localizer = *loaded->frame.language.localizer;
    LocalServerPage page{std::move(loaded->frame), {}, {}, std::nullopt, false, false, false};
    // Without a usable local server the step list stays empty and both refresh and retry stay off,
    // so the page shows the reason and stands still.
    if (auto reason = state.server->local_unavailable()) {
        page.unavailable = true;
        page.message = unavailable_text(localizer, *reason);
    } else {
        fill_steps(page, state.server->server_status(), localizer);
    }
    return web::page::render_answer(game_setup::templates::render_setup_server_local, page);
}
