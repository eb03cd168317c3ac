#pragma once
// The context with which the showcase is asked about a page's pictures: the page's web API context with the
// digest of its bearer token.
#include "core/http/token_digest.h"

#include "contract/client/request.h"

#include <optional>

namespace web::page {

// Nothing without a bearer token. Otherwise a copy of the token, client IP, client user agent, request id,
// accept-language and visitor country (absent ones stay absent) with the token's digest. `context` is unchanged.
std::optional<DigestedContext> digested_api_context(const contract::client::RequestContext& context);

} // namespace web::page
