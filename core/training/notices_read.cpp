/*
 * Reads the request in steps that each end it on failure, the player's context first, then the
 * form and the id, so that the service is asked to mark notices only once all three are good.
 */
#include "core/training/notices_read.h"

#include "core/error/api_errors.h"
#include "core/frame/notices.h"
#include "core/page/loading.h"
#include "core/training/forms.h"

#include "web/forms/extract.h"
#include "web/safe_back_path.h"

#include "contract/client/training.h"

#include "base/uuid.h"
#include "base/white_space.h"

web::Response routes::training::notices::mark_read(const state::AppState& state, web::Request& request)
{
    auto context = web::page::load_context(request, state);
    if (!context)
        return web::into_response(std::move(context.error()));
    auto form = web::forms::read_form<web::forms::NoticeReadForm>(request);
    if (!form)
        return std::move(form).error();
    // Stays none for a blank id, which stands for all notices; a parsed id makes a list of one.
    std::optional<std::vector<base::Uuid>> ids;
    if (std::string_view id = base::trim_white_space(form->id); !id.empty()) {
        auto notice = base::Uuid::parse(id);
        if (!notice)
            return web::into_response(web::NotFound{});
        ids = std::vector<base::Uuid>{*notice};
    }
    // A failure returns before the cache is cleared, so the cached notices are forgotten only
    // after the service has marked them.
    auto marked = contract::client::training::mark_notices_read(*state.api, context->api, ids);
    if (!marked)
        return web::into_response(web::error::from_api_error(marked.error()));
    ::training::notices::clear_cache(state);
    std::optional<std::string> target = form->next ? web::safe_back_path(*form->next) : std::nullopt;
    return web::Response::see_other(target.value_or("/dashboard"));
}
