#pragma once
// Web API failures as pages meet them: the local server's error a page fails with, and the texts of a refused
// request for a page message or a form's fields.
#include "web/web_error.h"

#include "i18n/localizer.h"

#include "contract/api_error.h"
#include "contract/problem.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace web::error {

// The page's error for the API's failure: 401 Unauthorized, 404 NotFound, 426 UpdateRequired with the problem's
// minimum version, 502 to 504 ApiUnavailable, a transport failure ApiUnreachable (no answer in its time, or a
// connection broken before an answer, as not answering), except an answer that came and was not taken (unreadable
// or breaking HTTP, too long, no room for it, a redirect) AnswerRefused, anything else Unexpected.
// All but the service's own refusals are logged here, once.
WebError from_api_error(const contract::ApiError& error);

// A failed form: one optional message for the whole form and the messages of its fields, ordered by field name.
struct FormErrors {
    std::optional<std::string> message;
    std::map<std::string, std::vector<std::string>> fields;
    friend bool operator==(const FormErrors&, const FormErrors&) = default;
};

// The page message of a refusal: "error-rate_limited-retry" with the seconds to wait; else the texts of every
// field error code in key order, joined by a space; else the text of the problem's code.
std::string problem_message(const contract::Problem& problem, std::optional<std::uint64_t> retry_after,
                            const i18n::Localizer& localizer);

// The refusal as a form's errors: the field errors of the form's own fields, and a page message when the problem
// names no field of the form or some field that is not the form's.
FormErrors form_errors(const contract::Problem& problem, std::optional<std::uint64_t> retry_after,
                       const i18n::Localizer& localizer, std::span<const std::string_view> field_names);

// Adds a message to a field, after the ones it has.
void add_field_error(FormErrors& errors, std::string_view field, std::string text);

// The messages of one field, in order; empty when the field has none.
const std::vector<std::string>& field_errors(const FormErrors& errors, std::string_view field);

} // namespace web::error
