#include "core/error/error_redirects.h"

#include "core/error/error_page.h"
#include "core/server/shutdown.h"
#include "web/header_text.h"
#include "core/http/page_for_path.h"
#include "web/safe_back_path.h"

#include "base/percent_encoding.h"

namespace {

template <typename... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <typename... F>
Overloaded(F...) -> Overloaded<F...>;

// The page a request belongs to: a GET's own path and query, except for the lesson sources; any other method's
// page without the query.
std::string target_of(web::Method method, std::string_view target)
{
    std::string_view path = target.substr(0, target.find('?'));
    if (path.empty())
        path = "/";
    if (method == web::Method::Get) {
        if (path.starts_with("/dashboard/academy/") && path.ends_with("/sources"))
            return std::string(web::page_for_path(path));
        return target.empty() ? std::string("/") : std::string(target);
    }
    return std::string(web::page_for_path(path));
}

web::Response session_ended(const state::AppState& state, const std::optional<std::string>& token,
                            const std::optional<std::string>& after_sign_in)
{
    if (token) {
        if (state.session->expire(*token))
            return web::Response::see_other(after_sign_in.value_or("/dashboard"));
        server::shutdown_all(state);
        state::set_flash(state, {"flash-session-expired", false});
    }
    state.pending->lock()->after_sign_in = after_sign_in;
    return web::Response::see_other("/login");
}

bool under_dashboard(std::string_view page)
{
    constexpr std::string_view prefix = "/dashboard";
    return page.starts_with(prefix) &&
           (page.size() == prefix.size() || page[prefix.size()] == '/' || page[prefix.size()] == '?');
}

} // namespace

std::string web::error::back_path(Method method, std::string_view target)
{
    return safe_back_path(target_of(method, target)).value_or("/dashboard");
}

std::optional<std::string> web::error::return_path(Method method, std::string_view target)
{
    std::string page = target_of(method, target);
    auto under = [&](std::string_view prefix) {
        return page.starts_with(prefix) &&
               (page.size() == prefix.size() || page[prefix.size()] == '/' || page[prefix.size()] == '?');
    };
    if (!under("/dashboard") && !under("/team/join"))
        return std::nullopt;
    return safe_back_path(page);
}

std::optional<std::string> web::error::failure_page(const WebError& error, const std::string& back)
{
    if (const auto* unreachable = std::get_if<ApiUnreachable>(&error)) {
        if (unreachable->why == ApiUnreachable::Why::no_answer)
            return "/offline?" + base::form_urlencode_pairs({{"back", back}, {"cause", std::string(offline_no_answer)}});
        return "/offline?" + base::form_urlencode_pairs({{"back", back}});
    }
    if (const auto* update = std::get_if<UpdateRequired>(&error)) {
        if (!update->min_version || update->min_version->empty())
            return std::string("/update-required");
        return "/update-required?" + base::form_urlencode_pairs({{"min", *update->min_version}});
    }
    return std::nullopt;
}

web::Middleware web::error::error_redirects(state::AppState state, ErrorPage error_page)
{
    return [state = std::move(state), error_page = std::move(error_page)](Request& request, const Handler& next) {
        std::optional<std::string> id = request_id(request.headers());
        std::string back = back_path(request.method(), request.target());
        std::optional<std::string> after_sign_in = return_path(request.method(), request.target());
        std::optional<std::string> token = state.session->token();

        Response response = next(request);
        if (!response.error)
            return response;
        WebError error = std::move(*response.error);
        // A page of the dashboard keeps its menus, drawn without asking the service again, so that the player goes
        // on to the pages on this computer in one click; any other page gets the plain card.
        // Trying again is offered for a form, whose page opens with what was typed; a page that failed to open
        // would only fail again where it stands.
        const std::string retry = request.method() == Method::Get ? std::string() : back;
        auto drawn_error = [&](const WebError& failed) {
            if (state.session->token() && under_dashboard(back))
                return dashboard_error_page(failed, id, request, state, retry);
            return error_page(failed, id, state::locale(state), retry);
        };
        // A step of the set-up keeps the set-up's layout, its way back and its step offered again, however the
        // service failed; only an ended session and a required update lead away, as from every page.
        const auto step = setup_step_of(std::string_view(back).substr(0, back.find('?')));
        if (step && state.session->token() && !std::holds_alternative<Unauthorized>(error) &&
            !std::holds_alternative<UpdateRequired>(error))
            return setup_error_page(error, id, request, state, *step, back);
        return std::visit(
            Overloaded{
                [&](const Unauthorized&) { return session_ended(state, token, after_sign_in); },
                [&](const ApiUnreachable&) { return Response::see_other(*failure_page(error, back)); },
                [&](const UpdateRequired&) { return Response::see_other(*failure_page(error, back)); },
                [&](const auto&) { return drawn_error(error); },
            },
            error);
    };
}
