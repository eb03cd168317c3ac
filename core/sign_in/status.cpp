#include "core/sign_in/status.h"

#include "core/sign_in/status_views.h"
#include "core/sign_in/templates/licences.h"
#include "core/sign_in/templates/offline.h"
#include "core/sign_in/templates/update_required.h"
#include "web/forms/extract.h"
#include "core/sign_in/forms.h"
#include "core/page/loading.h"
#include "core/page/render.h"
#include "web/safe_back_path.h"

web::Response routes::status::offline_page(const state::AppState& state, web::Request& request)
{
    auto query = web::forms::read_query<web::forms::OfflineQuery>(request);
    if (!query)
        return std::move(query).error();
    web::page::PageFrame frame = web::page::guest_page(request, state);
    std::optional<std::string> back;
    if (query->back)
        back = web::safe_back_path(*query->back);
    OfflinePage page{std::move(frame), std::move(back).value_or("/dashboard")};
    return web::page::render_answer(sign_in::templates::render_offline, page);
}

web::Response routes::status::update_required_page(const state::AppState& state, web::Request& request)
{
    auto query = web::forms::read_query<web::forms::UpdateRequiredQuery>(request);
    if (!query)
        return std::move(query).error();
    web::page::PageFrame frame = web::page::guest_page(request, state);
    std::string min = std::move(query->min).value_or("");
    std::string sentence = min.empty() ? frame.t("launcher-update-required-plain")
                                       : frame.t("launcher-update-required", i18n::StringArg{"min", min});
    UpdateRequiredPage page{std::move(frame), std::move(min), state.config->app_url + "/download", std::move(sentence)};
    return web::page::render_answer(sign_in::templates::render_update_required, page);
}

web::Response routes::status::licences_page(const state::AppState& state, web::Request& request)
{
    LicencesPage page{web::page::guest_page(request, state)};
    return web::page::render_answer(sign_in::templates::render_licences, page);
}
