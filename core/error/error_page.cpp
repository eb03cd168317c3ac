#include "core/error/error_page.h"

#include "core/templates/pages/error.h"
#include "core/page/render.h"

#include "base/overloaded.h"

#include <spdlog/spdlog.h>

namespace {

struct Texts {
    std::string_view title;
    std::string_view body;
    bool shows_request_id;
};

Texts texts_of(const web::WebError& error)
{
    return std::visit(base::Overloaded{
                          [](const web::NotFound&) {
                              return Texts{"status-not-found-title", "status-not-found", false};
                          },
                          [](const web::ApiUnavailable&) {
                              return Texts{"status-unavailable-title", "status-unavailable", true};
                          },
                          [](const web::Unexpected&) {
                              return Texts{"status-internal-title", "status-internal", true};
                          },
                          [](const web::Unauthorized&) {
                              return Texts{"status-internal-title", "status-internal", false};
                          },
                          [](const web::ApiUnreachable&) {
                              return Texts{"status-internal-title", "status-internal", false};
                          },
                          [](const web::UpdateRequired&) {
                              return Texts{"status-internal-title", "status-internal", false};
                          },
                          [](const web::RateLimited&) {
                              return Texts{"status-unavailable-title", "error-rate_limited", false};
                          },
                          [](const web::AnswerRefused& refused) {
                              switch (refused.why) {
                              case web::AnswerRefused::Why::too_long:
                                  return Texts{"status-unreadable-title", "status-too-long", true};
                              case web::AnswerRefused::Why::no_room:
                                  return Texts{"status-busy-title", "status-busy", false};
                              case web::AnswerRefused::Why::unreadable:
                                  break;
                              }
                              return Texts{"status-unreadable-title", "status-unreadable", true};
                          },
                      },
                      error);
}

} // namespace

web::Response web::error::error_page(const WebError& error, const std::optional<std::string>& request_id,
                                     page::LanguageContext language)
{
    Texts texts = texts_of(error);
    ErrorPageView view{page::error_frame(std::move(language)), {}, {}, std::nullopt};
    view.title = view.frame.t(texts.title);
    view.message = view.frame.t(texts.body);
    // A limit that says when it ends: the player is told how long to wait.
    if (const auto* limited = std::get_if<web::RateLimited>(&error); limited && limited->retry_after)
        view.message = i18n::localizer::text_with_numbers(*view.frame.language.localizer, "error-rate_limited-retry",
                                                          {{"seconds", static_cast<double>(*limited->retry_after)}});
    if (texts.shows_request_id)
        view.request_id = request_id;
    html::HtmlOut out;
    web::templates::pages::render_error(view, out);
    if (out.failed()) {
        spdlog::error("web.error: error page failed to render render_error={}", out.error());
        return Response::empty(status_of(error));
    }
    return page::html_answer(std::move(out).take_text(), status_of(error));
}

web::error::ErrorPage web::error::error_pages(std::shared_ptr<const i18n::Texts> texts)
{
    return [texts = std::move(texts)](const WebError& error, const std::optional<std::string>& request_id,
                                      const std::string& language) {
        return error_page(error, request_id, page::language_context(i18n::texts::current_texts(*texts), language));
    };
}
