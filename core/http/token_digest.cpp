/*
 * Hashes the token's bytes and pairs the digest with the context, which is moved in.
 */
#include "core/http/token_digest.h"

web::DigestedContext web::with_token_digest(contract::client::RequestContext context, std::string_view token)
{
    return {std::move(context), base::sha256(base::ByteView(token))};
}
