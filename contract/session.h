#pragma once
// The credentials that the sign-in hand-over and the game-server token request return. The tokens are the
// player's secrets: never log or show them.
#include "base/time.h"

#include <string>

namespace contract {

std::string default_locale();

struct SessionResponse {
    std::string token;
    base::Timestamp expires_at;
    std::string locale = default_locale();
    friend bool operator==(const SessionResponse&, const SessionResponse&) = default;
};

struct GameServerTokenResponse {
    std::string token;
    base::Timestamp expires_at;
    friend bool operator==(const GameServerTokenResponse&, const GameServerTokenResponse&) = default;
};

} // namespace contract
