/*
 * Replaces failed or overdue overlay pages with notices. guard puts two layers on a route set:
 * page_guard, which runs the page and looks at its answer, and a time limit that answers by
 * itself. notice_for_error chooses the kind and status for a WebError, and or_rendered settles
 * which function draws, so both layers draw alike.
 */
#include "core/overlay/guard.h"

#include "core/overlay/pages.h"

#include "base/overloaded.h"

#include <spdlog/spdlog.h>

routes::overlay::Notice routes::overlay::notice_for_error(const web::WebError& error)
{
    // There is no catch-all case, so a new alternative of WebError does not compile until it is
    // given a notice here.
    return std::visit(base::Overloaded{
                          [](const web::Unauthorized&) { return Notice{NoticeKind::SignedOut, 200}; },
                          [](const web::NotFound&) { return Notice{NoticeKind::NotFound, 404}; },
                          [](const web::ApiUnreachable& unreachable) {
                              return Notice{unreachable.why == web::ApiUnreachable::Why::unreachable
                                                ? NoticeKind::Unreachable
                                                : NoticeKind::Offline,
                                            200};
                          },
                          [](const web::ApiUnavailable&) { return Notice{NoticeKind::Offline, 200}; },
                          [](const web::UpdateRequired&) { return Notice{NoticeKind::Update, 200}; },
                          [](const web::Unexpected&) { return Notice{NoticeKind::Error, 500}; },
                          [](const web::RateLimited&) { return Notice{NoticeKind::Error, 500}; },
                          [](const web::AnswerRefused&) { return Notice{NoticeKind::Error, 500}; },
                      },
                      error);
}

namespace {

routes::overlay::NoticePage or_rendered(routes::overlay::NoticePage notice_page, const state::AppState& state)
{
    if (notice_page)
        return notice_page;
    // Holds its own copy of the state, because the returned function is kept by the routes and
    // outlives this call's reference.
    return [state](routes::overlay::NoticeKind kind, unsigned status, const std::string& language) {
        return routes::overlay::notice_page(state, kind, status, language);
    };
}

} // namespace

web::Middleware routes::overlay::page_guard(state::AppState state, NoticePage notice_page)
{
    // Must come before the state is moved into the layer below, as or_rendered may copy it. A
    // function that guard has already settled passes through unchanged.
    notice_page = or_rendered(std::move(notice_page), state);
    return [state = std::move(state), notice_page = std::move(notice_page)](web::Request& request,
                                                                           const web::Handler& next) {
        // The notice speaks the language the page was asked in.
        std::string language = state::locale(state);
        // Failures are recognised by the error in the answer; an exception from the page is not
        // caught here.
        web::Response response = next(request);
        if (!response.error)
            return response;
        Notice notice = notice_for_error(*response.error);
        return notice_page(notice.kind, notice.status, language);
    };
}

void routes::overlay::guard(web::RouteSet& routes, const state::AppState& state, GuardOptions options)
{
    NoticePage notice_page = or_rendered(options.notice_page, state);
    routes.gate(page_guard(state, notice_page));
    // Unlike page_guard, this reads the language when the limit expires, not when the page was
    // asked for. The status is 408, though the notice is the same kind that goes out with 500 for
    // other errors.
    routes.time_limit(options.time_limit, [state, notice_page](web::Request&) {
        spdlog::warn("overlay.guard: overlay page timed out");
        return notice_page(NoticeKind::Error, 408, state::locale(state));
    });
}

web::Response routes::overlay::not_found(web::Request&)
{
    return web::into_response(web::NotFound{});
}
