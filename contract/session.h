#pragma once
// The credentials that the sign-in hand-over and the game-server token request return. The tokens are the
// player's secrets: never log or show them.
#include "contract/json_reading.h"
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

ReadResult<SessionResponse> read_json(const JsonValue& value, std::type_identity<SessionResponse>);
ReadResult<GameServerTokenResponse> read_json(const JsonValue& value, std::type_identity<GameServerTokenResponse>);

} // namespace contract
