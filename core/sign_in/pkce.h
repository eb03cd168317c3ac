#pragma once
// The proof key of a browser sign-in (the S256 method): a random verifier that stays in the launcher, and the
// challenge derived from it that travels in the browser's address. Only the holder of the verifier can redeem a
// code the service issued for the challenge.
#include "base/io_error.h"
#include "base/result.h"

#include <string>
#include <string_view>

namespace pkce {

struct Pkce {
    std::string verifier;  // 43 characters of unpadded URL-safe base64; never logged
    std::string challenge; // the same alphabet and length
};

// The challenge of a verifier: unpadded URL-safe base64 of the SHA-256 digest of the verifier's text.
std::string challenge_of(std::string_view verifier);

// A fresh pair from 32 bytes of the system's random generator. Fails only when that generator fails; there is no
// weaker fallback.
base::Result<Pkce, base::IoError> generate();

} // namespace pkce
