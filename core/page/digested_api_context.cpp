#include "core/page/digested_api_context.h"

std::optional<web::DigestedContext> web::page::digested_api_context(const contract::client::RequestContext& context)
{
    if (!context.bearer_token)
        return std::nullopt;
    // Member by member: the copy is for work that outlives the request, so the request's cancellation stays behind.
    contract::client::RequestContext copy;
    copy.bearer_token = context.bearer_token;
    copy.client_ip = context.client_ip;
    copy.client_user_agent = context.client_user_agent;
    copy.request_id = context.request_id;
    copy.accept_language = context.accept_language;
    copy.visitor_country = context.visitor_country;
    return with_token_digest(std::move(copy), *context.bearer_token);
}
