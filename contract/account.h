#pragma once
// The signed-in player's account as the web API describes it.
#include "contract/json_reading.h"
#include "contract/creator.h"
#include "base/uuid.h"

#include <optional>
#include <string>

namespace contract {

// "pl": the language of an answer that leaves its language member out.
std::string default_locale();

struct SteamAccount {
    std::string steam_id64; // written by the service as a string, not a number
    std::string nickname;
    std::optional<std::string> avatar_url;
    std::optional<std::string> profile_url;
    friend bool operator==(const SteamAccount&, const SteamAccount&) = default;
};

// The account's referral code, for creators.
struct MeReferral {
    std::string code;
    Discount discount;
    std::uint32_t payments_used = 0;
    friend bool operator==(const MeReferral&, const MeReferral&) = default;
};

struct Me {
    base::Uuid id; // the same identity a team's member list carries in user_id
    std::string display_name;
    std::optional<std::string> email;
    std::optional<std::string> pending_email; // a new address awaiting confirmation
    bool has_password = false;
    SteamAccount steam;
    std::string locale = default_locale();
    std::optional<MeReferral> referral;
    std::optional<std::string> currency; // the code prices are shown in; none: chosen by the player's location
    friend bool operator==(const Me&, const Me&) = default;
};

// The answer to a request to change the account's email address; the status word is not interpreted.
struct CheckInboxResponse {
    std::string status;
    friend bool operator==(const CheckInboxResponse&, const CheckInboxResponse&) = default;
};

ReadResult<SteamAccount> read_json(const JsonValue& value, std::type_identity<SteamAccount>);
ReadResult<MeReferral> read_json(const JsonValue& value, std::type_identity<MeReferral>);
ReadResult<Me> read_json(const JsonValue& value, std::type_identity<Me>);
ReadResult<CheckInboxResponse> read_json(const JsonValue& value, std::type_identity<CheckInboxResponse>);

} // namespace contract
