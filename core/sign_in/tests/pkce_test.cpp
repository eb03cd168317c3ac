/*
 * Checks the proof key pair behind the browser sign-in: the challenge against a known answer, and
 * generated pairs by their length, alphabet and the link between their halves.
 */
#include "core/sign_in/pkce.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

bool url_safe(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

TEST(Pkce, ChallengeIsTheS256TransformOfTheVerifier)
{
    // The worked example of the S256 method's definition.
    EXPECT_EQ(pkce::challenge_of("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
              "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
}

TEST(Pkce, GeneratedPairsAreFreshAndWellFormed)
{
    auto first = pkce::generate().value();
    auto second = pkce::generate().value();
    for (const auto& pair : {first, second}) {
        EXPECT_EQ(pair.verifier.size(), 43u);
        // A SHA-256 digest has 32 bytes, which base64url without padding writes as 43 characters.
        EXPECT_EQ(pair.challenge.size(), 43u);
        EXPECT_TRUE(url_safe(pair.verifier)) << pair.verifier;
        EXPECT_TRUE(url_safe(pair.challenge)) << pair.challenge;
        EXPECT_EQ(pair.challenge, pkce::challenge_of(pair.verifier));
    }
    // Each attempt needs its own verifier, so two calls in a row must not repeat one.
    EXPECT_NE(first.verifier, second.verifier);
}

} // namespace
