#pragma once
// The player's own played matches and the state of a match's demo.
#include "contract/json_reading.h"
#include "contract/list_query.h"
#include "base/time.h"
#include "base/uuid.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace contract {

enum class MatchResult { win, loss, draw };
// Any other state word reads as unknown, which has no word of its own.
enum class MatchDemoState { not_requested, pending, available, gone, unavailable, throttled, unknown };

struct PlayerMatch {
    base::Uuid id;
    MatchSource source = MatchSource::unknown;
    std::string source_match_id;
    base::Timestamp played_at;
    bool played_at_exact = false;
    std::optional<std::string> map;
    std::optional<MatchResult> result;
    std::optional<std::int16_t> team_score;
    std::optional<std::int16_t> opponent_score;
    std::optional<std::int16_t> kills;
    std::optional<std::int16_t> deaths;
    std::optional<std::int16_t> assists;
    std::optional<std::string> share_code;
    std::optional<std::string> room_url;
    std::optional<MatchDemoState> demo_state;
    friend bool operator==(const PlayerMatch&, const PlayerMatch&) = default;
};

struct PlayerMatchList {
    std::vector<PlayerMatch> items;
    std::optional<base::Timestamp> next_before; // the `before` of the next page's query
    friend bool operator==(const PlayerMatchList&, const PlayerMatchList&) = default;
};

// The demo's address, when there is one, is the service's; check it with service_address before fetching it.
struct MatchDemo {
    MatchDemoState state = MatchDemoState::unknown;
    std::optional<std::string> url;
    std::optional<base::Timestamp> expires_hint;
    std::optional<std::uint32_t> retry_after_secs;
    std::optional<std::string> reason;
    friend bool operator==(const MatchDemo&, const MatchDemo&) = default;
};

ReadResult<MatchSource> read_json(const JsonValue& value, std::type_identity<MatchSource>);
ReadResult<MatchResult> read_json(const JsonValue& value, std::type_identity<MatchResult>);
ReadResult<MatchDemoState> read_json(const JsonValue& value, std::type_identity<MatchDemoState>);
ReadResult<PlayerMatch> read_json(const JsonValue& value, std::type_identity<PlayerMatch>);
ReadResult<PlayerMatchList> read_json(const JsonValue& value, std::type_identity<PlayerMatchList>);
ReadResult<MatchDemo> read_json(const JsonValue& value, std::type_identity<MatchDemo>);

} // namespace contract
