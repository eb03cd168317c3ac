/*
 * Translates failed API calls in two ways: into the error a whole page fails with, and into
 * localized texts for a message or a form. from_api_error() sorts by the kind of failure and then
 * by status or transport kind, and the helpers it calls write the log line as they build the
 * result. form_errors() keeps the texts of the form's own fields and falls back on
 * problem_message() for the rest. The two ways share no state.
 */
#include "core/error/api_errors.h"

#include "base/log_entry.h"
#include "base/overloaded.h"

#include <algorithm>

#include <spdlog/spdlog.h>

namespace {

// Other server errors are left out: a 500 ends in unexpected().
bool gateway_status(std::uint16_t status)
{
    return status == 502 || status == 503 || status == 504;
}

// The service's address answers with a redirect, which the launcher never follows: to itself, to a file, to
// another host (a network's sign-in page, a proxy).
bool redirect_status(std::uint16_t status)
{
    return status >= 300 && status <= 399;
}

web::WebError redirected(const contract::ApiError& error)
{
    spdlog::error("web.error: the API's address redirects elsewhere error={}", error.to_string());
    return web::AnswerRefused{web::AnswerRefused::Why::redirected};
}

// Logged as a warning, while an unexpected answer or a redirect is logged as an error.
web::WebError unavailable(const contract::ApiError& error)
{
    spdlog::warn("web.error: API unavailable error={}", error.to_string());
    return web::ApiUnavailable{};
}

web::WebError unexpected(const contract::ApiError& error)
{
    spdlog::error("web.error: unexpected API response error={}", error.to_string());
    return web::Unexpected{};
}

// A transport failure is the service out of reach, unless an answer came and was not taken.
web::WebError transport_failure(const contract::ApiError& error, contract::ApiError::Transport::Kind kind)
{
    using Kind = contract::ApiError::Transport::Kind;
    using Why = web::AnswerRefused::Why;
    // Kinds for an answer that arrived but was not taken become AnswerRefused; the others become
    // ApiUnreachable. There is no default label, so a compiler that checks enum switches can point
    // out a kind added later.
    switch (kind) {
    case Kind::decode:
        spdlog::error("web.error: the API's answer could not be read err={}", base::log_quoted(error.to_string()));
        return web::AnswerRefused{Why::unreadable};
    case Kind::malformed:
        spdlog::error("web.error: the API's answer breaks HTTP err={}", error.to_string());
        return web::AnswerRefused{Why::unreadable};
    case Kind::too_long:
        spdlog::error("web.error: the API's answer is longer than the launcher takes err={}", error.to_string());
        return web::AnswerRefused{Why::too_long};
    case Kind::no_room:
        spdlog::warn("web.error: no room for the API's answer err={}", error.to_string());
        return web::AnswerRefused{Why::no_room};
    case Kind::timeout:
        spdlog::warn("web.error: the API does not answer err={}", error.to_string());
        return web::ApiUnreachable{web::ApiUnreachable::Why::no_answer};
    case Kind::receive:
        // The connection was made and broken before an answer: the service runs and gave none.
        spdlog::warn("web.error: the API broke the connection without an answer err={}", error.to_string());
        return web::ApiUnreachable{web::ApiUnreachable::Why::no_answer};
    // These kinds share the general result below, which names no particular reason.
    case Kind::connect:
    case Kind::cancelled:
    case Kind::refused_header:
    case Kind::other:
        break;
    }
    spdlog::warn("web.error: API unreachable err={}", error.to_string());
    return web::ApiUnreachable{};
}

} // namespace

