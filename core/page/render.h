#pragma once
// Turning a page's view into the HTML answer: the render step every page handler ends with, the loader of the
// set-up pages, and the rule by which a page survives the failure of one of its optional parts.
#include "core/state/app_state.h"
#include "core/page/loading.h"
#include "core/page/page_frame.h"
#include "web/request.h"
#include "web/response.h"
#include "web/web_error.h"

#include "html/render.h"

#include "contract/api_error.h"

#include "base/result.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace web::page {

// The page answer: the status (200, or 422 for a form the web API refused) and "text/html; charset=utf-8".
Response html_answer(std::string text, unsigned status = 200);

// Renders the view with a compiled template (a web::templates::..::render_<name> function) into one text. When the
// template fails nothing of the page is kept, "template failed to render" is logged with the template's error, and
// the error is Unexpected, which the error layer answers with the error page of status 500.
template <typename View, typename RenderFunction>
base::Result<std::string, WebError> render_template(RenderFunction&& render, const View& view)
{
    auto text = html::render(std::forward<RenderFunction>(render), view);
    if (!text)
        return base::unexpected(web::Unexpected{});
    return std::move(*text);
}

// render_template, then the page answer; a failed render answers its error (into_response).
template <typename View, typename RenderFunction>
Response render_answer(RenderFunction&& render, const View& view, unsigned status = 200)
{
    auto text = render_template(std::forward<RenderFunction>(render), view);
    if (!text)
        return into_response(std::move(text.error()));
    return html_answer(std::move(*text), status);
}

// What a set-up page needs before it renders: the player's context and a frame with the page language, the flash
// and the player's name, without notices, pill, launch question or desktop flag. Fails as load_context fails.
struct SetupPage {
    PageContext context;
    PageFrame frame;
};
base::Result<SetupPage, WebError> render_page(const state::AppState& state, const Request& request);

// The value of an optional part of a page; nothing when it failed and the page is shown without it (logged once
// with the part's name); the page's error for an expired session (401) or a launcher too old (426).
template <typename T>
base::Result<std::optional<T>, WebError> optional_part(base::Result<T, contract::ApiError> outcome,
                                                       std::string_view part);

namespace detail {
// Returns the page's error for a 401 or 426 answer; otherwise logs the part as left out and returns nothing.
std::optional<WebError> sort_part_failure(const contract::ApiError& error, std::string_view part);
} // namespace detail

template <typename T>
base::Result<std::optional<T>, WebError> optional_part(base::Result<T, contract::ApiError> outcome,
                                                       std::string_view part)
{
    if (outcome)
        return std::optional<T>(std::move(*outcome));
    if (auto fatal = detail::sort_part_failure(outcome.error(), part))
        return base::unexpected(std::move(*fatal));
    return std::optional<T>();
}

} // namespace web::page
