/*
 * Answers the play form by passing a row of checks in a fixed order, each of which can end the
 * request with its own response. What is left is a target, a Steam id that may be none and the
 * choice whether the game is launched too; to_request packs these for the server control. The
 * launch question is the one outcome after the checks that sends no request: it stores the target
 * in the state and goes back to the page.
 */
#include "core/training/play_request.h"

#include "core/page/loading.h"
#include "core/page/play_handover.h"
#include "core/ports/server.h"
#include "core/training/forms.h"
#include "core/training/play_target.h"

#include "web/forms/extract.h"
#include "web/safe_back_path.h"
#include "base/ascii.h"

#include <charconv>

namespace {

ports::PlayRequest to_request(const state::LaunchAsk& ask, std::optional<std::uint64_t> steam, bool launch)
{
    ports::PlayRequest request;
    request.launch_game = launch;
    request.steam_id = steam;
    std::visit(
        [&](const auto& target) {
            using T = std::decay_t<decltype(target)>;
            // The last branch takes every remaining alternative as a zeduva, so a new kind of
            // LaunchAsk needs a branch of its own before it.
            if constexpr (std::is_same_v<T, state::AskSet>)
                request.target = ports::PlaySet{target.set_id};
            else if constexpr (std::is_same_v<T, state::AskArena>)
                request.target = ports::PlayArena{target.arena_id};
            else
                request.target = ports::PlayZeduva{target.arena_id, target.zeduva_id};
        },
        ask);
    return request;
}

} // namespace

std::optional<std::uint64_t> routes::training::play::steam_id(std::string_view text)
{
    // Only one plus sign is dropped: "+76" reads as 76, while "++76" and a lone "+" give none.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The digits were checked above, so what can still fail here is a number too large for 64
    // bits.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

web::Response routes::training::play::play_request(const state::AppState& state, web::Request& request)
{
    // The player's context is loaded first but its failure is answered only after the readiness checks, so that an
    // unfinished set-up still leads to "/setup".
    auto context = web::page::load_context(request, state);
    auto form = web::forms::read_form<web::forms::PlayForm>(request);
    if (!form)
        return std::move(form.error());
    // Checked apart from the context, whose failure is held back: without this, a request with no
    // session could get a readiness answer instead of the 401.
    if (!state.session->token())
        return web::into_response(web::WebError(web::Unauthorized{}));
    auto target = routes::training::play_target(base::trim_ascii(form->set.value_or("")),
                                                base::trim_ascii(form->arena.value_or("")),
                                                base::trim_ascii(form->zeduva.value_or("")));
    if (!target)
        return web::into_response(web::WebError(web::NotFound{}));
    std::string back = "/dashboard";
    if (form->next)
        if (auto safe = web::safe_back_path(*form->next))
            back = *safe;

    // From here on `back` is settled, because the readiness answer already needs it.
    if (auto refused = web::check_play_ready(state, back))
        return std::move(*refused);
    if (!context)
        return web::into_response(std::move(context.error()));

    // The context may be read only after the check above. An account text that is no valid id
    // gives none, and the request goes on without one.
    auto steam = steam_id(context->me.steam.steam_id64);
    bool launch = form->launch && *form->launch == "1";
    std::string_view success = web::starting_message(state);
    // A form that sends "1" has already chosen to launch, so the server is neither started here
    // nor asked for a route.
    if (!launch) {
        if (auto refused = web::start_server_for_play(state, back))
            return std::move(*refused);
        switch (state.server->play_route(steam)) {
        case ports::PlayRoute::Start:
            launch = true;
            break;
        case ports::PlayRoute::Send:
            success = "play-sent";
            break;
        case ports::PlayRoute::Hold:
            success = "play-held";
            break;
        case ports::PlayRoute::Ask:
            // Keeps the target for the page at `back`, which can then put the question; no message
            // is passed along.
            state::set_launch_ask(state, *target);
            return web::Response::see_other(back);
        }
    }
    return web::redirect_to_setup(state, to_request(*target, steam, launch), success, back);
}
