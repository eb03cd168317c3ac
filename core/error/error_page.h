#pragma once
// The page shown when a page fails with an error that is not turned into a redirect: a title, one sentence, the
// request id when the fault lies with the service or the program, and a link home.
#include "core/error/error_redirects.h"
#include "core/page/language_context.h"
#include "core/page/page_frame.h"
#include "web/response.h"
#include "web/web_error.h"

#include "i18n/texts.h"

#include <memory>
#include <optional>
#include <string>

namespace web::error {

struct ErrorPageView {
    page::PageFrame frame;
    std::string title;
    std::string message;
    std::optional<std::string> request_id;
};

// The error page of the error in the language, answered with the error's status. The request id is shown for
// ApiUnavailable, Unexpected and an answer that could not be read or was too long. When the page cannot be written the failure is logged and the bare status
// is answered.
Response error_page(const WebError& error, const std::optional<std::string>& request_id,
                    page::LanguageContext language);

// The error pages of the error layer, in the page language of each failed request.
ErrorPage error_pages(std::shared_ptr<const i18n::Texts> texts);

} // namespace web::error
