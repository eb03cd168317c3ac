/*
 * Turns the error of a failed request into a drawn page that carries the error's own status. The
 * three drawing functions take the same path: failure_texts picks message ids, a page frame is
 * built, the ids are looked up through that frame, and a template writes into an HtmlOut that
 * drawn_answer turns into the response. They differ in the layout around the card: plain, inside
 * the dashboard's menus, or as a step of the set-up. error_redirects chooses between them by the
 * request's page and the session, and error_pages wraps the plain one as the ErrorPage callback
 * that error_redirects takes.
 */
#include "core/error/error_page.h"

#include "core/templates/pages/error.h"
#include "core/templates/pages/error_dashboard.h"
#include "core/templates/pages/error_setup.h"
#include "core/config/core_config.h"
#include "core/page/loading.h"
#include "core/page/render.h"

#include "base/overloaded.h"

#include <spdlog/spdlog.h>

web::error::FailureTexts web::error::failure_texts(const WebError& error, bool service_on_this_computer)
{
    // The visitor has no catch-all, so a new alternative in WebError stops the build here until it
    // is given words. The views returned point at string literals and stay valid after the error
    // is gone.
    return std::visit(base::Overloaded{
                          [](const web::NotFound&) {
                              return FailureTexts{"status-not-found-title", "status-not-found", false};
                          },
                          [](const web::ApiUnavailable&) {
                              return FailureTexts{"status-unavailable-title", "status-unavailable", true};
                          },
                          [](const web::Unexpected&) {
                              return FailureTexts{"status-internal-title", "status-internal", true};
                          },
                          [](const web::Unauthorized&) {
                              return FailureTexts{"login-title", "flash-session-expired", false};
                          },
                          [&](const web::ApiUnreachable& unreachable) {
                              // Tested before the place of the service, so a local service that
                              // took the call but stayed silent is described as not answering, not
                              // as not running.
                              if (unreachable.why == web::ApiUnreachable::Why::no_answer)
                                  return FailureTexts{"launcher-offline-no-answer-title", "launcher-offline-no-answer"};
                              if (service_on_this_computer)
                                  return FailureTexts{"launcher-offline-local-title", "launcher-offline-local"};
                              return FailureTexts{"launcher-offline-title", "launcher-offline"};
                          },
                          [](const web::UpdateRequired&) {
                              return FailureTexts{"launcher-update-required-title", "launcher-update-required-plain"};
                          },
                          [](const web::RateLimited&) {
                              // This body is the wording without a time; failure_message replaces
                              // it when the error says how long to wait.
                              return FailureTexts{"status-unavailable-title", "error-rate_limited", false};
                          },
                          [](const web::AnswerRefused& refused) {
                              switch (refused.why) {
                              case web::AnswerRefused::Why::too_long:
                                  return FailureTexts{"status-unreadable-title", "status-too-long", true};
                              case web::AnswerRefused::Why::no_room:
                                  return FailureTexts{"status-busy-title", "status-busy", false};
                              case web::AnswerRefused::Why::redirected:
                                  return FailureTexts{"status-redirected-title", "status-redirected", false};
                              // Leaves the switch for the return below it, which also gives a
                              // value outside the enumeration a text, so that every path returns.
                              case web::AnswerRefused::Why::unreadable:
                                  break;
                              }
                              return FailureTexts{"status-unreadable-title", "status-unreadable", true};
                          },
                      },
                      error);
}

namespace {

// Trying again is offered for every failure but a page that is not there.
std::optional<std::string> retry_of(const web::WebError& error, const std::string& back)
{
    // An empty back means that the caller offers no retry: error_redirects passes one for a failed
    // GET and the form's page for other methods.
    if (back.empty() || std::holds_alternative<web::NotFound>(error))
        return std::nullopt;
    return back;
}

// The section word of a dashboard page: "sets" of "/dashboard/sets/abc?x=1"; empty for the overview.
std::string section_of(std::string_view page)
{
    constexpr std::string_view prefix = "/dashboard/";
    // The prefix ends in a slash, so "/dashboard" itself yields no section, and neither does a
    // path such as "/dashboards/x".
    if (!page.starts_with(prefix))
        return {};
    page.remove_prefix(prefix.size());
    // Without a delimiter find_first_of gives npos and substr takes the whole rest:
    // "/dashboard/sets" gives "sets". For "/dashboard/?x=1" the delimiter stands first and the
    // section is empty.
    return std::string(page.substr(0, page.find_first_of("/?#")));
}

// What the page says of the failure: its text, or for a limit that says when it ends, how long to wait.
std::string failure_message(const web::WebError& error, const web::error::FailureTexts& texts,
                            const web::page::PageFrame& frame)
{
    // The wait is tested for presence, so a limit that names none falls through to the general
    // sentence in texts.body. With retry_after at 30 the message gets seconds = 30. The localizer
    // is dereferenced, so the frame must already hold its language.
    if (const auto* limited = std::get_if<web::RateLimited>(&error); limited && limited->retry_after)
        return i18n::localizer::text_with_numbers(*frame.language.localizer, "error-rate_limited-retry",
                                                  {{"seconds", static_cast<double>(*limited->retry_after)}});
    return frame.t(texts.body);
}

// The drawn page answered with the error's status; the bare status when it could not be drawn.
web::Response drawn_answer(html::HtmlOut out, const web::WebError& error)
{
    // Checked before the text is taken, so a half-written page is not sent. The status is the same
    // on both paths; the fallback loses just the body.
    if (out.failed()) {
        spdlog::error("web.error: error page failed to render render_error={}", out.error());
        return web::Response::empty(web::status_of(error));
    }
    return web::page::html_answer(std::move(out).take_text(), web::status_of(error));
}

} // namespace

