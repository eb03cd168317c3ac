#pragma once
// The browser leg of the launcher's sign-in and of a creator connection: the pages the system browser shows,
// each ending in a link of the launcher's own scheme, and the one-time codes that tie a sign-in to its PKCE
// challenge.
#include "tools/devapi/message.h"
#include "tools/devapi/state.h"

#include "base/result.h"

#include <optional>
#include <string>
#include <string_view>

namespace devapi {

// A PKCE challenge of the S256 method: 43 characters of the base64url alphabet.
bool is_pkce_challenge(std::string_view challenge);

// True when the verifier is 43 to 128 unreserved characters and base64url(SHA-256(verifier)) is the challenge.
bool pkce_verifier_matches(std::string_view verifier, std::string_view challenge);

// A one-time code for the challenge, valid for ten minutes; fails with a sentence when the challenge is not one.
base::Result<std::string, std::string> issue_sign_in_code(
    State& state, std::string_view challenge, std::optional<std::string> locale);

// GET /launcher/auth?challenge=...&lang=...: the development sign-in page, whose link
// "tolvo://auth?code=...&state=..." hands a fresh code to the launcher; 400 for a missing or malformed challenge.
// With "&port=<p>" (the editor's loopback sign-in) it answers 302 to
// "http://127.0.0.1:<p>/done?code=...&state=..." with the request's state instead.
Response sign_in_page(State& state, const Request& request);

// GET /_devapi/creator/{platform}/authorize?state=...: the platform's consent page, linking back to
// "tolvo://creator/<platform>/callback" with a code and the state, or with an error when the player declines.
Response creator_consent_page(const State& state, const Request& request, std::string_view platform);

} // namespace devapi
