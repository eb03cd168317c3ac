#pragma once
// A web API call's context together with the SHA-256 digest of its bearer token: the showcase keys what it
// fetched for a player by the digest, so the token itself is never kept beside the pictures.
#include "contract/client/request.h"

#include "base/sha256.h"

#include <string_view>

namespace web {

struct DigestedContext {
    contract::client::RequestContext context;
    base::Sha256Digest token_digest;
};

// The context followed by the digest of the token's bytes. Throws only when libcrypto cannot compute SHA-256.
DigestedContext with_token_digest(contract::client::RequestContext context, std::string_view token);

} // namespace web
