#include "core/dashboard/game_actions.h"

#include "core/error/server_error.h"
#include "core/game_setup/cs2.h"
#include "core/game_setup/forms.h"
#include "core/game_setup/require_setup.h"
#include "core/page/loading.h"
#include "core/page/play_handover.h"
#include "core/ports/server.h"
#include "core/server/shutdown.h"
#include "core/showcase/forms.h"
#include "core/showcase/settings.h"
#include "core/training/play_request.h"

#include "web/forms/extract.h"
#include "web/safe_back_path.h"

#include <spdlog/spdlog.h>

namespace {

constexpr std::string_view game_path = "/dashboard/game";

struct NextForm {
    std::optional<std::string> next;
    static constexpr std::array<web::forms::Field<NextForm>, 1> fields{{{"next", web::forms::assign<&NextForm::next>}}};
};

struct ResetForm {
    std::optional<std::string> confirm;
    static constexpr std::array<web::forms::Field<ResetForm>, 1> fields{
        {{"confirm", web::forms::assign<&ResetForm::confirm>}}};
};

std::string back_path(const NextForm& form)
{
    if (form.next)
        if (auto safe = web::safe_back_path(*form.next))
            return *safe;
    return std::string(game_path);
}

web::Response back_with(const state::AppState& state, const std::string& back, std::string id, bool error)
{
    state::set_flash(state, {std::move(id), error});
    return web::Response::see_other(back);
}

} // namespace

web::Response routes::game::server_test(const state::AppState& state, web::Request& request)
{
    auto form = web::forms::read_form<NextForm>(request);
    if (!form)
        return std::move(form.error());
    auto tested = state.server->test_saved();
    if (!tested)
        spdlog::info("setup.remote: the test failed code={}", web::error::server_error_code(tested.error()));
    return web::Response::see_other(back_path(*form));
}

web::Response routes::game::pick_cs2(const state::AppState& state, web::Request&)
{
    if (!::setup::lets_dashboard_through(state.setup->current()))
        return web::Response::see_other("/setup");
    // The dialog's outcome (cancelled, saved, refused) shows on the next page; a dialog that broke is an error.
    if (auto picked = routes::setup::cs2::pick_and_save(state); !picked)
        return web::into_response(std::move(picked.error()));
    return web::Response::see_other(std::string(game_path));
}

web::Response routes::game::set_autostart(const state::AppState& state, web::Request& request)
{
    auto form = web::forms::read_form<web::forms::AutostartForm>(request);
    if (!form)
        return std::move(form.error());
    bool on = form->autostart == "on";
    // The setup service logs its own write failures; the switch, which shows the kept set-up, would only stay put.
    auto saved = state.setup->update([on](ports::ServerSetup& setup) {
        if (setup.server && std::holds_alternative<ports::LocalServer>(*setup.server))
            setup.autostart = on;
    });
    if (!saved)
        return back_with(state, std::string(game_path), "flash-error-game-setting-not-saved", false);
    return web::Response::see_other(std::string(game_path));
}

web::Response routes::game::set_showcase(const state::AppState& state, web::Request& request)
{
    auto form = web::forms::read_form<web::forms::ShowcaseForm>(request);
    if (!form)
        return std::move(form.error());
    if (state.showcase)
        if (auto written = showcase::write_setting(*state.showcase, form->render == "on"); !written) {
            spdlog::warn("showcase.setting: the showcase's setting could not be written error={}",
                         written.error().to_string());
            return back_with(state, std::string(game_path), "flash-error-showcase-setting-not-saved", false);
        }
    return web::Response::see_other(std::string(game_path));
}

web::Response routes::game::clear_showcase(const state::AppState& state, web::Request&)
{
    if (state.showcase)
        showcase::clear_pictures(*state.showcase);
    return back_with(state, std::string(game_path), "flash-showcase-cleared", false);
}

web::Response routes::game::reset(const state::AppState& state, web::Request& request)
{
    // The reset stops the server the player may be on and forgets the whole set-up: only a confirmed one goes.
    auto form = web::forms::read_form<ResetForm>(request);
    if (!form)
        return std::move(form.error());
    if (form->confirm != "yes")
        return web::Response::see_other(std::string(game_path));
    server::shutdown_all(state);
    auto forgotten = state.setup->update([](ports::ServerSetup& setup) {
        setup.cs2_root.reset();
        setup.server.reset();
        setup.later = false;
        setup.done = false;
    });
    // A set-up that could not be forgotten is still the one a start reads: the player stays with it, and its
    // secrets stay with it too.
    if (!forgotten)
        return back_with(state, std::string(game_path), "flash-error-game-reset-not-saved", false);
    state.setup->clear_secrets();
    return web::Response::see_other("/setup");
}

web::Response routes::game::launch(const state::AppState& state, web::Request& request)
{
    auto context = web::page::load_context(request, state);
    if (!context)
        return web::into_response(std::move(context.error()));
    auto form = web::forms::read_form<NextForm>(request);
    if (!form)
        return std::move(form.error());
    std::string back = back_path(*form);

    if (auto refused = web::check_play_ready(state, back))
        return std::move(*refused);

    auto steam = routes::training::play::steam_id(context->me.steam.steam_id64);
    auto play = state.server->play_state();
    if (const auto* working = std::get_if<::server::PlayWorking>(&play))
        return back_with(state, back, working->starting ? std::string(web::starting_message(state)) : "play-sending",
                         false);
    if (state.server->play_route(steam) == ports::PlayRoute::Send)
        return back_with(state, back, "launch-already", false);

    return web::redirect_to_setup(state, ports::PlayRequest{ports::PlayJoin{}, true, steam},
                                  web::starting_message(state), back);
}
