#pragma once
// The page shown when a page fails with an error that is not turned into a redirect: a title, one sentence, the
// request id when the fault lies with the service or the program, and a link home.
#include "core/error/error_redirects.h"
#include "core/page/language_context.h"
#include "core/page/page_frame.h"
#include "core/state/app_state.h"
#include "web/request.h"

#include "contract/account.h"
#include "web/response.h"
#include "web/web_error.h"

#include "i18n/texts.h"

#include <memory>
#include <optional>
#include <string>

namespace web::error {

// The message ids of a failure's words: its title and its sentence.
struct FailureTexts {
    std::string_view title;
    std::string_view body;
    bool shows_request_id = false;
};

// How each way the service fails is said, wherever a page says so (the error page, the offline page, the note of
// a page shown without the account, the sign-in page after a failed redeem): refused (a service on this computer
// is not running), no answer in its time, an answer this launcher cannot read, a redirect, signed out, an update
// required, the service down, and the rest.
FailureTexts failure_texts(const WebError& error, bool service_on_this_computer);

struct ErrorPageView {
    page::PageFrame frame;
    std::string title;
    std::string message;
    std::optional<std::string> request_id;
    // The page to try again (a form's own page, whose typed text the page's script kept), offered beside the way
    // home when there is one: not for a page that is not there.
    std::optional<std::string> retry;
};

// The same card inside the dashboard's menus: a service page that failed keeps them. The note of the page says how
// the service failed.
struct DashboardErrorView {
    page::PageFrame frame;
    contract::Me me;
    std::string section; // the failed page's section, marked in the menus
    std::string title;
    std::optional<std::string> request_id;
    std::optional<std::string> retry;
};

// The same card in the set-up's own layout: a step that failed keeps its step line, its way back to the step before
// and the set-up's postponing, and offers the step again.
struct SetupErrorView {
    page::PageFrame frame;
    std::string step; // the step's number, "1" or "2"
    std::string title;
    std::string message;
    std::optional<std::string> request_id;
    std::string retry; // the step's page
    std::optional<std::string> back; // the step before, for a step past the first
};

// A page of the set-up's steps: its number and the step before it.
struct SetupStep {
    std::string_view number;
    std::optional<std::string_view> before;
};

// The step whose page `page` (a path without its query) is; none for a path that is no step's page.
std::optional<SetupStep> setup_step_of(std::string_view page);

// The error page of the error in the language, answered with the error's status. The request id is shown for
// ApiUnavailable, Unexpected and an answer that could not be read or was too long. When the page cannot be written the failure is logged and the bare status
// is answered.
Response error_page(const WebError& error, const std::optional<std::string>& request_id,
                    page::LanguageContext language, const std::string& back = {});

// The error page of a dashboard page, drawn in the dashboard's menus without asking the service again.
Response dashboard_error_page(const WebError& error, const std::optional<std::string>& request_id,
                             const Request& request, const state::AppState& state, const std::string& back);

// The error page of a set-up step, drawn in the set-up's layout for a signed-in player without asking the service
// again; `page` is the step's page, offered again.
Response setup_error_page(const WebError& error, const std::optional<std::string>& request_id, const Request& request,
                          const state::AppState& state, SetupStep step, const std::string& page);

// The error pages of the error layer, in the page language of each failed request.
ErrorPage error_pages(std::shared_ptr<const i18n::Texts> texts);

} // namespace web::error
