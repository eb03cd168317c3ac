/*
 * Holds what an answer about a player's linked game accounts is read into, one overview for each
 * of the two services, and declares the readers that fill the structs from JSON. An overview pairs
 * whether linking is offered with an optional account or link, so a caller tests the optional
 * before using what is inside. The structs are plain values that compare member by member.
 */
#pragma once
// The player's connections to FACEIT and to the Valve match history.
#include "contract/json_reading.h"
#include "base/time.h"

#include <cstdint>
#include <optional>
#include <string>

namespace contract {

enum class FaceitStatus { active, steam_mismatch, not_found };
enum class ValveLinkStatus { active, code_rejected, share_code_expired };

struct FaceitAccount {
    std::string player_id;
    std::string nickname;
    std::string profile_url;
    // Skill level and elo are optional so that an account without a value is told apart from one
    // whose value is 0.
    std::optional<std::int16_t> skill_level;
    std::optional<std::int32_t> elo;
    FaceitStatus status = FaceitStatus::active;
    std::int64_t matches_synced = 0;
    std::optional<base::Timestamp> last_synced_at; // none before the first sync
    base::Timestamp linked_at;
    friend bool operator==(const FaceitAccount&, const FaceitAccount&) = default;
};

// The two members are independent: available may be false while account holds a value, so neither
// can be worked out from the other.
struct FaceitOverview {
    bool available = false; // whether connecting is offered at the moment
    std::optional<FaceitAccount> account;
    friend bool operator==(const FaceitOverview&, const FaceitOverview&) = default;
};

struct ValveLink {
    ValveLinkStatus status = ValveLinkStatus::active;
    std::int64_t matches_found = 0;
    std::optional<base::Timestamp> last_synced_at;
    base::Timestamp linked_at;
    friend bool operator==(const ValveLink&, const ValveLink&) = default;
};

struct ValveOverview {
    bool available = false;
    std::optional<ValveLink> link;
    friend bool operator==(const ValveOverview&, const ValveOverview&) = default;
};

// The type_identity argument carries no data. Overloads cannot differ in their return type alone,
// so the wanted type is passed as a parameter.
ReadResult<FaceitStatus> read_json(const JsonValue& value, std::type_identity<FaceitStatus>);
ReadResult<ValveLinkStatus> read_json(const JsonValue& value, std::type_identity<ValveLinkStatus>);
ReadResult<FaceitAccount> read_json(const JsonValue& value, std::type_identity<FaceitAccount>);
ReadResult<FaceitOverview> read_json(const JsonValue& value, std::type_identity<FaceitOverview>);
ReadResult<ValveLink> read_json(const JsonValue& value, std::type_identity<ValveLink>);
ReadResult<ValveOverview> read_json(const JsonValue& value, std::type_identity<ValveOverview>);

} // namespace contract
