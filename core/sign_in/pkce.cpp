/*
 * Builds the verifier from random bytes and the challenge from the verifier's text.
 */
#include "core/sign_in/pkce.h"

#include "base/base64.h"
#include "base/random.h"
#include "base/sha256.h"

#include <array>
#include <cstddef>

std::string pkce::challenge_of(std::string_view verifier)
{
    // The hash covers the encoded characters, not the 32 bytes behind them.
    return base::base64url_encode(base::sha256(base::ByteView(verifier.data(), verifier.size())));
}

base::Result<pkce::Pkce, base::IoError> pkce::generate()
{
    std::array<std::byte, 32> bytes{};
    TRY(base::random_bytes(bytes));
    Pkce pair;
    pair.verifier = base::base64url_encode(bytes);
    pair.challenge = challenge_of(pair.verifier);
    return pair;
}
