/*
 * Builds the HTML answers and the shared context and frame of the set-up pages, and sorts the
 * failures of optional page parts into those that end the page and those that are only logged.
 */
#include "core/page/render.h"

#include "core/error/api_errors.h"

#include <spdlog/spdlog.h>

web::Response web::page::html_answer(std::string text, unsigned status)
{
    Response response;
    response.status = status;
    response.headers.set("content-type", "text/html; charset=utf-8");
    response.body = Body(std::move(text));
    return response;
}

// The context is loaded first: if that fails, the function returns before take_flash runs, so the
// pending message is kept for a later page. The display name is read before the context is moved
// into the result.
base::Result<web::page::SetupPage, web::WebError> web::page::render_page(const state::AppState& state,
                                                                         const Request& request)
{
    PageContext context = TRY(load_context(request, state));
    LanguageContext language =
        language_context(i18n::texts::current_texts(*state.texts), state::locale(state));
    std::optional<state::Flash> flash = state::take_flash(state);
    PageFrame frame = page_frame(std::move(language), std::move(flash), context.me.display_name, current_path(request),
                                 state.config->version, update_offer(*state.updates));
    take_launcher_notices(frame, state);
    return SetupPage{std::move(context), std::move(frame)};
}

std::optional<web::WebError> web::page::detail::sort_part_failure(const contract::ApiError& error,
                                                                  std::string_view part)
{
    // Only an API answer of 401 or 426 ends the page. A 500, or an error that is no API answer at
    // all, falls through to the warning.
    if (const auto* api = error.get_if<contract::ApiError::Api>())
        if (api->status == 401 || api->status == 426)
            return web::error::from_api_error(error);
    spdlog::warn("web.error: a part of the page could not be loaded error={} part={}", error.to_string(), part);
    return std::nullopt;
}
