/*
 * Fills a request context from the given values: an absent optional stays absent, and the language
 * is copied into a string of its own, so the context does not depend on the caller's buffer.
 */
#include "core/http/api_context.h"

contract::client::RequestContext web::api_context(std::string_view language, std::optional<std::string> token,
                                                  std::optional<std::string> request_id,
                                                  std::optional<std::string> visitor_country)
{
    contract::client::RequestContext context;
    context.bearer_token = std::move(token);
    context.request_id = std::move(request_id);
    context.accept_language = std::string(language);
    context.visitor_country = std::move(visitor_country);
    return context;
}