// The visitor has a branch for each alternative, and an alternative added without one fails to
// compile. The whole `error` goes to the helpers because they log its text.
web::WebError web::error::from_api_error(const contract::ApiError& error)
{
    using contract::ApiError;
    return std::visit(base::Overloaded{
                          [&](const ApiError::InvalidBaseUrl&) { return unexpected(error); },
                          [&](const ApiError::Transport& transport) {
                              return transport_failure(error, transport.kind);
                          },
                          [&](const ApiError::Api& api) -> WebError {
                              // 401, 404 and 426 return without a log line; the other statuses are
                              // logged on their way out.
                              if (api.status == 401)
                                  return Unauthorized{};
                              if (api.status == 404)
                                  return NotFound{};
                              if (api.status == 429) {
                                  spdlog::warn("web.error: the web API limits the requests error={}", error.to_string());
                                  return RateLimited{api.retry_after};
                              }
                              // Without a minimum version in the problem, the page gets an empty
                              // string and must cope with it.
                              if (api.status == 426)
                                  return UpdateRequired{api.problem.min_version.value_or(std::string())};
                              if (gateway_status(api.status))
                                  return unavailable(error);
                              if (redirect_status(api.status))
                                  return redirected(error);
                              return unexpected(error);
                          },
                          [&](const ApiError::UnexpectedStatus& status) {
                              // Only redirects and gateway statuses are told apart here. A 401 or
                              // 404 that comes as UnexpectedStatus ends as Unexpected, not as
                              // Unauthorized or NotFound.
                              if (redirect_status(status.status))
                                  return redirected(error);
                              return gateway_status(status.status) ? unavailable(error) : unexpected(error);
                          },
                      },
                      error.value);
}

std::string web::error::problem_message(const contract::Problem& problem, std::optional<std::uint64_t> retry_after,
                                        const i18n::Localizer& localizer)
{
    // The wait goes before any field errors. A rate limit without a known wait falls through to
    // the texts below.
    if (problem.code == "rate_limited" && retry_after)
        return i18n::localizer::text_with_numbers(localizer, "error-rate_limited-retry",
                                                  {{"seconds", static_cast<double>(*retry_after)}});
    std::string joined;
    for (const auto& [field, codes] : problem.errors)
        for (const auto& code : codes) {
            // The space goes in only between texts: two codes on one field and one on the next
            // give three texts and two spaces.
            if (!joined.empty())
                joined += ' ';
            joined += i18n::localizer::error_text(localizer, code);
        }
    if (!joined.empty())
        return joined;
    // Reached when the problem names no fields, or only fields without codes.
    return i18n::localizer::error_text(localizer, problem.code);
}

web::error::FormErrors web::error::form_errors(const contract::Problem& problem,
                                               std::optional<std::uint64_t> retry_after,
                                               const i18n::Localizer& localizer,
                                               std::span<const std::string_view> field_names)
{
    FormErrors errors;
    // Remembers that some error belongs to no field of this form, so that it is not lost without a
    // word.
    bool foreign_key = false;
    for (const auto& [field, codes] : problem.errors) {
        if (std::find(field_names.begin(), field_names.end(), field) == field_names.end()) {
            foreign_key = true;
            continue;
        }
        // A field named without any code carries no message; shown as one it would leave the form unexplained.
        if (codes.empty())
            continue;
        std::vector<std::string> texts;
        for (const auto& code : codes)
            texts.push_back(i18n::localizer::error_text(localizer, code));
        // Only fields with at least one text get an entry, so an empty map below means that no
        // field can explain the refusal.
        errors.fields[field] = std::move(texts);
    }
    // Example: the form has "name", and the problem has codes for "name" and "owner". "name" gets
    // its own texts, and the page message is added because of "owner". That message joins the
    // texts of both fields, as problem_message() goes through the whole problem. With codes for
    // "name" alone there is no page message.
    if (field_names.empty() || foreign_key || errors.fields.empty())
        errors.message = problem_message(problem, retry_after, localizer);
    return errors;
}

void web::error::add_field_error(FormErrors& errors, std::string_view field, std::string text)
{
    // The index operator creates the entry when the field has no messages yet.
    errors.fields[std::string(field)].push_back(std::move(text));
}

// The result refers into `errors`, so that object must outlive it and keep the field's entry.
const std::vector<std::string>& web::error::field_errors(const FormErrors& errors, std::string_view field)
{
    // Static, so that a reference to an empty list can be returned for a field without messages.
    static const std::vector<std::string> none;
    // Uses find() because the index operator would insert an entry and cannot be used on a const
    // map.
    auto found = errors.fields.find(std::string(field));
    return found == errors.fields.end() ? none : found->second;
}
