/*
 * Passes the game card's buttons on to the server control in the state and answers each with a
 * redirect. Start, stop and check share act(), which reads the form, runs the action and picks the
 * return path; repair reads no form and has a fixed one.
 */
#include "core/dashboard/server_actions.h"

#include "core/ports/server.h"

#include "web/forms/extract.h"
#include "web/safe_back_path.h"

namespace {

struct NextForm {
    std::optional<std::string> next;
    static constexpr std::array<web::forms::Field<NextForm>, 1> fields{{{"next", web::forms::assign<&NextForm::next>}}};
};

template <typename Action> web::Response act(const state::AppState& state, web::Request& request, Action action)
{
    // The form is read before the action, so a refused body returns its error and leaves the
    // server untouched.
    auto form = web::forms::read_form<NextForm>(request);
    if (!form)
        return std::move(form.error());
    action(*state.server);
    std::string back = "/dashboard/game";
    // A missing `next` and one that safe_back_path refuses both keep the default path.
    if (form->next)
        if (auto safe = web::safe_back_path(*form->next))
            back = *safe;
    return web::Response::see_other(back);
}

} // namespace

web::Response routes::game::server_start(const state::AppState& state, web::Request& request)
{
    return act(state, request, [](ports::ServerControl& server) { server.start_server(); });
}

web::Response routes::game::server_stop(const state::AppState& state, web::Request& request)
{
    return act(state, request, [](ports::ServerControl& server) { server.stop_server(); });
}

web::Response routes::game::server_check(const state::AppState& state, web::Request& request)
{
    return act(state, request, [](ports::ServerControl& server) { server.check_server(); });
}

web::Response routes::game::repair(const state::AppState& state, web::Request&)
{
    state.server->repair_server();
    return web::Response::see_other("/dashboard/game");
}