web::Response web::error::error_page(const WebError& error, const std::optional<std::string>& request_id,
                                     page::LanguageContext language, const std::string& back)
{
    // The error page is drawn for the kinds that have no page of their own, none of which tells where the service
    // lies.
    FailureTexts texts = failure_texts(error, false);
    // The language is moved into the frame here, so everything after this line must read it
    // through view.frame and not through the parameter.
    ErrorPageView view{page::error_frame(std::move(language)), {}, {}, std::nullopt, std::nullopt};
    view.title = view.frame.t(texts.title);
    view.message = failure_message(error, texts, view.frame);
    if (texts.shows_request_id)
        view.request_id = request_id;
    // The link prefix of the page's language is put in front here, because back is a bare path. An
    // absent retry leaves the field empty and the template without a page to offer.
    if (auto retry = retry_of(error, back))
        view.retry = view.frame.language.link_prefix + *retry;
    html::HtmlOut out;
    web::templates::pages::render_error(view, out);
    return drawn_answer(std::move(out), error);
}

web::Response web::error::dashboard_error_page(const WebError& error, const std::optional<std::string>& request_id,
                                               const Request& request, const state::AppState& state,
                                               const std::string& back)
{
    FailureTexts texts = failure_texts(error, false);
    // The frame comes without an account, and the view below gets a default Me, because asking the
    // service for one could fail just as the page did.
    page::LoadedPage loaded = page::page_without_account(request, state, error);
    // The menus mark the failed page's section: a form's page, else the page that failed to open.
    DashboardErrorView view{std::move(loaded.frame), contract::Me{}, section_of(back.empty() ? request.path() : back), {},
                            std::nullopt, std::nullopt};
    view.title = view.frame.t(texts.title);
    // This view has no message field: the sentence goes into the frame's note about the missing
    // account, so one text serves as both note and explanation.
    view.frame.account_unavailable_text = failure_message(error, texts, view.frame);
    if (texts.shows_request_id)
        view.request_id = request_id;
    // The section above falls back to the request's path when back is empty, but the retry does
    // not. A failed GET of "/dashboard/sets/abc" marks "sets" and offers no retry; a form whose
    // page is that path marks "sets" and offers it.
    if (auto retry = retry_of(error, back))
        view.retry = view.frame.language.link_prefix + *retry;
    html::HtmlOut out;
    web::templates::pages::render_error_dashboard(view, out);
    return drawn_answer(std::move(out), error);
}

// Compares whole paths, so a query or a trailing slash makes a path no step; error_redirects cuts
// the query off before it asks. The views in the result point at literals and may be kept.
std::optional<web::error::SetupStep> web::error::setup_step_of(std::string_view page)
{
    if (page == "/setup/cs2")
        return SetupStep{"1", std::nullopt};
    if (page == "/setup/server")
        return SetupStep{"2", "/setup/cs2"};
    // Both pages count as step 2, like the choice page that leads to them, so the step line stays
    // at 2 while the way back goes from "/setup/server/local" to "/setup/server".
    if (page == "/setup/server/local" || page == "/setup/server/remote")
        return SetupStep{"2", "/setup/server"};
    return std::nullopt;
}

web::Response web::error::setup_error_page(const WebError& error, const std::optional<std::string>& request_id,
                                           const Request& request, const state::AppState& state, SetupStep step,
                                           const std::string& page)
{
    // The place of the service matters on this page, because error_redirects brings unreachable
    // errors of a signed-in player's step here instead of sending them to the offline page.
    FailureTexts texts = failure_texts(error, config::service_on_this_computer(state.config->api_url));
    // The one-shot flash and notices are left for the page that follows, as the dashboard's failed card leaves them.
    page::LanguageContext language =
        page::language_context(i18n::texts::current_texts(*state.texts), state::locale(state));
    // The fields are filled by position: frame, step, title, message, request id, retry, back. A
    // field added to SetupErrorView in between shifts those after it.
    SetupErrorView view{page::page_frame(std::move(language), std::nullopt, std::nullopt, page::current_path(request),
                                         state.config->version, page::update_offer(*state.updates)),
                        std::string(step.number), {}, {}, std::nullopt, {}, std::nullopt};
    view.title = view.frame.t(texts.title);
    view.message = failure_message(error, texts, view.frame);
    if (texts.shows_request_id)
        view.request_id = request_id;
    // Set without retry_of, so a step is offered again even for NotFound. The page may carry its
    // query, which is kept in the link.
    view.retry = view.frame.language.link_prefix + page;
    // The first step has none before it, so "/setup/cs2" gets no way back while "/setup/server"
    // leads to "/setup/cs2".
    if (step.before)
        view.back = view.frame.language.link_prefix + std::string(*step.before);
    html::HtmlOut out;
    web::templates::pages::render_error_setup(view, out);
    return drawn_answer(std::move(out), error);
}

web::error::ErrorPage web::error::error_pages(std::shared_ptr<const i18n::Texts> texts)
{
    // The callback holds its own share of the texts, so they live as long as any copy of it. The
    // pointer is dereferenced on each call and must not be null.
    return [texts = std::move(texts)](const WebError& error, const std::optional<std::string>& request_id,
                                      const std::string& language, const std::string& back) {
        // The current texts are asked for at each failure and not once when the callback is made.
        return error_page(error, request_id, page::language_context(i18n::texts::current_texts(*texts), language),
                          back);
    };
}
